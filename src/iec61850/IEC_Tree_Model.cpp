/*
 * A lazy Qt item model over one device's SCL tree: records become nodes in a flat vector, and each
 * node's children are made on first need in one block at the vector's end (Make_Children). Each
 * made record gets its node id plus one as its TreeNode handle, which Index_Of_Handle turns back
 * into an index. A filter (text and hidden fcs) is one TWalk over the whole tree that sets each
 * node's flags. The shown children of a parent are then listed on demand in Shown_Pool. index,
 * parent, rowCount and hasChildren read either plain child rows or those shown lists, depending on
 * Filtered. Set_Device and Set_Filter do their work inside a model reset.
 */
#include "IEC_Tree_Model.h"

#include <QSet>
#include <QStringView>

namespace {

using K = TIEC_Node_Kind;

// Case folding of one UTF-16 unit, ASCII first (SCL names are ASCII).
inline char16_t Fold(char16_t c)
{
    // ASCII fast path: only A to Z are shifted by 32 (e.g. 'F' 0x46 becomes 'f' 0x66); any other
    // unit goes to QChar's case folding.
    if (c < 0x80)
        return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
    return QChar(c).toCaseFolded().unicode();
}

// One folded unit is pushed per UTF-16 unit of text, so positions in out keep step with positions
// in text.
void Append_Folded(std::vector<char16_t>& out, const QString& text)
{
    const QChar* p = text.constData();
    for (qsizetype i = 0, n = text.size(); i < n; ++i)
        out.push_back(Fold(p[i].unicode()));
}

// Reads a node's untyped Object as the record type the caller names; the caller must pick the type
// that matches the node's Kind, as set in Rebuild and Make_Children.
template <class T>
const T& As(const void* object)
{
    return *static_cast<const T*>(object);
}

} // namespace

// One walk of the filter over the records, making them as it goes. A node's
// reference is its parent's plus a separator and its name (the data set's
// excepted), so the reference is held as one folded path that grows and
// shrinks with the walk, and a node needs only the text where its own part
// begins searched; below a node that matches, everything matches.
struct TIEC_Tree_Model::TWalk
{
    // The model whose nodes the walk makes and flags; Path holds the folded reference so far,
    // Needle the folded filter text, and Text_On and FC_On say which filters are active.
    const TIEC_Tree_Model& M;
    std::vector<char16_t> Path;
    std::u16string Needle;
    bool Text_On = false;
    bool FC_On = false;
    // Equal fc texts of a device share their data: the last answer serves
    // the many attributes of the same fc.
    const QChar* Last_FC = nullptr;
    bool Last_FC_Hidden = false;

    // True when Needle occurs in Path in a match that ends inside the node's own part, which
    // begins at mark. The search starts at mark + 1 - n, so a match may begin in the parent's
    // text. Example: mark 5 and a needle of 3 units give from 2, and the earliest match covers
    // 2..4. Matches lying wholly in the parent's text are not searched again.
    bool Found_Since(std::size_t mark) const
    {
        const std::size_t n = Needle.size();
        const std::size_t from = mark + 1 > n ? mark + 1 - n : 0;
        if (Path.size() < from + n)
            return false;
        return QStringView(Path.data() + from, static_cast<qsizetype>(Path.size() - from))
                   .indexOf(QStringView(Needle.data(), static_cast<qsizetype>(n))) >= 0;
    }

    // Hidden is searched only when the fc's data pointer differs from the last one asked about.
    bool FC_Hidden(const QString& fc)
    {
        if (fc.constData() != Last_FC) {
            Last_FC = fc.constData();
            Last_FC_Hidden = M.Hidden.contains(fc);
        }
        return Last_FC_Hidden;
    }

