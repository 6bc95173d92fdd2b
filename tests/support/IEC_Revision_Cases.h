#pragma once

// Revisions of the bay controller tests/data/revision/BCU_402T.scd, each with
// what the configuration saved against the original (IEC_61850_Client.xml
// beside it) then holds. Shared by the tests of the report, of the window and
// of tessitor-cli check.
//
// The configuration: variables 1 MMXU1.TotW.d (DC), 2 GGIO1.Ind1.stVal
// (BOOLEAN), 3 XCBR1.Pos.stVal, 4 GGIO1.Ind2.stVal (BOOLEAN); data sets 1
// Status (Pos.stVal 10, Pos.q 11, Ind1.stVal 12), 2 Meas (A.phsA 20, A.phsB
// 21, TotW.mag.f 22, TotW.q 23, Hz.mag.f 24), 3 Spare (Ind1.q 30); the
// numbers are the members' Positions.

#include "Test_Support.h"

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

struct TIEC_Revision_Case
{
    const char* Name;
    // Text replacements made in the SCL file; none with No_File.
    std::vector<std::pair<QByteArray, QByteArray>> Edits;
    bool No_File = false; // the catalogue lost the file
    // The differences, as tessitor-cli check prints them (without indent).
    QStringList Lines;
    // Each data-set row's members as loaded, in the record's order: the
    // Position, "new" for a member the file does not list, "?" after a
    // member with no member of the data set behind it.
    QStringList Records;
    // Each data-set row's members as the save writes them: bType:Position.
    QStringList Saved;
    // The differences left when the saved file is loaded again.
    QStringList After_Save;
};

inline const QStringList Revision_Saved_Unchanged = {
    "Dbpos:10 Quality:11 BOOLEAN:12", "FLOAT32:20 FLOAT32:21 FLOAT32:22 Quality:23 FLOAT32:24", "Quality:30"};
inline const QStringList Revision_Records_Unchanged = {"10 11 12", "20 21 22 23 24", "30"};

