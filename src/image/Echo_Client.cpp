/*
 * Tests whether a device answers ICMP echo. TIcmp_Echo_Client sends requests through a Linux
 * datagram or raw ICMP socket and waits for the matching reply; TFake_Echo_Client plays a scripted
 * answer per request on a virtual clock. Send_Ping drives either through TEcho_Client: for each
 * try it sends one request, then waits in short steps, letting hooks process events and cancel
 * between steps, until enough answers arrive or the total time runs out. Send_Request must precede
 * Wait_Reply, which otherwise reports no reply.
 */
#include "Echo_Client.h"

#include "Number_Text.h"
#include "Tessitor_Error.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

bool Parse_IPv4(const QString& host, quint32& addr)
{
    QString p[4];
    if (!Split_IP_Address(host, p[0], p[1], p[2], p[3]))
        return false;
    addr = 0;
    for (const QString& part : p)
        addr = (addr << 8) | static_cast<quint32>(Str_To_Int_Def(part, 0));
    const quint32 first = addr >> 24;
    return first != 0 && first < 224;
}

QString System_Reason(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

// The Internet checksum: big-endian 16-bit words summed, an odd last byte padded with zero,
// carries folded back, then complemented.
quint16 Checksum(const unsigned char* data, size_t size)
{
    quint32 sum = 0;
    for (size_t i = 0; i + 1 < size; i += 2)
        sum += static_cast<quint32>(data[i] << 8 | data[i + 1]);
    if (size & 1)
        sum += static_cast<quint32>(data[size - 1] << 8);
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<quint16>(~sum);
}

} // namespace

QString Device_IPv4(const QString& host)
{
    quint32 a = 0;
    if (!Parse_IPv4(host, a))
        return {};
    return QStringLiteral("%1.%2.%3.%4").arg(a >> 24).arg((a >> 16) & 0xFF).arg((a >> 8) & 0xFF).arg(a & 0xFF);
}

qint64 TEcho_Client::Now_Ms()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// ---- real client -----------------------------------------------------------

TIcmp_Echo_Client::TIcmp_Echo_Client(TIcmp_Socket_Kind kind) : Wanted(kind)
{
    // The identifier mixes the process id with the object's address, truncated to 16 bits.
    Id = static_cast<quint16>(::getpid() ^ reinterpret_cast<quintptr>(this));
}

TIcmp_Echo_Client::~TIcmp_Echo_Client()
{
    if (Fd >= 0)
        ::close(Fd);
}

// Once a socket is open it is reused. A datagram socket is tried first unless Raw is wanted, then
// a raw one unless Datagram is wanted; the error message gathers the reasons of both attempts.
void TIcmp_Echo_Client::Open()
{
    if (Fd >= 0)
        return;
    QString reasons;
    if (Wanted != TIcmp_Socket_Kind::Raw) {
        Fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
        if (Fd >= 0) {
            Opened = TIcmp_Socket_Kind::Datagram;
            return;
        }
        reasons = QStringLiteral("datagram socket: %1").arg(System_Reason(errno));
    }
    if (Wanted != TIcmp_Socket_Kind::Datagram) {
        Fd = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
        if (Fd >= 0) {
            Opened = TIcmp_Socket_Kind::Raw;
            return;
        }
        if (!reasons.isEmpty())
            reasons += QStringLiteral("; ");
        reasons += QStringLiteral("raw socket: %1").arg(System_Reason(errno));
    }
    throw TTessitor_Error(QStringLiteral("Cannot open an ICMP socket (%1)").arg(reasons));
}

