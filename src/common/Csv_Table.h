#pragma once

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <span>
#include <string_view>
#include <vector>

// CSV point lists: the one reader and writer of CSV text (RFC 4180) in the
// program, for tables whose columns are named by a key line.
//
// Written text: UTF-8 with a BOM (spreadsheet programs then read it as
// UTF-8), CR LF after every record, the key line first. A field is quoted
// when it holds the separator, a quote, CR or LF, or starts or ends with a
// blank (a character of code 32 or less); inside quotes a quote is doubled.
// Every other field is written exactly as it stands.
//
// Read text: an optional BOM, then the key line, then one record per row.
// The separator is the first ";", "," or tab found outside quotes on the
// first line (";" when there is none). Records end at CR LF, LF or a lone CR
// outside quotes; inside quotes they are part of the field. A line with no
// character at all is no record (a file's trailing empty lines). Keys bind
// columns case-insensitively, in any order; a column the key line lacks gives
// empty cells, and a record with fewer fields than keys has empty cells at
// its end. Errors: an unknown, empty or repeated key; a record with more
// fields than keys; a quote that is never closed (nothing after it is read);
// characters after a closing quote; text that is not valid UTF-8; a NUL
// character. A record with an error gives no row; the others are read.

// ";", "," or tab.
bool Csv_Is_Separator(QChar c);

// One fault of a CSV file. Line: the physical line (from 1) on which the
// record starts. Column: the key of the field concerned (the table's own
// spelling, or the text of a key the table does not know), or "field N" for
// a field beyond the keys.
struct TCsv_Error
{
    int Line = 0;
    QString Column;
    QString Message;
};

// "FILE:LINE: COLUMN: message".
QString Csv_Error_Text(const QString& file, const TCsv_Error& error);

// Sorts errors by line, keeping the order of those on one line.
void Sort_Csv_Errors(std::vector<TCsv_Error>& errors);

// A field as the writer puts it between separators.
QString Csv_Field(const QString& text, QChar separator);

// Builds the text of one CSV file: the BOM on creation, then one record per
// Add. The separator must be one of Csv_Is_Separator.
class TCsv_Writer
{
public:
    explicit TCsv_Writer(QChar separator);
    void Add(std::span<const QString> fields);
    void Add(const QStringList& fields) { Add(std::span<const QString>(fields.constData(), size_t(fields.size()))); }
    // Key lines from a table's attribute names.
    void Add(std::span<const std::string_view> keys);
    const QByteArray& Bytes() const { return Out; }

private:
    QChar Separator;
    QString Line;
    QByteArray Out;
};

// One record read: its line and its cells, one per key of the table in the
// table's order (empty for a column the file lacks).
struct TCsv_Row
{
    int Line = 0;
    QList<QString> Cells;
};

struct TCsv_Read
{
    std::vector<TCsv_Row> Rows;     // the records without error, in file order
    std::vector<TCsv_Error> Errors; // in file order; no rows at all when the key line has one
    QChar Separator = QChar(u';');
    bool Ok() const { return Errors.empty(); }
};

// Reads bytes as a CSV file whose key line names some of keys (the table's
// columns, in its order). Never throws but std::bad_alloc.
TCsv_Read Read_Csv(const QByteArray& bytes, std::span<const std::string_view> keys);

// A block of cells as spreadsheet programs put it on the clipboard and read
// it from there: no BOM and no key line; records end at CR LF, LF or CR, and
// the line end after the last one may be missing; fields are quoted as in a
// file. Unlike a file, an empty line is a row of one empty cell. A fault (a
// quote that is never closed, characters after a closing quote) leaves no
// rows; Fault then names its line and field.
struct TCsv_Block
{
    QList<QStringList> Rows;
    TCsv_Error Fault; // Message empty: none
    bool Ok() const { return Fault.Message.isEmpty(); }
};
TCsv_Block Read_Csv_Block(const QString& text, QChar separator);

// The text of such a block: the fields of a row as Csv_Field writes them,
// the separator between them, CR LF after every row (the last too).
QString Csv_Block_Text(const QList<QStringList>& rows, QChar separator);