    // Returns whether node id is shown. parent_text is true when an ancestor matched the text; the
    // node then matches too, without any search.
    bool Walk(std::int32_t id, bool parent_text)
    {
        const K kind = M.Nodes[id].Kind;
        const void* object = M.Nodes[id].Object;
        const std::size_t mark = Path.size();
        // Path only grows while no ancestor has matched, so below a match nothing is appended or
        // searched.
        bool text = !Text_On || parent_text;
        if (!text) {
            switch (kind) {
            case K::Device:
                // The device and logical device names are appended with no separator between them.
                Append_Folded(Path, As<TIEC_Device>(object).Name());
                break;
            case K::LDevice:
                Append_Folded(Path, As<TIEC_LDevice>(object).Name());
                break;
            case K::LN: {
                const TIEC_LN& ln = As<TIEC_LN>(object);
                Path.push_back(u'/');
                Append_Folded(Path, ln.Prefix());
                Append_Folded(Path, ln.lnClass());
                Append_Folded(Path, ln.Inst());
                break;
            }
            case K::DO:
                Path.push_back(u'.');
                Append_Folded(Path, As<TIEC_DO>(object).Name());
                break;
            case K::DA:
                Path.push_back(u'.');
                Append_Folded(Path, As<TIEC_DA>(object).Name());
                break;
            case K::DataSet:
                break;
            }
            // A data set leaves Path as it is and is tested on its own folded reference as a
            // whole.
            if (kind == K::DataSet) {
                // Its reference leaves out the node's prefix and inst: it is
                // searched on its own.
                std::vector<char16_t> own;
                Append_Folded(own, As<TIEC_DataSet>(object).Reference());
                text = QStringView(own.data(), static_cast<qsizetype>(own.size()))
                           .indexOf(QStringView(Needle.data(), static_cast<qsizetype>(Needle.size()))) >= 0;
            } else {
                text = Found_Since(mark);
            }
        }
        bool self = text;
        bool walk_children = true;
        // With hidden fcs, a DO stays shown only through a shown descendant.
        if (FC_On) {
            if (kind == K::DO) {
                self = false; // shown only with an attribute to show
            } else if (kind == K::DA && FC_Hidden(As<TIEC_DA>(object).FC())) {
                // Its sub-attributes share its fc: nothing below is shown.
                self = false;
                walk_children = false;
            }
        }
        // The recursive call comes before || any, so every child is walked and flagged even after
        // one is already shown.
        bool any = false;
        if (walk_children && M.Nodes[id].Child_Count > 0) {
            // A filter therefore makes the records of the whole tree, except below DAs whose fc is
            // hidden.
            M.Make_Children(id);
            const std::int32_t first = M.Nodes[id].First_Child;
            const std::int32_t count = M.Nodes[id].Child_Count;
            for (std::int32_t i = 0; i < count; ++i)
                any = Walk(first + i, text) || any;
        }
        // The node's part is cut off again so the next sibling starts from the parent's path.
        Path.resize(mark);
        const bool shown = self || any;
        M.Nodes[id].Flags =
            static_cast<std::uint8_t>((shown ? Shown : 0) | (text ? Text_Match : 0) | (any ? Shown_Child : 0));
        return shown;
    }
};

TIEC_Tree_Model::TIEC_Tree_Model(QObject* parent) : QAbstractItemModel(parent) {}

// The fc list belongs to the device, so its cache is dropped with it.
void TIEC_Tree_Model::Set_Device(const TIEC_Device* device)
{
    beginResetModel();
    Dev = device;
    FCs_Known = false;
    FCs_Cache.clear();
    Rebuild();
    endResetModel();
}

// When both text and hidden fcs are empty, the old flags stay but go unread, since every reader
// checks Filtered first.
void TIEC_Tree_Model::Set_Filter(const QString& text, const QStringList& hidden_fcs)
{
    beginResetModel();
    Text = text;
    Hidden = hidden_fcs;
    Filtered = !Text.isEmpty() || !Hidden.isEmpty();
    if (Filtered)
        Run_Filter();
    endResetModel();
}

// Only the root node is made here; handle 1 is node id 0, and handle 0 stands for no node.
void TIEC_Tree_Model::Rebuild()
{
    Nodes.clear();
    Shown_Pool.clear();
    if (!Dev)
        return;
    TNode root;
    root.Object = Dev;
    root.Kind = K::Device;
    root.Child_Count = Count_Children(K::Device, Dev);
    Nodes.push_back(root);
    Dev->TreeNode = 1;
    if (Filtered)
        Run_Filter();
}

