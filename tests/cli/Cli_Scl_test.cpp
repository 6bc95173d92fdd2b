// tessitor-cli scl, run as a process: output, messages and exit status.
#include "Cli_Runner.h"
#include "Test_Support.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each call runs the tessitor-cli program with "scl" put before the given arguments, so a case
// lists only the file and its options; the run's exit status, stdout and stderr are compared
// below.
TCli_Run Cli(const QStringList& args)
{
    return Run_Tessitor_Cli(QStringList{QStringLiteral("scl")} + args);
}

QJsonObject First_LN(const QJsonObject& device)
{
    // A missing key or index gives an undefined QJsonValue, and toObject turns it into an empty
    // object. Output of the wrong shape then fails the expectations that follow instead of
    // crashing the test.
    return device[QStringLiteral("lDevices")][0][QStringLiteral("lns")][0].toObject();
}

} // namespace

TEST(Cli_Scl, Prints_The_Model_Of_The_Chosen_Ied)
{
    const QString file = Test_Data(QStringLiteral("scl/rules.icd"));

    // Without --ied the first IED of the file is printed, here E1.
    const TCli_Run first = Cli({file});
    ASSERT_EQ(first.Exit, 0) << first.Err.toStdString();
    EXPECT_TRUE(first.Err.isEmpty());
    const QJsonObject dev = QJsonDocument::fromJson(first.Out).object();
    // Exactly three top-level keys: name, fileName and the lDevices array read by First_LN.
    // Without --communication no address or access point data may appear.
    EXPECT_EQ(dev.keys().size(), 3);
    EXPECT_EQ(dev[QStringLiteral("name")].toString(), "E1");
    // The full path was passed, but fileName holds only the file's own name.
    EXPECT_EQ(dev[QStringLiteral("fileName")].toString(), "rules.icd");
    const QJsonObject ds = First_LN(dev)[QStringLiteral("dataSets")][0].toObject();
    EXPECT_EQ(ds[QStringLiteral("reference")].toString(), "E1LD0/LLN0.DS1");
    EXPECT_EQ(ds[QStringLiteral("gooseName")].toString(), "GC_late");
    EXPECT_EQ(ds[QStringLiteral("members")].toArray().size(), 13); // one per FCDA

    // --ied may come after the file; the next case puts it before, so the position of the option
    // does not matter.
    const TCli_Run e2 = Cli({file, QStringLiteral("--ied"), QStringLiteral("E2")});
    ASSERT_EQ(e2.Exit, 0) << e2.Err.toStdString();
    const QJsonObject dev2 = QJsonDocument::fromJson(e2.Out).object();
    EXPECT_EQ(dev2[QStringLiteral("name")].toString(), "E2");
    EXPECT_EQ(
        First_LN(dev2)[QStringLiteral("dos")][0][QStringLiteral("das")][0][QStringLiteral("reference")].toString(),
        "E2LD7/LLN0.Mod.stVal");

    // An unknown name gives the first IED, with a word on stderr.
    const TCli_Run unknown = Cli({QStringLiteral("--ied"), QStringLiteral("E9"), file});
    // Falling back to the first IED is not a failure: the status stays 0 and only stderr names the
    // unknown E9.
    EXPECT_EQ(unknown.Exit, 0);
    EXPECT_EQ(QJsonDocument::fromJson(unknown.Out).object()[QStringLiteral("name")].toString(), "E1");
    EXPECT_TRUE(unknown.Err.contains(QStringLiteral("E9"))) << unknown.Err.toStdString();
}

TEST(Cli_Scl, Prints_The_Addresses_Of_The_Chosen_Ied)
{
    const QString file = Test_Data(QStringLiteral("scl/two_ieds.scd"));
    // A null IP means the output must have no "address" key at all, not an empty one.
    struct TCase
    {
        QStringList Args;
        const char* Name;
        const char* IP; // of "address", or nothing
    };
    // P2 has no address, so it checks that the key is left out. The other two cases check that P1
    // is chosen both by default and by name.
    const TCase cases[] = {
        {{file, QStringLiteral("--communication")}, "P1", "127.0.0.11"},
        {{QStringLiteral("--communication"), QStringLiteral("--ied"), QStringLiteral("P2"), file}, "P2", nullptr},
        {{file, QStringLiteral("--communication"), QStringLiteral("--ied"), QStringLiteral("P1")}, "P1", "127.0.0.11"},
    };
    for (const TCase& c : cases) {
        const TCli_Run r = Cli(c.Args);
        ASSERT_EQ(r.Exit, 0) << r.Err.toStdString();
        EXPECT_TRUE(r.Err.isEmpty()) << r.Err.toStdString();
        const QJsonObject o = QJsonDocument::fromJson(r.Out).object();
        EXPECT_EQ(o[QStringLiteral("name")].toString(), QString::fromUtf8(c.Name));
        EXPECT_EQ(o[QStringLiteral("accessPoints")].toArray().size(), 1);
        EXPECT_EQ(o.contains(QStringLiteral("address")), c.IP != nullptr);
        if (c.IP) {
            EXPECT_EQ(o[QStringLiteral("address")][QStringLiteral("ip")].toString(), QString::fromUtf8(c.IP));
        }
    }
    // The model's output does not change with the option's existence.
    const TCli_Run model = Cli({file});
    // Without --communication the plain model is printed, with no accessPoints.
    EXPECT_FALSE(model.Out.contains("accessPoints"));
    EXPECT_TRUE(model.Out.contains("\"lDevices\""));
}

