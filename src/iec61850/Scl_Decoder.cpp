#include "Scl_Decoder.h"

#include "Tessitor_Error.h"
#include "Xml_File.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace {

// Only elements have names here (the document keeps no comments or
// declarations, and text is stored in its element), so the name decides;
// the first letter spares most calls on the many instance elements.
bool Is(const pugi::xml_node& n, const char* name)
{
    const char* s = n.name();
    return s[0] == name[0] && std::strcmp(s, name) == 0 && n.type() == pugi::node_element;
}

QString Native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

constexpr std::string_view Scl_Namespace = "http://www.iec.ch/61850/2003/SCL";

// Some SCL editors qualify every element with a prefix bound to the SCL
// namespace (<scl:SCL xmlns:scl="...">). The decoder compares plain names, so
// the elements of such a document get their local names once, after parsing;
// an unprefixed element there is in no namespace (or another one) and gets a
// name no SCL element has. The namespaces are those the root declares. A
// document whose root is a plain "SCL" is left as it is unless its root's
// children use such a prefix: it costs a look at the root's attributes and
// children.
void Use_Local_Scl_Names(pugi::xml_document& doc)
{
    const pugi::xml_node root = doc.document_element();
    if (!root)
        return;
    std::vector<std::string_view> prefixes; // bound to the SCL namespace
    bool default_scl = false;               // so is the default namespace
    for (pugi::xml_attribute a = root.first_attribute(); a; a = a.next_attribute()) {
        const std::string_view name(a.name());
        if (a.value() != Scl_Namespace)
            continue;
        if (name == "xmlns")
            default_scl = true;
        else if (name.starts_with("xmlns:") && name.size() > 6)
            prefixes.push_back(name.substr(6));
    }
    if (prefixes.empty())
        return;
    const auto prefix_of = [](std::string_view name) {
        const std::size_t colon = name.find(':');
        return colon == std::string_view::npos ? std::string_view() : name.substr(0, colon);
    };
    const auto is_scl = [&](std::string_view prefix) { return std::ranges::find(prefixes, prefix) != prefixes.end(); };
    const std::string_view root_prefix = prefix_of(root.name());
    if (root_prefix.empty()) {
        // A plain root keeps its unprefixed elements as they are read today.
        // Many files declare a prefix for the SCL namespace and never use
        // it: the document is walked only when the root's children use it.
        if (std::strcmp(root.name(), "SCL") != 0)
            return;
        default_scl = true;
        bool used = false;
        for (pugi::xml_node c = root.first_child(); c && !used; c = c.next_sibling())
            used = c.type() == pugi::node_element && is_scl(prefix_of(c.name()));
        if (!used)
            return;
    } else if (!is_scl(root_prefix)) {
        return; // a root of another namespace: no SCL file
    }
    // Pre-order, without recursion: a document may nest deeply. The new
    // name is copied out first: pugixml copies it into the old name's memory.
    std::string local;
    pugi::xml_node n = root;
    while (n) {
        if (n.type() == pugi::node_element) {
            const std::string_view name(n.name());
            const std::string_view prefix = prefix_of(name);
            if (prefix.empty()) {
                if (!default_scl) {
                    local.assign("{}").append(name);
                    n.set_name(local.c_str());
                }
            } else if (is_scl(prefix)) {
                local.assign(name.substr(prefix.size() + 1));
                n.set_name(local.c_str());
            }
        }
        if (pugi::xml_node c = n.first_child()) {
            n = c;
            continue;
        }
        while (n != root && !n.next_sibling())
            n = n.parent();
        if (n == root)
            break;
        n = n.next_sibling();
    }
}

} // namespace

void Load_Scl_Document(pugi::xml_document& doc, const QString& path)
{
    const TXml_Load_Result r = Try_Load_Xml(path, doc, TFile_Kind::Scl, Scl_Parse_Options);
    if (r.Status != TXml_Status::Ok)
        throw TTessitor_Error(r.Message);
    Use_Local_Scl_Names(doc);
}

// ---------------------------------------------------------------------------
// Type definitions, indexed once per file and compiled on first use into
// plain lists with their texts already converted. Expanding a type a thousand
// times (once per logical node using it) converts nothing again: the objects
// built point to these texts, which the device keeps.

struct TScl_Decoder::TDO_Ref // a DO of an LNodeType or an SDO of a DOType
{
    QString Name;
    int Type = -1; // DOType, or -1 (no "type" or no definition)
};

struct TScl_Decoder::TDA_Item // a DA of a DOType or a BDA of a DAType
{
    TIEC_DA_Def Def;
    int Type = -1; // DAType to expand, or -1 (no "type", bType "Enum", or no definition)
};

struct TScl_Decoder::TLN_Name // what names a logical node in its logical device
{
    QString Prefix;
    QString lnClass;
    QString Inst;
    bool operator==(const TLN_Name&) const = default;
    friend std::size_t qHash(const TLN_Name& n, std::size_t seed = 0)
    {
        return qHashMulti(seed, n.Prefix, n.lnClass, n.Inst);
    }
};

