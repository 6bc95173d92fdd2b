// tessitor-cli check PROJECT_DIR
//
// Runs the checks the step windows run before they save, over the project's
// files, and prints one line per check: "communication: ", "iec61850: " and
// "bacnet: ", each followed by "ok", the message the window would show, or "error: " and
// why the file cannot be loaded. A missing file is "ok".
// Exit status: 0 every line ok, 1 some line not, 2 wrong arguments or no
// such project folder.
#include "Cli_Commands.h"

#include "Project_Check.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

int Cli_Check(const QStringList& args)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("PROJECT_DIR"), QStringLiteral("the project folder"));
    if (!parser.parse(QStringList{QStringLiteral("tessitor-cli check")} + args) ||
        parser.positionalArguments().size() != 1) {
        std::fprintf(stderr, "usage: tessitor-cli check PROJECT_DIR\n");
        return 2;
    }
    const QString dir = parser.positionalArguments().first();
    if (!QFileInfo(dir).isDir()) {
        std::fprintf(stderr, "tessitor-cli: %s: no such project folder\n",
                     QDir::toNativeSeparators(dir).toLocal8Bit().constData());
        return 2;
    }
    const std::vector<TProject_Check_Line> lines = Check_Project(dir);
    for (const TProject_Check_Line& line : lines)
        std::printf("%s\n", line.Text().toLocal8Bit().constData());
    return Project_Check_Passed(lines) ? 0 : 1;
}