void TIcmp_Echo_Client::Send_Request(const QString& host)
{
    quint32 addr = 0;
    if (!Parse_IPv4(host, addr))
        throw TTessitor_Error(QStringLiteral("\"%1\" is not a device address").arg(host));
    Open();

    unsigned char packet[Packet_Size] = {};
    // Each request gets a new sequence number; Wait_Reply accepts only a reply carrying it.
    ++Seq;
    packet[0] = ICMP_ECHO;
    packet[1] = 0;
    packet[4] = static_cast<unsigned char>(Id >> 8);
    packet[5] = static_cast<unsigned char>(Id);
    packet[6] = static_cast<unsigned char>(Seq >> 8);
    packet[7] = static_cast<unsigned char>(Seq);
    for (int i = 8; i < Packet_Size; ++i)
        packet[i] = static_cast<unsigned char>(i);
    // The kernel fills identifier and checksum of a datagram socket's request;
    // a raw socket sends the bytes as they are.
    const quint16 sum = Checksum(packet, sizeof packet);
    packet[2] = static_cast<unsigned char>(sum >> 8);
    packet[3] = static_cast<unsigned char>(sum);

    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(addr);
    const ssize_t n = ::sendto(Fd, packet, sizeof packet, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    if (n != static_cast<ssize_t>(sizeof packet))
        throw TTessitor_Error(
            QStringLiteral("Cannot send an echo request to %1: %2").arg(host, System_Reason(n < 0 ? errno : EMSGSIZE)));
    // Target and Waiting are set only after a complete send, so a failed send leaves Wait_Reply
    // with nothing to match.
    Target = addr;
    Waiting = true;
}

int TIcmp_Echo_Client::Wait_Reply(int wait_ms)
{
    if (!Waiting || Fd < 0)
        return -1;
    // The deadline is fixed once; interruptions and foreign packets keep polling only for the time
    // left.
    const qint64 end = Now_Ms() + std::max(wait_ms, 0);
    for (;;) {
        const qint64 left = end - Now_Ms();
        pollfd p{Fd, POLLIN, 0};
        const int r = ::poll(&p, 1, static_cast<int>(std::max<qint64>(left, 0)));
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            throw TTessitor_Error(QStringLiteral("Echo reply: %1").arg(System_Reason(errno)));
        if (r == 0)
            return -1;

        // 65536 bytes hold any IPv4 datagram.
        unsigned char buf[65536];
        sockaddr_in from{};
        socklen_t from_len = sizeof from;
        const ssize_t n = ::recvfrom(Fd, buf, sizeof buf, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &from_len);
        if (n < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
                continue;
            throw TTessitor_Error(QStringLiteral("Echo reply: %1").arg(System_Reason(errno)));
        }
        if (ntohl(from.sin_addr.s_addr) != Target)
            continue;
        const unsigned char* icmp = buf;
        size_t size = static_cast<size_t>(n);
        if (Opened == TIcmp_Socket_Kind::Raw) {
            // A raw socket delivers the IP header too, and every ICMP packet
            // of the host: our own requests on loopback, other programs' replies.
            if (size < 20)
                continue;
            // The header length is in 32-bit words: the usual first byte 0x45 gives 20 bytes to
            // skip.
            const size_t ihl = static_cast<size_t>(buf[0] & 0x0F) * 4;
            if (ihl < 20 || size < ihl)
                continue;
            icmp += ihl;
            size -= ihl;
        }
        if (size < 8 || icmp[0] != ICMP_ECHOREPLY)
            continue;
        const quint16 seq = static_cast<quint16>(icmp[6] << 8 | icmp[7]);
        const quint16 id = static_cast<quint16>(icmp[4] << 8 | icmp[5]);
        // The identifier is checked on raw sockets only, since the kernel sets it for datagram
        // sockets.
        if (seq != Seq || (Opened == TIcmp_Socket_Kind::Raw && id != Id))
            continue;
        Waiting = false;
        // The result is the payload length after the 8-byte ICMP header; 0 is an echo without
        // payload.
        return static_cast<int>(size - 8);
    }
}

// ---- fake client -----------------------------------------------------------

void TFake_Echo_Client::Send_Request(const QString& host)
{
    // Requests index the script in order and the last entry repeats: with {Error, Reply} the first
    // request fails and every later one is answered.
    const size_t i = std::min(static_cast<size_t>(Hosts.size()), Script.size() - 1);
    Current = Script.empty() ? TAnswer::Silent : Script[i];
    // The host is recorded and On_Request runs before validation, so rejected hosts appear in
    // Hosts too.
    Hosts.append(host);
    if (On_Request)
        On_Request();
    if (Device_IPv4(host).isEmpty())
        throw TTessitor_Error(QStringLiteral("\"%1\" is not a device address").arg(host));
    if (Current == TAnswer::Error)
        throw TTessitor_Error(QStringLiteral("Cannot send an echo request to %1: scripted failure").arg(host));
    Sent_At = Clock;
    Waiting = true;
}

int TFake_Echo_Client::Wait_Reply(int wait_ms)
{
    const bool answers = Current == TAnswer::Reply || Current == TAnswer::Empty_Reply;
    // The virtual clock moves only to the reply time, not by the whole wait, when the reply falls
    // inside it; silent or already answered requests just advance by wait_ms.
    if (Waiting && answers && Clock + wait_ms >= Sent_At + Reply_Delay_Ms) {
        Clock = std::max(Clock, Sent_At + Reply_Delay_Ms);
        Waiting = false;
        return Current == TAnswer::Reply ? Reply_Bytes : 0;
    }
    Clock += wait_ms;
    return -1;
}

// ---- the echo test ---------------------------------------------------------

bool Send_Ping(TEcho_Client& client, const QString& host, int& ping_res, QString& error, const TPing_Hooks& hooks,
               const TPing_Timing& timing)
{
    error.clear();
    ping_res = Ping_None;
    // An invalid host returns with Ping_None and an empty error, without any request.
    if (Device_IPv4(host).isEmpty())
        return false;
    // Runs the event hook, then reports whether the caller cancelled; a cancel returns false and
    // keeps the last ping_res.
    const auto pause = [&hooks] {
        if (hooks.Process_Events)
            hooks.Process_Events();
        return hooks.Cancelled && hooks.Cancelled();
    };
    try {
        const qint64 start = client.Now_Ms();
        int answered = 0;
        for (;;) {
            const qint64 try_start = client.Now_Ms();
            client.Send_Request(host);
            for (;;) {
                const qint64 left = timing.Receive_Timeout_Ms - (client.Now_Ms() - try_start);
                if (left <= 0) {
                    ping_res = Ping_Timeout;
                    break;
                }
                // Waits at most Step_Ms at a time so the hooks run in between; with Step_Ms 100
                // and Receive_Timeout_Ms 1000 a silent device gets about ten waits per try.
                const int bytes = client.Wait_Reply(static_cast<int>(std::min<qint64>(timing.Step_Ms, left)));
                if (bytes >= 0) {
                    // A reply without payload counts as a timeout, not as an answer.
                    ping_res = bytes > 0 ? Ping_Answer : Ping_Timeout;
                    break;
                }
                if (pause())
                    return false;
            }
            if (pause())
                return false;
            // Answers are counted over all tries, not necessarily in a row.
            if (ping_res == Ping_Answer && ++answered >= timing.Answers_Needed)
                break;
            if (client.Now_Ms() - start > timing.Total_Ms)
                break;
        }
    } catch (const TTessitor_Error& e) {
        error = e.message();
        return false;
    }
    // The result follows the last try, including when the loop stopped on Total_Ms.
    return ping_res == Ping_Answer;
}