struct TScl_Decoder::TFCDA // the attributes of an FCDA, "" where absent
{
    QString ldInst;
    QString Prefix;
    QString lnClass;
    QString lnInst;
    QString doName;
    QString daName;
    QString FC;
};

namespace {

bool Is_Enum(const char* btype)
{
    return std::strcmp(btype, "Enum") == 0;
}

} // namespace

struct TScl_Decoder::TState
{
    QString File;
    QString IED;
    TScl_Limits Limits;

    // Measured: the size of an expansion of the type is known (see
    // Measure_DO): Size objects below one object of the type, types expanded
    // Height levels below it.
    struct TLN_Type
    {
        std::vector<pugi::xml_node> Nodes;
        bool Compiled = false;
        bool Measured = false;
        std::size_t Size = 0; // the node's data objects and everything below them
        std::vector<TDO_Ref> DOs;
    };
    struct TDO_Type
    {
        std::vector<pugi::xml_node> Nodes;
        bool Compiled = false;
        bool Active = false; // being expanded: meeting it again is a cycle
        bool Measured = false;
        int Height = 0;
        std::size_t Size = 0;
        std::vector<TDO_Ref> SDOs;
        std::vector<TDA_Item> DAs;
    };
    struct TDA_Type
    {
        std::vector<pugi::xml_node> Nodes;
        bool Compiled = false;
        bool Active = false;
        bool Measured = false;
        int Height = 0;
        std::size_t Size = 0;
        std::vector<TDA_Item> BDAs;
    };
    // What the device keeps once decoded: the objects point to these texts.
    // Once compiled, a type's lists never change, so the addresses hold.
    struct TTypes
    {
        std::vector<TLN_Type> LN;
        std::vector<TDO_Type> DO;
        std::vector<TDA_Type> DA;
    };
    std::shared_ptr<TTypes> Types = std::make_shared<TTypes>();

    // Keys point into the document, which outlives this state.
    using TIndex = std::unordered_map<std::string_view, int>;
    TIndex LN_Index, DO_Index, DA_Index;

    // One QString per distinct text: the many equal names, fcs and bTypes
    // share their data.
    std::unordered_map<std::string_view, QString> Texts;

    // Data objects and attributes are taken from blocks the device owns:
    // one allocation for many objects, and a node's children side by side.
    template <class T>
    struct TBlocks
    {
        std::vector<std::unique_ptr<T[]>>* Owner = nullptr;
        T* Next = nullptr;
        std::size_t Left = 0;
        std::size_t Block = 256; // grows to 16384: small files stay small

        T* Take(std::size_t n)
        {
            if (n > Left)
                New_Block(n);
            T* taken = Next;
            Next += n;
            Left -= n;
            return taken;
        }

        [[gnu::noinline]] void New_Block(std::size_t n)
        {
            const std::size_t size = std::max(n, Block);
            Block = std::min<std::size_t>(Block * 2, 16384);
            Owner->push_back(std::make_unique<T[]>(size));
            Next = Owner->back().get();
            Left = size;
        }
    };
    TBlocks<TIEC_DO> DO_Blocks;
    TBlocks<TIEC_DA> DA_Blocks;

    std::size_t Objects = 0; // data objects and attributes built so far
    std::size_t Counted = 0; // objects counted by the measure under way

    // Look-up tables of the data-set members, giving the same answer as a
    // search in list order (the first match): a search per FCDA over a big
    // tree is what made hostile files take minutes. Each is built once, when
    // first needed.
    QHash<QString, const TIEC_LDevice*> LD_By_Name; // of the device being decoded
    bool LD_Indexed = false;
    std::unordered_map<const TIEC_LDevice*, QHash<TLN_Name, const TIEC_LN*>> LN_By_Name;
    // The children of a long list by name, keyed by the list's first child.
    std::unordered_map<const TIEC_DO*, QHash<QString, const TIEC_DO*>> DO_Children;
    std::unordered_map<const TIEC_DA*, QHash<QString, const TIEC_DA*>> DA_Children;
    // The first leaf of a big data object, and the first of each fc.
    struct TLeaves
    {
        const TIEC_DA* First = nullptr;
        QHash<QString, const TIEC_DA*> By_FC;
    };
    std::unordered_map<const TIEC_DO*, TLeaves> Leaves;

    const QString& Text(const char* s)
    {
        const std::string_view v(s);
        auto it = Texts.find(v);
        if (it == Texts.end())
            it = Texts.emplace(v, QString::fromUtf8(v.data(), static_cast<qsizetype>(v.size()))).first;
        return it->second;
    }

    template <class T>
    static void Add(TIndex& index, std::vector<T>& types, const pugi::xml_node& n)
    {
        const pugi::xml_attribute id = n.attribute("id");
        if (!id)
            return;
        auto [it, fresh] = index.try_emplace(std::string_view(id.value()), static_cast<int>(types.size()));
        if (fresh)
            types.emplace_back();
        types[static_cast<std::size_t>(it->second)].Nodes.push_back(n);
    }

