#pragma once

#include <QString>
#include <stdexcept>

// The one error type of the core. Thrown by readers and compilers when an
// operation cannot go on (a file that is not well-formed, a missing element,
// a value that would overflow the image); caught where the user's action
// started, which shows message() in an error box or on stderr. Never thrown
// through Qt's event loop.
class TTessitor_Error : public std::runtime_error
{
public:
    explicit TTessitor_Error(const QString& message) : std::runtime_error(message.toStdString()), Message(message) {}
    const QString& message() const noexcept { return Message; }

private:
    QString Message;
};
