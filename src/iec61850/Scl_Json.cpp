/*
 * Serialises a decoded TIEC_Device as JSON. Write_Scl_Json streams the whole model (logical
 * devices, nodes, nested objects and attributes, data sets) through TJson_Writer, which fills one
 * buffer and passes it to the device at element boundaries. Scl_Json collects the same text in
 * memory, and the two smaller writers build theirs directly. Every text value goes through
 * Append_Json_String.
 */
#include "Scl_Json.h"

#include <QBuffer>

void Append_Json_String(QByteArray& out, const QString& text)
{
    static const char hex[] = "0123456789abcdef";
    out += '"';
    // Escapes UTF-8 bytes one by one; bytes of multibyte sequences are all 0x80 or above, so they
    // pass unchanged and the output stays valid UTF-8.
    for (const char c : text.toUtf8()) {
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (u < 0x20) {
                out += "\\u00";
                out += hex[u >> 4];
                out += hex[u & 0xF];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

namespace {

// Writes through a buffer that is handed to the device in large pieces: the
// model of a big IED gives hundreds of megabytes of JSON.
class TJson_Writer
{
public:
    // A flush happens only at the next Sep after the buffer reaches Chunk, so the reserve leaves
    // room for that overshoot; a longer one just grows the buffer.
    explicit TJson_Writer(QIODevice& out) : Out(out) { Buf.reserve(Chunk + 4096); }

    // Call once after Device: writes the closing newline and the rest of the buffer, false if any
    // write fell short.
    bool Finish()
    {
        Buf += '\n';
        Flush();
        return Ok;
    }

    void Device(const TIEC_Device& d)
    {
        Key("{", "name", d.Name());
        Key(",", "fileName", d.FileName());
        Buf += ",\"lDevices\":[";
        bool first = true;
        for (const TIEC_LDevice& ld : d.List_LDevice()) {
            Sep(first);
            Key("{", "name", ld.Name());
            Buf += ",\"lns\":[";
            bool first_ln = true;
            for (const TIEC_LN& ln : ld.List_LN()) {
                Sep(first_ln);
                LN(ln);
            }
            Buf += "]}";
        }
        Buf += "]}";
    }

private:
    static constexpr qsizetype Chunk = 1 << 16;

    // After a short write Ok stays false and later flushes only discard the buffer, so the device
    // gets no more output.
    void Flush()
    {
        if (Ok && !Buf.isEmpty() && Out.write(Buf) != Buf.size())
            Ok = false;
        Buf.clear();
    }

    // Called before each array element: a comma for all but the first, and a flush at that
    // boundary once the buffer holds Chunk (65536) bytes.
    void Sep(bool& first)
    {
        if (!first)
            Buf += ',';
        first = false;
        if (Buf.size() >= Chunk)
            Flush();
    }

    // lead is "{" to open an object or "," to continue it; the caller closes it. Key("{", "name",
    // "LD0") appends {"name":"LD0".
    void Key(const char* lead, const char* key, const QString& value)
    {
        Buf += lead;
        Buf += '"';
        Buf += key;
        Buf += "\":";
        Append_Json_String(Buf, value);
    }

    void LN(const TIEC_LN& ln)
    {
        Key("{", "lnClass", ln.lnClass());
        Key(",", "lnType", ln.lnType());
        Key(",", "prefix", ln.Prefix());
        Key(",", "inst", ln.Inst());
        Buf += ",\"dos\":[";
        bool first = true;
        for (const TIEC_DO& d : ln.List_DO()) {
            Sep(first);
            DO(d);
        }
        Buf += "],\"dataSets\":[";
        first = true;
        for (const TIEC_DataSet& ds : ln.List_DataSet()) {
            Sep(first);
            Key("{", "name", ds.Name());
            Key(",", "reference", ds.Reference());
            Key(",", "gooseName", ds.GooseName());
            Buf += ",\"members\":[";
            bool first_member = true;
            for (const TIEC_DataSet_Member& m : ds.List_DA()) {
                Sep(first_member);
                Key("{", "reference", m.Reference());
                Key(",", "fc", m.FC());
                Key(",", "bType", m.bType());
                Buf += '}';
            }
            Buf += "]}";
        }
        Buf += "]}";
    }

    // Sub-objects come before attributes; recursion depth follows the model's nesting.
    void DO(const TIEC_DO& d)
    {
        Key("{", "name", d.Name());
        Buf += ",\"dos\":[";
        bool first = true;
        for (const TIEC_DO& sdo : d.List_DO()) {
            Sep(first);
            DO(sdo);
        }
        Buf += "],\"das\":[";
        first = true;
        for (const TIEC_DA& a : d.List_DA()) {
            Sep(first);
            DA(a);
        }
        Buf += "]}";
    }

    void DA(const TIEC_DA& a)
    {
        Key("{", "name", a.Name());
        Key(",", "reference", a.Reference());
        Key(",", "fc", a.FC());
        Key(",", "bType", a.bType());
        Buf += ",\"das\":[";
        bool first = true;
        for (const TIEC_DA& b : a.List_DA()) {
            Sep(first);
            DA(b);
        }
        Buf += "]}";
    }

    QIODevice& Out;
    QByteArray Buf;
    bool Ok = true;
};

} // namespace

bool Write_Scl_Json(const TIEC_Device& device, QIODevice& out)
{
    TJson_Writer w(out);
    w.Device(device);
    return w.Finish();
}

// Same text as Write_Scl_Json, gathered in a QBuffer over bytes.
QByteArray Scl_Json(const TIEC_Device& device)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    Write_Scl_Json(device, buffer);
    return bytes;
}

// address leaves its object open: the server address closes it at once, an access point first adds
// its gse list. "address" appears only with a server address.
QByteArray Scl_Communication_Json(const TIEC_Device& device)
{
    QByteArray out;
    const auto key = [&out](const char* lead, const char* name, const QString& value) {
        out += lead;
        out += '"';
        out += name;
        out += "\":";
        Append_Json_String(out, value);
    };
    const auto address = [&](const TIEC_AP_Address& ap) {
        key("{", "subNetwork", ap.SubNetwork);
        key(",", "apName", ap.apName);
        key(",", "ip", ap.IP);
        key(",", "ipSubnet", ap.IP_Subnet);
        key(",", "ipGateway", ap.IP_Gateway);
    };
    key("{", "name", device.Name());
    key(",", "fileName", device.FileName());
    if (const TIEC_AP_Address* server = device.Server_Address()) {
        out += ",\"address\":";
        address(*server);
        out += '}';
    }
    out += ",\"accessPoints\":[";
    bool first = true;
    for (const TIEC_AP_Address& ap : device.List_AP_Address()) {
        if (!first)
            out += ',';
        first = false;
        address(ap);
        out += ",\"gse\":[";
        bool first_gse = true;
        for (const TIEC_GSE_Address& g : ap.List_GSE) {
            if (!first_gse)
                out += ',';
            first_gse = false;
            key("{", "ldInst", g.ldInst);
            key(",", "cbName", g.cbName);
            key(",", "macAddress", g.MAC_Address);
            key(",", "appId", g.APPID);
            key(",", "vlanId", g.VLAN_ID);
            out += '}';
        }
        out += "]}";
    }
    out += "]}\n";
    return out;
}

// {"a", "b"} gives ["a","b"] and a newline; an empty list gives [].
QByteArray Json_String_Array(const QStringList& texts)
{
    QByteArray out("[");
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (i)
            out += ',';
        Append_Json_String(out, texts[i]);
    }
    out += "]\n";
    return out;
}