    void Index_Types(const pugi::xml_node& dtt)
    {
        for (pugi::xml_node n = dtt.first_child(); n; n = n.next_sibling()) {
            if (n.type() != pugi::node_element)
                continue;
            if (std::strcmp(n.name(), "LNodeType") == 0)
                Add(LN_Index, Types->LN, n);
            else if (std::strcmp(n.name(), "DOType") == 0)
                Add(DO_Index, Types->DO, n);
            else if (std::strcmp(n.name(), "DAType") == 0)
                Add(DA_Index, Types->DA, n);
        }
    }

    static int Find(const TIndex& index, const char* id)
    {
        const auto it = index.find(std::string_view(id));
        return it == index.end() ? -1 : it->second;
    }

    TDO_Ref Make_DO_Ref(const pugi::xml_node& n)
    {
        const char* type = n.attribute("type").value();
        return {Text(n.attribute("name").value()), *type ? Find(DO_Index, type) : -1};
    }

    TDA_Item Make_DA_Item(const pugi::xml_node& n)
    {
        TDA_Item item;
        item.Def.Name = Text(n.attribute("name").value());
        const char* btype = n.attribute("bType").value();
        item.Def.bType = Text(btype);
        if (const pugi::xml_attribute fc = n.attribute("fc")) {
            item.Def.Has_FC = true;
            item.Def.FC = Text(fc.value());
        }
        // Enumeration types are never read: an enumerated attribute is a leaf.
        if (const pugi::xml_attribute type = n.attribute("type"); type && !Is_Enum(btype))
            item.Type = Find(DA_Index, type.value());
        return item;
    }

    TLN_Type& LN_Type(int i)
    {
        TLN_Type& t = Types->LN[static_cast<std::size_t>(i)];
        if (!t.Compiled) {
            for (const pugi::xml_node& def : t.Nodes)
                for (pugi::xml_node c = def.first_child(); c; c = c.next_sibling())
                    if (Is(c, "DO"))
                        t.DOs.push_back(Make_DO_Ref(c));
            t.Compiled = true;
        }
        return t;
    }

    TDO_Type& DO_Type(int i)
    {
        TDO_Type& t = Types->DO[static_cast<std::size_t>(i)];
        if (!t.Compiled) {
            for (const pugi::xml_node& def : t.Nodes)
                for (pugi::xml_node c = def.first_child(); c; c = c.next_sibling()) {
                    if (Is(c, "SDO"))
                        t.SDOs.push_back(Make_DO_Ref(c));
                    else if (Is(c, "DA"))
                        t.DAs.push_back(Make_DA_Item(c));
                }
            t.Compiled = true;
        }
        return t;
    }

    TDA_Type& DA_Type(int i)
    {
        TDA_Type& t = Types->DA[static_cast<std::size_t>(i)];
        if (!t.Compiled) {
            for (const pugi::xml_node& def : t.Nodes)
                for (pugi::xml_node c = def.first_child(); c; c = c.next_sibling())
                    if (Is(c, "BDA"))
                        t.BDAs.push_back(Make_DA_Item(c));
            t.Compiled = true;
        }
        return t;
    }

    // The device keeps the compiled texts, not the document's nodes.
    std::shared_ptr<const void> Release_Texts()
    {
        for (TLN_Type& t : Types->LN)
            t.Nodes = {};
        for (TDO_Type& t : Types->DO)
            t.Nodes = {};
        for (TDA_Type& t : Types->DA)
            t.Nodes = {};
        return std::move(Types);
    }

    [[noreturn]] void Too_Deep(const pugi::xml_node& def) const
    {
        throw TTessitor_Error(QStringLiteral("%1: the data types of IED \"%2\" nest deeper than %3 levels "
                                             "(at %4 \"%5\")")
                                  .arg(Native(File), IED)
                                  .arg(Limits.Max_Type_Depth)
                                  .arg(QString::fromUtf8(def.name()), QString::fromUtf8(def.attribute("id").value())));
    }
};

// ---------------------------------------------------------------------------

bool TScl_File::Load(const QString& path)
{
    Path = path;
    const TXml_Load_Result r = Try_Load_Xml(path, Doc, TFile_Kind::Scl, Scl_Parse_Options);
    if (r.Status == TXml_Status::Missing)
        return false;
    if (r.Status != TXml_Status::Ok)
        throw TTessitor_Error(r.Message);
    Use_Local_Scl_Names(Doc);
    return true;
}

QStringList TScl_File::IED_Names() const
{
    QStringList names;
    for (pugi::xml_node n = Doc.child("SCL").child("IED"); n; n = n.next_sibling("IED"))
        names << Q(n.attribute("name").value());
    return names;
}

bool TScl_File::Has_Data_Type_Templates() const
{
    return static_cast<bool>(Doc.child("SCL").child("DataTypeTemplates"));
}

