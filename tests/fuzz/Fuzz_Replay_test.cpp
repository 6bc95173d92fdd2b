// Replays through the fuzz entries every input that once crashed, hung or
// tripped a sanitizer (tests/data/fuzz/TARGET/), and the fixtures the fuzzing
// starts from, so that a fault found once stays fixed.
#include "Fuzz_Entries.h"
#include "Test_Support.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Feeds every file directly in dir to entry as raw bytes and adds one to count for each.
// Subfolders are not visited, since no Subdirectories flag is given, and a missing or empty folder
// adds nothing.
void Replay(const QString& dir, const std::function<void(const uint8_t*, std::size_t)>& entry, int& count)
{
    QDirIterator it(dir, QDir::Files);
    while (it.hasNext()) {
        const QString file = it.next();
        // The file name is put into any failure message, so a crashing input can be found again.
        SCOPED_TRACE(file.toStdString());
        const QByteArray data = Read_Test_File(file);
        // The bytes are handed over without a terminating zero; entries get only the pointer and
        // the size.
        entry(reinterpret_cast<const uint8_t*>(data.constData()), static_cast<std::size_t>(data.size()));
        ++count;
    }
}

TEST(Fuzz_Replay, Inputs_That_Once_Failed_And_The_Seeds_Run_To_The_End)
{
    struct TTarget
    {
        const char* Name;
        std::function<void(const uint8_t*, std::size_t)> Entry;
    };
    const TTarget targets[] = {{"scl", Fuzz_Scl},
                               {"project", Fuzz_Project},
                               {"language", Fuzz_Language},
                               {"settings", Fuzz_Settings},
                               {"points", Fuzz_Points}};
    for (const TTarget& t : targets) {
        int count = 0;
        // Each target first replays its own folder, tests/data/fuzz/ followed by the target's
        // name.
        Replay(Test_Data(QStringLiteral("fuzz/") + QLatin1String(t.Name)), t.Entry, count);
        SCOPED_TRACE(t.Name);
        if (QLatin1String(t.Name) == QLatin1String("scl"))
            Replay(Test_Data(QStringLiteral("scl")), t.Entry, count);
        if (QLatin1String(t.Name) == QLatin1String("project")) {
            for (const char* p : {"ip_16", "mstp_32"}) {
                const QString d = Test_Data(QStringLiteral("image/") + QLatin1String(p));
                // For the project target, the three XML files of each sample image are joined with
                // Fuzz_Project_Separator into one input. This gives one project input per image.
                const QByteArray joined = Read_Test_File(d + QStringLiteral("/ParGen.xml")) + Fuzz_Project_Separator +
                                          Read_Test_File(d + QStringLiteral("/BACnet_Slave_SetAccess.xml")) +
                                          Fuzz_Project_Separator +
                                          Read_Test_File(d + QStringLiteral("/IEC_61850_Client.xml"));
                t.Entry(reinterpret_cast<const uint8_t*>(joined.constData()), static_cast<std::size_t>(joined.size()));
                ++count;
            }
        }
        // Empty input and a lone byte are the classic first crashes.
        t.Entry(reinterpret_cast<const uint8_t*>(""), 0);
        t.Entry(reinterpret_cast<const uint8_t*>("<"), 1);
        // Only files and joined images are counted; the two fixed inputs above are not.
        RecordProperty(std::string(t.Name) + "_inputs", count);
    }
}

} // namespace
