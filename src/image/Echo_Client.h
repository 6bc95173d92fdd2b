#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// ICMP echo (ping) over IPv4: the check that a device answers before an
// update. One request at a time; the test loop is Send_Ping below.

// The dotted address "a.b.c.d" (four numbers 0..255, blanks around a part
// tolerated) in its plain form, or an empty string when host is no address a
// device can have: not four numbers, 0.x.x.x, or 224.0.0.0 and above
// (multicast, reserved, broadcast). Host names are never looked up.
QString Device_IPv4(const QString& host);

class TEcho_Client
{
public:
    virtual ~TEcho_Client() = default;

    // Sends one echo request to host, a dotted IPv4 address (Device_IPv4).
    // Throws TTessitor_Error when host is no device address, when no ICMP
    // socket can be opened or the request cannot be sent.
    virtual void Send_Request(const QString& host) = 0;

    // Waits at most wait_ms for the reply to the last request. Returns the
    // number of data bytes the reply carried, or -1 when none came in that
    // time. Throws TTessitor_Error on a receive error.
    virtual int Wait_Reply(int wait_ms) = 0;

    // The clock Send_Ping measures its time-outs with, in ms. The real client
    // reads the monotonic clock; the fake runs a simulated one so the
    // five-second loop of a silent device is tested without waiting.
    virtual qint64 Now_Ms();
};

// Which kind of ICMP socket the real client uses. A datagram socket needs no
// privilege where net.ipv4.ping_group_range admits the user; a raw socket
// needs CAP_NET_RAW.
enum class TIcmp_Socket_Kind { Auto, Datagram, Raw };

// The real client. Auto opens a datagram socket and falls back to a raw one.
// The socket is opened at the first request and kept until destruction.
class TIcmp_Echo_Client : public TEcho_Client
{
public:
    explicit TIcmp_Echo_Client(TIcmp_Socket_Kind kind = TIcmp_Socket_Kind::Auto);
    ~TIcmp_Echo_Client() override;
    TIcmp_Echo_Client(const TIcmp_Echo_Client&) = delete;
    TIcmp_Echo_Client& operator=(const TIcmp_Echo_Client&) = delete;

    void Send_Request(const QString& host) override;
    int Wait_Reply(int wait_ms) override;

    // Opens the socket now. Throws TTessitor_Error naming the system's reason
    // when none of the allowed kinds can be opened.
    void Open();
    // The kind actually opened (Datagram or Raw), Auto while none is open.
    TIcmp_Socket_Kind Opened_Kind() const { return Opened; }

    // Size of an echo request, ICMP header included.
    static constexpr int Packet_Size = 1024;

private:
    TIcmp_Socket_Kind Wanted;
    TIcmp_Socket_Kind Opened = TIcmp_Socket_Kind::Auto;
    int Fd = -1;
    quint16 Id = 0;
    quint16 Seq = 0;
    quint32 Target = 0; // host byte order
    bool Waiting = false;
};

// A scripted client for tests: answers each request as the next entry of
// Script says (the last entry repeats), after Reply_Delay_Ms of simulated
// time. Records the hosts it was asked to reach.
class TFake_Echo_Client : public TEcho_Client
{
public:
    enum class TAnswer { Reply, Empty_Reply, Silent, Error };

    std::vector<TAnswer> Script{TAnswer::Reply};
    int Reply_Bytes = 1016;
    int Reply_Delay_Ms = 3;
    QStringList Hosts;
    qint64 Clock = 0;
    // Called after every request, e.g. to press a button in the middle of a test.
    std::function<void()> On_Request;

    void Send_Request(const QString& host) override;
    int Wait_Reply(int wait_ms) override;
    qint64 Now_Ms() override { return Clock; }

private:
    TAnswer Current = TAnswer::Reply;
    qint64 Sent_At = 0;
    bool Waiting = false;
};

// Outcome of the last echo request, as the update window keeps it.
inline constexpr int Ping_None = 0;    // no answer handled yet
inline constexpr int Ping_Answer = 1;  // a reply with at least one byte
inline constexpr int Ping_Timeout = 2; // no reply in time (or an empty one)

struct TPing_Timing
{
    int Receive_Timeout_Ms = 400;
    int Total_Ms = 5000;
    int Step_Ms = 10;
    int Answers_Needed = 2;
};

struct TPing_Hooks
{
    // Run in the pauses of the test, at least once per try (the window lets
    // Qt repaint here).
    std::function<void()> Process_Events;
    // Polled in the pauses: true ends the test at once with failure.
    std::function<bool()> Cancelled;
};

// The echo test: requests to host until Answers_Needed tries were answered or
// more than Total_Ms have passed; each try waits at most Receive_Timeout_Ms.
// ping_res is set to Ping_None at the start and then by every handled reply
// or time-out, never reset between tries, so success means the last try was
// answered. An unusable host or an error of the client ends the test with
// failure and ping_res as it was; error then holds the client's message
// (empty for an unusable host). Never throws.
bool Send_Ping(TEcho_Client& client, const QString& host, int& ping_res, QString& error, const TPing_Hooks& hooks = {},
               const TPing_Timing& timing = {});
