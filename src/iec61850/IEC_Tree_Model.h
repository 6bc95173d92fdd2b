#pragma once

#include "IEC_Model.h"

#include <QAbstractItemModel>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

// The tree of one IED of the SCL model, as the access window shows it:
//
//   device (IED name)            icon 0
//     logical device (inst)      icon 1
//       logical node             icon 2   prefix + lnClass + inst
//         data object            icon 3   its sub-objects, then its attributes
//           attribute            icon 4   its sub-attributes
//         data set               icon 5   (after the data objects)
//
// Nodes are the model's own objects: a node of the tree is a small record
// (kind, object, parent, row) made for all the children of a node the first
// time a view asks for them, so an IED of hundreds of thousands of
// attributes costs nothing until its nodes are looked at. Each object shown
// gets its record's handle in TreeNode, which maps it back to its index
// (Index_Of).
//
// Filtering (Set_Filter) shows the nodes whose name or reference contains a
// text (case-insensitive), with their ancestors and their whole subtrees,
// and hides the attributes of the functional constraints not wanted; a data
// object is then shown only with an attribute left to show. The first filter
// makes the records of the whole tree, once; each filter after that is one
// walk over them.
//
// The model reads the device and never changes it but for TreeNode; the
// device must outlive the model's use of it (Set_Device(nullptr) before it
// goes). Not thread-safe.

enum class TIEC_Node_Kind : std::uint8_t { Device, LDevice, LN, DO, DA, DataSet };

class TIEC_Tree_Model : public QAbstractItemModel
{
    Q_OBJECT

public:
    enum TRole {
        Icon_Role = Qt::UserRole + 1, // int 0..5, the icon of the node's kind
        Kind_Role,                    // int(TIEC_Node_Kind)
    };

    explicit TIEC_Tree_Model(QObject* parent = nullptr);

    // Shows device (nullptr: an empty tree) with the filter kept. Resets.
    void Set_Device(const TIEC_Device* device);
    const TIEC_Device* Device() const { return Dev; }

    // Shows the nodes whose name or reference contains text (case-
    // insensitive; empty: every node) and, of the attributes, only those
    // whose functional constraint is not in hidden_fcs. Resets.
    void Set_Filter(const QString& text, const QStringList& hidden_fcs = {});
    const QString& Filter_Text() const { return Text; }
    const QStringList& Hidden_FCs() const { return Hidden; }
    bool Is_Filtered() const { return Filtered; }

    // The functional constraints of the device's attributes, in the order
    // they first appear (one walk over the device, kept until it changes).
    QStringList Device_FCs() const;

    // The nodes a view expands after Set_Device or Set_Filter: without a
    // text, the device, its logical devices and logical nodes, the logical
    // nodes only while all of them open show at most max_rows rows (a big
    // IED opens at its logical nodes: a view, and a screen reader following
    // it, then handle a few thousand rows, not the hundred thousand nobody
    // reads, and each node opened is a step of the view's layout); with a text,
    // the ancestors of every node that matches while its parent does not.
    // A text matching so widely that more than max_nodes would open (a first
    // letter typed in a big IED) opens the tree down to the logical nodes
    // only: every node shown stays reachable, and the view is not asked to
    // lay out a hundred thousand rows nobody reads. Parents come before
    // their children.
    static constexpr int Expand_Limit = 30000;
    static constexpr int Expand_Rows = 2000;
    QModelIndexList Expand_List(int max_nodes = Expand_Limit, int max_rows = Expand_Rows) const;

    TIEC_Node_Kind Kind(const QModelIndex& index) const;
    // The object behind index when it is of that kind, else nullptr.
    const TIEC_DA* DA(const QModelIndex& index) const;
    const TIEC_DataSet* DataSet(const QModelIndex& index) const;

    // The index showing an object of the device through its TreeNode; invalid
    // when the object has no node yet or is filtered out.
    QModelIndex Index_Of(const TIEC_DA& object) const { return Index_Of_Handle(object.TreeNode, &object); }
    QModelIndex Index_Of(const TIEC_DataSet& object) const { return Index_Of_Handle(object.TreeNode, &object); }
    QModelIndex Index_Of(const TIEC_DO& object) const { return Index_Of_Handle(object.TreeNode, &object); }
    QModelIndex Index_Of(const TIEC_LN& object) const { return Index_Of_Handle(object.TreeNode, &object); }
    QModelIndex Index_Of(const TIEC_LDevice& object) const { return Index_Of_Handle(object.TreeNode, &object); }
    QModelIndex Index_Of(const TIEC_Device& object) const { return Index_Of_Handle(object.TreeNode, &object); }

    // Number of node records made so far (tests and benchmarks).
    std::size_t Node_Count() const { return Nodes.size(); }

    // QAbstractItemModel
    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    enum : std::uint8_t {
        Shown = 1,       // passes the filter, itself or by a descendant
        Text_Match = 2,  // its name or reference holds the text, or an ancestor's does
        Shown_Child = 4, // a child is shown (a view asks for every row it lays out)
    };
    struct TNode
    {
        const void* Object = nullptr;
        std::int32_t Parent = -1;
        std::int32_t Row = 0;          // among all the parent's children
        std::int32_t First_Child = -1; // -1: children not made yet
        std::int32_t Child_Count = 0;  // all children
        std::int32_t Shown_First = -1; // filtered: its shown children in Shown_Pool; -1: not listed yet
        std::int32_t Shown_Count = 0;
        std::int32_t Shown_Row = 0; // filtered: row among the parent's shown children
        TIEC_Node_Kind Kind = TIEC_Node_Kind::Device;
        std::uint8_t Flags = 0;
    };
    struct TWalk;

    static std::int32_t Count_Children(TIEC_Node_Kind kind, const void* object);
    void Make_Children(std::int32_t id) const;
    void List_Shown(std::int32_t id) const;
    std::int32_t Row_Of(std::int32_t id) const;
    QModelIndex Index_Of_Node(std::int32_t id) const;
    QModelIndex Index_Of_Handle(TIEC_Tree_Handle handle, const void* object) const;
    std::int32_t Id(const QModelIndex& index) const;
    void Rebuild();
    void Run_Filter();
    QString Node_Text(const TNode& n) const;

    const TIEC_Device* Dev = nullptr;
    QString Text;
    QStringList Hidden;
    bool Filtered = false;
    // Records are made inside const accessors (a view asking for children),
    // hence mutable; nothing else changes there.
    mutable std::vector<TNode> Nodes;
    mutable std::vector<std::int32_t> Shown_Pool;
    mutable QStringList FCs_Cache;
    mutable bool FCs_Known = false;
};
