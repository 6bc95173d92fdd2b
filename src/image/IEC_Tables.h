#pragma once

#include "Bank_Buffer.h"

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

// Bank 2 of the configuration image: the IEC 61850 client's variables and
// data sets, loaded at 0x80000.
//
//   offset 0    header, 24 bytes
//   24          variable table, 32 bytes per variable
//   then        data-set table, 28 bytes per data set
//   then        member tables, 16 bytes per member, data set by data set
//   then        strings: every variable's bType, hostname, reference; every
//               data set's goose_name, reference, hostname; every member's
//               bType, reference; each one byte per character and a zero
//
// Every pointer is a device address, 0x80000 + its target's offset.

inline constexpr uint32_t IEC_Header_Size = 24;
inline constexpr uint32_t IEC_Variable_Size = 32;
inline constexpr uint32_t IEC_DataSet_Size = 28;
inline constexpr uint32_t IEC_Member_Size = 16;
// The member count of a data set is one byte in the bank.
inline constexpr int IEC_Max_Members = 255;

// Texts are held as the bytes they become in the image (Image_Text), so a
// text's length here is its length in characters.
struct TIEC61850_Variable
{
    uint8_t fc[2] = {0, 0};
    uint8_t rw = 0;
    uint8_t bit_address = 0;
    uint8_t options = 0;
    uint8_t conversion = 0;
    uint16_t position = 0;
    uint16_t tcpPort = 0;
    uint32_t time = 0;
    float moltFactor = 1.0f;
    std::string bType;
    uint32_t bType_Add = 0;
    std::string hostname;
    uint32_t hostname_Add = 0;
    std::string reference;
    uint32_t reference_Add = 0;
};

struct TIEC61850_Variable_DS
{
    uint16_t position = 0;
    uint8_t bitAddress = 0;
    uint8_t conversion = 0;
    float moltFactor = 1.0f;
    std::string bType;
    uint32_t bType_Add = 0;
    std::string reference;
    uint32_t reference_Add = 0;
};

struct TDataSet
{
    uint8_t nVariable = 0;
    uint8_t options = 4;
    uint16_t tcpPort = 0;
    uint8_t enGoose = 0;
    uint32_t time = 0;
    std::string goose_name;
    uint32_t goose_name_Add = 0;
    std::string reference;
    uint32_t reference_Add = 0;
    std::string hostname;
    uint32_t hostname_Add = 0;
    std::vector<TIEC61850_Variable_DS> VariableList;
    uint32_t VariableList_Add = 0;
};

struct TIEC61850_Client
{
    uint32_t nVariable = 0;
    uint32_t nDataSet = 0;
    uint32_t vLan = 0;
    uint32_t appID = 0;
    std::vector<TIEC61850_Variable> VariableList;
    uint32_t Variable_Add = 0;
    std::vector<TDataSet> DataSetList;
    uint32_t DataSet_Add = 0;
    // Bytes Put_IEC_Tables writes, known once Load_IEC_Tables has laid out
    // the addresses.
    qsizetype Bank_Length = 0;
};

// Empties the record: counts, vLan, appID and addresses 0, no entries.
void Clear_IEC_Tables(TIEC61850_Client& iec);

// Fills iec (vLan and appID excepted) from IEC_61850_Client.xml at path and
// lays out every address from base. A missing file gives no variables and
// no data sets. Throws TTessitor_Error naming the file, and the variable or
// data set by its row number, when the file cannot be read, lacks a required
// element, a variable lacks an attribute or has an empty "fc", a data set
// lacks an attribute or has more than 255 members, a member lacks "bType" or
// "Reference", or the whole would not fit in max_length bytes.
void Load_IEC_Tables(const QString& path, uint32_t base, TIEC61850_Client& iec, qsizetype max_length);

// Writes the record into bank from position (header, tables, strings);
// returns the position after the last byte.
qsizetype Put_IEC_Tables(const TIEC61850_Client& iec, qsizetype position, TBank_Buffer& bank);

// The multiplication factor of a "MoltFact" cell: its IEC_Cell_Text as
// a decimal number with "." or "," as decimal mark (Str_To_Single); 1.0 for
// anything else ("None", empty).
float IEC_Mult_Factor(const QString& text);

// The compiler takes the text cells of IEC_61850_Client.xml for the image,
// its messages and the memory map through IEC_Cell_Text (without a leading
// U+FEFF), as it always has; numbers and flags it reads from the cell as it
// stands (where a U+FEFF makes them no number and no "Y").