void TScl_File::Decode(TIEC_Device& device, const QString& IED_Name, const TScl_Limits& limits) const
{
    TScl_Decoder::Decode_Document(device, *this, IED_Name, limits);
}

void TScl_Decoder::Decode_File(TIEC_Device& device, const QString& FileName_icd, const QString& IED_Name,
                               const TScl_Limits& limits)
{
    TScl_File file;
    if (!file.Load(FileName_icd)) {
        TIEC_Device result;
        result.fFileName = QFileInfo(FileName_icd).fileName();
        device = std::move(result);
        return;
    }
    file.Decode(device, IED_Name, limits);
}

void TScl_Decoder::Decode_Document(TIEC_Device& device, const TScl_File& file, const QString& IED_Name,
                                   const TScl_Limits& limits)
{
    TIEC_Device result;
    result.fFileName = QFileInfo(file.Path).fileName();
    const pugi::xml_node scl = file.Doc.child("SCL");
    pugi::xml_node ied;
    if (!IED_Name.isEmpty()) {
        const QByteArray wanted = IED_Name.toUtf8();
        for (pugi::xml_node n = scl.child("IED"); n; n = n.next_sibling("IED"))
            if (wanted == n.attribute("name").value()) {
                ied = n;
                break;
            }
    }
    if (!ied)
        ied = scl.child("IED");
    const pugi::xml_node dtt = scl.child("DataTypeTemplates");
    if (ied && dtt) {
        TState state;
        state.File = file.Path;
        state.Limits = limits;
        state.IED = Q(ied.attribute("name").value());
        state.DO_Blocks.Owner = &result.fDO_Blocks;
        state.DA_Blocks.Owner = &result.fDA_Blocks;
        state.Index_Types(dtt);
        TScl_Decoder(state).Decode_IED(result, ied);
        result.fTexts = state.Release_Texts();
        Decode_Communication(result, scl, ied);
    }
    device = std::move(result);
}

namespace {

// The first P of each type named in `wanted` (type, field) among the
// children of an Address element, its text trimmed.
void Read_Address(const pugi::xml_node& address, std::initializer_list<std::pair<const char*, QString*>> wanted)
{
    for (const auto& [type, field] : wanted)
        for (const pugi::xml_node& p : address.children("P"))
            if (std::strcmp(p.attribute("type").value(), type) == 0) {
                *field = Q(p.text().get()).trimmed();
                break;
            }
}

} // namespace

void TScl_Decoder::Decode_Communication(TIEC_Device& device, pugi::xml_node scl, pugi::xml_node ied)
{
    // A ConnectedAP names its IED; an IED without a name has no address.
    const char* name = ied.attribute("name").value();
    if (!*name)
        return;
    for (const pugi::xml_node& net : scl.child("Communication").children("SubNetwork"))
        for (const pugi::xml_node& ap : net.children("ConnectedAP")) {
            if (std::strcmp(ap.attribute("iedName").value(), name) != 0)
                continue;
            TIEC_AP_Address& a = device.fList_AP_Address.emplace_back();
            a.SubNetwork = Q(net.attribute("name").value());
            a.apName = Q(ap.attribute("apName").value());
            Read_Address(ap.child("Address"),
                         {{"IP", &a.IP}, {"IP-SUBNET", &a.IP_Subnet}, {"IP-GATEWAY", &a.IP_Gateway}});
            for (const pugi::xml_node& gse : ap.children("GSE")) {
                TIEC_GSE_Address& g = a.List_GSE.emplace_back();
                g.ldInst = Q(gse.attribute("ldInst").value());
                g.cbName = Q(gse.attribute("cbName").value());
                Read_Address(gse.child("Address"),
                             {{"MAC-Address", &g.MAC_Address}, {"APPID", &g.APPID}, {"VLAN-ID", &g.VLAN_ID}});
            }
        }
}

void TScl_Decoder::Too_Many_Objects(std::size_t reached) const
{
    // Counting stops at the limit, so the IED's size is known only from below.
    throw TTessitor_Error(QStringLiteral("%1: IED \"%2\" is too big to open: it has at least %3 data objects and "
                                         "attributes; Tessitor opens IEDs of up to %4")
                              .arg(Native(S.File), S.IED)
                              .arg(reached)
                              .arg(S.Limits.Max_Objects));
}

inline TIEC_DO* TScl_Decoder::Take_DOs(std::size_t n)
{
    return S.DO_Blocks.Take(n);
}

inline TIEC_DA* TScl_Decoder::Take_DAs(std::size_t n)
{
    return S.DA_Blocks.Take(n);
}

// ---------------------------------------------------------------------------
// The size of an expansion, known before anything is built: a logical node
// whose types multiply beyond the object limit is refused at once instead of
// being built up to the limit, and an expansion that nests too deep is
// refused at the type where building would stop. The measure walks the
// expansion the way the build does (same cycle and depth rules, same order),
// but counts a type it has measured before in one step: real files use each
// type many times, and a hostile file's million objects come from a few
// dozen types.

