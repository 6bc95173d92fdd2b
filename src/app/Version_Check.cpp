#include "Version_Check.h"

#include "Maker_Site.h"
#include "Number_Text.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace {

// A version reply is a few bytes; anything this large is not one.
constexpr qint64 Max_Reply_Bytes = 64 * 1024;

const QByteArray Accept_Header = "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8";
const QByteArray User_Agent_Header = "Mozilla/3.0 (compatible; Indy Library)";

// Only the web protocols: the access manager would also read file: and qrc:
// addresses, which are no web site.
bool Is_Web_Url(const QUrl& url)
{
    return url.isValid() && !url.host().isEmpty() &&
           (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

QNetworkRequest Version_Request(const QUrl& url, int timeout_ms)
{
    QNetworkRequest request(url);
    request.setRawHeader("Accept", Accept_Header);
    request.setRawHeader("User-Agent", User_Agent_Header);
    // A site moved from http to https must still answer; a move the other
    // way is refused.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // The access manager treats 0 as "no time-out"; a check must always end.
    request.setTransferTimeout(std::max(1, timeout_ms));
    return request;
}

} // namespace

int Conv_Version(const QString& ver_str)
{
    QString s = ver_str;
    const qsizetype blank = s.indexOf(QLatin1Char(' '));
    if (blank >= 0)
        s = s.mid(blank + 1);
    s = Trim_Ctl(s);
    if (s.size() < 5)
        return -1;
    // The 2nd character is the version's point.
    const QString digits = QString(s.at(0)) + s.at(2) + s.at(3) + s.at(4);
    return Str_To_Int_Def(digits, -1);
}

bool Is_Newer_Version(const QString& reply, const QString& own)
{
    const QString trimmed = Trim_Ctl(reply);
    const QString upper = trimmed.toUpper();
    if (upper.isEmpty() || upper == QLatin1String("VER. 0.000"))
        return false;
    const int own_number = Conv_Version(own);
    const int reply_number = Conv_Version(trimmed);
    return own_number != -1 && reply_number != -1 && reply_number > own_number;
}

QUrl Version_Query_Url(const QString& base)
{
    QUrl url(base.trimmed());
    QString path = url.path();
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    url.setPath(path + QLatin1String(Maker_Version_Path));
    url.setQuery(QStringLiteral("nomesw=") + QLatin1String(Version_Query_Code));
    url.setFragment(QString());
    return url;
}

void Set_Update_Timer(QTimer& timer, bool enabled)
{
    if (!enabled)
        timer.stop();
    else if (!timer.isActive())
        timer.start(); // QTimer::start() on a running timer would restart its count
}

TVersion_Check::TVersion_Check(QObject* parent) : QObject(parent), Manager(new QNetworkAccessManager(this)) {}

TVersion_Check::~TVersion_Check()
{
    Abort();
}

void TVersion_Check::Drop_Pending()
{
    if (!Pending)
        return;
    QNetworkReply* reply = Pending;
    Pending = nullptr;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}

void TVersion_Check::Abort()
{
    ++Run;
    Drop_Pending();
    Done = true;
}

void TVersion_Check::Start(const QString& base, int timeout_ms)
{
    Abort();
    Done = false;
    Reply.clear();
    Oversized = false;
    Ended_By_Time_Out = false;

    const QUrl url = Version_Query_Url(base);
    if (!Is_Web_Url(url)) {
        // Reported from the event loop like every other outcome.
        const quint64 run = Run;
        QTimer::singleShot(0, this, [this, run] {
            if (run == Run)
                Finish(false);
        });
        return;
    }

    Pending = Manager->get(Version_Request(url, timeout_ms));
    connect(Pending, &QNetworkReply::finished, this, &TVersion_Check::Reply_Finished);
    connect(Pending, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
        if (Pending && (received > Max_Reply_Bytes || total > Max_Reply_Bytes)) {
            Oversized = true;
            Pending->abort(); // emits finished, which ends the check
        }
    });
}

void TVersion_Check::Reply_Finished()
{
    if (!Pending || Done)
        return;
    QNetworkReply* reply = Pending;
    const QNetworkReply::NetworkError error = reply->error();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray body = error == QNetworkReply::NoError ? reply->read(Max_Reply_Bytes + 1) : QByteArray();
    Drop_Pending();

    // The access manager ends a transfer that outlives its time-out like an
    // abort; this object aborts only for an oversized reply.
    Ended_By_Time_Out =
        error == QNetworkReply::TimeoutError || (error == QNetworkReply::OperationCanceledError && !Oversized);
    // A 3xx that was not followed (no target, or https to http) is no reply.
    const bool ok = error == QNetworkReply::NoError && status >= 200 && status <= 299 && !Oversized &&
                    body.size() <= Max_Reply_Bytes;
    if (ok)
        Reply = QString::fromUtf8(body);
    Finish(ok && Is_Newer_Version(Reply));
}

void TVersion_Check::Finish(bool newer)
{
    if (Done)
        return;
    Done = true;
    ++Run;
    emit Finished(newer);
}
