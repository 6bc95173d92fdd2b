// tessitor-cli ede PROJECT_DIR OUT.csv [--name PROJECT_NAME]
//                  [--layout stated|standard] [--layout-version 2.3|2]
//
// Writes the EDE file of a project (and, for the standard layout, its object
// type and unit lists beside it). Warnings go to stderr with exit status 0;
// an export that stops writes nothing and exits 1.
#include "Cli_Commands.h"

#include "EDE_Export.h"
#include "Tessitor_Error.h"
#include "Text_Table.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace {

void Print_Error(const QString& message)
{
    std::fprintf(stderr, "tessitor-cli ede: %s\n", message.toLocal8Bit().constData());
}

// Returns 2 so that callers can write "return Usage();".
int Usage()
{
    Print_Error(QStringLiteral("usage: tessitor-cli ede PROJECT_DIR OUT.csv [--name PROJECT_NAME] "
                               "[--layout stated|standard] [--layout-version 2.3|2]"));
    return 2;
}

} // namespace

int Cli_Ede(const QStringList& args)
{
    QCommandLineParser parser;
    const QCommandLineOption name_option(QStringLiteral("name"), QString(), QStringLiteral("PROJECT_NAME"));
    const QCommandLineOption layout_option(QStringLiteral("layout"), QString(), QStringLiteral("LAYOUT"));
    const QCommandLineOption version_option(QStringLiteral("layout-version"), QString(), QStringLiteral("VERSION"));
    parser.addOptions({name_option, layout_option, version_option});
    // Exactly two positional arguments are needed: the project folder and the output file.
    if (!Cli_Parse(parser, "ede", args) || parser.positionalArguments().size() != 2)
        return Usage();
    // The parser accepts an option more than once, so a repeat of any of the three is a usage
    // error rather than taking one of the values.
    for (const QCommandLineOption& o : {name_option, layout_option, version_option})
        if (parser.values(o).size() > 1)
            return Usage();

    TEDE_Options options;
    // An absent --layout (empty) or "stated" keeps the layout TEDE_Options starts with. Only
    // "standard" changes it, and anything else exits 2.
    const QString layout = parser.value(layout_option);
    if (layout == QLatin1String("standard")) {
        options.Layout = TEDE_Layout::Standard;
    } else if (!layout.isEmpty() && layout != QLatin1String("stated")) {
        Print_Error(QStringLiteral("--layout is stated or standard"));
        return 2;
    }
    // Layout is already set, so the version is checked first against EDE_Layout_Versions and only
    // then against the layout. An unknown version is reported even without --layout standard.
    if (parser.isSet(version_option)) {
        options.Layout_Version = parser.value(version_option);
        if (!EDE_Layout_Versions().contains(options.Layout_Version)) {
            Print_Error(
                QStringLiteral("--layout-version is %1").arg(EDE_Layout_Versions().join(QStringLiteral(" or "))));
            return 2;
        }
        if (options.Layout != TEDE_Layout::Standard) {
            Print_Error(QStringLiteral("--layout-version applies to --layout standard only"));
            return 2;
        }
    }

    // Positional arguments 0 and 1 are used as given; the output path is not checked here.
    const QString project_dir = parser.positionalArguments().at(0);
    const QString out = parser.positionalArguments().at(1);
    // Missing project files export as empty, so a mistyped folder would
    // otherwise give a file without objects and without a word.
    if (!QFileInfo(project_dir).isDir()) {
        Print_Error(QStringLiteral("%1 is not a folder.").arg(QDir::toNativeSeparators(project_dir)));
        return 1;
    }
    // The default name is the last part of the absolute path, so "." run in /work/plant gives
    // "plant".
    options.Project_Name =
        parser.isSet(name_option) ? parser.value(name_option) : QFileInfo(QDir(project_dir).absolutePath()).fileName();

    // Filled with the default texts and used only to word the warnings.
    TApp_State texts;
    Build_Default_Texts(texts);
    try {
        const QDir dir(project_dir);
        // Both input files are looked up inside the project folder by their fixed names.
        const TEDE_Export ede = Create_EDE_File(out, dir.filePath(QStringLiteral("ParGen.xml")),
                                                dir.filePath(QStringLiteral("BACnet_Slave_SetAccess.xml")), options);
        // Each file the export wrote is printed on its own line on stdout.
        for (const TEDE_File& f : ede.Files)
            std::printf("%s\n", QDir::toNativeSeparators(f.Path).toLocal8Bit().constData());
        // Warnings go to stderr and leave the exit status at 0.
        if (!ede.Warnings.empty())
            std::fprintf(stderr, "%s\n", EDE_Warning_Text(texts, ede.Warnings).toLocal8Bit().constData());
        return 0;
    } catch (const TTessitor_Error& e) {
        // The message of the stopped export goes to stderr, with exit status 1.
        Print_Error(e.message());
        return 1;
    }
}
