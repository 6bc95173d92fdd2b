#include "Project_Check.h"

#include "BACnet_Access_Check.h"

#include "App_State.h"
#include "IEC_Access_Check.h"
#include "ParGen_Check.h"
#include "Text_Table.h"

QString TProject_Check_Line::Text() const
{
    return Name + QStringLiteral(": ") + File_Check_Text(Result);
}

std::vector<TProject_Check_Line> Check_Project(const QString& project_dir)
{
    TApp_State state;
    Build_Default_Texts(state);
    state.Dir_Project = project_dir;
    Set_Files(state);
    std::vector<TProject_Check_Line> lines;
    lines.push_back({QStringLiteral("communication"), Check_ParGen_File(state.File_ParGen, state)});
    lines.push_back({QStringLiteral("iec61850"), Check_IEC_Client_File(state.File_IEC_61850_Client, state)});
    lines.push_back({QStringLiteral("bacnet"), Check_BACnet_File(project_dir)});
    return lines;
}

bool Project_Check_Passed(const std::vector<TProject_Check_Line>& lines)
{
    for (const TProject_Check_Line& l : lines)
        if (!l.Result.Passed())
            return false;
    return true;
}
