// The access window's check of the variables table (Controllo_dati), and the
// same check over a project file without a window.
#include "IEC_Access.h"
#include "IEC_Access_Check.h"
#include "Test_Support.h"
#include "Text_Table.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using DA = TIEC_DA_Attr;

// A row that passes every check; a case changes one or two cells.
void Good_Row(TGrid_Model& g, int r)
{
    // Every cell of this row passes the check. bType must be set because, as the last table case
    // shows, a row without bType is not checked at all.
    const std::pair<DA, const char*> cells[] = {{DA::Index, "0"},
                                                {DA::bType, "FLOAT32"},
                                                {DA::fc, "MX"},
                                                {DA::Reference, "E1LD0/MMXU1.TotW.mag.f"},
                                                {DA::IPAddress, "192.168.1.125"},
                                                {DA::Port, "102"},
                                                {DA::OnChange, "N"},
                                                {DA::OnCMD, "N"},
                                                {DA::OnTimer, "N"},
                                                {DA::Time, ""},
                                                {DA::Position, "0"},
                                                {DA::MoltFact, "None"}};
    // IEC_Col maps an attribute to its column in the grid whose columns were set from
    // TIEC_Access_Config.
    for (const auto& [c, t] : cells)
        g.Set_Cell(r, IEC_Col(c), QString::fromLatin1(t));
}

TEST(IEC_Access_Check, Table_Of_Cells_And_Messages)
{
    struct TCase
    {
        std::vector<std::pair<DA, const char*>> Cells;
        // Message holds the full text that IEC_Check_Message builds from the check's result and
        // the texts in texts.
        const char* Message; // nullptr: passes
    };
    const TCase cases[] = {
        {{}, nullptr},
        // 1. IP address
        {{{DA::IPAddress, ""}}, "Error row 2!! IP Address must be a valid TCP IP Address (Ex. 192.168.1.125)"},
        {{{DA::IPAddress, "192.168.1"}}, "Error row 2!! IP Address must be a valid TCP IP Address (Ex. 192.168.1.125)"},
        {{{DA::IPAddress, "192.168.1.256"}},
         "Error row 2!! IP Address must be a valid TCP IP Address (Ex. 192.168.1.125)"},
        {{{DA::IPAddress, " 10.0.0.1 "}}, nullptr},
        // 2. port, checked after the address
        {{{DA::Port, ""}}, "Error row 2!! Port must be between 0 and 65535"},
        {{{DA::Port, "65536"}}, "Error row 2!! Port must be between 0 and 65535"},
        {{{DA::Port, "x"}, {DA::IPAddress, "1.2.3"}},
         "Error row 2!! IP Address must be a valid TCP IP Address (Ex. 192.168.1.125)"},
        {{{DA::Port, "0"}}, nullptr},
        // 3. time, only with On Timer "Y"
        {{{DA::Time, "0"}}, nullptr},
        {{{DA::OnTimer, "Y"}, {DA::Time, "0"}}, "Error row 2!! Time must be between 1 and 100000000 ms"},
        {{{DA::OnTimer, " Y "}, {DA::Time, "100000001"}}, "Error row 2!! Time must be between 1 and 100000000 ms"},
        {{{DA::OnTimer, "Y"}, {DA::Time, "1"}}, nullptr},
        {{{DA::OnTimer, "Y"}, {DA::Time, "100000000"}}, nullptr},
        // 4. position
        {{{DA::Position, "1399"}}, nullptr},
        {{{DA::Position, "1400"}}, "Error row 2!! Position must be between 0 and 1399"},
        {{{DA::Position, "-1"}}, "Error row 2!! Position must be between 0 and 1399"},
        {{{DA::Position, ""}}, "Error row 2!! Position must be between 0 and 1399"},
        // 5. multiplication factor
        {{{DA::MoltFact, "none"}}, nullptr},
        {{{DA::MoltFact, "  None "}}, nullptr},
        {{{DA::MoltFact, "NONE"}}, nullptr},
        {{{DA::MoltFact, "0,5"}}, nullptr},
        {{{DA::MoltFact, "0.5"}}, nullptr},
        {{{DA::MoltFact, ""}}, "Error row 2!! Mult. Factor must be a valid Float"},
        {{{DA::MoltFact, "1e"}}, "Error row 2!! Mult. Factor must be a valid Float"},
        // a row without bType is not checked at all
        {{{DA::bType, ""}, {DA::IPAddress, ""}, {DA::Port, "x"}}, nullptr},
    };
    TApp_State texts;
    // Fills texts with the default strings that IEC_Check_Message and Check_IEC_Client_File draw
    // their messages from.
    Build_Default_Texts(texts);
    // Every case runs under both decimal separators. The MoltFact cases "0,5" and "0.5" pass under
    // either, so both are accepted whichever separator is given.
    for (const QChar sep : {QLatin1Char(','), QLatin1Char('.')}) {
        for (const TCase& k : cases) {
            SCOPED_TRACE(testing::Message()
                         << "separator " << char(sep.unicode()) << ", " << (k.Message ? k.Message : "pass"));
            TGrid_Model g;
            TIEC_Access_Config cfg; // for its columns
            g.Set_Columns(cfg.DA_Rows.Columns());
            // Three rows are used, and messages count rows from 1, so the grid row with index 1,
            // which holds the case's cells, is reported as "row 2".
            g.Set_Row_Count(3);
            Good_Row(g, 0);
            Good_Row(g, 1);
            for (const auto& [c, t] : k.Cells)
                g.Set_Cell(1, IEC_Col(c), QString::fromLatin1(t));
            // Row 3 is bad too: only the first fault is reported.
            Good_Row(g, 2);
            // The third row fails on its port. A case that passes therefore still yields "Error
            // row 3!! Port...", which shows that the check goes past good rows and reports only
            // the first faulty one.
            g.Set_Cell(2, IEC_Col(DA::Port), QStringLiteral("-1"));
            // Controllo_dati returns the faulty row, a message number and the column.
            // IEC_Check_Message turns that result into the text compared below.
            const TIEC_Check_Result r = Controllo_dati(g, sep);
            const QString m = IEC_Check_Message(texts, r);
            EXPECT_EQ(m, k.Message ? QString::fromLatin1(k.Message)
                                   : QStringLiteral("Error row 3!! Port must be between 0 and 65535"));
        }
    }
}

