// tessitor-cli compile PROJECT_DIR [--out DIR]
#include "Bank_Compiler.h"
#include "Cli_Commands.h"
#include "Tessitor_Error.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace {

// Every message goes to stderr with the command's name in front.
void Print_Error(const QString& message)
{
    std::fprintf(stderr, "tessitor-cli compile: %s\n", message.toLocal8Bit().constData());
}

} // namespace

int Cli_Compile(const QStringList& args)
{
    const QString usage = QStringLiteral("usage: tessitor-cli compile PROJECT_DIR [--out DIR]");
    QCommandLineParser parser;
    const QCommandLineOption out_option(QStringLiteral("out"), QString(), QStringLiteral("DIR"));
    parser.addOption(out_option);
    if (!Cli_Parse(parser, "compile", args)) {
        // --out is the only option with a value, so a known option that
        // failed lacks its folder.
        Print_Error(parser.unknownOptionNames().isEmpty() ? QStringLiteral("--out needs one folder") : usage);
        return 2;
    }
    // The parser accepts --out more than once, so a repeat is refused here rather than taking one
    // of the values.
    if (parser.values(out_option).size() > 1) {
        Print_Error(QStringLiteral("--out needs one folder"));
        return 2;
    }
    if (parser.positionalArguments().size() != 1) {
        Print_Error(usage);
        return 2;
    }
    const QString project_dir = parser.positionalArguments().first();
    // Without --out this is empty and is replaced below.
    QString out_dir = parser.value(out_option);
    // Missing project files count as empty, so a mistyped folder would
    // otherwise compile to a default image without a word.
    if (!QFileInfo(project_dir).isDir()) {
        Print_Error(QStringLiteral("%1 is not a folder.").arg(QDir::toNativeSeparators(project_dir)));
        return 1;
    }
    // For example "plant" writes its banks to "plant/bin".
    if (out_dir.isEmpty())
        out_dir = project_dir + QStringLiteral("/bin");

    try {
        TBank_Compiler compiler;
        // Compile_Image runs first, so if it throws, Write_Bank_Files is never called. A
        // TTessitor_Error from either step exits 1.
        const TCompile_Summary s = compiler.Compile_Image(Project_Files_In(project_dir));
        compiler.Write_Bank_Files(out_dir);
        // The folder ends in a separator, so each bank file name can be appended directly.
        const QString dir = QDir::toNativeSeparators(QDir(out_dir).absolutePath()) + QDir::separator();
        // Bank_Length[0] to [2] belong to bank files 1 to 3. The checksum is printed in decimal
        // and then as eight hex digits.
        std::printf("%s%s %lld bytes, checksum %u (0x%08X)\n", qPrintable(dir), qPrintable(Bank_File_Name(1)),
                    static_cast<long long>(s.Bank_Length[0]), s.Checksum, s.Checksum);
        std::printf("%s%s %lld bytes, %d variables, %d data sets, %d data-set members\n", qPrintable(dir),
                    qPrintable(Bank_File_Name(2)), static_cast<long long>(s.Bank_Length[1]), s.Variable_Count,
                    s.DataSet_Count, s.Member_Count);
        // The name length shown comes from BACnet_Name_Chars applied to the summary's
        // Desc_32_Chars.
        std::printf("%s%s %lld bytes, %d BACnet objects, names of up to %d characters\n", qPrintable(dir),
                    qPrintable(Bank_File_Name(3)), static_cast<long long>(s.Bank_Length[2]), s.Object_Count,
                    BACnet_Name_Chars(s.Desc_32_Chars));
        return 0;
    } catch (const TTessitor_Error& e) {
        Print_Error(e.message());
        return 1;
    }
}
