#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

// The check for a newer version of this configurator on the maker's web site.
// The reply rules are pure functions; TVersion_Check sends the request
// without ever blocking the event loop.

// This configurator's version, as the web site's reply writes versions.
inline constexpr const char* Own_Version_Text = "1.001";

// The software code sent as the query key `nomesw`.
inline constexpr const char* Version_Query_Code = "KX40512";

// How long a check may go without a byte moving, from the start of the
// connection on.
inline constexpr int Version_Check_Timeout_Ms = 10000;

// Version text to a number: the text after the first blank (the whole text
// when it has none), trimmed; its 1st, 3rd, 4th and 5th characters read as a
// decimal integer ("1.001" gives 1001, "VER. 1.002" 1002). -1 when the text
// is shorter than five characters or those characters are no integer.
int Conv_Version(const QString& ver_str);

// The reply rules: true when `reply` (the body of the web site's answer)
// names a version newer than `own`. An empty reply, "VER. 0.000" (in any
// letter case) and a reply without a readable version mean no newer version.
bool Is_Newer_Version(const QString& reply, const QString& own = QString::fromLatin1(Own_Version_Text));

// The address of the version query under a base address such as
// "https://www.example.com" (a path in the base is kept before ours).
QUrl Version_Query_Url(const QString& base);

// The periodic check's timer after the options are confirmed: it runs while
// enabled (Version_Check_Enabled: internet access and the update check both
// allowed) and stops otherwise. A timer that is already running keeps
// counting, so confirming the options again does not put the next check off;
// one that was stopped starts over with its interval as it stands.
void Set_Update_Timer(QTimer& timer, bool enabled);

// One asynchronous version check through QNetworkAccessManager. Start()
// sends the request and returns at once; Finished(newer) is emitted exactly
// once, on the event loop, when the reply is in, the request fails or the
// time-out passes. Redirects are followed unless they lead from https to
// http; the application's proxy settings apply. Any failure (no network,
// refused, TLS error, error status, malformed or oversized reply, time-out)
// reports false. Destroying the object aborts a running check without
// emitting; a receiver of Finished that wants the object gone uses
// deleteLater(). The object can be started again after Finished.
class TVersion_Check : public QObject
{
    Q_OBJECT
public:
    explicit TVersion_Check(QObject* parent = nullptr);
    ~TVersion_Check() override;

    // Starts a check against `base` (http:// or https://), giving up when
    // nothing moves for `timeout_ms`. A check already running is aborted
    // first, without emitting. An unusable base address finishes with false
    // on the event loop, without any request.
    void Start(const QString& base, int timeout_ms = Version_Check_Timeout_Ms);

    // Aborts a running check; Finished is not emitted for it.
    void Abort();

    bool Running() const { return !Done; }

    // The body of the last reply (empty after a failure).
    QString Last_Reply() const { return Reply; }

    // True when the last check ended because its time-out passed.
    bool Timed_Out() const { return Ended_By_Time_Out; }

signals:
    void Finished(bool newer);

private:
    void Reply_Finished();
    void Finish(bool newer);
    void Drop_Pending();

    QNetworkAccessManager* Manager = nullptr;
    QNetworkReply* Pending = nullptr;
    QString Reply;
    // Numbers the checks, so the deferred end of an unusable address is
    // dropped once another check has started or the check was aborted.
    quint64 Run = 0;
    bool Done = true;
    bool Oversized = false;
    bool Ended_By_Time_Out = false;
};
