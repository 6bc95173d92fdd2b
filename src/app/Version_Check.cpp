#include "Version_Check.h"

#include "Maker_Site.h"
#include "Number_Text.h"

#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>

namespace {

// A version reply is a few bytes; anything this large is not one.
constexpr qsizetype Max_Reply_Bytes = 64 * 1024;

const QByteArray Accept_Header = "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8";
const QByteArray User_Agent_Header = "Mozilla/3.0 (compatible; Indy Library)";

// Decodes a chunked body; false when it is malformed or incomplete.
bool Dechunk(const QByteArray& in, QByteArray& out)
{
    out.clear();
    qsizetype pos = 0;
    for (;;) {
        const qsizetype eol = in.indexOf("\r\n", pos);
        if (eol < 0)
            return false;
        QByteArray size_text = in.mid(pos, eol - pos);
        const qsizetype semi = size_text.indexOf(';');
        if (semi >= 0)
            size_text.truncate(semi);
        bool ok = false;
        const qlonglong size = size_text.trimmed().toLongLong(&ok, 16);
        if (!ok || size < 0 || size > Max_Reply_Bytes)
            return false;
        pos = eol + 2;
        if (size == 0)
            return true;
        if (in.size() - pos < size + 2)
            return false;
        out.append(in.mid(pos, size));
        pos += size + 2;
    }
}

}  // namespace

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

QByteArray Version_Request(const QUrl& url)
{
    QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    if (host.contains(':'))
        host = '[' + host + ']';  // an IPv6 literal
    const int default_port = url.scheme() == QLatin1String("https") ? 443 : 80;
    if (url.port(default_port) != default_port)
        host += ':' + QByteArray::number(url.port());

    QByteArray r;
    r += "GET " + url.path(QUrl::FullyEncoded).toLatin1();
    if (url.hasQuery())
        r += '?' + url.query(QUrl::FullyEncoded).toLatin1();
    r += " HTTP/1.0\r\n";
    r += "Host: " + host + "\r\n";
    r += "Accept: " + Accept_Header + "\r\n";
    r += "User-Agent: " + User_Agent_Header + "\r\n";
    r += "\r\n";
    return r;
}

THttp_Reply Parse_Http_Reply(const QByteArray& data)
{
    THttp_Reply reply;
    qsizetype head_end = data.indexOf("\r\n\r\n");
    qsizetype body_start = head_end + 4;
    if (head_end < 0) {
        head_end = data.indexOf("\n\n");
        body_start = head_end + 2;
    }
    if (head_end < 0)
        return reply;

    const QList<QByteArray> lines = data.left(head_end).split('\n');
    const QList<QByteArray> status_line = lines.first().trimmed().split(' ');
    if (status_line.size() < 2 || !status_line.at(0).startsWith("HTTP/1."))
        return reply;
    bool ok = false;
    reply.Status = status_line.at(1).toInt(&ok);
    if (!ok || status_line.at(1).size() != 3)
        return reply;

    qlonglong content_length = -1;
    bool chunked = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "content-length") {
            content_length = value.toLongLong(&ok);
            if (!ok || content_length < 0)
                return reply;
        } else if (name == "transfer-encoding" && value.toLower().contains("chunked")) {
            chunked = true;
        }
    }

    QByteArray body = data.mid(body_start);
    if (chunked) {
        QByteArray plain;
        if (!Dechunk(body, plain))
            return reply;
        body = plain;
    } else if (content_length >= 0) {
        // A body cut short is not a reply to trust.
        if (body.size() < content_length)
            return reply;
        body.truncate(content_length);
    }
    if (reply.Status < 200 || reply.Status > 299)
        return reply;
    reply.Ok = true;
    reply.Body = QString::fromUtf8(body);
    return reply;
}

TVersion_Check::TVersion_Check(QObject* parent) : QObject(parent), Timer(new QTimer(this))
{
    Timer->setSingleShot(true);
    connect(Timer, &QTimer::timeout, this, [this] { Finish(false); });
}

TVersion_Check::~TVersion_Check()
{
    Abort();
}

void TVersion_Check::Abort()
{
    Timer->stop();
    if (Socket) {
        Socket->disconnect(this);
        Socket->abort();
        Socket->deleteLater();
        Socket = nullptr;
    }
    Done = true;
}

void TVersion_Check::Start(const QString& base, int timeout_ms)
{
    Abort();
    Done = false;
    Received.clear();
    Reply.clear();
    Timer->start(std::max(0, timeout_ms));

    const QUrl url = Version_Query_Url(base);
    const bool https = url.scheme() == QLatin1String("https");
    if (!url.isValid() || url.host().isEmpty() || (!https && url.scheme() != QLatin1String("http"))
        || (https && !QSslSocket::supportsSsl())) {
        // Reported from the event loop like every other outcome.
        Timer->start(0);
        return;
    }

    const QByteArray request = Version_Request(url);
    QSslSocket* socket = new QSslSocket(this);
    Socket = socket;
    connect(socket, https ? &QSslSocket::encrypted : &QSslSocket::connected, this,
            [this, request] {
                if (Socket)
                    Socket->write(request);
            });
    connect(socket, &QTcpSocket::readyRead, this, &TVersion_Check::Read_Some);
    connect(socket, &QTcpSocket::disconnected, this, [this] {
        Read_Some();
        Finish(true);
    });
    connect(socket, &QAbstractSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        // An HTTP/1.0 server ends its reply by closing the connection.
        if (error == QAbstractSocket::RemoteHostClosedError) {
            Read_Some();
            Finish(true);
        } else {
            Finish(false);
        }
    });

    const quint16 port = static_cast<quint16>(url.port(https ? 443 : 80));
    if (https)
        socket->connectToHostEncrypted(url.host(), port);
    else
        socket->connectToHost(url.host(), port);
}

void TVersion_Check::Read_Some()
{
    if (!Socket || Done)
        return;
    Received += Socket->readAll();
    if (Received.size() > Max_Reply_Bytes) {
        Finish(false);
        return;
    }
    // A server that keeps the connection open has finished once the body
    // its Content-Length announces is in.
    const THttp_Reply r = Parse_Http_Reply(Received);
    if (r.Ok && Received.contains("\r\n\r\n")) {
        const QByteArray head = Received.left(Received.indexOf("\r\n\r\n")).toLower();
        if (head.contains("\ncontent-length:"))
            Finish(true);
    }
}

void TVersion_Check::Finish(bool ok)
{
    if (Done)
        return;
    Done = true;
    Timer->stop();
    if (Socket) {
        if (ok)
            Received += Socket->readAll();
        Socket->disconnect(this);
        Socket->abort();
        Socket->deleteLater();
        Socket = nullptr;
    }
    bool newer = false;
    if (ok) {
        const THttp_Reply r = Parse_Http_Reply(Received);
        if (r.Ok) {
            Reply = r.Body;
            newer = Is_Newer_Version(Reply);
        }
    }
    Received.clear();
    emit Finished(newer);
}
