// tessitor-cli check PROJECT_DIR
//
// Runs the checks the step windows run before they save, over the project's
// files, and prints one line per check: "communication: ", "iec61850: " and
// "bacnet: ", each followed by "ok", the message the window would show, or
// "error: " and why the file cannot be loaded (a missing file is "ok"); then
// "references: " and "ok" or the number of differences between the IEC
// 61850 rows and their SCL files as the catalogue now holds them, followed by
// one line per difference indented by two blanks (or "error: " and why the
// file cannot be loaded); then "image: " and "ok" or the message the
// compiler stops with (it compiles in memory and writes nothing); then a
// "warning: " line for each setting that passes but may leave the device
// unreachable.
// Exit status: 0 every line up to "image" ok, 1 some line not (warnings do
// not count), 2 wrong arguments or no such project folder.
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
    const TProject_Check check = Check_Project(dir);
    for (const QString& line : check.Text())
        std::printf("%s\n", line.toLocal8Bit().constData());
    return check.Passed() ? 0 : 1;
}