TEST(IEC_Access_Check, A_Fresh_Row_Fails_On_Its_Address_First)
{
    TIEC_Access_Config cfg;
    // A fresh config's table has one row; only Index, bType and the three On flags are filled,
    // leaving IPAddress empty.
    cfg.DA_Rows.Set_Cell(0, IEC_Col(DA::Index), QStringLiteral("0"));
    cfg.DA_Rows.Set_Cell(0, IEC_Col(DA::bType), QStringLiteral("BOOLEAN"));
    for (DA c : {DA::OnChange, DA::OnCMD, DA::OnTimer})
        cfg.DA_Rows.Set_Cell(0, IEC_Col(c), QStringLiteral("N"));
    const TIEC_Check_Result r = Controllo_dati(cfg.DA_Rows, QLatin1Char(','));
    // Row counts from 1 here too, so the first row is 1.
    EXPECT_EQ(r.Row, 1);
    EXPECT_EQ(r.Message, 1253);
    // The column points at the IP address cell, because the address is the first of the checks.
    EXPECT_EQ(r.Column, IEC_Col(DA::IPAddress));
    // A fresh table's single row is empty and passes, like any row without bType.
    EXPECT_TRUE(Controllo_dati(TIEC_Access_Config().DA_Rows, QLatin1Char(',')).Passed()); // the empty row
}

TEST(IEC_Access_Check, The_Check_Over_A_Project_File)
{
    TApp_State texts;
    Build_Default_Texts(texts);
    QTemporaryDir d;
    const QString path = d.path() + QStringLiteral("/IEC_61850_Client.xml");
    // With no file at the path, the check over the file reports "ok" rather than a fault.
    EXPECT_EQ(File_Check_Text(Check_IEC_Client_File(path, texts)), QStringLiteral("ok")); // no file

    // A row template in which %1 is replaced by the Position value.
    const QByteArray row = "<DA_Item Index=\"0\" bType=\"BOOLEAN\" fc=\"ST\" Reference=\"R\" IPAddress=\"10.0.0.1\" "
                           "Port=\"102\" OnChange=\"N\" OnCMD=\"N\" OnTimer=\"N\" Time=\"\" Position=\"%1\" "
                           "StartBit=\"0\" ReadWrite=\"Read\" Convertion=\"None\" MoltFact=\"None\" Mnemonic=\"\"/>";
    // Builds a document whose first row has Position 1 and whose second row has the given
    // Position. Its ICD entry names a file that does not exist, and with Position 7 the check
    // still reports "ok".
    const auto file = [&](const char* position) {
        return "<IEC_68850_Client><List_ICD_Files><ICD_File Name=\"X\" FileName=\"not-there.icd\"/></List_ICD_Files>"
               "<List_DA_Selected>" +
               QByteArray(row).replace("%1", "1") + QByteArray(row).replace("%1", position) +
               "</List_DA_Selected></IEC_68850_Client>";
    };
    Write_Test_File(path, file("7"));
    EXPECT_EQ(File_Check_Text(Check_IEC_Client_File(path, texts)), QStringLiteral("ok"));
    Write_Test_File(path, file("1400"));
    // Position 1400 in the second row gives a Fault status whose text matches the table check's
    // message, with the same row number.
    const TFile_Check bad = Check_IEC_Client_File(path, texts);
    EXPECT_EQ(bad.Status, TFile_Check::TStatus::Fault);
    EXPECT_EQ(File_Check_Text(bad), QStringLiteral("Error row 2!! Position must be between 0 and 1399"));
    // A document without List_DA_Selected cannot be read, so it gives the Unreadable status
    // instead of a row fault. Its text starts with "error: " and the message names the missing
    // element.
    Write_Test_File(path, "<IEC_68850_Client><List_ICD_Files/></IEC_68850_Client>");
    const TFile_Check broken = Check_IEC_Client_File(path, texts);
    EXPECT_EQ(broken.Status, TFile_Check::TStatus::Unreadable);
    EXPECT_TRUE(File_Check_Text(broken).startsWith(QStringLiteral("error: ")));
    EXPECT_TRUE(broken.Message.contains(QStringLiteral("\"List_DA_Selected\" is missing")));
}

} // namespace