// Shown lists are reset so that List_Shown builds them again from the new flags.
void TIEC_Tree_Model::Run_Filter()
{
    Shown_Pool.clear();
    for (TNode& n : Nodes)
        n.Shown_First = -1;
    if (Nodes.empty())
        return;
    // Text_On and FC_On are set from whether the filter text and hidden list are non-empty.
    TWalk walk{*this, {}, {}, !Text.isEmpty(), !Hidden.isEmpty()};
    walk.Path.reserve(256);
    for (const QChar c : Text)
        walk.Needle.push_back(Fold(c.unicode()));
    walk.Walk(0, false);
}

// Child counts are known before the children are made, so Make_Children can size their block. The
// order here (DOs before data sets, sub-DOs before DAs) matches Make_Children's.
std::int32_t TIEC_Tree_Model::Count_Children(TIEC_Node_Kind kind, const void* object)
{
    switch (kind) {
    case K::Device:
        return static_cast<std::int32_t>(As<TIEC_Device>(object).List_LDevice().size());
    case K::LDevice:
        return static_cast<std::int32_t>(As<TIEC_LDevice>(object).List_LN().size());
    case K::LN: {
        const TIEC_LN& ln = As<TIEC_LN>(object);
        return static_cast<std::int32_t>(ln.List_DO().size() + ln.List_DataSet().size());
    }
    case K::DO: {
        const TIEC_DO& d = As<TIEC_DO>(object);
        return static_cast<std::int32_t>(d.List_DO().size() + d.List_DA().size());
    }
    case K::DA:
        return static_cast<std::int32_t>(As<TIEC_DA>(object).List_DA().size());
    case K::DataSet:
        return 0;
    }
    return 0;
}

// First_Child >= 0 marks a node whose children are already made; they then lie at First_Child ..
// First_Child + Child_Count - 1.
void TIEC_Tree_Model::Make_Children(std::int32_t id) const
{
    if (Nodes[id].First_Child >= 0)
        return;
    // kind and object are copied before the resize, which may move Nodes; add indexes Nodes afresh
    // for the same reason.
    const K kind = Nodes[id].Kind;
    const void* object = Nodes[id].Object;
    const std::int32_t first = static_cast<std::int32_t>(Nodes.size());
    Nodes.resize(Nodes.size() + static_cast<std::size_t>(Nodes[id].Child_Count));
    std::int32_t row = 0;
    const auto add = [&](K child_kind, const auto& child) {
        TNode& c = Nodes[static_cast<std::size_t>(first + row)];
        c.Object = &child;
        c.Parent = id;
        c.Row = row;
        c.Kind = child_kind;
        c.Child_Count = Count_Children(child_kind, &child);
        // The handle is the child's node id plus one.
        child.TreeNode = static_cast<TIEC_Tree_Handle>(first + row + 1);
        ++row;
    };
    switch (kind) {
    case K::Device:
        for (const TIEC_LDevice& ld : As<TIEC_Device>(object).List_LDevice())
            add(K::LDevice, ld);
        break;
    case K::LDevice:
        for (const TIEC_LN& ln : As<TIEC_LDevice>(object).List_LN())
            add(K::LN, ln);
        break;
    case K::LN:
        for (const TIEC_DO& d : As<TIEC_LN>(object).List_DO())
            add(K::DO, d);
        for (const TIEC_DataSet& ds : As<TIEC_LN>(object).List_DataSet())
            add(K::DataSet, ds);
        break;
    case K::DO:
        for (const TIEC_DO& d : As<TIEC_DO>(object).List_DO())
            add(K::DO, d);
        for (const TIEC_DA& a : As<TIEC_DO>(object).List_DA())
            add(K::DA, a);
        break;
    case K::DA:
        for (const TIEC_DA& a : As<TIEC_DA>(object).List_DA())
            add(K::DA, a);
        break;
    case K::DataSet:
        break;
    }
    Nodes[id].First_Child = first;
}