inline std::vector<TIEC_Revision_Case> IEC_Revision_Cases()
{
    const QByteArray phs_a =
        "<FCDA ldInst=\"LD0\" lnClass=\"MMXU\" lnInst=\"1\" doName=\"A.phsA\" daName=\"cVal.mag.f\" "
        "fc=\"MX\"/>";
    const QByteArray phs_b =
        "<FCDA ldInst=\"LD0\" lnClass=\"MMXU\" lnInst=\"1\" doName=\"A.phsB\" daName=\"cVal.mag.f\" "
        "fc=\"MX\"/>";
    const QByteArray pos_q =
        "<FCDA ldInst=\"LD0\" lnClass=\"XCBR\" lnInst=\"1\" doName=\"Pos\" daName=\"q\" fc=\"ST\"/>";
    const QByteArray hz_q = "<FCDA ldInst=\"LD0\" lnClass=\"MMXU\" lnInst=\"1\" doName=\"Hz\" daName=\"q\" fc=\"MX\"/>";
    const QString not_in = QStringLiteral(": not in IED BCU402 of BCU_402T.scd");
    return {
        {"nothing changed", {}, false, {}, Revision_Records_Unchanged, Revision_Saved_Unchanged, {}},
        {"an attribute removed: a variable and a data-set member name it",
         {{"<DA name=\"stVal\" bType=\"Dbpos\" fc=\"ST\"/>", ""}},
         false,
         {"variables row 3: BCU402LD0/XCBR1.Pos.stVal" + not_in,
          "data set row 1 member 1: BCU402LD0/XCBR1.Pos.stVal" + not_in},
         Revision_Records_Unchanged,
         {":10 Quality:11 BOOLEAN:12", Revision_Saved_Unchanged[1], Revision_Saved_Unchanged[2]},
         {"variables row 3: BCU402LD0/XCBR1.Pos.stVal" + not_in}},
        {"a bType changed: two variables and a member",
         {{"<DA name=\"stVal\" bType=\"BOOLEAN\" fc=\"ST\"/>", "<DA name=\"stVal\" bType=\"INT32\" fc=\"ST\"/>"}},
         false,
         {"variables row 2: BCU402LD0/GGIO1.Ind1.stVal: bType changed from BOOLEAN to INT32",
          "variables row 4: BCU402LD0/GGIO1.Ind2.stVal: bType changed from BOOLEAN to INT32",
          "data set row 1 member 3: BCU402LD0/GGIO1.Ind1.stVal: bType changed from BOOLEAN to INT32"},
         Revision_Records_Unchanged,
         {"Dbpos:10 Quality:11 INT32:12", Revision_Saved_Unchanged[1], Revision_Saved_Unchanged[2]},
         {"variables row 2: BCU402LD0/GGIO1.Ind1.stVal: bType changed from BOOLEAN to INT32",
          "variables row 4: BCU402LD0/GGIO1.Ind2.stVal: bType changed from BOOLEAN to INT32"}},
        {"an fc changed",
         {{"<DA name=\"d\" bType=\"VisString255\" fc=\"DC\"/>", "<DA name=\"d\" bType=\"VisString255\" fc=\"CF\"/>"}},
         false,
         {"variables row 1: BCU402LD0/MMXU1.TotW.d: fc changed from DC to CF"},
         Revision_Records_Unchanged,
         Revision_Saved_Unchanged,
         {"variables row 1: BCU402LD0/MMXU1.TotW.d: fc changed from DC to CF"}},
        {"two members swapped: both moved, in the data set's order",
         {{phs_a + "\n\t\t\t\t\t\t\t" + phs_b, phs_b + "\n\t\t\t\t\t\t\t" + phs_a}},
         false,
         {"data set row 2 member 2: BCU402LD0/MMXU1.A.phsB.cVal.mag.f: moved from 2 to 1",
          "data set row 2 member 1: BCU402LD0/MMXU1.A.phsA.cVal.mag.f: moved from 1 to 2"},
         {"10 11 12", "21 20 22 23 24", "30"},
         {Revision_Saved_Unchanged[0], "FLOAT32:21 FLOAT32:20 FLOAT32:22 Quality:23 FLOAT32:24",
          Revision_Saved_Unchanged[2]},
         {}},
        {"a member added: it comes in empty, nothing moved",
         {{phs_b, phs_b + hz_q}},
         false,
         {"data set row 2 member 3: BCU402LD0/MMXU1.Hz.q: new in the data set"},
         {"10 11 12", "20 21 new 22 23 24", "30"},
         {Revision_Saved_Unchanged[0], "FLOAT32:20 FLOAT32:21 Quality: FLOAT32:22 Quality:23 FLOAT32:24",
          Revision_Saved_Unchanged[2]},
         {}},
        {"a member removed: kept by the load, left out by the save",
         {{pos_q, ""}},
         false,
         {"data set row 1 member 2: BCU402LD0/XCBR1.Pos.q: no longer in the data set"},
         {"10 12 11?", "20 21 22 23 24", "30"},
         {"Dbpos:10 BOOLEAN:12", Revision_Saved_Unchanged[1], Revision_Saved_Unchanged[2]},
         {}},
        {"a data set removed: its row and members stay",
         {{"<DataSet name=\"Spare\">\n\t\t\t\t\t\t\t<FCDA ldInst=\"LD0\" lnClass=\"GGIO\" lnInst=\"1\" doName=\"Ind1\" "
           "daName=\"q\" fc=\"ST\"/>\n\t\t\t\t\t\t</DataSet>",
           ""}},
         false,
         {"data set row 3: BCU402LD0/LLN0.Spare" + not_in},
         {"10 11 12", "20 21 22 23 24", "30?"},
         Revision_Saved_Unchanged,
         {"data set row 3: BCU402LD0/LLN0.Spare" + not_in}},
        {"the catalogue lost the file: every row, nothing dropped",
         {},
         true,
         {"variables row 1: BCU402LD0/MMXU1.TotW.d: no readable SCL file at Index 0",
          "variables row 2: BCU402LD0/GGIO1.Ind1.stVal: no readable SCL file at Index 0",
          "variables row 3: BCU402LD0/XCBR1.Pos.stVal: no readable SCL file at Index 0",
          "variables row 4: BCU402LD0/GGIO1.Ind2.stVal: no readable SCL file at Index 0",
          "data set row 1: BCU402LD0/LLN0.Status: no readable SCL file at Index 0",
          "data set row 2: BCU402LD0/LLN0.Meas: no readable SCL file at Index 0",
          "data set row 3: BCU402LD0/LLN0.Spare: no readable SCL file at Index 0"},
         {"10? 11? 12?", "20? 21? 22? 23? 24?", "30?"},
         Revision_Saved_Unchanged,
         {"variables row 1: BCU402LD0/MMXU1.TotW.d: no readable SCL file at Index 0",
          "variables row 2: BCU402LD0/GGIO1.Ind1.stVal: no readable SCL file at Index 0",
          "variables row 3: BCU402LD0/XCBR1.Pos.stVal: no readable SCL file at Index 0",
          "variables row 4: BCU402LD0/GGIO1.Ind2.stVal: no readable SCL file at Index 0",
          "data set row 1: BCU402LD0/LLN0.Status: no readable SCL file at Index 0",
          "data set row 2: BCU402LD0/LLN0.Meas: no readable SCL file at Index 0",
          "data set row 3: BCU402LD0/LLN0.Spare: no readable SCL file at Index 0"}},
    };
}

// Lays the project of a case out in project_dir: the configuration and, in
// its catalogue, the SCL file with the case's edits (each must apply).
// Returns false when an edit found nothing to replace.
inline bool Lay_Out_Revision(const QString& project_dir, const TIEC_Revision_Case& k)
{
    Write_Test_File(project_dir + QStringLiteral("/IEC_61850_Client.xml"),
                    Read_Test_File(Test_Data(QStringLiteral("revision/IEC_61850_Client.xml"))));
    if (k.No_File) {
        QDir().mkpath(project_dir + QStringLiteral("/ICD_Catalog"));
        return true;
    }
    QByteArray scl = Read_Test_File(Test_Data(QStringLiteral("revision/BCU_402T.scd")));
    for (const auto& [from, to] : k.Edits) {
        if (!scl.contains(from))
            return false;
        scl.replace(from, to);
    }
    Write_Test_File(project_dir + QStringLiteral("/ICD_Catalog/BCU_402T.scd"), scl);
    return true;
}
