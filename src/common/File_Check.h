#pragma once

#include <QString>

// The outcome of checking one project file as its window would before a
// save, for reports that run without a window (tessitor-cli check).
struct TFile_Check
{
    enum class TStatus {
        Ok,         // the checks pass, or there is no file
        Fault,      // a check fails: Message is what the window would show
        Unreadable, // the file cannot be loaded: Message names it and why
    };
    TStatus Status = TStatus::Ok;
    QString Message;

    bool Passed() const { return Status == TStatus::Ok; }
};

// "ok", the window's message, or "error: " and the load message.
inline QString File_Check_Text(const TFile_Check& check)
{
    switch (check.Status) {
    case TFile_Check::TStatus::Ok:
        return QStringLiteral("ok");
    case TFile_Check::TStatus::Fault:
        return check.Message;
    case TFile_Check::TStatus::Unreadable:
        break;
    }
    return QStringLiteral("error: ") + check.Message;
}