// Appends the ids of a parent's shown children to Shown_Pool in child order and numbers them
// through Shown_Row; Shown_First >= 0 marks a parent already listed.
void TIEC_Tree_Model::List_Shown(std::int32_t id) const
{
    if (Nodes[id].Shown_First >= 0)
        return;
    Make_Children(id);
    const std::int32_t first = Nodes[id].First_Child;
    const std::int32_t count = Nodes[id].Child_Count;
    const std::int32_t start = static_cast<std::int32_t>(Shown_Pool.size());
    std::int32_t row = 0;
    for (std::int32_t c = first; c < first + count; ++c)
        if (Nodes[c].Flags & Shown) {
            Nodes[c].Shown_Row = row++;
            Shown_Pool.push_back(c);
        }
    Nodes[id].Shown_First = start;
    Nodes[id].Shown_Count = row;
}

// The root is row 0; otherwise the row is the plain child row, or the place among shown siblings
// when filtered.
std::int32_t TIEC_Tree_Model::Row_Of(std::int32_t id) const
{
    const std::int32_t parent = Nodes[id].Parent;
    if (parent < 0)
        return 0;
    if (!Filtered)
        return Nodes[id].Row;
    List_Shown(parent);
    return Nodes[id].Shown_Row;
}

QModelIndex TIEC_Tree_Model::Index_Of_Node(std::int32_t id) const
{
    return createIndex(Row_Of(id), 0, quintptr(id));
}

// Under a filter, the node and every ancestor must be shown, or no index is given.
QModelIndex TIEC_Tree_Model::Index_Of_Handle(TIEC_Tree_Handle handle, const void* object) const
{
    // A handle is trusted only when its record shows that very object: one
    // left from another device or an earlier tree is refused.
    if (handle == 0 || handle > Nodes.size())
        return {};
    const std::int32_t id = static_cast<std::int32_t>(handle - 1);
    if (Nodes[id].Object != object)
        return {};
    if (Filtered)
        for (std::int32_t n = id; n >= 0; n = Nodes[n].Parent)
            if (!(Nodes[n].Flags & Shown))
                return {};
    return Index_Of_Node(id);
}

// An index's internal id is its node id; indexes of another model or past the node vector give -1.
std::int32_t TIEC_Tree_Model::Id(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != this)
        return -1;
    const quintptr id = index.internalId();
    return id < Nodes.size() ? static_cast<std::int32_t>(id) : -1;
}

// The one top row is the device, present under a filter only when the root is shown.
QModelIndex TIEC_Tree_Model::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0)
        return {};
    if (!parent.isValid()) {
        if (row == 0 && !Nodes.empty() && (!Filtered || (Nodes[0].Flags & Shown)))
            return createIndex(0, 0, quintptr(0));
        return {};
    }
    const std::int32_t p = Id(parent);
    if (p < 0)
        return {};
    if (Filtered) {
        List_Shown(p);
        if (row >= Nodes[p].Shown_Count)
            return {};
        // Example: a parent whose 2nd and 4th children are shown has Shown_Count 2, and row 1
        // gives the 4th child's id.
        return createIndex(row, 0, quintptr(Shown_Pool[static_cast<std::size_t>(Nodes[p].Shown_First + row)]));
    }
    if (row >= Nodes[p].Child_Count)
        return {};
    Make_Children(p);
    return createIndex(row, 0, quintptr(Nodes[p].First_Child + row));
}

QModelIndex TIEC_Tree_Model::parent(const QModelIndex& child) const
{
    const std::int32_t id = Id(child);
    if (id < 0 || Nodes[id].Parent < 0)
        return {};
    return Index_Of_Node(Nodes[id].Parent);
}

int TIEC_Tree_Model::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return (!Nodes.empty() && (!Filtered || (Nodes[0].Flags & Shown))) ? 1 : 0;
    if (parent.column() != 0)
        return 0;
    const std::int32_t p = Id(parent);
    if (p < 0)
        return 0;
    if (!Filtered)
        return Nodes[p].Child_Count;
    List_Shown(p);
    return Nodes[p].Shown_Count;
}

int TIEC_Tree_Model::columnCount(const QModelIndex&) const
{
    return 1;
}

