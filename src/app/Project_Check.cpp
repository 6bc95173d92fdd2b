#include "Project_Check.h"

#include "BACnet_Access_Check.h"

#include "App_State.h"
#include "Bank_Compiler.h"
#include "IEC_Access.h"
#include "IEC_Access_Check.h"
#include "IEC_Revision.h"
#include "ParGen_Check.h"
#include "Text_Table.h"

QString TProject_Check_Line::Text() const
{
    return Name + QStringLiteral(": ") + File_Check_Text(Result);
}

bool TProject_Check::Passed() const
{
    for (const TProject_Check_Line& l : Lines)
        if (!l.Result.Passed())
            return false;
    return true;
}

QStringList TProject_Check::Text() const
{
    QStringList out;
    for (const TProject_Check_Line& l : Lines) {
        out << l.Text();
        for (const QString& d : l.Details)
            out << QStringLiteral("  ") + d;
    }
    for (const QString& w : Warnings)
        out << QStringLiteral("warning: ") + w;
    return out;
}

TProject_Check Check_Project(const QString& project_dir)
{
    TApp_State state;
    Build_Default_Texts(state);
    state.Dir_Project = project_dir;
    Set_Files(state);
    TProject_Check check;
    std::vector<TProject_Check_Line>& lines = check.Lines;
    lines.push_back({QStringLiteral("communication"), Check_ParGen_File(state.File_ParGen, state)});
    lines.push_back({QStringLiteral("iec61850"), Check_IEC_Client_File(state.File_IEC_61850_Client, state)});
    lines.push_back({QStringLiteral("bacnet"), Check_BACnet_File(project_dir)});
    // The rows against the SCL files as the catalogue now holds them: what a
    // revised file changed fails here before the device does.
    TIEC_References_Check references =
        Check_IEC_References(state.File_IEC_61850_Client, IEC_Catalog_Dir(state.Dir_Project));
    lines.push_back({QStringLiteral("references"), references.Result, std::move(references.Lines)});
    // The windows check each file on its own; only the compiler sees the
    // limits of the image (members per data set, objects, name lengths).
    const QString fault = Compile_Fault(Project_Files(state));
    lines.push_back(
        {QStringLiteral("image"), fault.isEmpty() ? TFile_Check{} : TFile_Check{TFile_Check::TStatus::Fault, fault}});
    check.Warnings = ParGen_File_Warnings(state.File_ParGen, state);
    return check;
}
