// tessitor-cli without a command: the usage text, asked for or not.
#include "Cli_Runner.h"

#include <gtest/gtest.h>

namespace {

TEST(Cli_Usage, Help_Goes_To_Stdout_With_Status_0_A_Wrong_Command_To_Stderr_With_2)
{
    // Both spellings must print the same usage to stdout with status 0 and leave stderr empty.
    for (const char* help : {"--help", "-h"}) {
        SCOPED_TRACE(help);
        const TCli_Run r = Run_Tessitor_Cli({QString::fromLatin1(help)});
        EXPECT_EQ(r.Exit, 0);
        EXPECT_TRUE(r.Out.startsWith("usage: tessitor-cli COMMAND")) << r.Out.toStdString();
        // Each command must stand at the start of its own line, indented by two spaces.
        for (const char* command : {"\n  compile ", "\n  scl ", "\n  ede ", "\n  check "})
            EXPECT_TRUE(r.Out.contains(command)) << command;
        EXPECT_TRUE(r.Err.isEmpty()) << r.Err.toStdString();
    }
    // This stdout is the reference text for the wrong calls below.
    const TCli_Run help = Run_Tessitor_Cli({QStringLiteral("--help")});
    // No command, an unknown command, and --help followed by a command are all wrong calls.
    for (const QStringList& wrong : {QStringList{}, QStringList{QStringLiteral("build")},
                                     QStringList{QStringLiteral("--help"), QStringLiteral("check")}}) {
        SCOPED_TRACE(wrong.join(QLatin1Char(' ')).toStdString());
        const TCli_Run r = Run_Tessitor_Cli(wrong);
        EXPECT_EQ(r.Exit, 2);
        EXPECT_TRUE(r.Out.isEmpty());
        // On a wrong call stderr holds the help text byte for byte.
        EXPECT_EQ(r.Err.toUtf8(), help.Out);
    }
}

} // namespace