// Under a filter, the Shown_Child flag answers without listing the children.
bool TIEC_Tree_Model::hasChildren(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return rowCount(parent) > 0;
    const std::int32_t p = Id(parent);
    if (p < 0 || parent.column() != 0)
        return false;
    return Filtered ? (Nodes[p].Flags & Shown_Child) != 0 : Nodes[p].Child_Count > 0;
}

QString TIEC_Tree_Model::Node_Text(const TNode& n) const
{
    switch (n.Kind) {
    case K::Device:
        return As<TIEC_Device>(n.Object).Name();
    case K::LDevice:
        return As<TIEC_LDevice>(n.Object).Name();
    case K::LN: {
        const TIEC_LN& ln = As<TIEC_LN>(n.Object);
        return ln.Prefix() + ln.lnClass() + ln.Inst();
    }
    case K::DO:
        return As<TIEC_DO>(n.Object).Name();
    case K::DA:
        return As<TIEC_DA>(n.Object).Name();
    case K::DataSet:
        return As<TIEC_DataSet>(n.Object).Name();
    }
    return QString();
}

QVariant TIEC_Tree_Model::data(const QModelIndex& index, int role) const
{
    const std::int32_t id = Id(index);
    if (id < 0)
        return {};
    const TNode& n = Nodes[id];
    switch (role) {
    case Qt::DisplayRole:
        return Node_Text(n);
    case Icon_Role:
    case Kind_Role:
        return static_cast<int>(n.Kind);
    case Qt::ToolTipRole:
        if (n.Kind == K::DA) {
            const TIEC_DA& a = As<TIEC_DA>(n.Object);
            return QStringLiteral("%1\nfc: %2   bType: %3").arg(a.Reference(), a.FC(), a.bType());
        }
        if (n.Kind == K::DataSet) {
            const TIEC_DataSet& ds = As<TIEC_DataSet>(n.Object);
            QString tip = ds.Reference();
            if (!ds.GooseName().isEmpty())
                tip += QStringLiteral("\nGOOSE: ") + ds.GooseName();
            return tip;
        }
        return {};
    default:
        return {};
    }
}

// ItemNeverHasChildren follows the full child count, even when a filter hides every child.
Qt::ItemFlags TIEC_Tree_Model::flags(const QModelIndex& index) const
{
    const std::int32_t id = Id(index);
    if (id < 0)
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (Nodes[id].Child_Count == 0)
        f |= Qt::ItemNeverHasChildren;
    return f;
}

// An invalid or foreign index reads as Device.
TIEC_Node_Kind TIEC_Tree_Model::Kind(const QModelIndex& index) const
{
    const std::int32_t id = Id(index);
    return id < 0 ? K::Device : Nodes[id].Kind;
}

const TIEC_DA* TIEC_Tree_Model::DA(const QModelIndex& index) const
{
    const std::int32_t id = Id(index);
    return id >= 0 && Nodes[id].Kind == K::DA ? &As<TIEC_DA>(Nodes[id].Object) : nullptr;
}

const TIEC_DataSet* TIEC_Tree_Model::DataSet(const QModelIndex& index) const
{
    const std::int32_t id = Id(index);
    return id >= 0 && Nodes[id].Kind == K::DataSet ? &As<TIEC_DataSet>(Nodes[id].Object) : nullptr;
}

// On first call, gathers the distinct fcs of all DAs and sub-DAs under the DOs of every logical
// node, in pre-order of first appearance. Data sets are not visited. The result is cached until
// Set_Device; with no device the cache is returned as it is.
QStringList TIEC_Tree_Model::Device_FCs() const
{
    if (FCs_Known || !Dev)
        return FCs_Cache;
    QSet<QString> seen;
    // The lambdas take themselves as self so they can recurse.
    const auto add_da = [&](const TIEC_DA& a, const auto& self) -> void {
        const QString& fc = a.FC();
        if (!seen.contains(fc)) {
            seen.insert(fc);
            FCs_Cache << fc;
        }
        for (const TIEC_DA& b : a.List_DA())
            self(b, self);
    };
    const auto add_do = [&](const TIEC_DO& d, const auto& self) -> void {
        for (const TIEC_DO& s : d.List_DO())
            self(s, self);
        for (const TIEC_DA& a : d.List_DA())
            add_da(a, add_da);
    };
    for (const TIEC_LDevice& ld : Dev->List_LDevice())
        for (const TIEC_LN& ln : ld.List_LN())
            for (const TIEC_DO& d : ln.List_DO())
                add_do(d, add_do);
    FCs_Known = true;
    return FCs_Cache;
}

