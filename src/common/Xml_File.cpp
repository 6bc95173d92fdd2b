#include "Xml_File.h"

#include "Tessitor_Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <sstream>

namespace {

constexpr unsigned Parse_Options = pugi::parse_full;

int Line_Of_Offset(const QByteArray& data, ptrdiff_t offset)
{
    if (offset < 0)
        return 1;
    if (offset > data.size())
        offset = data.size();
    return 1 + static_cast<int>(std::count(data.constBegin(), data.constBegin() + offset, '\n'));
}

QString Parse_Error_Message(const QString& name, const QByteArray& data, const pugi::xml_parse_result& r)
{
    return QStringLiteral("%1: line %2: %3")
        .arg(QDir::toNativeSeparators(name))
        .arg(Line_Of_Offset(data, r.offset))
        .arg(QString::fromUtf8(r.description()));
}

}  // namespace

TXml_Load_Result Try_Load_Xml(const QString& path, pugi::xml_document& doc)
{
    doc.reset();
    // pugixml reads the file into the one buffer it parses in place, which
    // matters for the big project files; the reading below runs only to
    // explain a failure (missing file, line of a parse error). Only a regular
    // file goes to pugixml: fopen accepts a folder, whose size reads as huge.
    if (QFileInfo(path).isFile() && doc.load_file(QFile::encodeName(path).constData(), Parse_Options, pugi::encoding_auto))
        return {};
    doc.reset();
    QFile f(path);
    if (!f.exists())
        return {TXml_Status::Missing, QStringLiteral("%1: file not found").arg(QDir::toNativeSeparators(path))};
    if (!f.open(QIODevice::ReadOnly))
        return {TXml_Status::Malformed,
                QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), f.errorString())};
    const QByteArray data = f.readAll();
    const pugi::xml_parse_result r = doc.load_buffer(data.constData(), static_cast<size_t>(data.size()),
                                                     Parse_Options, pugi::encoding_auto);
    if (!r) {
        doc.reset();
        return {TXml_Status::Malformed, Parse_Error_Message(path, data, r)};
    }
    return {};
}

void Load_Xml(const QString& path, pugi::xml_document& doc)
{
    const TXml_Load_Result r = Try_Load_Xml(path, doc);
    if (r.Status != TXml_Status::Ok)
        throw TTessitor_Error(r.Message);
}

void Load_Xml_Buffer(const QByteArray& data, const QString& name, pugi::xml_document& doc)
{
    doc.reset();
    const pugi::xml_parse_result r = doc.load_buffer(data.constData(), static_cast<size_t>(data.size()),
                                                     Parse_Options, pugi::encoding_auto);
    if (!r) {
        doc.reset();
        throw TTessitor_Error(Parse_Error_Message(name, data, r));
    }
}

pugi::xml_node First_Node(const pugi::xml_document& doc)
{
    return doc.first_child();
}

bool Child_Text(const pugi::xml_node& node, const char* name, QString& text)
{
    const pugi::xml_node c = node.child(name);
    if (!c)
        return false;
    text = Q(c.text().get());
    return true;
}

QByteArray Xml_To_Bytes(const pugi::xml_document& doc, bool raw)
{
    std::ostringstream out;
    const unsigned flags = raw ? (pugi::format_raw | pugi::format_no_declaration)
                               : (pugi::format_indent | pugi::format_no_declaration);
    doc.save(out, "\t", flags, pugi::encoding_utf8);
    const std::string s = out.str();
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

void Write_File_Atomic(const QString& path, const QByteArray& data)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw TTessitor_Error(QStringLiteral("Cannot write %1: %2")
                                  .arg(QDir::toNativeSeparators(path), f.errorString()));
    if (f.write(data) != data.size()) {
        const QString reason = f.errorString();
        f.cancelWriting();
        throw TTessitor_Error(QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(path), reason));
    }
    if (!f.commit())
        throw TTessitor_Error(QStringLiteral("Cannot write %1: %2")
                                  .arg(QDir::toNativeSeparators(path), f.errorString()));
}

void Save_Xml_Atomic(const pugi::xml_document& doc, const QString& path, bool raw)
{
    Write_File_Atomic(path, Xml_To_Bytes(doc, raw));
}

bool Keep_Unreadable_Copy(const QString& path)
{
    const QString bak = path + QStringLiteral(".bak");
    if (!QFileInfo::exists(path))
        return true;
    QFile::remove(bak);
    return QFile::copy(path, bak);
}
