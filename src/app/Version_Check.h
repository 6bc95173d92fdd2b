#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

class QTcpSocket;
class QTimer;

// The check for a newer version of this configurator on the maker's web site.
// The reply rules are pure functions; TVersion_Check sends the request
// without ever blocking the event loop.

// This configurator's version, as the web site's reply writes versions.
inline constexpr const char* Own_Version_Text = "1.001";

// The software code sent as the query key `nomesw`.
inline constexpr const char* Version_Query_Code = "KX40512";

// The time a check may take, connection and reply together.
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

// The exact request sent for `url`: HTTP/1.0 request line, Host, and the
// Accept and User-Agent headers the web site expects.
QByteArray Version_Request(const QUrl& url);

// What a finished request delivers: the body when the status was 2xx, an
// empty text for any failure.
struct THttp_Reply
{
    bool Ok = false;
    int Status = 0;
    QString Body;
};

// Parses a complete HTTP response (the bytes up to the connection's close).
// Fails on a malformed status line or a status outside 200..299.
THttp_Reply Parse_Http_Reply(const QByteArray& data);

// One asynchronous version check. Start() sends the request and returns at
// once; Finished(newer) is emitted exactly once, on the event loop, when the
// reply is in, the connection fails or the time-out passes. Any failure
// (no network, refused, TLS error, error status, malformed or oversized reply,
// time-out) reports false. Destroying the object aborts a running check
// without emitting; a receiver of Finished that wants the object gone uses
// deleteLater(). The object can be started again after Finished.
//
// Written on a plain socket rather than QNetworkAccessManager: the web site
// is asked with an HTTP/1.0 request line and exactly these headers, which
// QNetworkAccessManager (always HTTP/1.1, with headers of its own) cannot send.
class TVersion_Check : public QObject
{
    Q_OBJECT
public:
    explicit TVersion_Check(QObject* parent = nullptr);
    ~TVersion_Check() override;

    // Starts a check against `base` (http:// or https://). A check already
    // running is aborted first, without emitting. An unusable base address
    // finishes with false on the event loop.
    void Start(const QString& base, int timeout_ms = Version_Check_Timeout_Ms);

    // Aborts a running check; Finished is not emitted for it.
    void Abort();

    bool Running() const { return !Done; }

    // The body of the last reply (empty after a failure).
    QString Last_Reply() const { return Reply; }

signals:
    void Finished(bool newer);

private:
    void Finish(bool ok);
    void Read_Some();

    QTcpSocket* Socket = nullptr;
    QTimer* Timer = nullptr;
    QByteArray Received;
    QString Reply;
    bool Done = true;
};
