// Every reader of a user's file refuses, before reading a byte, what is not a
// regular file and what is larger than its kind allows; a FIFO must never
// block a reader, and a link to /dev/zero must never be read.
#include "BACnet_Access_File.h"
#include "File_Guard.h"
#include "IEC_Client_File.h"
#include "IEC_Model.h"
#include "ParGen_File.h"
#include "Scl_Decoder.h"
#include "Settings_File.h"
#include "Tessitor_Error.h"
#include "Test_Support.h"
#include "Text_Table.h"
#include "Xml_File.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

enum class TPlace { Fifo, Zero_Link, Folder, Oversized };

const char* Place_Name(TPlace p)
{
    switch (p) {
    case TPlace::Fifo:
        return "fifo";
    case TPlace::Zero_Link:
        return "link to /dev/zero";
    case TPlace::Folder:
        return "folder";
    case TPlace::Oversized:
        return "oversized";
    }
    return "";
}

// Puts the hostile thing at path. An oversized file is sparse: it takes no
// disk, and a reader that read it would still take seconds and gigabytes.
void Make(TPlace place, const QString& path, TFile_Kind kind)
{
    const QByteArray native = QFile::encodeName(path);
    switch (place) {
    case TPlace::Fifo:
        ASSERT_EQ(::mkfifo(native.constData(), 0644), 0);
        break;
    case TPlace::Zero_Link:
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path));
        break;
    case TPlace::Folder:
        ASSERT_TRUE(QDir().mkpath(path));
        break;
    case TPlace::Oversized: {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.write("<") == 1);
        ASSERT_TRUE(f.resize(File_Size_Limit(kind) + 1));
        break;
    }
    }
}

// Runs read on another thread: a reader that blocks on a FIFO fails the test
// instead of hanging it (the FIFO is then opened for writing to release it).
template <typename T>
T Run_Guarded(const std::function<T()>& read, const QString& path, bool& blocked)
{
    auto future = std::async(std::launch::async, read);
    blocked = future.wait_for(std::chrono::seconds(10)) != std::future_status::ready;
    if (blocked) {
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
    }
    return future.get();
}

struct TReader
{
    const char* Name;
    TFile_Kind Kind;
    const char* File_Name; // in the program folder or the project folder
    // Reads path; returns the message of the refusal, or "" when the reader
    // took the file as missing or read it.
    std::function<QString(TTest_Program&, const QString& path)> Read;
};

QString Error_Of(const std::function<void()>& f)
{
    try {
        f();
    } catch (const TTessitor_Error& e) {
        return e.message();
    }
    return {};
}

const TReader Readers[] = {
    {"settings", TFile_Kind::Settings, "Tessitor.xml",
     [](TTest_Program& p, const QString&) {
         return Read_Settings(p.State) == TXml_Status::Malformed ? QStringLiteral("refused") : QString();
     }},
    {"language file", TFile_Kind::Language, "LANGUAGE/Pseudo.lng",
     [](TTest_Program& p, const QString& path) {
         return Load_Language_File(p.State, path) ? QString() : QStringLiteral("refused");
     }},
    {"ParGen.xml", TFile_Kind::Project, "ParGen.xml",
     [](TTest_Program&, const QString& path) {
         const TParGen_Load r = Load_ParGen(path, TParGen_Reader::Compiler);
         return r.Status == TXml_Status::Malformed ? r.Message : QString();
     }},
    {"BACnet_Slave_SetAccess.xml", TFile_Kind::Project, "BACnet_Slave_SetAccess.xml",
     [](TTest_Program&, const QString& path) {
         return Error_Of([&] {
             TBACnet_Access tables;
             Load_BACnet_Access(path, tables);
         });
     }},
    {"IEC_61850_Client.xml", TFile_Kind::Project, "IEC_61850_Client.xml",
     [](TTest_Program&, const QString& path) {
         return Error_Of([&] {
             TIEC_Client_File file;
             Load_IEC_Client_File(path, file);
         });
     }},
    {"SCL file", TFile_Kind::Scl, "ICD_Catalog/big.scd",
     [](TTest_Program&, const QString& path) { return Error_Of([&] { TIEC_Device d = Decode_IEC_Device(path); }); }},
    {"SCL IED names", TFile_Kind::Scl, "ICD_Catalog/big.scd",
     [](TTest_Program&, const QString& path) { return Error_Of([&] { List_IED_Names(path); }); }},
};

TEST(File_Guard, Every_Reader_Refuses_What_Is_Not_A_Regular_File_Of_Its_Size)
{
    for (const TReader& reader : Readers)
        for (TPlace place : {TPlace::Fifo, TPlace::Zero_Link, TPlace::Folder, TPlace::Oversized}) {
            SCOPED_TRACE(std::string(reader.Name) + ", " + Place_Name(place));
            TTest_Program program;
            const QString path = program.Path(QString::fromLatin1(reader.File_Name));
            QDir().mkpath(QFileInfo(path).path());
            QFile::remove(path);
            Make(place, path, reader.Kind);
            bool blocked = false;
            const QString message = Run_Guarded<QString>([&] { return reader.Read(program, path); }, path, blocked);
            EXPECT_FALSE(blocked) << "the reader blocked";
            EXPECT_FALSE(message.isEmpty()) << "the reader did not refuse";
            if (message != QLatin1String("refused")) {
                EXPECT_TRUE(message.contains(QFileInfo(path).fileName())) << message.toStdString();
            }
        }
}

