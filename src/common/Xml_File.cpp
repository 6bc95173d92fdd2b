#include "Xml_File.h"

#include "Tessitor_Error.h"

#include <new>
#include <string>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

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

} // namespace

TXml_Load_Result Try_Load_Xml(const QString& path, pugi::xml_document& doc, TFile_Kind kind, unsigned options)
{
    doc.reset();
    // The file is read into memory of pugixml's allocator and parsed in place,
    // as load_file does, so the document owns the one buffer it needs. Like
    // load_file, the text ends with a zero that is part of the parse: without
    // it a file cut short gets another message than before.
    const auto allocate = pugi::get_memory_allocation_function();
    const auto deallocate = pugi::get_memory_deallocation_function();
    char* buffer = nullptr;
    std::size_t size = 0;
    const TFile_Read read = Read_Guarded_File(
        path, kind,
        [&](std::size_t n) {
            buffer = static_cast<char*>(allocate(n + 1));
            if (!buffer)
                throw std::bad_alloc();
            return buffer;
        },
        size);
    if (read.Status != TFile_Status::Ok) {
        if (buffer)
            deallocate(buffer);
        return {read.Status == TFile_Status::Missing ? TXml_Status::Missing : TXml_Status::Malformed, read.Message};
    }
    buffer[size] = 0;
    const pugi::xml_parse_result r = doc.load_buffer_inplace_own(buffer, size + 1, options, pugi::encoding_auto);
    if (r)
        return {};
    doc.reset();
    // Parsing in place rewrote the buffer, so the line is counted on a fresh
    // read, through the same guard.
    QByteArray data;
    if (Read_Guarded_File(path, kind, data).Status != TFile_Status::Ok)
        data.clear();
    return {TXml_Status::Malformed, Parse_Error_Message(path, data, r)};
}

void Load_Xml(const QString& path, pugi::xml_document& doc, TFile_Kind kind, unsigned options)
{
    const TXml_Load_Result r = Try_Load_Xml(path, doc, kind, options);
    if (r.Status != TXml_Status::Ok)
        throw TTessitor_Error(r.Message);
}

void Load_Xml_Buffer(const QByteArray& data, const QString& name, pugi::xml_document& doc)
{
    doc.reset();
    const pugi::xml_parse_result r =
        doc.load_buffer(data.constData(), static_cast<size_t>(data.size()), Xml_Parse_Options, pugi::encoding_auto);
    if (!r) {
        doc.reset();
        throw TTessitor_Error(Parse_Error_Message(name, data, r));
    }
}

pugi::xml_node First_Node(const pugi::xml_document& doc)
{
    return doc.first_child();
}

pugi::xml_node Child_Element(const pugi::xml_node& node, const char* name)
{
    for (pugi::xml_node c = node.child(name); c; c = c.next_sibling(name))
        if (c.type() == pugi::node_element)
            return c;
    return {};
}

std::vector<pugi::xml_node> Child_Elements(const pugi::xml_node& node)
{
    std::vector<pugi::xml_node> out;
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element)
            out.push_back(c);
    return out;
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
    // Straight into the byte array, without a stream and two more copies.
    struct TWriter : pugi::xml_writer
    {
        QByteArray Bytes;
        void write(const void* data, size_t size) override
        {
            Bytes.append(static_cast<const char*>(data), static_cast<qsizetype>(size));
        }
    } out;
    const unsigned flags =
        raw ? (pugi::format_raw | pugi::format_no_declaration) : (pugi::format_indent | pugi::format_no_declaration);
    doc.save(out, "\t", flags, pugi::encoding_utf8);
    return out.Bytes;
}

void Save_Xml_Atomic(const pugi::xml_document& doc, const QString& path, bool raw)
{
    Write_File_Atomic(path, Xml_To_Bytes(doc, raw));
}

namespace {

// Keeps path's contents as path + ".bak"; the reason when that failed, empty
// when it worked or there was nothing to keep.
QString Keep_Copy(const QString& path)
{
    // Only a regular file has contents worth keeping; copying a FIFO or a
    // device would block or never end.
    if (!QFileInfo(path).isFile())
        return QString();
    QByteArray data;
    const TFile_Read read = Read_Guarded_File(path, TFile_Kind::Project, data);
    if (read.Status != TFile_Status::Ok)
        return read.Message;
    try {
        Write_File_Atomic(path + QStringLiteral(".bak"), data);
    } catch (const TTessitor_Error& e) {
        return e.message();
    }
    return QString();
}

} // namespace

void Keep_Unreadable_Copy_Or_Throw(const QString& path)
{
    const QString reason = Keep_Copy(path);
    if (!reason.isEmpty())
        throw TTessitor_Error(
            QStringLiteral("Cannot keep a copy of the unreadable file %1 as %2; nothing was written.\n%3")
                .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(path + QStringLiteral(".bak")), reason));
}

bool Keep_Unreadable_Copy(const QString& path)
{
    return Keep_Copy(path).isEmpty();
}