struct TScl_Decoder::TMeasure
{
    std::size_t Size = 0; // objects below one object of the type
    int Height = -1;      // levels of types expanded below it; -1: not expanded
    // The same wherever the type is used. Not so when the expansion met a
    // type being expanded (a type containing itself), because which types
    // are being expanded depends on where the type is used; without such a
    // meeting no other place can cut the expansion short either.
    bool Context_Free = true;

    void Add(const TMeasure& child)
    {
        Size += child.Size;
        Height = std::max(Height, child.Height + 1);
        Context_Free = Context_Free && child.Context_Free;
    }
};

void TScl_Decoder::Count(std::size_t n)
{
    S.Counted += n;
    if (S.Objects + S.Counted > S.Limits.Max_Objects)
        Too_Many_Objects(S.Objects + S.Counted);
}

std::size_t TScl_Decoder::Measure_LN(int type)
{
    // Nothing is being expanded above a logical node's data objects, so the
    // node's size holds for every node of its type.
    TState::TLN_Type& lt = S.LN_Type(type);
    if (!lt.Measured) {
        S.Counted = 0;
        Count(lt.DOs.size());
        for (const TDO_Ref& r : lt.DOs)
            if (r.Type >= 0)
                Measure_DO(r.Type, 0);
        lt.Size = S.Counted;
        lt.Measured = true;
    }
    return lt.Size;
}

// One type's measure: own objects directly below it, then its children's
// (children(m) adds them).
template <class T, class F>
TScl_Decoder::TMeasure TScl_Decoder::Measure_Type(T& t, std::size_t own, int depth, F children)
{
    if (t.Active)
        return {0, -1, false};
    // A measured type counts in one step unless it would go too deep here:
    // then it is walked again to find the type where building would stop.
    if (t.Measured && depth + t.Height < S.Limits.Max_Type_Depth) {
        Count(t.Size);
        return {t.Size, t.Height, true};
    }
    if (depth >= S.Limits.Max_Type_Depth)
        S.Too_Deep(t.Nodes.front());
    TMeasure m{own, 0, true};
    Count(m.Size);
    t.Active = true;
    children(m);
    t.Active = false;
    if (m.Context_Free) {
        t.Measured = true;
        t.Size = m.Size;
        t.Height = m.Height;
    }
    return m;
}

TScl_Decoder::TMeasure TScl_Decoder::Measure_DO(int type, int depth)
{
    TState::TDO_Type& t = S.DO_Type(type);
    return Measure_Type(t, t.SDOs.size() + t.DAs.size(), depth, [&](TMeasure& m) {
        for (const TDO_Ref& sdo : t.SDOs)
            if (sdo.Type >= 0)
                m.Add(Measure_DO(sdo.Type, depth + 1));
        for (const TDA_Item& da : t.DAs)
            if (da.Type >= 0)
                m.Add(Measure_DA(da.Type, depth + 1));
    });
}

TScl_Decoder::TMeasure TScl_Decoder::Measure_DA(int type, int depth)
{
    TState::TDA_Type& t = S.DA_Type(type);
    return Measure_Type(t, t.BDAs.size(), depth, [&](TMeasure& m) {
        for (const TDA_Item& bda : t.BDAs)
            if (bda.Type >= 0)
                m.Add(Measure_DA(bda.Type, depth + 1));
    });
}

void TScl_Decoder::Decode_IED(TIEC_Device& device, pugi::xml_node ied)
{
    device.fName = S.IED;
    const pugi::xml_node server = ied.child("AccessPoint").child("Server");
    if (!server)
        return;

    std::size_t count = 0;
    for (pugi::xml_node n = server.child("LDevice"); n; n = n.next_sibling("LDevice"))
        ++count;
    // Reserved once: the objects below keep pointers to their parents.
    device.fList_LDevice.reserve(count);
    for (pugi::xml_node n = server.child("LDevice"); n; n = n.next_sibling("LDevice")) {
        device.fList_LDevice.emplace_back();
        Decode_LDevice(device.fList_LDevice.back(), n, false, device);
    }
    // Data sets only once every logical device is complete: an FCDA may name
    // a logical device that comes later in the file.
    std::size_t k = 0;
    for (pugi::xml_node n = server.child("LDevice"); n && k < device.fList_LDevice.size();
         n = n.next_sibling("LDevice"), ++k)
        Decode_LDevice(device.fList_LDevice[k], n, true, device);
}

