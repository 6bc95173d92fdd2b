#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

// The catalogue of one IED of an SCL file (ICD, CID, SCD ...): logical
// devices, logical nodes, data objects with their sub-objects, data
// attributes with their sub-attributes, and the data sets of each logical
// node with the GOOSE control block that publishes them.
//
// Ownership: the device owns its whole tree. Logical devices, logical nodes
// and data sets are std::vectors of values. Data objects and attributes, the
// bulk of a model (a substation IED expands to hundreds of thousands of
// them), live in blocks the device allocates and frees as a whole; each
// object sees its children as a std::span into those blocks. Nothing is
// resized, copied or moved once built, so a pointer to any object of the
// tree stays valid for the life of the device (moving the device keeps it
// valid too). A data set's members point into the data-object tree of the
// same device, where their attributes are owned, once; a member whose FCDA
// names no attribute holds its own texts.
//
// An attribute holds no texts of its own: its name, bType and fc are those of
// the DA or BDA definition it was built from, kept once by the device; its fc
// when the definition has none, and its reference, are found through its
// parents.
//
// The model is read-only once built. The only thing a user changes is
// TreeNode, a handle that a tree model (IEC_Tree_Model.h) assigns to the
// objects it shows, so that it can find the row of an object again; the
// model itself never reads it. The model knows no widget or view type.
//
// Look-ups compare texts exactly (case-sensitive) and return the first match
// in list order, or nullptr.

class TScl_Decoder;

// TreeNode: 0 until a tree model shows the object, then a value only that
// tree model interprets (it checks the value before trusting it, so a handle
// left from an earlier tree is harmless).
using TIEC_Tree_Handle = std::uint32_t;

class TIEC_DO;
class TIEC_LN;
class TIEC_LDevice;

// The texts of one DA (of a DOType) or BDA (of a DAType) definition, shared by
// every attribute built from it.
struct TIEC_DA_Def
{
    QString Name;
    QString bType;
    QString FC;
    bool Has_FC = false; // the definition has an "fc" attribute (possibly empty)
};

class TIEC_DA // a DA or a BDA
{
public:
    TIEC_DA() = default;
    TIEC_DA(const TIEC_DA&) = delete;
    TIEC_DA& operator=(const TIEC_DA&) = delete;

    const QString& Name() const noexcept { return fDef->Name; }
    // Basic type exactly as written in the file ("FLOAT32", "Struct", "Enum" ...).
    const QString& bType() const noexcept { return fDef->bType; }
    // Functional constraint: its own "fc", else the one of the attribute it
    // is part of (a DA directly under a data object without "fc" has none).
    const QString& FC() const noexcept;
    // Full object reference, e.g. "E1LD0/MMXU1.TotW.mag.f"; never holds the
    // fc. Built on each call.
    QString Reference() const;
    // The sub-attributes (BDA) of its type, in document order.
    std::span<const TIEC_DA> List_DA() const noexcept { return {fList_DA, fCount_DA}; }

    // Pre-order search of the sub-attributes and their sub-attributes by name.
    const TIEC_DA* Find_DA(const QString& DA_Name) const;
    // The first leaf below this attribute: nullptr without sub-attributes.
    const TIEC_DA* Find_First_DA() const;

    mutable TIEC_Tree_Handle TreeNode = 0;

private:
    friend class TScl_Decoder;
    static const TIEC_DA_Def No_Def;
    const TIEC_DA_Def* fDef = &No_Def; // never null
    // The attribute this one is part of or, when fTop, the data object it
    // belongs to (one pointer: there are many attributes).
    const void* fUp = nullptr;
    TIEC_DA* fList_DA = nullptr; // fCount_DA children, in the device's blocks
    std::uint32_t fCount_DA = 0;
    bool fTop = true;
};

class TIEC_DO // a DO or an SDO; keeps no reference text of its own
{
public:
    TIEC_DO() = default;
    TIEC_DO(const TIEC_DO&) = delete;
    TIEC_DO& operator=(const TIEC_DO&) = delete;

    const QString& Name() const noexcept { return *fName; }
    std::span<const TIEC_DO> List_DO() const noexcept { return {fList_DO, fCount_DO}; } // SDO
    std::span<const TIEC_DA> List_DA() const noexcept { return {fList_DA, fCount_DA}; } // DA

