/*
 * Checks the echo client at three levels. Device_IPv4 turns a typed host into a plain dotted
 * address or an empty string. Send_Ping's loop of requests, pauses and cancel checks runs against
 * TFake_Echo_Client's scripted answers and simulated clock. The real TIcmp_Echo_Client runs on the
 * loopback. The real tests try to open each socket kind first and skip what the host does not
 * allow. The namespace test runs in a forked child that reports by exit status, with 77 meaning
 * the environment cannot host it.
 */
#include "Echo_Client.h"

#include "Tessitor_Error.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

using TAnswer = TFake_Echo_Client::TAnswer;

// An empty Plain means refused: the cases turn down anything other than four parts, a signed part
// or one above 255, a name, hex, an address starting at 0, the 224 multicast range and the
// broadcast address. Leading zeros and a leading blank are dropped.
TEST(Echo_Client, Device_Addresses)
{
    const struct
    {
        const char* Host;
        const char* Plain;
    } cases[] = {
        {"192.168.2.205", "192.168.2.205"},
        {"127.0.0.1", "127.0.0.1"},
        {"010.0.0.1", "10.0.0.1"},
        {" 10.0.0.1", "10.0.0.1"},
        {"223.255.255.254", "223.255.255.254"},
        {"10.0.0", ""},
        {"10.0.0.1.5", ""},
        {"", ""},
        {"...", ""},
        {"256.1.1.1", ""},
        {"1.2.3.-4", ""},
        {"localhost", ""},
        {"0.0.0.0", ""},
        {"0.1.2.3", ""},
        {"224.0.0.1", ""},
        {"255.255.255.255", ""},
        {"0x7f.0.0.1", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Device_IPv4(QString::fromLatin1(c.Host)), QString::fromLatin1(c.Plain)) << c.Host;
}

// The test loop against scripted devices, on the fake's simulated clock.
TEST(Echo_Client, Ping_Loop_Against_Scripted_Devices)
{
    // Requests is how many hosts the fake recorded, and -1 leaves that count unchecked. A silent
    // device is asked until the five seconds are spent, 13 requests here, and an early reply does
    // not rescue a run whose later tries go unanswered.
    const struct
    {
        const char* Name;
        std::vector<TAnswer> Script;
        bool Ok;
        int Ping_Res;
        int Requests;
        bool Error;
    } cases[] = {
        {"answers at once: two tries", {TAnswer::Reply}, true, Ping_Answer, 2, false},
        {"silent: tries for five seconds", {TAnswer::Silent}, false, Ping_Timeout, 13, false},
        {"answers the first try only: the last try decides",
         {TAnswer::Reply, TAnswer::Silent},
         false,
         Ping_Timeout,
         14,
         false},
        {"one lost reply, then two answers", {TAnswer::Silent, TAnswer::Reply}, true, Ping_Answer, 3, false},
        {"empty replies count as no answer", {TAnswer::Empty_Reply}, false, Ping_Timeout, -1, false},
        {"error at the first request", {TAnswer::Error}, false, Ping_None, 1, true},
        {"error after an answer keeps the answer", {TAnswer::Reply, TAnswer::Error}, false, Ping_Answer, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TFake_Echo_Client fake;
        fake.Script = c.Script;
        // Counts the pauses in which the loop lets events run.
        int pauses = 0;
        TPing_Hooks hooks;
        hooks.Process_Events = [&] { ++pauses; };
        int ping_res = -1;
        QString error;
        EXPECT_EQ(Send_Ping(fake, "10.0.0.7", ping_res, error, hooks), c.Ok);
        EXPECT_EQ(ping_res, c.Ping_Res);
        if (c.Requests >= 0) {
            EXPECT_EQ(fake.Hosts.size(), c.Requests);
        }
        EXPECT_EQ(!error.isEmpty(), c.Error) << error.toStdString();
        // Each request is followed by at least one pause, except the one that failed when an error
        // ended the run.
        EXPECT_GE(pauses, fake.Hosts.size() - (c.Error ? 1 : 0));
        if (!c.Ok && !c.Error) {
            // Gave up only after five seconds, and not much later.
            EXPECT_GT(fake.Clock, 5000);
            EXPECT_LE(fake.Clock, 5400);
        }
    }
}

TEST(Echo_Client, Unusable_Address_Sends_Nothing)
{
    for (const char* host : {"10.0.0", "0.0.0.0", "255.255.255.255", "a.b.c.d", ""}) {
        TFake_Echo_Client fake;
        int ping_res = -1;
        QString error;
        EXPECT_FALSE(Send_Ping(fake, QString::fromLatin1(host), ping_res, error)) << host;
        EXPECT_EQ(ping_res, Ping_None) << host;
        EXPECT_TRUE(error.isEmpty()) << host;
        EXPECT_TRUE(fake.Hosts.isEmpty()) << host;
    }
}

TEST(Echo_Client, Cancel_Ends_The_Test_At_The_Next_Pause)
{
    TFake_Echo_Client fake;
    fake.Script = {TAnswer::Silent};
    bool cancel = false;
    // On_Request fires as each request is recorded, so cancel turns true right after the third
    // one. The loop must stop at its next pause, well before one simulated second.
    fake.On_Request = [&] { cancel = fake.Hosts.size() == 3; };
    TPing_Hooks hooks;
    hooks.Cancelled = [&] { return cancel; };
    int ping_res = -1;
    QString error;
    EXPECT_FALSE(Send_Ping(fake, "10.0.0.7", ping_res, error, hooks));
    EXPECT_EQ(fake.Hosts.size(), 3);
    EXPECT_LT(fake.Clock, 1000);
}

// ---- the real client, on the loopback only --------------------------------

namespace {

// Opens a client of that kind, or says why it cannot be opened here.
bool Can_Open(TIcmp_Socket_Kind kind, QString& why)
{
    try {
        // Open throws TTessitor_Error when this kind is refused here, and its message becomes why.
        TIcmp_Echo_Client c(kind);
        c.Open();
        return true;
    } catch (const TTessitor_Error& e) {
        why = e.message();
        return false;
    }
}

} // namespace

TEST(Echo_Client, Loopback_Answers_On_Every_Socket_Kind)
{
    int tested = 0;
    // Kinds that cannot be opened are printed and passed over, and the test is skipped only when
    // none of the three opened.
    for (TIcmp_Socket_Kind kind : {TIcmp_Socket_Kind::Auto, TIcmp_Socket_Kind::Datagram, TIcmp_Socket_Kind::Raw}) {
        QString why;
        if (!Can_Open(kind, why)) {
            std::printf("socket kind %d not available: %s\n", static_cast<int>(kind), qPrintable(why));
            continue;
        }
        ++tested;
        SCOPED_TRACE(static_cast<int>(kind));
        TIcmp_Echo_Client client(kind);
        int ping_res = -1;
        QString error;
        EXPECT_TRUE(Send_Ping(client, "127.0.0.1", ping_res, error)) << error.toStdString();
        EXPECT_EQ(ping_res, Ping_Answer);
        // Auto may end up on either kind, so only an explicit kind must match the one opened.
        if (kind != TIcmp_Socket_Kind::Auto) {
            EXPECT_EQ(client.Opened_Kind(), kind);
        }

        // A reply carries the request's data back.
        client.Send_Request("127.0.0.1");
        // The expected count is Packet_Size less 8, the size of an ICMP echo header, so the
        // request's data came back whole.
        EXPECT_EQ(client.Wait_Reply(1000), TIcmp_Echo_Client::Packet_Size - 8);
    }
    if (tested == 0)
        GTEST_SKIP() << "no ICMP socket can be opened here";
}

// Inside a network namespace of our own (a child process unshares it): an
// unreachable host (loopback down), the datagram socket once the namespace
// admits it, and a silent host (loopback with echo answers switched off).
TEST(Echo_Client, Silent_And_Unreachable_Host_In_A_Private_Namespace)
{
    // The namespace change affects the whole process, so it is made in a child. The child ends
    // with _exit and a status, which skips the exit handlers of its copy of the test program.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Without the right to make a namespace the child answers 77, which the parent turns into
        // a skip.
        if (::unshare(CLONE_NEWNET) != 0)
            ::_exit(77);
        QString why;
        if (!Can_Open(TIcmp_Socket_Kind::Auto, why))
            ::_exit(77);

        // Interface down: sending fails, which is no time-out.
        {
            TIcmp_Echo_Client client;
            int ping_res = -1;
            QString error;
            // A fresh namespace's loopback is down, so sending fails. The run must give an error
            // and Ping_None, not a time-out.
            if (Send_Ping(client, "127.0.0.1", ping_res, error) || ping_res != Ping_None || error.isEmpty())
                ::_exit(10);
        }

        // Reads the interface flags first so that adding IFF_UP keeps the others.
        const int s = ::socket(AF_INET, SOCK_DGRAM, 0);
        ifreq ifr{};
        std::strncpy(ifr.ifr_name, "lo", IFNAMSIZ - 1);
        if (s < 0 || ::ioctl(s, SIOCGIFFLAGS, &ifr) != 0)
            ::_exit(20);
        ifr.ifr_flags |= IFF_UP;
        if (::ioctl(s, SIOCSIFFLAGS, &ifr) != 0)
            ::_exit(21);
        // Datagram ICMP sockets for every group, in this namespace only.
        const int g = ::open("/proc/sys/net/ipv4/ping_group_range", O_WRONLY);
        // 12 is the length of the range text. If the file cannot be written, the datagram check is
        // left out rather than failed.
        if (g >= 0 && ::write(g, "0 2147483647", 12) == 12) {
            ::close(g);
            TIcmp_Echo_Client client(TIcmp_Socket_Kind::Datagram);
            int ping_res = -1;
            QString error;
            if (!Send_Ping(client, "127.0.0.1", ping_res, error) || ping_res != Ping_Answer)
                ::_exit(25);
        }

        // With echo requests ignored, the loopback is up but answers nothing, which makes a silent
        // host.
        const int f = ::open("/proc/sys/net/ipv4/icmp_echo_ignore_all", O_WRONLY);
        if (f < 0 || ::write(f, "1", 1) != 1)
            ::_exit(77);
        ::close(f);

        TIcmp_Echo_Client client;
        TPing_Timing timing;
        timing.Total_Ms = 1000;
        int ping_res = -1;
        QString error;
        // Only a time-out with no error message lets the child exit with 0.
        const bool ok = Send_Ping(client, "127.0.0.1", ping_res, error, {}, timing);
        ::_exit(!ok && ping_res == Ping_Timeout && error.isEmpty() ? 0 : 30);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "cannot make a network namespace with ICMP here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
