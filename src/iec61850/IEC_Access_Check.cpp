/*
 * Validates the rows of the IEC 61850 variables table, given either as a whole grid model or as
 * one row of texts. Both paths pass a cell accessor into the same row test, which stops at the
 * first failing cell and returns its row, text index and column. A default result (row 0) means
 * pass. The message builder turns a failed result into display text, and the file check loads a
 * client file's tables and runs the grid check over them.
 */
#include "IEC_Access_Check.h"

#include "IEC_Access.h"
#include "IEC_Client_File.h"
#include "Number_Text.h"
#include "Window_Texts.h"

namespace {

using DA = TIEC_DA_Attr;

bool In_Range(const QString& text, int low, int high)
{
    // A cell that is not an integer reads as -1, which is below every low bound used here (0 or
    // 1), so it fails its range.
    const int v = Str_To_Int_Def(text, -1);
    return v >= low && v <= high;
}

// The tests of one row whose cells cell(column) gives; row: its number.
template <class TCell>
TIEC_Check_Result Check_Row(const TCell& cell, int row, QChar separator)
{
    QString a, b, c, d;
    if (!Split_IP_Address(cell(DA::IPAddress), a, b, c, d))
        return {row, IEC_Access_Texts.Bad_IP_Address, IEC_Col(DA::IPAddress)};
    if (!In_Range(cell(DA::Port), 0, 65535))
        return {row, IEC_Access_Texts.Bad_Port, IEC_Col(DA::Port)};
    // Only an exact, case-sensitive "Y" after trimming turns on the Time test: " Y " checks Time,
    // while "y" or "N" skips it.
    if (Trim_Ctl(cell(DA::OnTimer)) == QLatin1String("Y") && !In_Range(cell(DA::Time), 1, 100000000))
        return {row, IEC_Access_Texts.Bad_Time, IEC_Col(DA::Time)};
    if (!In_Range(cell(DA::Position), 0, IEC_Max_Position))
        return {row, IEC_Access_Texts.Bad_Position, IEC_Col(DA::Position)};
    const QString factor = cell(DA::MoltFact);
    float value = 0;
    // "None" in any case, with blanks around it, passes without parsing; any other text must parse
    // as a number with the given separator.
    if (Trim_Ctl(factor).toUpper() != QLatin1String("NONE") && !Str_To_Single(factor, separator, value))
        return {row, IEC_Access_Texts.Bad_Mult_Factor, IEC_Col(DA::MoltFact)};
    return {};
}

} // namespace

TIEC_Check_Result Controllo_dati(const TGrid_Model& variables, QChar separator)
{
    for (int r = 0; r < variables.rowCount(); ++r) {
        const auto cell = [&](DA c) { return variables.Cell(r, IEC_Col(c)); };
        // Rows with an empty bType are skipped. The first failing row ends the scan, so faults in
        // later rows are not reported.
        if (cell(DA::bType).isEmpty())
            continue;
        // r + 1 numbers rows from 1, so model row 0 is reported as row 1 and 0 stays free to mean
        // pass.
        if (const TIEC_Check_Result result = Check_Row(cell, r + 1, separator); !result.Passed())
            return result;
    }
    return {};
}

TIEC_Check_Result IEC_Check_DA_Row(const QStringList& cells, int row, QChar separator)
{
    // QStringList::value gives an empty string past the end, so a short list reads its missing
    // cells as empty, and a list without a bType cell passes.
    const auto cell = [&](DA c) { return cells.value(IEC_Col(c)); };
    if (cell(DA::bType).isEmpty())
        return {};
    return Check_Row(cell, row, separator);
}

QString IEC_Check_Message(const TApp_State& state, const TIEC_Check_Result& result)
{
    if (result.Passed())
        return QString();
    QString m = state.Text(IEC_Access_Texts.Error_Row) + QString::number(result.Row) + state.Text(result.Message);
    // The position message ends with the upper bound that the test used.
    if (result.Message == IEC_Access_Texts.Bad_Position)
        m += QString::number(IEC_Max_Position);
    return m;
}

TFile_Check Check_IEC_Client_File(const QString& path, const TApp_State& state)
{
    TIEC_Access_Config config;
    const TIEC_Load_Report loaded = Load_IEC_Access(path, QString(), config, TIEC_Load_Scope::Tables_Only);
    // A missing file has nothing to check and passes; a malformed one is reported as unreadable
    // before any row is tested.
    if (loaded.Status == TXml_Status::Missing)
        return {};
    if (loaded.Status == TXml_Status::Malformed)
        return {TFile_Check::TStatus::Unreadable, loaded.Message};
    const TIEC_Check_Result r = Controllo_dati(config.DA_Rows, Read_Decimal_Separator());
    if (r.Passed())
        return {};
    return {TFile_Check::TStatus::Fault, IEC_Check_Message(state, r)};
}