void TScl_Decoder::Decode_LDevice(TIEC_LDevice& ld, pugi::xml_node LDevice, bool DataSetSearch,
                                  const TIEC_Device& IEC_Device)
{
    ld.fName = S.Text(LDevice.attribute("inst").value());
    ld.fReference = IEC_Device.fName + ld.fName;
    auto is_ln = [](const pugi::xml_node& c) {
        const char* n = c.name();
        return n[0] == 'L' && n[1] == 'N' && (n[2] == '\0' || (n[2] == '0' && n[3] == '\0')) &&
               c.type() == pugi::node_element;
    };

    if (!DataSetSearch) {
        std::size_t count = 0;
        for (pugi::xml_node c = LDevice.first_child(); c; c = c.next_sibling())
            count += is_ln(c) ? 1 : 0;
        ld.fList_LN.reserve(count);
        for (pugi::xml_node c = LDevice.first_child(); c; c = c.next_sibling()) {
            if (!is_ln(c))
                continue;
            ld.fList_LN.emplace_back();
            ld.fList_LN.back().fLD = &ld;
            Decode_LN(ld.fList_LN.back(), c);
        }
        return;
    }
    std::size_t k = 0;
    for (pugi::xml_node c = LDevice.first_child(); c && k < ld.fList_LN.size(); c = c.next_sibling())
        if (is_ln(c))
            Decode_LN_DataSet(ld.fList_LN[k++], c, IEC_Device);
}

void TScl_Decoder::Decode_LN(TIEC_LN& ln, pugi::xml_node LN)
{
    // One walk over the attributes rather than a search per name: there are
    // thousands of nodes. The first of a repeated attribute counts, as a
    // search would find it.
    const char* type = "";
    bool seen[4] = {};
    for (pugi::xml_attribute a = LN.first_attribute(); a; a = a.next_attribute()) {
        const char* n = a.name();
        int i = -1;
        if (std::strcmp(n, "lnClass") == 0)
            i = 0;
        else if (std::strcmp(n, "lnType") == 0)
            i = 1;
        else if (std::strcmp(n, "prefix") == 0)
            i = 2;
        else if (std::strcmp(n, "inst") == 0)
            i = 3;
        if (i < 0 || seen[i])
            continue;
        seen[i] = true;
        const QString& text = S.Text(a.value());
        switch (i) {
        case 0:
            ln.flnClass = text;
            break;
        case 1:
            ln.flnType = text;
            type = a.value();
            break;
        case 2:
            ln.fPrefix = text;
            break;
        default:
            ln.fInst = text;
            break;
        }
    }
    if (!*type)
        return;
    const int t = TState::Find(S.LN_Index, type);
    if (t < 0)
        return;
    // Refused before anything of it is built when it would pass the limit.
    const std::size_t size = Measure_LN(t);
    if (S.Objects + size > S.Limits.Max_Objects)
        Too_Many_Objects(S.Objects + size);
    S.Objects += size;
    const TState::TLN_Type& lt = S.LN_Type(t);
    ln.fCount_DO = static_cast<std::uint32_t>(lt.DOs.size());
    ln.fList_DO = Take_DOs(ln.fCount_DO);
    for (std::size_t i = 0; i < ln.fCount_DO; ++i)
        Decode_DO(ln.fList_DO[i], lt.DOs[i], &ln, true, 0);
}

void TScl_Decoder::Decode_DO(TIEC_DO& d, const TDO_Ref& def, const void* up, bool top, int depth)
{
    d.fName = &def.Name;
    d.fUp = up;
    d.fTop = top;
    if (def.Type < 0)
        return;
    TState::TDO_Type& t = S.DO_Type(def.Type);
    // A type met again inside its own expansion would never end: that branch
    // stays without children.
    if (t.Active)
        return;
    if (depth >= S.Limits.Max_Type_Depth)
        S.Too_Deep(t.Nodes.front());
    t.Active = true;
    d.fCount_DO = static_cast<std::uint32_t>(t.SDOs.size());
    d.fList_DO = Take_DOs(d.fCount_DO);
    for (std::size_t i = 0; i < d.fCount_DO; ++i)
        Decode_DO(d.fList_DO[i], t.SDOs[i], &d, false, depth + 1);
    d.fCount_DA = static_cast<std::uint32_t>(t.DAs.size());
    d.fList_DA = Take_DAs(d.fCount_DA);
    for (std::size_t i = 0; i < d.fCount_DA; ++i)
        Decode_DA(d.fList_DA[i], t.DAs[i], &d, true, depth + 1);
    t.Active = false;
}

void TScl_Decoder::Decode_DA(TIEC_DA& a, const TDA_Item& def, const void* up, bool top, int depth)
{
    a.fDef = &def.Def;
    a.fUp = up;
    a.fTop = top;
    if (def.Type < 0)
        return;
    TState::TDA_Type& t = S.DA_Type(def.Type);
    if (t.Active)
        return;
    if (depth >= S.Limits.Max_Type_Depth)
        S.Too_Deep(t.Nodes.front());
    t.Active = true;
    a.fCount_DA = static_cast<std::uint32_t>(t.BDAs.size());
    a.fList_DA = Take_DAs(a.fCount_DA);
    for (std::size_t i = 0; i < a.fCount_DA; ++i)
        Decode_DA(a.fList_DA[i], t.BDAs[i], &a, false, depth + 1);
    t.Active = false;
}