TEST(Cli_Scl, Lists_The_Ieds)
{
    const TCli_Run r = Cli({Test_Data(QStringLiteral("scl/rules.icd")), QStringLiteral("--list-ieds")});
    EXPECT_EQ(r.Exit, 0);
    // The names come in file order, as compact JSON on one line ended by a newline.
    EXPECT_EQ(r.Out, "[\"E1\",\"E2\"]\n");
}

// A file that fails to parse exits with 1. A missing file or a bad command line exits with 2. In
// every case nothing goes to stdout.
TEST(Cli_Scl, Exit_Status_And_Message_For_Bad_Input)
{
    // The missing path lies in a fresh temporary folder, so no file can exist there.
    QTemporaryDir dir;
    struct TCase
    {
        QStringList Args;
        int Exit;
        const char* Message;
    };
    const QString malformed = Test_Data(QStringLiteral("scl/malformed.icd"));
    const QString missing = dir.filePath(QStringLiteral("none.icd"));
    // --list-ieds with --ied or --communication gives a usage error even on the malformed file, so
    // the command line is judged before the file is read. A bare --ied at the end lacks its value
    // and is also a usage error.
    const TCase cases[] = {
        {{malformed}, 1, "malformed.icd: line 5: "},
        {{malformed, QStringLiteral("--ied"), QStringLiteral("E1")}, 1, "malformed.icd: line 5: "},
        {{malformed, QStringLiteral("--list-ieds")}, 1, "malformed.icd: line 5: "},
        {{missing}, 2, "none.icd: file not found"},
        {{missing, QStringLiteral("--list-ieds")}, 2, "none.icd: file not found"},
        {{}, 2, "usage"},
        {{malformed, QStringLiteral("--ied")}, 2, "usage"},
        {{malformed, QStringLiteral("--list-ieds"), QStringLiteral("--ied"), QStringLiteral("E1")}, 2, "usage"},
        {{malformed, QStringLiteral("--list-ieds"), QStringLiteral("--communication")}, 2, "usage"},
        {{malformed, QStringLiteral("--communication")}, 1, "malformed.icd: line 5: "},
        {{malformed, QStringLiteral("--bogus")}, 2, "usage"},
    };
    for (const TCase& c : cases) {
        const TCli_Run r = Cli(c.Args);
        EXPECT_EQ(r.Exit, c.Exit) << c.Args.join(' ').toStdString();
        EXPECT_TRUE(r.Out.isEmpty()) << c.Args.join(' ').toStdString();
        EXPECT_TRUE(r.Err.contains(QString::fromUtf8(c.Message))) << r.Err.toStdString();
    }
}

// A file that parses but gives an empty device says why on stderr, rather
// than claiming that a named IED is missing.
TEST(Cli_Scl, Says_Why_The_Device_Is_Empty)
{
    QTemporaryDir dir;
    struct TCase
    {
        const char* Xml;
        QStringList Args;
        const char* Message;
        const char* Not;
    };
    // The first case has the named IED but no templates, so the reason must be the missing
    // templates and not a missing IED. The third has templates but no IED.
    const TCase cases[] = {
        {"<SCL><IED name=\"A1\"/></SCL>",
         {QStringLiteral("--ied"), QStringLiteral("A1")},
         "no DataTypeTemplates element",
         "no IED named"},
        {"<SCL><IED name=\"A1\"/></SCL>", {QStringLiteral("--ied"), QStringLiteral("B")}, "no IED named \"B\"", ""},
        {"<SCL><DataTypeTemplates/></SCL>", {}, "no IED element", "DataTypeTemplates"},
    };
    for (const TCase& c : cases) {
        // Each case rewrites the same t.icd.
        const QString file = dir.filePath(QStringLiteral("t.icd"));
        Write_Test_File(file, c.Xml);
        const TCli_Run r = Cli(QStringList{file} + c.Args);
        EXPECT_EQ(r.Exit, 0) << c.Xml;
        // An empty device still exits with 0; its name is the empty string.
        EXPECT_EQ(QJsonDocument::fromJson(r.Out).object()[QStringLiteral("name")].toString(), QString()) << c.Xml;
        EXPECT_TRUE(r.Err.contains(QString::fromUtf8(c.Message))) << r.Err.toStdString();
        if (*c.Not) {
            EXPECT_FALSE(r.Err.contains(QString::fromUtf8(c.Not))) << r.Err.toStdString();
        }
    }
}