TEST(File_Guard, Reads_A_Regular_File_Whole_And_Tells_Missing_From_Refused)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.xml"));
    Write_Test_File(file, QByteArray("<a/>\n\0x", 7));
    QByteArray data;
    EXPECT_EQ(Read_Guarded_File(file, TFile_Kind::Project, data).Status, TFile_Status::Ok);
    EXPECT_EQ(data, QByteArray("<a/>\n\0x", 7));

    Write_Test_File(dir.filePath(QStringLiteral("empty")), QByteArray());
    EXPECT_EQ(Read_Guarded_File(dir.filePath(QStringLiteral("empty")), TFile_Kind::Project, data).Status,
              TFile_Status::Ok);
    EXPECT_TRUE(data.isEmpty());

    // A link to a regular file is followed; a dangling link is a missing file.
    ASSERT_TRUE(QFile::link(file, dir.filePath(QStringLiteral("link.xml"))));
    EXPECT_EQ(Read_Guarded_File(dir.filePath(QStringLiteral("link.xml")), TFile_Kind::Project, data).Status,
              TFile_Status::Ok);
    EXPECT_EQ(data.size(), 7);
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("gone")), dir.filePath(QStringLiteral("dangling"))));
    const TFile_Read dangling = Read_Guarded_File(dir.filePath(QStringLiteral("dangling")), TFile_Kind::Project, data);
    EXPECT_EQ(dangling.Status, TFile_Status::Missing);
    EXPECT_TRUE(dangling.Message.contains(QStringLiteral("dangling")));
    EXPECT_EQ(Read_Guarded_File(QString(), TFile_Kind::Project, data).Status, TFile_Status::Missing);

    // Exactly at the limit is read; one byte more is not.
    const QString at = dir.filePath(QStringLiteral("at.lng"));
    {
        QFile f(at);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(File_Size_Limit(TFile_Kind::Settings)));
    }
    EXPECT_EQ(Read_Guarded_File(at, TFile_Kind::Settings, data).Status, TFile_Status::Ok);
    EXPECT_EQ(data.size(), File_Size_Limit(TFile_Kind::Settings));
    {
        QFile f(at);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.resize(File_Size_Limit(TFile_Kind::Settings) + 1));
    }
    const TFile_Read refused = Read_Guarded_File(at, TFile_Kind::Settings, data);
    EXPECT_EQ(refused.Status, TFile_Status::Refused);
    EXPECT_TRUE(refused.Message.contains(QStringLiteral("at.lng: cannot be read:"))) << refused.Message.toStdString();
    EXPECT_TRUE(data.isEmpty());
}

TEST(File_Guard, Parse_Errors_Name_The_Line_Of_The_Original_File)
{
    // The parse runs in place and rewrites the buffer (line ends, entities,
    // whitespace in values), so the line must come from the file as it is.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("ParGen.xml"));
    Write_Test_File(file, "<a x=\"1\r\n2\r\n3\">\r\n&amp;\r\n<b>\r\n</a>\r\n");
    const TParGen_Load r = Load_ParGen(file, TParGen_Reader::Compiler);
    EXPECT_EQ(r.Status, TXml_Status::Malformed);
    EXPECT_TRUE(r.Message.contains(QStringLiteral("ParGen.xml: line 6:"))) << r.Message.toStdString();
}

TEST(File_Guard, A_File_Cut_Short_Gets_The_Message_Load_File_Gives)
{
    // The buffer parsed in place ends with a zero, as load_file's does:
    // without it a file cut inside a tag is reported with another reason.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("BACnet_Slave_SetAccess.xml"));
    for (const char* cut : {"<BACnet_to_Modbus><BACnet_in_Read><row Data_Type=\"Analog Input\" E",
                            "<BACnet_to_Modbus><BACnet_in_Read><row Data_Type=\"Analog", "<a><b", "<a x='1"}) {
        Write_Test_File(file, cut);
        pugi::xml_document reference;
        const pugi::xml_parse_result expected =
            reference.load_file(QFile::encodeName(file).constData(), Xml_Parse_Options);
        pugi::xml_document doc;
        const TXml_Load_Result r = Try_Load_Xml(file, doc, TFile_Kind::Project);
        EXPECT_EQ(r.Status, TXml_Status::Malformed);
        EXPECT_TRUE(r.Message.endsWith(QString::fromUtf8(expected.description()))) << r.Message.toStdString();
    }
}

} // namespace

// The one save path replaces a regular file (through a link too) and leaves
// anything else in place: a FIFO, a link to one, a folder.
TEST(File_Guard, The_Save_Path_Writes_Only_Over_A_Regular_File)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    const QString to_fifo = dir.filePath(QStringLiteral("to_pipe"));
    ASSERT_TRUE(QFile::link(fifo, to_fifo));
    const QString folder = dir.filePath(QStringLiteral("folder"));
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const QString& path : {fifo, to_fifo, folder}) {
        SCOPED_TRACE(path.toStdString());
        const QString message = Error_Of([&] { Write_File_Atomic(path, "data"); });
        EXPECT_TRUE(message.contains(QFileInfo(path).fileName())) << message.toStdString();
        EXPECT_FALSE(QFileInfo(path).isFile());
    }
    EXPECT_FALSE(QFileInfo(fifo).isFile());

    const QString file = dir.filePath(QStringLiteral("a.txt"));
    Write_Test_File(file, "old");
    const QString link = dir.filePath(QStringLiteral("link.txt"));
    ASSERT_TRUE(QFile::link(file, link));
    Write_File_Atomic(link, "new");
    EXPECT_EQ(Read_Test_File(file), "new");
    Write_File_Atomic(dir.filePath(QStringLiteral("b.txt")), "fresh");
    EXPECT_EQ(Read_Test_File(dir.filePath(QStringLiteral("b.txt"))), "fresh");
}
