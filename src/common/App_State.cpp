/*
 * Fills in the program's folders, and the project's file paths in a TApp_State, from the folder
 * each function is given or already holds.
 */
#include "App_State.h"

#include <QDir>

void Set_Program_Dirs(TApp_State& state, const QString& dir_program)
{
    // cleanPath drops a trailing separator, so each joined path below gets exactly one slash.
    state.Dir_Program = QDir::cleanPath(dir_program);
    state.Dir_Master = state.Dir_Program + QStringLiteral("/MASTER");
    state.Dir_Projects = state.Dir_Program + QStringLiteral("/PROJECTS");
    state.Dir_Language = state.Dir_Program + QStringLiteral("/LANGUAGE");
    for (const QString& d : {state.Dir_Master, state.Dir_Projects, state.Dir_Language}) {
        if (!QDir(d).exists())
            QDir().mkdir(d);
    }
}

void Set_Files(TApp_State& state)
{
    // The paths are built from Dir_Project as it stands now, so this must run again whenever
    // Dir_Project changes.
    state.File_ParGen = state.Dir_Project + QStringLiteral("/ParGen.xml");
    state.File_IEC_61850_Client = state.Dir_Project + QStringLiteral("/IEC_61850_Client.xml");
    state.File_BACnet_Slave_SetAccess = state.Dir_Project + QStringLiteral("/BACnet_Slave_SetAccess.xml");
}
