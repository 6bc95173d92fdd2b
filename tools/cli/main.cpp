// tessitor-cli: the headless front end on the core library.
#include "Cli_Commands.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <cstdio>

namespace {

// A new command is one line here and one file beside this one.
constexpr TCli_Command Commands[] = {
    {"compile", "PROJECT_DIR [--out DIR]", "compile the configuration image (bank1..3.bin)", Cli_Compile},
    {"scl", "FILE [--ied NAME | --list-ieds]", "print the SCL model of FILE as JSON", Cli_Scl},
    {"ede", "PROJECT_DIR OUT.csv [OPTIONS]",
     "write the BACnet EDE file (--name PROJECT_NAME, --layout stated|standard, --layout-version 2.3|2)", Cli_Ede},
    {"check", "PROJECT_DIR", "run the windows' checks over the project's files", Cli_Check},
    {"map", "PROJECT_DIR", "print where the BACnet rows and IEC values sit in memory; exit 1 on overlaps", Cli_Map},
};

int Usage()
{
    std::fprintf(stderr, "usage: tessitor-cli COMMAND ...\ncommands:\n");
    for (const TCli_Command& c : Commands) {
        const QByteArray call = QByteArray(c.Name) + ' ' + c.Synopsis;
        std::fprintf(stderr, "  %-38s %s\n", call.constData(), c.Summary);
    }
    return 2;
}

} // namespace

bool Cli_Parse(QCommandLineParser& parser, const char* command, const QStringList& args)
{
    return parser.parse(QStringList{QStringLiteral("tessitor-cli ") + QLatin1String(command)} + args);
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return Usage();
    for (const TCli_Command& c : Commands)
        if (args.first() == QLatin1String(c.Name))
            return c.Run(args.mid(1));
    return Usage();
}
