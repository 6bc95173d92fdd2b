#pragma once

#include "Xml_File.h"

#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

// A read-only XML document kept as two flat arrays, elements and attributes,
// for the readers of the project files that hold thousands of rows (the
// BACnet object tables, the IEC 61850 variables). Reading them through
// pugixml's node API cost more than parsing them; here a row's attributes lie
// side by side and are compared without a call per attribute.
//
// What the document holds is exactly what pugixml gives for the same file
// with Try_Load_Xml: element names, attribute names and values (entities
// decoded, tabs and line breaks in values turned into spaces), elements in
// document order. Text, comments and CDATA are not kept. The file is read by
// a scanner of its own for the plain, well-formed UTF-8 files this program
// writes; anything else (another encoding, a DOCTYPE, a processing
// instruction, an unknown entity, a fault) is left to pugixml, whose verdict
// and message then hold, so both ways accept and refuse the same files.

class TFlat_Xml
{
public:
    using TIndex = uint32_t;
    // Index 0 is the document itself; as a child or sibling it means "none".
    static constexpr TIndex Document = 0;
    static constexpr TIndex None = 0;

    // Attribute names repeat row after row, so each distinct name gets a
    // number as it is read, and readers compare numbers instead of texts.
    using TName_Id = uint32_t;
    static constexpr TName_Id No_Name = UINT32_MAX; // a name the document never uses

    struct TAttribute
    {
        std::string_view Name;
        const char* Value = ""; // zero-terminated
        uint32_t Value_Length = 0;
        TName_Id Name_Id = No_Name;

        TAttribute(std::string_view name, const char* value, uint32_t length, TName_Id id)
            : Name(name), Value(value), Value_Length(length), Name_Id(id)
        {
        }
    };

    struct TElement
    {
        std::string_view Name;
        uint32_t First_Attribute = 0;
        uint32_t Attribute_Count = 0;
        TIndex First_Child = None;
        TIndex Next_Sibling = None;

        TElement(std::string_view name, uint32_t first_attribute)
            : Name(name), First_Attribute(first_attribute)
        {
        }
    };

    enum class TFirst_Node { None, Element, Other };

    // The largest file Load reads: lengths and indexes are 32-bit.
    static constexpr size_t Max_File_Size = UINT32_MAX - 64;

    TFlat_Xml() { Clear(); }

    // Loads path. Never throws; the document is empty unless Status is Ok.
    // Missing and Malformed carry Try_Load_Xml's message (file, line, reason).
    // only_pugixml skips the scanner, so that tests can hold the two readers
    // side by side.
    TXml_Load_Result Load(const QString& path, bool only_pugixml = false);

    // What the document's first node is: the root element, or a declaration,
    // comment or other node that precedes it.
    TFirst_Node First_Node_Kind() const { return First_Kind; }

    const TElement& Element(TIndex e) const { return Elements[e]; }
    std::string_view Name(TIndex e) const { return Elements[e].Name; }
    TIndex First_Child(TIndex e) const { return Elements[e].First_Child; }
    TIndex Next_Sibling(TIndex e) const { return Elements[e].Next_Sibling; }

    // The attributes of e, in document order.
    std::span<const TAttribute> Attributes_Of(TIndex e) const
    {
        return std::span<const TAttribute>(Attributes).subspan(Elements[e].First_Attribute,
                                                               Elements[e].Attribute_Count);
    }

    // The first child element of e named name; None when there is none.
    TIndex Child(TIndex e, std::string_view name) const;

    // The child elements of e, in order.
    std::vector<TIndex> Children(TIndex e) const;

    // The value of e's attribute name ("" when missing), and whether it exists.
    const char* Attribute(TIndex e, std::string_view name, bool* present = nullptr) const;

    // The numbers of names in this document, for Values.
    template <std::size_t N>
    std::array<TName_Id, N> Name_Ids(const std::array<std::string_view, N>& names) const;

    // The values of the attributes numbered ids (Name_Ids) of e: values[i] is
    // "" for a missing attribute, and present[i] (when given) tells missing
    // from empty. Each view ends where a zero follows it, so its data() is a
    // C string too. Of a repeated attribute the first counts. Attributes
    // standing in the order of ids cost one comparison each.
    template <std::size_t N>
    void Values(TIndex e, const std::array<TName_Id, N>& ids, std::array<std::string_view, N>& values,
                std::array<bool, N>* present = nullptr) const;

    // How the last Load went: true when the file was read by the scanner,
    // false when pugixml read it. For tests and benchmarks.
    bool Read_By_Scanner() const { return Scanned; }

private:
    void Clear();
    bool Scan(char* begin, char* end);
    void From_Document(const pugi::xml_document& doc);
    TName_Id Find_Name(std::string_view name) const;
    TName_Id Intern(std::string_view name);

    std::unique_ptr<char[]> Text;         // the scanned file, decoded in place
    std::unique_ptr<pugi::xml_document> Doc; // or pugixml's document
    std::vector<TElement> Elements;
    std::vector<TAttribute> Attributes;
    std::vector<std::string_view> Names; // by TName_Id
    std::unordered_map<std::string_view, TName_Id> Name_Index;
    TFirst_Node First_Kind = TFirst_Node::None;
    bool Scanned = false;
};

template <std::size_t N>
std::array<TFlat_Xml::TName_Id, N> TFlat_Xml::Name_Ids(const std::array<std::string_view, N>& names) const
{
    std::array<TName_Id, N> ids;
    for (std::size_t i = 0; i < N; ++i)
        ids[i] = Find_Name(names[i]);
    return ids;
}

template <std::size_t N>
void TFlat_Xml::Values(TIndex e, const std::array<TName_Id, N>& ids, std::array<std::string_view, N>& values,
                       std::array<bool, N>* present) const
{
    const TElement& el = Elements[e];
    const TAttribute* a0 = Attributes.data() + el.First_Attribute;
    // Rows written by this program hold exactly these attributes in this
    // order; anything else takes the general way below.
    if (el.Attribute_Count == N) {
        std::size_t i = 0;
        while (i < N && a0[i].Name_Id == ids[i]) {
            values[i] = std::string_view(a0[i].Value, a0[i].Value_Length);
            ++i;
        }
        if (i == N) {
            if (present)
                present->fill(true);
            return;
        }
    }
    values.fill(std::string_view(""));
    std::array<bool, N> found{};
    std::size_t expected = 0;
    for (uint32_t k = 0; k < el.Attribute_Count; ++k) {
        const TAttribute& a = a0[k];
        std::size_t i = N;
        if (expected < N && a.Name_Id == ids[expected]) {
            i = expected;
        } else {
            for (std::size_t j = 0; j < N; ++j)
                if (a.Name_Id == ids[j]) {
                    i = j;
                    break;
                }
        }
        if (i == N || found[i])
            continue;
        found[i] = true;
        values[i] = std::string_view(a.Value, a.Value_Length);
        expected = i + 1;
    }
    if (present)
        *present = found;
}
