#include "App_Shell.h"

#include "Project_Store.h"
#include "Settings_File.h"
#include "Tessitor_Error.h"
#include "Text_Table.h"

#include <QCoreApplication>

namespace {

// Init_Language, but a language file that is refused leaves the English
// defaults rather than a half-built table; returns why, or nothing.
QString Init_Language_Or_English(TApp_State& state)
{
    try {
        Init_Language(state);
        return QString();
    } catch (const TTessitor_Error& e) {
        Build_Default_Texts(state);
        state.Language = QStringLiteral("English");
        return e.message();
    }
}

} // namespace

TStart_Up Start_Up(TApp_State& state)
{
    TStart_Up result;
    state.Texts.clear();
    Set_Program_Dirs(state, state.Dir_Program.isEmpty() ? QCoreApplication::applicationDirPath() : state.Dir_Program);
    state.Name_Project.clear();
    state.Update_Read_Back = true;

    result.Settings_Unreadable = Read_Settings(state) == TXml_Status::Malformed;

    state.Title_Program = QString::fromLatin1(Title_Program_Text);
    state.SW_Code = QString::fromLatin1(SW_Code_Text);
    state.SW_Desc = QString::fromLatin1(SW_Desc_Text);

    // Nothing is reported at start: a language that cannot be used simply
    // shows the English texts.
    Init_Language_Or_English(state);

    Set_Active_Project(state, state.Name_Project);
    state.Row_Copy.clear();
    return result;
}

bool Version_Check_Enabled(const TApp_State& state)
{
    return state.Enable_Internet && state.Enable_Update;
}

int Project_Step_Refusal(const TApp_State& state)
{
    return state.Dir_Project.isEmpty() ? Text_Project_Not_Valid : 0;
}

TLanguage_Switch Switch_Language(TApp_State& state, const QString& chosen)
{
    const QString remembered = state.Language;
    state.Language = chosen;
    TLanguage_Switch result;
    result.Message = Init_Language_Or_English(state);
    result.In_Use = state.Language;
    state.Language = remembered;
    return result;
}
