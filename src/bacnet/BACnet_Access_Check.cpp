/*
 * Runs the data check of the BACnet access tables. Controllo_dati walks the Read table and then
 * the Write table through Check_Table, which skips blank-type rows, counts the others into one
 * shared count and hands each to BACnet_Check_Row; the first failing result goes back unchanged.
 * Only after both tables pass is the combined count compared with the object limit.
 * BACnet_Check_Message turns a result into text from a text table, and Check_BACnet_File and
 * BACnet_Check_Line load a project's file and run the same check for the command line.
 */
#include "BACnet_Access_Check.h"

#include "App_State.h"
#include "Number_Text.h"
#include "ParGen_File.h"
#include "Tessitor_Error.h"
#include "Text_Table.h"

#include <string_view>

namespace {

using F = TBACnet_Field;

// The texts of one table's rules.
struct TTable_Texts
{
    // Each field is a text index. Read and Write have separate messages for the same four fixed
    // rules.
    int Eng_Unit;
    int Position;
    int Bit;
    int Memory_End;
};
constexpr TTable_Texts Read_Texts = {1333, 1334, 1345, 1346};
constexpr TTable_Texts Write_Texts = {1347, 1348, 1357, 1358};

// Length rules by display name, per table; a type missing from a table's
// list has no length rule there ("Integer Value" in Read, the binary types,
// and types the table does not offer). The ranges are the type table's.
struct TLength_Text
{
    const char* Type;
    int Text;
};
// Matched by exact display name. A type absent here makes Length_Text return 0, so its Length is
// never range-checked in Read.
constexpr TLength_Text Read_Length_Texts[] = {
    {"Analog Input", 1335},      {"Positive Integer Value", 1336}, {"Large Analog Value", 1337},
    {"Analog Value", 1338},      {"Multi State Input", 1339},      {"Multi State Value", 1340},
    {"Life Safety Point", 1341}, {"Life Safety Zone", 1342},       {"Access Door", 1343},
    {"Accumulator", 1344},       {"Octet String", 1361},           {"CharacterString Value", 1362},
};
constexpr TLength_Text Write_Length_Texts[] = {
    {"Analog Out", 1349},
    {"Analog Value", 1350},
    {"Positive Integer Value", 1351},
    {"Large Analog Value", 1352},
    {"Integer Value", 1353},
    {"Multi State Output", 1354},
    {"Multi State Value", 1355},
    {"Access Door", 1356},
    {"Octet String", 1363},
    {"CharacterString Value", 1364},
};

// Gives the length-rule text index of type in table t, or 0 when it has none. A null type (a
// Data_Type that matches no type) also gives 0, which keeps BACnet_Check_Row from dereferencing
// it.
int Length_Text(TBACnet_Table t, const TBACnet_Object_Type* type)
{
    if (!type)
        return 0;
    // A generic lambda, because the two arrays differ in length and so in type.
    const auto check = [type](const auto& list) {
        for (const TLength_Text& l : list)
            if (std::string_view(l.Type) == type->Display_Name)
                return l.Text;
        return 0;
    };
    return t == TBACnet_Table::Read ? check(Read_Length_Texts) : check(Write_Length_Texts);
}

// Checks the rows of one table; counts them into count.
TBACnet_Check_Result Check_Table(TBACnet_Table t, const QList<TBACnet_Row>& rows, int size, int& count)
{
    // r stays the position in the full list, blank rows included, so a fault names the row as the
    // grid and file show it.
    for (qsizetype r = 0; r < rows.size(); ++r) {
        if (!BACnet_In_Table(rows[r]))
            continue;
        // count keeps growing across both tables because the caller passes the same variable for
        // Read and Write.
        ++count;
        if (TBACnet_Check_Result result = BACnet_Check_Row(t, rows, r, size); !result.Passed())
            return result;
    }
    return {};
}

} // namespace

TBACnet_Check_Result BACnet_Check_Row(TBACnet_Table t, const QList<TBACnet_Row>& rows, qsizetype r, int size)
{
    const TTable_Texts& texts = t == TBACnet_Table::Read ? Read_Texts : Write_Texts;
    // For example, the fourth entry of rows (r = 3) is reported as row 4.
    const int row = static_cast<int>(r + 1);
    const auto fault = [&](int text, F field, int number = -1) {
        return TBACnet_Check_Result{text, t, row, number, field};
    };

    // Text that is no integer reads as -1 and so fails the range. For example, "abc" gives -1 and
    // a fault on Eng_Unit.
    const int eng_unit = Str_To_Int_Def(rows[r][F::Eng_Unit], -1);
    if (eng_unit < 0 || eng_unit > 65535)
        return fault(texts.Eng_Unit, F::Eng_Unit);
    const int position = Str_To_Int_Def(rows[r][F::Position], -1);
    // The fault carries size - 1, the highest allowed position, which is appended to the message:
    // 1499 for a 1500-byte memory.
    if (position < 0 || position > size - 1)
        return fault(texts.Position, F::Position, size - 1);

    const TBACnet_Object_Type* type = BACnet_Type_By_Display_Name(rows[r][F::Data_Type]);
    // 64 bits: Position + Length - 1 must not wrap for a huge Length.
    qint64 last = position;
    const bool binary = BACnet_Is_Binary(t, type);
    // A binary type needs only a non-empty Bit. Its last byte stays Position, so the memory test
    // below passes whenever Position did.
    if (binary) {
        if (rows[r][F::Bit].isEmpty())
            return fault(texts.Bit, F::Bit);
    } else {
        // For example, Position 1490 with Length 20 in a 1500-byte memory gives last 1509, which
        // is at least 1500 and so a Memory_End fault on the Length cell. A type with no length
        // rule and a blank Length gives length 0 and last = position - 1, which always passes.
        const int length = Str_To_Int_Def(rows[r][F::Length], 0);
        if (const int text = Length_Text(t, type);
            text != 0 && (length < type->Length_Min || length > type->Length_Max))
            return fault(text, F::Length);
        last = qint64(position) + length - 1;
    }
    // A binary row has no Length, so its Position cell is the one blamed.
    if (last >= size)
        return fault(texts.Memory_End, binary ? F::Position : F::Length);
    return {};
}

