// tessitor-cli scl FILE [--ied NAME] [--communication] | FILE --list-ieds
//
// Prints the model of one IED of an SCL file as JSON (see Scl_Json.h), with
// --communication that IED's addresses from the file's Communication section
// instead, or with --list-ieds the names of the file's IEDs as a JSON array.
// Exit status: 0 done, 1 the file is not well-formed or cannot be read,
// 2 the file does not exist or the arguments are wrong.
#include "Cli_Commands.h"
#include "File_Guard.h"

#include "IEC_Model.h"
#include "Scl_Decoder.h"
#include "Scl_Json.h"
#include "Tessitor_Error.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace {

int Scl_Usage()
{
    std::fprintf(stderr, "usage: tessitor-cli scl FILE [--ied NAME] [--communication] | FILE --list-ieds\n");
    return 2;
}

void Error_Line(const QString& text)
{
    std::fprintf(stderr, "tessitor-cli: %s\n", text.toLocal8Bit().constData());
}

} // namespace

int Cli_Scl(const QStringList& args)
{
    QCommandLineParser parser;
    const QCommandLineOption ied_option(QStringLiteral("ied"), QString(), QStringLiteral("NAME"));
    const QCommandLineOption list_option(QStringLiteral("list-ieds"));
    const QCommandLineOption communication_option(QStringLiteral("communication"));
    parser.addOption(ied_option);
    parser.addOption(list_option);
    parser.addOption(communication_option);
    if (!Cli_Parse(parser, "scl", args) || parser.positionalArguments().size() != 1 ||
        parser.values(ied_option).size() > 1)
        return Scl_Usage();
    const QString file = parser.positionalArguments().first();
    const QString ied = parser.value(ied_option);
    const bool ied_given = parser.isSet(ied_option);
    const bool list_ieds = parser.isSet(list_option);
    const bool communication = parser.isSet(communication_option);
    if (list_ieds && (ied_given || communication))
        return Scl_Usage();

    // The model turns a missing file into an empty device; here the user
    // named a file, so its absence is an error of its own.
    if (!QFileInfo::exists(file)) {
        // A link loop or a link to nothing is there but cannot be followed.
        Error_Line(QFileInfo(file).isSymLink()
                       ? QStringLiteral("%1: cannot be read: %2")
                             .arg(QDir::toNativeSeparators(file), Path_Follow_Problem(file))
                       : QStringLiteral("%1: file not found").arg(QDir::toNativeSeparators(file)));
        return 2;
    }

    QFile out;
    if (!out.open(stdout, QIODevice::WriteOnly)) {
        Error_Line(QStringLiteral("cannot write to standard output"));
        return 1;
    }
    try {
        TScl_File scl;
        scl.Load(file);
        const QStringList names = scl.IED_Names();
        if (list_ieds) {
            const QByteArray json = Json_String_Array(names);
            if (out.write(json) != json.size() || !out.flush()) {
                Error_Line(QStringLiteral("cannot write to standard output"));
                return 1;
            }
            return 0;
        }
        TIEC_Device device;
        scl.Decode(device, ied);
        // The JSON is written in every case; these lines say why it may not
        // be what was asked for.
        const QString where = QDir::toNativeSeparators(file);
        if (names.isEmpty())
            Error_Line(QStringLiteral("%1: no IED element under the root \"SCL\"").arg(where));
        else if (ied_given && !names.contains(ied))
            Error_Line(QStringLiteral("%1: no IED named \"%2\"; showing the first IED").arg(where, ied));
        if (!names.isEmpty() && !scl.Has_Data_Type_Templates())
            Error_Line(QStringLiteral("%1: no DataTypeTemplates element, so the IED has no data").arg(where));
        const bool written = communication ? [&] {
            const QByteArray json = Scl_Communication_Json(device);
            return out.write(json) == json.size();
        }()
                                           : Write_Scl_Json(device, out);
        if (!written || !out.flush()) {
            Error_Line(QStringLiteral("cannot write to standard output"));
            return 1;
        }
        return 0;
    } catch (const TTessitor_Error& e) {
        Error_Line(e.message());
        return 1;
    }
}
