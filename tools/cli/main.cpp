// tessitor-cli: the headless front end on the core library.
#include "Cli_Commands.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <cstdio>

namespace {

int Usage()
{
    std::fprintf(stderr,
                 "usage: tessitor-cli COMMAND ...\n"
                 "commands:\n"
                 "  compile PROJECT_DIR [--out DIR]        compile the configuration image (bank1..3.bin)\n"
                 "  scl FILE [--ied NAME | --list-ieds]    print the SCL model of FILE as JSON\n"
                 "  check PROJECT_DIR                      run the windows' checks over the project's files\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return Usage();
    const QString command = args.first();
    if (command == QLatin1String("compile"))
        return Cli_Compile(args.mid(1));
    if (command == QLatin1String("scl"))
        return Cli_Scl(args.mid(1));
    if (command == QLatin1String("check"))
        return Cli_Check(args.mid(1));
    return Usage();
}