// An unknown type changes nothing. Write returns the type's Write_Length only when Write offers
// the type and that text is not empty. Read returns "1" only for a binary type whose Length is
// blank.
std::optional<QString> BACnet_Length_On_Pick(TBACnet_Table t, const QString& type, const QString& length)
{
    const TBACnet_Object_Type* picked = BACnet_Type_By_Display_Name(type);
    if (!picked)
        return std::nullopt;
    if (t == TBACnet_Table::Write) {
        if (picked->Write_Item > 0 && picked->Write_Length[0] != '\0')
            return QString::fromLatin1(picked->Write_Length);
        return std::nullopt;
    }
    if (BACnet_Is_Binary(t, picked) && BACnet_Is_Blank(length))
        return QStringLiteral("1");
    return std::nullopt;
}

bool BACnet_Is_Binary(TBACnet_Table t, const TBACnet_Object_Type* type)
{
    if (!type)
        return false;
    // A table offers a type when its item number for that table is above 0.
    const bool offered = (t == TBACnet_Table::Read ? type->Read_Item : type->Write_Item) > 0;
    const TBACnet_Length_Rule rule = t == TBACnet_Table::Read ? type->Read_Rule : type->Write_Rule;
    return offered && rule == TBACnet_Length_Rule::Start_Bit;
}

// A row fault in either table wins over the object count, which is tested last. A count fault has
// Row 0 and the limit as Number, so its message has no row prefix.
TBACnet_Check_Result Controllo_dati(const QList<TBACnet_Row>& read, const QList<TBACnet_Row>& write, bool desc_lenght,
                                    int nbyte_in, int nbyte_out)
{
    int count = 0;
    if (TBACnet_Check_Result r = Check_Table(TBACnet_Table::Read, read, nbyte_in, count); !r.Passed())
        return r;
    if (TBACnet_Check_Result r = Check_Table(TBACnet_Table::Write, write, nbyte_out, count); !r.Passed())
        return r;
    const int limit = BACnet_Object_Limit(desc_lenght);
    if (count > limit)
        return {BACnet_Text_Too_Many, TBACnet_Table::Read, 0, limit};
    return {};
}

QString BACnet_Check_Message(const TBACnet_Check_Result& result, const QStringList& texts)
{
    if (result.Passed())
        return QString();
    // An index outside the text table yields an empty piece instead of failing.
    const auto text = [&texts](int n) { return n >= 0 && n < texts.size() ? texts.at(n) : QString(); };
    QString message;
    // For example, a Read row 5 with a bad Eng. Unit gives text 1332, then "5", then text 1333,
    // with nothing between them.
    if (result.Row > 0)
        message = text(BACnet_Text_Error_Row) + QString::number(result.Row);
    message += text(result.Text);
    if (result.Number >= 0)
        message += QString::number(result.Number);
    return message;
}

// A throwaway state holds only the project directory. Set_Files derives the file paths from it. A
// missing access file loads as empty tables, which pass.
TFile_Check Check_BACnet_File(const QString& project_dir)
{
    TApp_State files;
    files.Dir_Project = project_dir;
    Set_Files(files);
    TBACnet_Access tables;
    try {
        Load_BACnet_Access(files.File_BACnet_Slave_SetAccess, tables);
    } catch (const TTessitor_Error& e) {
        // A file that cannot be read reports the reader's message and skips the check entirely.
        return {TFile_Check::TStatus::Unreadable, e.message()};
    }
    const bool desc_lenght = Read_Desc_Chars_Limit(files.File_ParGen);
    // The memory sizes take their defaults of 1500 bytes each.
    const TBACnet_Check_Result r = Controllo_dati(tables.Read, tables.Write, desc_lenght);
    if (r.Passed())
        return {};
    return {TFile_Check::TStatus::Fault, BACnet_Check_Message(r, Default_Texts())};
}

QString BACnet_Check_Line(const QString& project_dir)
{
    return QStringLiteral("bacnet: ") + File_Check_Text(Check_BACnet_File(project_dir));
}
