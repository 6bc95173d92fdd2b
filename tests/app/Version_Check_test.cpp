/*
 * Tests the update check: parsing version text, comparing a reply with the program's own version,
 * building the query address, and running whole checks against local HTTP servers that answer in
 * scripted ways. Every full check goes through Run_Check, which spins a local event loop until
 * Finished arrives or an eight-second guard gives up. Those server tests need a QCoreApplication,
 * which the Version_Check_Server fixture creates once per suite and Update_Timer shares. The last
 * test checks Set_Update_Timer on its own, with a QTimer and no server.
 */
#include "Version_Check.h"

#include "Local_Http_Server.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkProxy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

TEST(Version_Check, Conv_Version)
{
    // Each case pairs a text with the integer Conv_Version should give; -1 marks any text that
    // cannot be read as a version, empty text included.
    const std::pair<const char*, int> cases[] = {
        {"1.001", 1001},
        {"VER. 1.002", 1002},
        {"VER.  1.002 ", 1002}, // trimmed after the first blank
        {"ver. 0.000", 0},
        {"1.002", 1002},
        {"VER. 2.1", -1}, // too short
        {"VER. x.abc", -1},
        {"VER. 1.0a2", -1},
        {"VER. 12.345", -1}, // the 2nd character is taken for the point: "1.34"
        {"", -1},
        {"VER.", -1},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(Conv_Version(QString::fromLatin1(text)), expected) << text;
}

TEST(Version_Check, Reply_Rules)
{
    // Each case says whether the reply counts as newer than the default own version. Since 1.002
    // is newer and 1.001 is not, the default own version must read as 1001 if newer means strictly
    // greater.
    const std::pair<const char*, bool> cases[] = {
        {"VER. 1.002", true},  {"1.002", true},       {"  VER. 1.002\r\n", true},
        {"VER. 1.001", false}, {"VER. 1.000", false}, {"ver. 0.000", false},
        {"VER. 0.000", false}, {"", false},           {"   ", false},
        {"VER. 2.1", false},   {"VER. x.abc", false}, {"<html><body>Not found</body></html>", false},
    };
    for (const auto& [reply, newer] : cases)
        EXPECT_EQ(Is_Newer_Version(QString::fromLatin1(reply)), newer) << reply;
    // An own version that cannot be read never reports a newer one.
    EXPECT_FALSE(Is_Newer_Version(QStringLiteral("VER. 9.999"), QStringLiteral("x")));
}

TEST(Version_Check, Query_Url)
{
    // The query path is added after the base's own path; extra trailing slashes are dropped, and
    // so are any query and fragment the base carries.
    const std::pair<const char*, const char*> cases[] = {
        {"https://www.example.com", "https://www.example.com/home/download/GetversionSW.asp?nomesw=KX40512"},
        {"http://127.0.0.1:8080/", "http://127.0.0.1:8080/home/download/GetversionSW.asp?nomesw=KX40512"},
        {"http://127.0.0.1/site//", "http://127.0.0.1/site/home/download/GetversionSW.asp?nomesw=KX40512"},
        {"http://127.0.0.1/?x=1#top", "http://127.0.0.1/home/download/GetversionSW.asp?nomesw=KX40512"},
    };
    for (const auto& [base, url] : cases)
        EXPECT_EQ(Version_Query_Url(QString::fromLatin1(base)).toString(), QString::fromLatin1(url)) << base;
}

namespace {

// Runs one check to its end; nullopt when Finished never came.
std::optional<bool> Run_Check(const QString& base, int timeout_ms, qint64* elapsed = nullptr, bool* timed_out = nullptr)
{
    // Everything lives on this stack frame, so the check and its connections end when this call
    // returns.
    TVersion_Check check;
    std::optional<bool> result;
    // Counts emissions, so a second Finished for one check shows up as a failure.
    int finished = 0;
    QEventLoop loop;
    QObject::connect(&check, &TVersion_Check::Finished, [&](bool newer) {
        result = newer;
        ++finished;
        loop.quit();
    });
    // Upper bound on the wait; without it a check that never finishes would hang the test instead
    // of returning nullopt.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    guard.start(8000);
    QElapsedTimer clock;
    clock.start();
    check.Start(base, timeout_ms);
    // The failing bases in the connection test pass through here too, so Running must be true
    // straight after Start even for them.
    EXPECT_TRUE(check.Running());
    // Skips the wait when Finished has already come. Calling quit on a loop that is not running
    // has no effect, so a later exec would then sit until the guard fired.
    if (!result)
        loop.exec();
    if (elapsed)
        *elapsed = clock.elapsed();
    // Nothing more arrives after the end.
    QTimer::singleShot(50, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_LE(finished, 1);
    EXPECT_FALSE(check.Running());
    if (timed_out)
        *timed_out = check.Timed_Out();
    return result;
}

class Version_Check_Server : public testing::Test
{
protected:
    // argc and argv are static because QCoreApplication keeps references to them for as long as it
    // exists.
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "Version_Check_test";
        static char* argv[] = {name, nullptr};
        App = std::make_unique<QCoreApplication>(argc, argv);
    }
    // Destroys the application once all tests of the suite have run.
    static void TearDownTestSuite() { App.reset(); }
    static std::unique_ptr<QCoreApplication> App;
};
std::unique_ptr<QCoreApplication> Version_Check_Server::App;

} // namespace

TEST_F(Version_Check_Server, Replies_From_A_Local_Server)
{
    struct TCase
    {
        const char* Name;
        QByteArray Answer;
        bool Close;
        bool Newer;
    };
    // Close tells the server whether to drop the connection after answering. Where it stays open,
    // the reply can end only by its framing. In "kept open", Content-Length 10 is exactly the size
    // of "VER. 1.002". In "cut short", 20 bytes are announced but only 10 are sent before the
    // close. The announced oversized length is 10 plus the 100000 padding spaces.
    const TCase cases[] = {
        {"newer", "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\nVER. 1.002", true, true},
        {"none known", "HTTP/1.0 200 OK\r\n\r\nVER. 0.000", true, false},
        {"same", "HTTP/1.0 200 OK\r\n\r\nVER. 1.001", true, false},
        {"error status", "HTTP/1.0 500 Internal Server Error\r\n\r\nVER. 9.999", true, false},
        {"not found", "HTTP/1.0 404 Not Found\r\n\r\n", true, false},
        {"not HTTP", "VER. 1.002", true, false},
        // A server that keeps the connection open: the announced length ends the reply.
        {"kept open", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nVER. 1.002", false, true},
        {"chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nVER. \r\n5\r\n1.002\r\n0\r\n\r\n", false,
         true},
        {"cut short", "HTTP/1.1 200 OK\r\nContent-Length: 20\r\n\r\nVER. 1.002", true, false},
        {"move without a target", "HTTP/1.0 302 Found\r\n\r\nVER. 1.002", true, false},
        {"malformed status", "HTTP/1.0 2000 OK\r\n\r\nVER. 1.002", true, false},
        // Far too long for a version reply, announced or not.
        {"oversized", "HTTP/1.0 200 OK\r\n\r\nVER. 1.002" + QByteArray(100000, ' '), true, false},
        {"oversized, announced",
         "HTTP/1.0 200 OK\r\nContent-Length: 100010\r\n\r\nVER. 1.002" + QByteArray(100000, ' '), true, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TLocal_Server server(c.Answer, c.Close);
        const std::optional<bool> newer = Run_Check(server.Base(), 5000);
        ASSERT_TRUE(newer.has_value());
        EXPECT_EQ(*newer, c.Newer);
        // Every case, failing or not, must have sent this exact request line and these headers.
        EXPECT_TRUE(server.Request.startsWith("GET /home/download/GetversionSW.asp?nomesw=KX40512 HTTP/"));
        EXPECT_TRUE(server.Request.contains("\r\nUser-Agent: Mozilla/3.0 (compatible; Indy Library)\r\n"));
        EXPECT_TRUE(
            server.Request.contains("\r\nAccept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8\r\n"));
    }
}

TEST_F(Version_Check_Server, Silent_Server_Ends_With_The_Time_Out)
{
    // With no answer the server takes the request and never replies.
    TLocal_Server server(std::nullopt);
    qint64 elapsed = 0;
    bool timed_out = false;
    const std::optional<bool> newer = Run_Check(server.Base(), 300, &elapsed, &timed_out);
    ASSERT_TRUE(newer.has_value());
    EXPECT_FALSE(*newer);
    EXPECT_TRUE(timed_out);
    // The check was given 300 ms; the 250 ms floor leaves room for timer slack while still proving
    // the time-out waited.
    EXPECT_GE(elapsed, 250);
    EXPECT_FALSE(server.Request.isEmpty()); // it was asked, and never answered
}

TEST_F(Version_Check_Server, Redirects_Are_Followed)
{
    const QByteArray version = "HTTP/1.0 200 OK\r\n\r\nVER. 1.002";
    const QByteArray query = "/home/download/GetversionSW.asp?nomesw=KX40512";
    // One server shared by all cases; it serves the version at any path and records what it was
    // asked.
    TLocal_Server elsewhere(version);
    struct TCase
    {
        const char* Name;
        QByteArray Status;
        QByteArray Location;
        QByteArray Asked; // the request line's target at the new address
        bool Newer;
    };
    // The "loop" case redirects /loop to itself, so it never reaches /moved/; it must still end
    // without timing out and report no update.
    const TCase cases[] = {
        {"to another port", "301 Moved Permanently", elsewhere.Base().toLatin1() + query, query, true},
        {"to another path", "302 Found", "/moved/version.asp", "/moved/version.asp", true},
        {"kept method", "308 Permanent Redirect", "/moved/v.asp?nomesw=KX40512", "/moved/v.asp?nomesw=KX40512", true},
        // A server sending the check round in a circle: it ends, with no update.
        {"loop", "302 Found", "/loop", "/loop", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The shared server's record is cleared so each case inspects only its own requests.
        elsewhere.Request.clear();
        // Moves every request except those under /moved/, which get the version.
        TLocal_Server server(TLocal_Server::TAnswer([&](const QByteArray& head) -> std::optional<QByteArray> {
            if (head.startsWith("GET /moved/"))
                return version;
            return "HTTP/1.1 " + c.Status + "\r\nLocation: " + c.Location + "\r\nContent-Length: 0\r\n\r\n";
        }));
        // Starts true so this check fails unless Run_Check really writes false.
        bool timed_out = true;
        const std::optional<bool> newer = Run_Check(server.Base(), 5000, nullptr, &timed_out);
        ASSERT_TRUE(newer.has_value());
        EXPECT_EQ(*newer, c.Newer);
        EXPECT_FALSE(timed_out);
        // Only an absolute Location leads to the other server; relative ones go back to the first.
        const QByteArray& target = c.Location.startsWith("http:") ? elsewhere.Request : server.Request;
        EXPECT_TRUE(target.contains("GET " + c.Asked + " HTTP/")) << target.constData();
        // The headers the site expects go along to the new address.
        EXPECT_EQ(target.count("\r\nUser-Agent: Mozilla/3.0 (compatible; Indy Library)\r\n"), target.count("GET "));
    }
}

TEST_F(Version_Check_Server, Goes_Through_The_Application_Proxy)
{
    // A local server plays the proxy. A proxied http request hands the whole
    // address to the proxy, so the site's name is never looked up here.
    TLocal_Server proxy(QByteArray("HTTP/1.0 200 OK\r\n\r\nVER. 1.002"));
    // Routes all of the application's connections through the local server acting as an HTTP
    // proxy.
    QNetworkProxy::setApplicationProxy(
        QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), proxy.Server.serverPort()));
    // A name under .invalid is reserved and never resolves, so success proves the request went
    // through the proxy.
    const std::optional<bool> newer = Run_Check(QStringLiteral("http://version-site.invalid"), 5000);
    // The proxy is reset before any ASSERT, which would return early and leave later tests going
    // through the proxy.
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    ASSERT_TRUE(newer.has_value());
    EXPECT_TRUE(*newer);
    EXPECT_TRUE(
        proxy.Request.startsWith("GET http://version-site.invalid/home/download/GetversionSW.asp?nomesw=KX40512 HTTP/"))
        << proxy.Request.constData();
}

TEST_F(Version_Check_Server, Failures_To_Connect_Report_No_Newer_Version)
{
    // A port nobody listens on: take one from a server, then close it.
    quint16 port = 0;
    {
        QTcpServer s;
        ASSERT_TRUE(s.listen(QHostAddress::LocalHost, 0));
        port = s.serverPort();
    }
    // Four ways to fail: a refused connection, an unsupported scheme, an unparseable address and
    // an empty one. Each must still finish with false rather than leave Run_Check to the guard.
    for (const QString& base : {QStringLiteral("http://127.0.0.1:%1").arg(port), QStringLiteral("ftp://127.0.0.1"),
                                QStringLiteral("not an address"), QString()}) {
        SCOPED_TRACE(base.toStdString());
        const std::optional<bool> newer = Run_Check(base, 3000);
        ASSERT_TRUE(newer.has_value());
        EXPECT_FALSE(*newer);
    }
}

TEST_F(Version_Check_Server, Destroying_A_Running_Check_Emits_Nothing)
{
    TLocal_Server server(std::nullopt);
    int finished = 0;
    {
        TVersion_Check check;
        QObject::connect(&check, &TVersion_Check::Finished, [&](bool) { ++finished; });
        // The server never answers, and the check is destroyed 50 ms later, well before its 200 ms
        // time-out.
        check.Start(server.Base(), 200);
        QEventLoop loop;
        QTimer::singleShot(50, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // Waiting 400 ms, twice the time-out, lets any time-out or reply that outlived the check show
    // up as an emission.
    QEventLoop loop;
    QTimer::singleShot(400, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(finished, 0);
}

namespace {

// Shares the fixture only to get the application object.
class Update_Timer : public Version_Check_Server
{};

} // namespace

TEST_F(Update_Timer, Runs_While_Both_Options_Allow_It_And_Is_Never_Restarted)
{
    struct TCase
    {
        const char* Name;
        bool Running;
        bool Internet;
        bool Update;
        bool Active;
    };
    // Active is true only where both options are on, whether or not the timer was already running.
    const TCase cases[] = {
        {"stopped, both allowed", false, true, true, true},  {"stopped, internet only", false, true, false, false},
        {"stopped, update only", false, false, true, false}, {"running, both allowed", true, true, true, true},
        {"running, internet off", true, false, true, false}, {"running, update off", true, true, false, false},
        {"running, both off", true, false, false, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        QTimer timer;
        timer.setTimerType(Qt::PreciseTimer); // its remaining time exact to the millisecond
        timer.setInterval(10000);
        if (c.Running) {
            timer.start();
            // Lets 30 ms pass so a running timer's remaining time drops measurably below its 10000
            // ms interval.
            QThread::msleep(30);
        }
        const int before = timer.remainingTime();
        // Set_Update_Timer gets only the combined permission.
        Set_Update_Timer(timer, c.Internet && c.Update);
        EXPECT_EQ(timer.isActive(), c.Active);
        EXPECT_EQ(timer.interval(), 10000);
        // A restart would bring the remaining time back near 10000 ms, above the value read before
        // the call.
        if (c.Running && c.Active) {
            // Still counting from its first start: the next check is not put off.
            EXPECT_LE(timer.remainingTime(), before);
        }
    }
}
