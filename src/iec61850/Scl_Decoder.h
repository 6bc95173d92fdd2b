#pragma once

#include "IEC_Model.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <pugixml.hpp>

// Decoding an SCL file into a TIEC_Device (used by its constructor).
//
// The IED section, DataTypeTemplates and the IED's addresses in the
// Communication section are read. The file is parsed once with pugixml; the
// type definitions (LNodeType, DOType, DAType) are indexed by "id" once, a
// list of definitions per id in document order, so a duplicated id
// contributes its children twice; then the chosen IED is built in one walk,
// and a second walk over the logical nodes already built resolves the data
// sets, so an FCDA may name a logical device that comes later in the file.
// The document is released when decoding ends; the model holds its own texts.
//
// Each FCDA gives one member, in FCDA order, resolved as the IED sends it
// (an attribute absent from the FCDA reads as ""):
//  - in the first logical device whose inst is ldInst, the first LN0 or LN
//    whose prefix, lnClass and inst are the FCDA's prefix, lnClass, lnInst;
//  - doName's dot-separated parts: a data object of that node, then
//    sub-objects, each the first direct child of that name; daName's parts
//    likewise: an attribute of that object, then sub-attributes;
//  - with a daName, that attribute (a structured one too), whose fc must be
//    the FCDA's when the FCDA has one;
//  - without, the object's first leaf attribute in the tree's order
//    (sub-objects first, then attributes, depth-first) whose fc is the
//    FCDA's (any fc when the FCDA has none).
// An FCDA that resolves to nothing gives a placeholder (TIEC_DataSet_Member).
// Where a look-up would run long (a list of many children, a data object of
// many objects) it goes through a table built once for that list or object.
//
// Addresses: for each ConnectedAP of the Communication section whose
// iedName is the IED's name (a nameless IED has none), in document order,
// the "IP", "IP-SUBNET" and "IP-GATEWAY" of its Address, and for each of its
// GSE the "MAC-Address", "APPID" and "VLAN-ID" (the first P of each type,
// its text trimmed).

// pugixml options of the decoder, also used by the benchmark's baseline:
// attribute values with references expanded and whitespace normalised as
// XML prescribes; no comments, declarations or CDATA nodes, and element text
// kept in the element (the decoder never reads text).
constexpr unsigned Scl_Parse_Options =
    pugi::parse_escapes | pugi::parse_eol | pugi::parse_wconv_attribute | pugi::parse_embed_pcdata;

// Guards against type definitions that would exhaust the stack or the
// memory. Valid SCL nests its types a few levels deep, and a real IED expands
// to well under a million data objects and attributes. A file beyond either
// limit makes the decoder throw TTessitor_Error naming the IED and the type,
// rather than crash or build a model nobody could browse. Each logical node's
// expansion is measured before it is built, so an oversized one is refused
// without being built. (A type that contains itself is not beyond them: that
// branch simply stops.)
struct TScl_Limits
{
    int Max_Type_Depth = 100;            // DOType and DAType levels together
    std::size_t Max_Objects = 2'000'000; // data objects and attributes of one IED
};

// Loads an SCL file with Scl_Parse_Options through the guarded reader.
// Throws TTessitor_Error: "FILE: line N: reason" for a file that is not
// well-formed, "FILE: cannot be read: reason" when it cannot be opened or
// read, is not a regular file or is larger than an SCL file may be, "FILE:
// file not found" when it is missing.
void Load_Scl_Document(pugi::xml_document& doc, const QString& path);

// Decodes the SCL file FileName_icd. IED_Name chooses the IED; empty, or a
// name the file does not hold, takes the first IED of the file.
//
// A missing file gives the empty device (with its file name). A file that
// is not SCL (no SCL root, no IED, no DataTypeTemplates) gives the empty
// device too; an IED without AccessPoint or Server gives a device with its
// name and no logical devices.
//
// Throws TTessitor_Error (file, line, reason) when the file cannot be read
// or is not well-formed XML, and when its types nest deeper or expand to
// more objects than any real IED does (see TScl_Limits); no device
// results. A type that contains itself is not an error: that branch simply
// has no children.
TIEC_Device Decode_IEC_Device(const QString& FileName_icd, const QString& IED_Name = QString());

