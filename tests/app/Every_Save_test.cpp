// Every save of the program on a full disk (the write or the flush to disk
// fails with "No space left on device"): each throws with the file named and
// the system's reason, and what was on disk before is byte for byte as it was,
// with nothing left beside it. Run as root too, where a read-only folder
// would not stop a write.
#include "App_State.h"
#include "BACnet_Access_File.h"
#include "Bank_Compiler.h"
#include "EDE_Export.h"
#include "Ethernet_Update_Job.h"
#include "File_Save.h"
#include "IEC_Access.h"
#include "ParGen_File.h"
#include "Settings_File.h"
#include "Tessitor_Error.h"
#include "Test_Support.h"

#include <QDir>
#include <QDirIterator>
#include <QScopeGuard>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace {

// Every file under dir (hidden ones too) with its bytes.
std::map<QString, QByteArray> Snapshot(const QString& dir)
{
    std::map<QString, QByteArray> files;
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        files[f] = Read_Test_File(f);
    }
    return files;
}

} // namespace

TEST(Every_Save, A_Full_Disk_Leaves_Every_File_As_It_Was)
{
    TTest_Program program;
    TApp_State& s = program.State;
    const QString project = Test_Data(QStringLiteral("image/ip_16"));
    const QString out = program.Path(QStringLiteral("out"));
    QDir().mkpath(out + QStringLiteral("/bin"));
    s.Dir_Project = out;
    s.File_ParGen = out + QStringLiteral("/ParGen.xml");

    struct TCase
    {
        const char* Name;
        const char* File; // the file the message names
        std::function<void()> Save;
    };
    const TCase cases[] = {
        {"settings", "Tessitor.xml", [&] { Save_Settings_File(s); }},
        {"ParGen.xml", "ParGen.xml", [&] { Save_ParGen(s.File_ParGen, TParGen()); }},
        {"IEC access file", "IEC_61850_Client.xml",
         [&] { Save_IEC_Access(out + QStringLiteral("/IEC_61850_Client.xml"), TIEC_Access_Config()); }},
        {"BACnet access file", "BACnet_Slave_SetAccess.xml",
         [&] { Save_BACnet_Access(out + QStringLiteral("/BACnet_Slave_SetAccess.xml"), TBACnet_Access()); }},
        {"update job", "Ethernet_Update.xml",
         [&] {
             Compile_XML_Parameter_New_Boot(QStringLiteral("127.0.0.1"), 0, false, 0, s.Dir_Master, out, s.Dir_Program);
         }},
        {"banks", "bank1.bin", [&] { Compile_And_Write(project, out + QStringLiteral("/bin")); }},
        {"EDE stated", "plant.csv",
         [&] {
             Create_EDE_File(out + QStringLiteral("/plant.csv"), project + QStringLiteral("/ParGen.xml"),
                             project + QStringLiteral("/BACnet_Slave_SetAccess.xml"), TEDE_Options());
         }},
        {"EDE standard", "plant.csv",
         [&] {
             TEDE_Options o;
             o.Layout = TEDE_Layout::Standard;
             Create_EDE_File(out + QStringLiteral("/plant.csv"), project + QStringLiteral("/ParGen.xml"),
                             project + QStringLiteral("/BACnet_Slave_SetAccess.xml"), o);
         }},
    };
    const auto reset = qScopeGuard([] { Set_Save_Fault_Hook(nullptr); });
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A first save that works, so that there is an old file to keep.
        c.Save();
        for (const TSave_Step step : {TSave_Step::Write, TSave_Step::Sync}) {
            const auto before = Snapshot(program.Dir.path());
            Set_Save_Fault_Hook([&](TSave_Step at, const QString&) { return at == step ? ENOSPC : 0; });
            try {
                c.Save();
                ADD_FAILURE() << "saved on a full disk";
            } catch (const TTessitor_Error& e) {
                EXPECT_TRUE(e.message().contains(QLatin1String(c.File))) << e.message().toStdString();
                EXPECT_TRUE(e.message().contains(QStringLiteral("No space left on device")))
                    << e.message().toStdString();
            }
            Set_Save_Fault_Hook(nullptr);
            EXPECT_EQ(Snapshot(program.Dir.path()), before);
        }
    }
}
