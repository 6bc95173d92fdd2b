#include "Version_Check.h"

#include "Local_Http_Server.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

TEST(Version_Check, Conv_Version)
{
    const std::pair<const char*, int> cases[] = {
        {"1.001", 1001},
        {"VER. 1.002", 1002},
        {"VER.  1.002 ", 1002},      // trimmed after the first blank
        {"ver. 0.000", 0},
        {"1.002", 1002},
        {"VER. 2.1", -1},            // too short
        {"VER. x.abc", -1},
        {"VER. 1.0a2", -1},
        {"VER. 12.345", -1},         // the 2nd character is taken for the point: "1.34"
        {"", -1},
        {"VER.", -1},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(Conv_Version(QString::fromLatin1(text)), expected) << text;
}

TEST(Version_Check, reply_rules)
{
    const std::pair<const char*, bool> cases[] = {
        {"VER. 1.002", true},
        {"1.002", true},
        {"  VER. 1.002\r\n", true},
        {"VER. 1.001", false},
        {"VER. 1.000", false},
        {"ver. 0.000", false},
        {"VER. 0.000", false},
        {"", false},
        {"   ", false},
        {"VER. 2.1", false},
        {"VER. x.abc", false},
        {"<html><body>Not found</body></html>", false},
    };
    for (const auto& [reply, newer] : cases)
        EXPECT_EQ(Is_Newer_Version(QString::fromLatin1(reply)), newer) << reply;
    // An own version that cannot be read never reports a newer one.
    EXPECT_FALSE(Is_Newer_Version(QStringLiteral("VER. 9.999"), QStringLiteral("x")));
}

TEST(Version_Check, request_is_http_1_0_with_the_expected_headers)
{
    EXPECT_EQ(Version_Query_Url(QStringLiteral("https://www.example.com")).toString(),
              QStringLiteral("https://www.example.com/home/download/GetversionSW.asp?nomesw=KX40512"));
    EXPECT_EQ(Version_Request(Version_Query_Url(QStringLiteral("http://127.0.0.1:8080/"))),
              QByteArray("GET /home/download/GetversionSW.asp?nomesw=KX40512 HTTP/1.0\r\n"
                         "Host: 127.0.0.1:8080\r\n"
                         "Accept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8\r\n"
                         "User-Agent: Mozilla/3.0 (compatible; Indy Library)\r\n"
                         "\r\n"));
}

TEST(Version_Check, http_replies)
{
    const std::pair<const char*, const char*> good[] = {
        {"HTTP/1.0 200 OK\r\n\r\nVER. 1.002", "VER. 1.002"},
        {"HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\n1.002trailing", "1.002"},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nVER. \r\n5\r\n1.002\r\n0\r\n\r\n", "VER. 1.002"},
    };
    for (const auto& [raw, body] : good) {
        const THttp_Reply r = Parse_Http_Reply(QByteArray(raw));
        EXPECT_TRUE(r.Ok) << raw;
        EXPECT_EQ(r.Body, QString::fromLatin1(body)) << raw;
    }
    const char* bad[] = {
        "HTTP/1.0 500 Internal Server Error\r\n\r\nVER. 9.999",
        "HTTP/1.0 302 Found\r\nLocation: /x\r\n\r\n",
        "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nVER. 1",    // cut short
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nVER",
        "VER. 1.002",                                            // no HTTP at all
        "HTTP/1.0 2000 OK\r\n\r\nVER. 1.002",
        "",
    };
    for (const char* raw : bad)
        EXPECT_FALSE(Parse_Http_Reply(QByteArray(raw)).Ok) << raw;
}

namespace {

// Runs one check to its end; nullopt when Finished never came.
std::optional<bool> Run_Check(const QString& base, int timeout_ms, qint64* elapsed = nullptr)
{
    TVersion_Check check;
    std::optional<bool> result;
    int finished = 0;
    QEventLoop loop;
    QObject::connect(&check, &TVersion_Check::Finished, [&](bool newer) {
        result = newer;
        ++finished;
        loop.quit();
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    guard.start(8000);
    QElapsedTimer clock;
    clock.start();
    check.Start(base, timeout_ms);
    EXPECT_TRUE(check.Running());
    if (!result)
        loop.exec();
    if (elapsed)
        *elapsed = clock.elapsed();
    // Nothing more arrives after the end.
    QTimer::singleShot(50, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_LE(finished, 1);
    EXPECT_FALSE(check.Running());
    return result;
}

class Version_Check_Server : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "Version_Check_test";
        static char* argv[] = {name, nullptr};
        App = std::make_unique<QCoreApplication>(argc, argv);
    }
    static void TearDownTestSuite() { App.reset(); }
    static std::unique_ptr<QCoreApplication> App;
};
std::unique_ptr<QCoreApplication> Version_Check_Server::App;

}  // namespace

TEST_F(Version_Check_Server, replies_from_a_local_server)
{
    struct TCase
    {
        const char* Name;
        QByteArray Answer;
        bool Close;
        bool Newer;
    };
    const TCase cases[] = {
        {"newer", "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\nVER. 1.002", true, true},
        {"none known", "HTTP/1.0 200 OK\r\n\r\nVER. 0.000", true, false},
        {"same", "HTTP/1.0 200 OK\r\n\r\nVER. 1.001", true, false},
        {"error status", "HTTP/1.0 500 Internal Server Error\r\n\r\nVER. 9.999", true, false},
        {"not found", "HTTP/1.0 404 Not Found\r\n\r\n", true, false},
        {"not HTTP", "VER. 1.002", true, false},
        // A server that keeps the connection open: the announced length ends the reply.
        {"kept open", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nVER. 1.002", false, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TLocal_Server server(c.Answer, c.Close);
        const std::optional<bool> newer = Run_Check(server.Base(), 5000);
        ASSERT_TRUE(newer.has_value());
        EXPECT_EQ(*newer, c.Newer);
        EXPECT_TRUE(server.Request.startsWith(
            "GET /home/download/GetversionSW.asp?nomesw=KX40512 HTTP/1.0\r\n"));
        EXPECT_TRUE(server.Request.contains(
            "\r\nUser-Agent: Mozilla/3.0 (compatible; Indy Library)\r\n"));
        EXPECT_TRUE(server.Request.contains(
            "\r\nAccept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8\r\n"));
    }
}

TEST_F(Version_Check_Server, silent_server_ends_with_the_time_out)
{
    TLocal_Server server(std::nullopt);
    qint64 elapsed = 0;
    const std::optional<bool> newer = Run_Check(server.Base(), 300, &elapsed);
    ASSERT_TRUE(newer.has_value());
    EXPECT_FALSE(*newer);
    EXPECT_GE(elapsed, 250);
    EXPECT_FALSE(server.Request.isEmpty());  // it was asked, and never answered
}

TEST_F(Version_Check_Server, failures_to_connect_report_no_newer_version)
{
    // A port nobody listens on: take one from a server, then close it.
    quint16 port = 0;
    {
        QTcpServer s;
        ASSERT_TRUE(s.listen(QHostAddress::LocalHost, 0));
        port = s.serverPort();
    }
    for (const QString& base : {QStringLiteral("http://127.0.0.1:%1").arg(port), QStringLiteral("ftp://127.0.0.1"),
                                QStringLiteral("not an address"), QString()}) {
        SCOPED_TRACE(base.toStdString());
        const std::optional<bool> newer = Run_Check(base, 3000);
        ASSERT_TRUE(newer.has_value());
        EXPECT_FALSE(*newer);
    }
}

TEST_F(Version_Check_Server, destroying_a_running_check_emits_nothing)
{
    TLocal_Server server(std::nullopt);
    int finished = 0;
    {
        TVersion_Check check;
        QObject::connect(&check, &TVersion_Check::Finished, [&](bool) { ++finished; });
        check.Start(server.Base(), 200);
        QEventLoop loop;
        QTimer::singleShot(50, &loop, &QEventLoop::quit);
        loop.exec();
    }
    QEventLoop loop;
    QTimer::singleShot(400, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(finished, 0);
}