// Indexes a view can expand: with no text, a fixed depth; with a text, the ancestors that reveal
// each match.
QModelIndexList TIEC_Tree_Model::Expand_List(int max_nodes, int max_rows) const
{
    QModelIndexList out;
    if (Nodes.empty() || (Filtered && !(Nodes[0].Flags & Shown)))
        return out;
    const auto shown = [this](std::int32_t id) { return !Filtered || (Nodes[id].Flags & Shown); };
    if (Text.isEmpty()) {
        // As built: the device, its logical devices and their logical nodes,
        // these when the rows they open stay within max_rows. Counted from
        // the child counts, so no record below a logical node is made for it
        // (a filter has made them all already and counts the shown ones).
        const auto shown_children = [&](std::int32_t id) {
            if (!Filtered)
                return static_cast<qsizetype>(Nodes[id].Child_Count);
            List_Shown(id);
            return static_cast<qsizetype>(Nodes[id].Shown_Count);
        };
        out << Index_Of_Node(0);
        Make_Children(0);
        QList<std::int32_t> lns;
        // Counts the rows the expansion would open: the root, its shown logical devices, their
        // shown nodes and the shown children of each logical node with children.
        qsizetype rows = 1 + shown_children(0);
        for (std::int32_t i = 0; i < Nodes[0].Child_Count; ++i) {
            const std::int32_t ld = Nodes[0].First_Child + i;
            if (!shown(ld))
                continue;
            out << Index_Of_Node(ld);
            Make_Children(ld);
            rows += shown_children(ld);
            for (std::int32_t j = 0; j < Nodes[ld].Child_Count; ++j) {
                const std::int32_t ln = Nodes[ld].First_Child + j;
                if (shown(ln) && Nodes[ln].Child_Count > 0) {
                    lns << ln;
                    rows += shown_children(ln);
                }
            }
        }
        // The logical nodes are expanded all together or not at all.
        if (rows <= max_rows)
            for (const std::int32_t ln : lns)
                out << Index_Of_Node(ln);
        return out;
    }
    // With a text: a node matching below a parent that does not match is
    // made visible by expanding its ancestors. Below a match everything
    // matches, so the walk stops there.
    struct TFrame
    {
        std::int32_t Id;
        bool Added;
    };
    std::vector<TFrame> stack;
    std::vector<std::int32_t> ids;
    // Stops at the first match on each path: its ancestors on the stack that are not yet added are
    // added, in order from the root down. The match itself is not added. Only children already
    // made are visited.
    const auto visit = [&](std::int32_t id, const auto& self) -> void {
        if (!(Nodes[id].Flags & Shown))
            return;
        if (Nodes[id].Flags & Text_Match) {
            for (TFrame& f : stack)
                if (!f.Added) {
                    f.Added = true;
                    ids.push_back(f.Id);
                }
            return;
        }
        if (Nodes[id].First_Child < 0)
            return;
        stack.push_back({id, false});
        for (std::int32_t i = 0; i < Nodes[id].Child_Count; ++i)
            self(Nodes[id].First_Child + i, self);
        stack.pop_back();
    };
    visit(0, visit);
    // Example: with max_nodes 50 and 80 ancestors found, only the device, logical device and
    // logical node ancestors are returned.
    const bool too_many = ids.size() > static_cast<std::size_t>(std::max(0, max_nodes));
    out.reserve(static_cast<qsizetype>(ids.size()));
    for (const std::int32_t id : ids)
        if (!too_many || Nodes[id].Kind == K::Device || Nodes[id].Kind == K::LDevice || Nodes[id].Kind == K::LN)
            out << Index_Of_Node(id);
    return out;
}