// Names of the IED elements of an SCL file (children of its root "SCL"), in
// document order; an IED without "name" gives an empty text. A missing file
// gives an empty list. Throws TTessitor_Error (file, line, reason) when the
// file cannot be read or is not well-formed. A caller that then decodes one
// of the IEDs parses once with TScl_File instead.
QStringList List_IED_Names(const QString& FileName);

// An SCL file parsed once, for a caller that offers the choice of its IEDs
// and then decodes the one chosen from the same document. Owns the document
// (about three times the file's size) until it is destroyed or reloaded.
class TScl_File
{
public:
    // Parses path. Returns false, with an empty document, when no file is
    // there. Throws TTessitor_Error as Load_Scl_Document.
    bool Load(const QString& path);

    // Names of the IED elements under the root "SCL", in document order; an
    // IED without "name" gives an empty text.
    QStringList IED_Names() const;

    // Whether the root "SCL" has a "DataTypeTemplates" child: without one
    // every IED decodes to an empty device.
    bool Has_Data_Type_Templates() const;

    // Fills device (which must be empty) with the IED named IED_Name, or the
    // first IED when the name is empty or not in the file; see
    // Decode_IEC_Device for the outcomes. The document is left as it is.
    void Decode(TIEC_Device& device, const QString& IED_Name, const TScl_Limits& limits = {}) const;

    const QString& File_Path() const { return Path; }

private:
    friend class TScl_Decoder;
    QString Path;
    pugi::xml_document Doc;
};

class TScl_Decoder
{
public:
    // Fills device (which must be empty) from the file; see
    // Decode_IEC_Device for the outcomes.
    static void Decode_File(TIEC_Device& device, const QString& FileName_icd, const QString& IED_Name,
                            const TScl_Limits& limits = {});
    static void Decode_Document(TIEC_Device& device, const TScl_File& file, const QString& IED_Name,
                                const TScl_Limits& limits);

private:
    struct TState;
    struct TDO_Ref;
    struct TDA_Item;
    struct TLN_Name;
    struct TFCDA;
    explicit TScl_Decoder(TState& state) : S(state) {}

    void Decode_IED(TIEC_Device& device, pugi::xml_node ied);
    void Decode_LDevice(TIEC_LDevice& ld, pugi::xml_node LDevice, bool DataSetSearch, const TIEC_Device& IEC_Device);
    void Decode_LN(TIEC_LN& ln, pugi::xml_node LN);
    void Decode_LN_DataSet(TIEC_LN& ln, pugi::xml_node LN, const TIEC_Device& IEC_Device);
    // by_name: the first data set of each name, or empty to search the list.
    void Decode_LN_Goose(TIEC_LN& ln, const QHash<QString, TIEC_DataSet*>& by_name, pugi::xml_node GSEControl);
    // up: the parent object; top: it is the logical node (for a DO) or the
    // data object (for a DA) rather than an object of the same kind.
    void Decode_DO(TIEC_DO& d, const TDO_Ref& def, const void* up, bool top, int depth);
    void Decode_DA(TIEC_DA& a, const TDA_Item& def, const void* up, bool top, int depth);
    void Decode_DataSet(TIEC_DataSet& ds, pugi::xml_node DataSet, const QString& str_Reference,
                        const TIEC_Device& IEC_Device);
    // The attribute an FCDA names, or nullptr.
    const TIEC_DA* Resolve_FCDA(const TIEC_Device& device, const TFCDA& f);
    const TIEC_LDevice* Find_LDevice_Cached(const TIEC_Device& device, const QString& inst);
    const TIEC_LN* Find_LN_Cached(const TIEC_LDevice& ld, const TLN_Name& name);
    // The first leaf below d whose fc is fc (any when fc is empty).
    const TIEC_DA* First_Leaf(const TIEC_DO& d, const QString& fc);
    static void Decode_Communication(TIEC_Device& device, pugi::xml_node scl, pugi::xml_node ied);
    // Size of an expansion before it is built (see Scl_Decoder.cpp).
    struct TMeasure;
    std::size_t Measure_LN(int type);
    TMeasure Measure_DO(int type, int depth);
    TMeasure Measure_DA(int type, int depth);
    template <class T, class F>
    TMeasure Measure_Type(T& t, std::size_t own, int depth, F children);
    void Count(std::size_t n);
    // reached: the objects counted when the limit was passed.
    [[noreturn]] void Too_Many_Objects(std::size_t reached) const;
    TIEC_DO* Take_DOs(std::size_t n);
    TIEC_DA* Take_DAs(std::size_t n);

    TState& S;
};
