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
    {"scl", "FILE [--ied NAME] [--communication] | FILE --list-ieds",
     "print the SCL model of FILE as JSON (--communication: the IED's addresses)", Cli_Scl},
    {"ede", "PROJECT_DIR OUT.csv [OPTIONS]",
     "write the BACnet EDE file (--name PROJECT_NAME, --layout stated|standard, --layout-version 2.3|2)", Cli_Ede},
    {"check", "PROJECT_DIR", "run the windows' checks and the compiler over the project's files", Cli_Check},
    {"map", "PROJECT_DIR", "print where the BACnet rows and IEC values sit in memory; exit 1 on overlaps", Cli_Map},
    {"points", "export|import PROJECT_DIR TABLE FILE.csv", "CSV point list of an access table", Cli_Points},
};

// The usage text: on stdout when asked for (--help, status 0), on stderr
// after a wrong command line (status 2).
int Usage(std::FILE* out, int status)
{
    std::fprintf(out, "usage: tessitor-cli COMMAND ...\n       tessitor-cli --help\ncommands:\n");
    for (const TCli_Command& c : Commands) {
        const QByteArray call = QByteArray(c.Name) + ' ' + c.Synopsis;
        std::fprintf(out, "  %-38s %s\n", call.constData(), c.Summary);
    }
    return status;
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
        return Usage(stderr, 2);
    if (args.size() == 1 && (args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h")))
        return Usage(stdout, 0);
    for (const TCli_Command& c : Commands)
        if (args.first() == QLatin1String(c.Name))
            return c.Run(args.mid(1));
    return Usage(stderr, 2);
}
