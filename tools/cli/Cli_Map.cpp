// tessitor-cli map PROJECT_DIR
//
// Prints where the values sit in the gateway's two BACnet memories, from the
// project's BACnet_Slave_SetAccess.xml and IEC_61850_Client.xml: for the
// Read memory, then the Write memory, a line per BACnet row, a line per pair
// of overlapping rows and a line per IEC 61850 value; after the Read memory's
// values, its hints (unfed rows, unexposed values). Memory_Map.h has the
// rules. Exit status: 0 no rows overlap, 1 some do, 2 wrong arguments, no
// such project folder, or a project file that cannot be read (the message on
// stderr, nothing on stdout).
#include "Cli_Commands.h"

#include "Memory_Map.h"
#include "Tessitor_Error.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

int Cli_Map(const QStringList& args)
{
    QCommandLineParser parser;
    if (!Cli_Parse(parser, "map", args) || parser.positionalArguments().size() != 1) {
        std::fprintf(stderr, "usage: tessitor-cli map PROJECT_DIR\n");
        return 2;
    }
    const QString dir = parser.positionalArguments().first();
    if (!QFileInfo(dir).isDir()) {
        std::fprintf(stderr, "tessitor-cli: %s: no such project folder\n",
                     QDir::toNativeSeparators(dir).toLocal8Bit().constData());
        return 2;
    }
    TMemory_Map_Report report;
    try {
        report = Memory_Map_Report(dir);
    } catch (const TTessitor_Error& e) {
        std::fprintf(stderr, "tessitor-cli map: %s\n", e.message().toLocal8Bit().constData());
        return 2;
    }
    // One write: a big map is thousands of lines.
    const QByteArray out = (report.Lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toLocal8Bit();
    if (!report.Lines.isEmpty())
        std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    return report.Overlaps ? 1 : 0;
}