void TScl_Decoder::Decode_LN_DataSet(TIEC_LN& ln, pugi::xml_node LN, const TIEC_Device& IEC_Device)
{
    // lnClass and lnType were read from this same element by Decode_LN.
    if (ln.flnType.isEmpty())
        return;
    // Prefix and inst are not part of a data-set reference.
    const QString parent_reference = ln.fLD->fReference + QLatin1Char('/') + ln.flnClass;
    // One walk over the node's children, which are mostly instance data.
    std::vector<pugi::xml_node> data_sets, controls;
    for (pugi::xml_node c = LN.first_child(); c; c = c.next_sibling()) {
        const char* n = c.name();
        if (n[0] == 'D' && std::strcmp(n, "DataSet") == 0 && c.type() == pugi::node_element)
            data_sets.push_back(c);
        else if (n[0] == 'G' && std::strcmp(n, "GSEControl") == 0 && c.type() == pugi::node_element)
            controls.push_back(c);
    }
    ln.fList_DataSet.reserve(data_sets.size());
    for (const pugi::xml_node& c : data_sets) {
        ln.fList_DataSet.emplace_back();
        Decode_DataSet(ln.fList_DataSet.back(), c, parent_reference, IEC_Device);
    }
    // After all data sets, so the order of DataSet and GSEControl in the file
    // does not matter.
    if (controls.empty())
        return;
    // The first data set of a name, as a search in list order finds it.
    // Searched for a few data sets; through a table for many, as a hostile
    // file may pair thousands of data sets with thousands of control blocks.
    QHash<QString, TIEC_DataSet*> by_name;
    if (ln.fList_DataSet.size() > 16)
        for (auto i = ln.fList_DataSet.rbegin(); i != ln.fList_DataSet.rend(); ++i)
            by_name.insert(i->fName, &*i);
    for (const pugi::xml_node& c : controls)
        Decode_LN_Goose(ln, by_name, c);
}

void TScl_Decoder::Decode_LN_Goose(TIEC_LN& ln, const QHash<QString, TIEC_DataSet*>& by_name, pugi::xml_node GSEControl)
{
    const char* name = GSEControl.attribute("name").value();
    const char* dat_set = GSEControl.attribute("datSet").value();
    if (!*name || !*dat_set)
        return;
    const QString& wanted = S.Text(dat_set);
    TIEC_DataSet* ds = nullptr;
    if (!by_name.isEmpty()) {
        ds = by_name.value(wanted, nullptr);
    } else {
        for (TIEC_DataSet& d : ln.fList_DataSet)
            if (d.fName == wanted) {
                ds = &d;
                break;
            }
    }
    if (ds)
        ds->fGooseName = S.Text(name); // in document order: a later control block wins
}

const TIEC_LDevice* TScl_Decoder::Find_LDevice_Cached(const TIEC_Device& device, const QString& inst)
{
    // The same answer as Find_LDevice: searched among a few, through a table
    // among many.
    if (device.fList_LDevice.size() <= 16)
        return device.Find_LDevice(inst);
    if (!S.LD_Indexed) {
        // Backwards, so the first logical device of a name is the one that stays.
        for (auto i = device.fList_LDevice.rbegin(); i != device.fList_LDevice.rend(); ++i)
            S.LD_By_Name.insert(i->fName, &*i);
        S.LD_Indexed = true;
    }
    return S.LD_By_Name.value(inst, nullptr);
}

const TIEC_LN* TScl_Decoder::Find_LN_Cached(const TIEC_LDevice& ld, const TLN_Name& name)
{
    // The first node of that prefix, class and inst, without a linear search
    // per FCDA in logical devices of thousands of nodes.
    auto [it, fresh] = S.LN_By_Name.try_emplace(&ld);
    QHash<TLN_Name, const TIEC_LN*>& by_name = it->second;
    if (fresh) {
        // Backwards, so the first node of a name is the one that stays.
        for (auto i = ld.fList_LN.rbegin(); i != ld.fList_LN.rend(); ++i)
            by_name.insert({i->fPrefix, i->flnClass, i->fInst}, &*i);
    }
    return by_name.value(name, nullptr);
}

namespace {

// Lists of children longer than this are looked up in a table of their
// names, built once per list; shorter ones, nearly all of a real file, are
// searched. Likewise a search for a data object's first leaf that passes
// this many objects gives way to a table of its leaves.
constexpr std::size_t Search_Budget = 32;

// The first child of that name: a table per long list, keyed by its first
// child, since a hostile file may name the last of a hundred thousand
// children in each of thousands of FCDAs.
template <class T>
const T* Child_Named(std::span<const T> list, const QString& name,
                     std::unordered_map<const T*, QHash<QString, const T*>>& tables)
{
    if (list.size() <= Search_Budget) {
        for (const T& o : list)
            if (o.Name() == name)
                return &o;
        return nullptr;
    }
    auto [it, fresh] = tables.try_emplace(list.data());
    if (fresh)
        for (auto i = list.rbegin(); i != list.rend(); ++i)
            it->second.insert(i->Name(), &*i);
    return it->second.value(name, nullptr);
}

// Walks the objects below a data object in the tree's order: its
// sub-objects first, each with everything below it, then its attributes,
// each followed by its sub-attributes. step(a) is called for each attribute
// and step(nullptr) for each sub-object; the walk stops when step returns
// true, and then returns true.
template <class F>
bool Walk(std::span<const TIEC_DA> list, F& step)
{
    for (const TIEC_DA& a : list)
        if (step(&a) || Walk(a.List_DA(), step))
            return true;
    return false;
}

template <class F>
bool Walk(const TIEC_DO& d, F& step)
{
    for (const TIEC_DO& sdo : d.List_DO())
        if (step(nullptr) || Walk(sdo, step))
            return true;
    return Walk(d.List_DA(), step);
}

bool Is_Leaf(const TIEC_DA* a)
{
    return a && a->List_DA().empty();
}

} // namespace