    // Pre-order over the sub-objects: a sub-object matches before its own
    // sub-objects, which come before its next sibling. Only single names
    // match; "A.phsA" never does.
    const TIEC_DO* Find_DO(const QString& DO_Name) const;
    // Pre-order over the attributes and their sub-attributes (sub-objects are
    // not searched).
    const TIEC_DA* Find_DA(const QString& DA_Name) const;
    // The first leaf of the first attribute; nullptr when the object has no
    // attributes (its sub-objects are not looked at).
    const TIEC_DA* Find_First_DA() const;

    mutable TIEC_Tree_Handle TreeNode = 0;

private:
    friend class TScl_Decoder;
    friend class TIEC_DA;
    static const QString No_Name;
    const QString* fName = &No_Name; // never null; kept by the device
    // The data object this one is a sub-object of or, when fTop, its
    // logical node.
    const void* fUp = nullptr;
    TIEC_DO* fList_DO = nullptr; // in the device's blocks
    TIEC_DA* fList_DA = nullptr;
    std::uint32_t fCount_DO = 0;
    std::uint32_t fCount_DA = 0;
    bool fTop = true;
};

// One member of a data set: what one FCDA names. Resolved, it is an attribute
// of the same device's tree (not owned); an FCDA that names none of the IED's
// attributes gives a placeholder that keeps its place in the data set, with
// the reference and fc the FCDA writes and an empty bType.
class TIEC_DataSet_Member
{
public:
    // The attribute, or nullptr for a placeholder.
    const TIEC_DA* DA() const noexcept { return fDA; }
    bool Resolved() const noexcept { return fDA != nullptr; }
    // The attribute's reference; for a placeholder IED name + ldInst + "/" +
    // prefix + lnClass + lnInst + "." + doName, then "." + daName when the
    // FCDA has one.
    QString Reference() const { return fDA ? fDA->Reference() : fReference; }
    // The attribute's fc; for a placeholder the FCDA's.
    const QString& FC() const noexcept { return fDA ? fDA->FC() : fFC; }
    // The attribute's bType; empty for a placeholder.
    const QString& bType() const noexcept { return fDA ? fDA->bType() : No_bType; }

private:
    friend class TScl_Decoder;
    static const QString No_bType;
    const TIEC_DA* fDA = nullptr;
    QString fReference; // of a placeholder
    QString fFC;        // of a placeholder
};

class TIEC_DataSet
{
public:
    TIEC_DataSet() = default;
    TIEC_DataSet(TIEC_DataSet&&) noexcept = default;
    TIEC_DataSet& operator=(TIEC_DataSet&&) noexcept = default;
    TIEC_DataSet(const TIEC_DataSet&) = delete;
    TIEC_DataSet& operator=(const TIEC_DataSet&) = delete;

    const QString& Name() const noexcept { return fName; }
    // LD reference + "/" + lnClass + "." + name, e.g. "E1LD0/LLN0.DS1".
    const QString& Reference() const noexcept { return fReference; }
    // Name of the GSEControl of the same logical node publishing it, or empty.
    const QString& GooseName() const noexcept { return fGooseName; }
    // The members, one per FCDA, in FCDA order (see Scl_Decoder.h for how an
    // FCDA is resolved).
    const std::vector<TIEC_DataSet_Member>& List_DA() const noexcept { return fList_DA; }

    mutable TIEC_Tree_Handle TreeNode = 0;

private:
    friend class TScl_Decoder;
    QString fName;
    QString fReference;
    QString fGooseName;
    std::vector<TIEC_DataSet_Member> fList_DA;
};

class TIEC_LN // an LN0 or an LN
{
public:
    TIEC_LN() = default;
    TIEC_LN(TIEC_LN&&) noexcept = default;
    TIEC_LN& operator=(TIEC_LN&&) noexcept = default;
    TIEC_LN(const TIEC_LN&) = delete;
    TIEC_LN& operator=(const TIEC_LN&) = delete;

    const QString& lnClass() const noexcept { return flnClass; }
    const QString& lnType() const noexcept { return flnType; }
    const QString& Prefix() const noexcept { return fPrefix; }
    const QString& Inst() const noexcept { return fInst; }
    std::span<const TIEC_DO> List_DO() const noexcept { return {fList_DO, fCount_DO}; }
    const std::vector<TIEC_DataSet>& List_DataSet() const noexcept { return fList_DataSet; }

    // Same pre-order search as TIEC_DO::Find_DO, over the node's data objects.
    const TIEC_DO* Find_DO(const QString& DO_Name) const;