const TIEC_DA* TScl_Decoder::First_Leaf(const TIEC_DO& d, const QString& fc)
{
    std::size_t left = Search_Budget;
    bool gave_up = false;
    const TIEC_DA* found = nullptr;
    auto search = [&](const TIEC_DA* a) {
        if (left-- == 0)
            return gave_up = true;
        if (Is_Leaf(a) && (fc.isEmpty() || a->FC() == fc)) {
            found = a;
            return true;
        }
        return false;
    };
    Walk(d, search);
    if (!gave_up)
        return found;
    auto [it, fresh] = S.Leaves.try_emplace(&d);
    TState::TLeaves& leaves = it->second;
    if (fresh) {
        auto index = [&leaves](const TIEC_DA* a) {
            if (Is_Leaf(a)) {
                if (!leaves.First)
                    leaves.First = a;
                if (!leaves.By_FC.contains(a->FC()))
                    leaves.By_FC.insert(a->FC(), a);
            }
            return false;
        };
        Walk(d, index);
    }
    return fc.isEmpty() ? leaves.First : leaves.By_FC.value(fc, nullptr);
}

const TIEC_DA* TScl_Decoder::Resolve_FCDA(const TIEC_Device& device, const TFCDA& f)
{
    const TIEC_LDevice* ld = Find_LDevice_Cached(device, f.ldInst);
    if (!ld)
        return nullptr;
    const TIEC_LN* ln = Find_LN_Cached(*ld, {f.Prefix, f.lnClass, f.lnInst});
    if (!ln)
        return nullptr;
    // Each part of a dotted name is a child of the one before, by name.
    const TIEC_DO* d = nullptr;
    std::span<const TIEC_DO> objects = ln->List_DO();
    for (const QString& part : f.doName.split(QLatin1Char('.'))) {
        d = Child_Named(objects, part, S.DO_Children);
        if (!d)
            return nullptr;
        objects = d->List_DO();
    }
    if (f.daName.isEmpty())
        return First_Leaf(*d, f.FC);
    const TIEC_DA* a = nullptr;
    std::span<const TIEC_DA> attributes = d->List_DA();
    for (const QString& part : f.daName.split(QLatin1Char('.'))) {
        a = Child_Named(attributes, part, S.DA_Children);
        if (!a)
            return nullptr;
        attributes = a->List_DA();
    }
    return f.FC.isEmpty() || a->FC() == f.FC ? a : nullptr;
}

void TScl_Decoder::Decode_DataSet(TIEC_DataSet& ds, pugi::xml_node DataSet, const QString& str_Reference,
                                  const TIEC_Device& IEC_Device)
{
    ds.fName = S.Text(DataSet.attribute("name").value());
    ds.fReference = str_Reference + QLatin1Char('.') + ds.fName;
    std::size_t count = 0;
    for (pugi::xml_node c = DataSet.child("FCDA"); c; c = c.next_sibling("FCDA"))
        ++count;
    ds.fList_DA.reserve(count);
    for (pugi::xml_node c = DataSet.child("FCDA"); c; c = c.next_sibling("FCDA")) {
        const TFCDA f{S.Text(c.attribute("ldInst").value()),  S.Text(c.attribute("prefix").value()),
                      S.Text(c.attribute("lnClass").value()), S.Text(c.attribute("lnInst").value()),
                      S.Text(c.attribute("doName").value()),  S.Text(c.attribute("daName").value()),
                      S.Text(c.attribute("fc").value())};
        TIEC_DataSet_Member& m = ds.fList_DA.emplace_back();
        m.fDA = Resolve_FCDA(IEC_Device, f);
        if (m.fDA)
            continue;
        // Kept in its place, so the members after it keep theirs: a client
        // reading the data set gets its values in FCDA order.
        m.fReference = IEC_Device.fName + f.ldInst + QLatin1Char('/') + f.Prefix + f.lnClass + f.lnInst +
                       QLatin1Char('.') + f.doName;
        if (!f.daName.isEmpty())
            m.fReference += QLatin1Char('.') + f.daName;
        m.fFC = f.FC;
    }
}