    mutable TIEC_Tree_Handle TreeNode = 0;

private:
    friend class TScl_Decoder;
    friend class TIEC_DA;
    const TIEC_LDevice* fLD = nullptr;
    QString flnClass;
    QString flnType;
    QString fPrefix;
    QString fInst;
    // Declared before the data sets, so destroyed after them: a member
    // pointer never outlives the attribute it points to.
    TIEC_DO* fList_DO = nullptr; // in the device's blocks
    std::uint32_t fCount_DO = 0;
    std::vector<TIEC_DataSet> fList_DataSet;
};

class TIEC_LDevice
{
public:
    TIEC_LDevice() = default;
    TIEC_LDevice(TIEC_LDevice&&) noexcept = default;
    TIEC_LDevice& operator=(TIEC_LDevice&&) noexcept = default;
    TIEC_LDevice(const TIEC_LDevice&) = delete;
    TIEC_LDevice& operator=(const TIEC_LDevice&) = delete;

    const QString& Name() const noexcept { return fName; } // "inst" of the LDevice
    const std::vector<TIEC_LN>& List_LN() const noexcept { return fList_LN; }

    // First logical node whose lnClass equals; prefix and inst are not looked
    // at, so of two MMXU nodes the first is always returned.
    const TIEC_LN* Find_LN(const QString& LN_Class) const;

    mutable TIEC_Tree_Handle TreeNode = 0;

private:
    friend class TScl_Decoder;
    friend class TIEC_DA;
    QString fName;
    QString fReference; // IED name + inst
    std::vector<TIEC_LN> fList_LN;
};

// Where the file's Communication section says a GOOSE control block of the
// IED publishes (a GSE of its ConnectedAP). Texts as written, trimmed; empty
// where the file gives none.
struct TIEC_GSE_Address
{
    QString ldInst;
    QString cbName;
    QString MAC_Address; // P "MAC-Address"
    QString APPID;       // P "APPID"
    QString VLAN_ID;     // P "VLAN-ID"
};

// One access point of the IED in the file's Communication section (a
// ConnectedAP naming the IED). Texts as written, trimmed; empty where the
// file gives none.
struct TIEC_AP_Address
{
    QString SubNetwork; // "name" of the SubNetwork holding it
    QString apName;
    QString IP;         // P "IP"
    QString IP_Subnet;  // P "IP-SUBNET"
    QString IP_Gateway; // P "IP-GATEWAY"
    std::vector<TIEC_GSE_Address> List_GSE;
};

class TIEC_Device // one per SCL file
{
public:
    // The empty device: no name, no file, no logical devices.
    TIEC_Device() = default;

    // A decoded one comes from the SCL decoder (Decode_IEC_Device in
    // Scl_Decoder.h).

    TIEC_Device(TIEC_Device&&) noexcept = default;
    TIEC_Device& operator=(TIEC_Device&&) noexcept = default;
    TIEC_Device(const TIEC_Device&) = delete;
    TIEC_Device& operator=(const TIEC_Device&) = delete;

    const QString& Name() const noexcept { return fName; }         // IED "name"
    const QString& FileName() const noexcept { return fFileName; } // without directory
    const std::vector<TIEC_LDevice>& List_LDevice() const noexcept { return fList_LDevice; }

    // Logical device whose Name (its "inst") equals.
    const TIEC_LDevice* Find_LDevice(const QString& LD_Name) const;

    // The IED's access points in the file's Communication section, in
    // document order; empty without that section.
    const std::vector<TIEC_AP_Address>& List_AP_Address() const noexcept { return fList_AP_Address; }
    // The access point a client reaches the IED at: the first with an IP
    // address, in document order; nullptr when none has one.
    const TIEC_AP_Address* Server_Address() const;
    // Its IP address, or empty.
    QString IP_Address() const;

    mutable TIEC_Tree_Handle TreeNode = 0;

private:
    friend class TScl_Decoder;
    QString fName;
    QString fFileName;
    std::shared_ptr<const void> fTexts; // the definitions' texts the objects point to
    std::vector<std::unique_ptr<TIEC_DO[]>> fDO_Blocks;
    std::vector<std::unique_ptr<TIEC_DA[]>> fDA_Blocks;
    std::vector<TIEC_LDevice> fList_LDevice;
    std::vector<TIEC_AP_Address> fList_AP_Address;
};
