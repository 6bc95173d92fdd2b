/*
 * Reads and writes CSV text for tables whose columns are named by a key line, and for blocks of
 * cells on the clipboard. A private scanner walks the raw bytes, splits them into records and
 * fields, and counts physical lines. Read_Csv and Read_Csv_Block call its Next once per record and
 * then turn each raw field into text. Read_Csv binds the first record's fields to the table's
 * keys, then decodes every later field as UTF-8 on its own, collecting rows and errors side by
 * side. Writing goes the other way through Csv_Field, which both TCsv_Writer and Csv_Block_Text
 * use to quote a field only when it must be quoted.
 */
#include "Csv_Table.h"

#include <QStringDecoder>
#include <algorithm>

namespace {

// The three-byte UTF-8 byte order mark: the writer puts it first, and Read_Csv skips it (start 3)
// when the bytes begin with it.
constexpr char Bom[] = "\xEF\xBB\xBF";

// Code 32 or less counts as blank, so tab, CR, LF and NUL count too. A field that starts or ends
// with one is quoted, so that leading or trailing blanks are kept exactly.
bool Is_Blank(QChar c)
{
    return c.unicode() <= 32;
}

// Numbers fields from 1 in messages: index 0 gives "field 1".
QString Field_Name(int field)
{
    return QStringLiteral("field %1").arg(field + 1);
}

// One field as it stands in the bytes: the text between its separators,
// unquoted and undoubled.
struct TRaw_Field
{
    // Filled only for quoted fields, because undoubling "" changes the text, so it cannot be a
    // plain slice of the input.
    QByteArray Quoted;   // the field's text when it was quoted
    // Begin and End are byte offsets into the scanned data for unquoted fields; End is one past
    // the last byte, so Begin == End is an empty field.
    qsizetype Begin = 0; // otherwise its bytes
    qsizetype End = 0;
    bool Was_Quoted = false;
};

// Splits the bytes into records. All syntax characters are ASCII, and no
// byte of a multi-byte UTF-8 sequence is, so the bytes are split before
// they are decoded; each field is then decoded on its own, which names the
// field that is not UTF-8.
class TCsv_Scanner
{
public:
    // Holds a pointer into bytes, not a copy, so bytes must outlive the scanner. start lets
    // Read_Csv begin after a BOM.
    TCsv_Scanner(const QByteArray& bytes, qsizetype start, char separator, bool keep_empty_lines = false)
        : Data(bytes.constData()), Size(bytes.size()), Pos(start), Separator(separator), Keep_Empty(keep_empty_lines)
    {}

    // Unterminated means the input ended inside quotes: the open field is the last entry of
    // fields, and the scanner stands at the end.
    enum class TStatus { Record, End, Unterminated };

    // The next record into fields; Line is the line it starts on. A field
    // with text after its closing quote is reported in Stray (its number),
    // -1 when none. Empty lines are passed over, or with keep_empty_lines
    // are records of one empty field.
    TStatus Next(std::vector<TRaw_Field>& fields, int& stray)
    {
        // Both outputs are reset on every call, so callers can reuse one vector across records.
        fields.clear();
        stray = -1;
        // Checked only at the start of a record: the line end of the previous record has already
        // been passed, so a line break here is an empty line. Example "a\n\nb" gives [a], [""],
        // [b]. A trailing "a\r\n" still gives only [a], because Pos then reaches Size.
        if (Keep_Empty && Pos < Size && (Data[Pos] == '\n' || Data[Pos] == '\r')) {
            Record_Line = Line;
            fields.emplace_back();
            fields.back().Begin = fields.back().End = Pos;
            End_Line();
            return TStatus::Record;
        }
        // Without Keep_Empty, blank lines are skipped while Line keeps counting, so the next
        // record still reports its true line.
        while (Pos < Size && (Data[Pos] == '\n' || Data[Pos] == '\r'))
            End_Line();
        if (Pos >= Size)
            return TStatus::End;
        // Taken before the fields are read, because a quoted field may span lines and advance
        // Line.
        Record_Line = Line;
        for (;;) {
            TRaw_Field f;
            // A quote counts as opening only when it is the field's first byte; a quote later in
            // an unquoted field is plain text.
            if (Data[Pos] == '"') {
                f.Was_Quoted = true;
                ++Pos;
                for (;;) {
                    if (Pos >= Size) {
                        fields.push_back(std::move(f));
                        return TStatus::Unterminated;
                    }
                    const char c = Data[Pos];
                    if (c == '"') {
                        // A doubled quote inside quotes stands for one quote: "a""b" gives a"b.
                        if (Pos + 1 < Size && Data[Pos + 1] == '"') {
                            f.Quoted += '"';
                            Pos += 2;
                            continue;
                        }
                        ++Pos;
                        break;
                    }
                    // Line breaks inside quotes belong to the field but still
                    // count as physical lines.
                    if (c == '\n' || (c == '\r' && (Pos + 1 >= Size || Data[Pos + 1] != '\n')))
                        ++Line;
                    f.Quoted += c;
                    ++Pos;
                }
                // Text after the closing quote is skipped up to the field's end, and the field
                // keeps only its quoted part. Example "ab"x; gives field ab with stray set. Only
                // the first such field of a record is reported.
                if (Pos < Size && !At_Field_End()) {
                    if (stray < 0)
                        stray = int(fields.size());
                    while (Pos < Size && !At_Field_End())
                        ++Pos;
                }
            } else {
                f.Begin = Pos;
                while (Pos < Size && !At_Field_End())
                    ++Pos;
                f.End = Pos;
            }
            // The field is stored before the end and separator checks, so a record always holds at
            // least one field.
            fields.push_back(std::move(f));
            if (Pos >= Size)
                return TStatus::Record;
            if (Data[Pos] == Separator) {
                ++Pos;
                // "a;" at the very end gives two fields, a and an empty one, just as "a;" followed
                // by a line break would.
                if (Pos >= Size) { // a last empty field at the end of the file
                    fields.emplace_back();
                    fields.back().Begin = fields.back().End = Pos;
                    return TStatus::Record;
                }
                continue;
            }
            // Anything else here is CR or LF, because At_Field_End stopped the field scan on it.
            End_Line();
            return TStatus::Record;
        }
    }

    int Record_Start_Line() const { return Record_Line; }
    const char* Bytes() const { return Data; }

private:
    // Needs Pos < Size; every caller checks that first.
    bool At_Field_End() const
    {
        const char c = Data[Pos];
        return c == Separator || c == '\n' || c == '\r';
    }
    // Passes one line end (CR LF, LF or CR) at Pos.
    void End_Line()
    {
        // CR LF is passed as one line end, so a CRLF file counts the same lines as an LF file.
        if (Data[Pos] == '\r' && Pos + 1 < Size && Data[Pos + 1] == '\n')
            ++Pos;
        ++Pos;
        ++Line;
    }

    const char* Data;
    qsizetype Size;
    qsizetype Pos;
    char Separator;
    bool Keep_Empty;
    // Both counters start at 1, because messages number lines from 1.
    int Line = 1;
    int Record_Line = 1;
};

// The separator of the first line: its first ";", "," or tab outside quotes.
char Find_Separator(const QByteArray& bytes, qsizetype start)
{
    // Each quote flips the state, so a doubled quote flips it twice and changes nothing.
    // Separators inside quotes are therefore passed over: "a;b",c gives ','.
    bool quoted = false;
    for (qsizetype i = start; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && (c == '\n' || c == '\r'))
            break;
        else if (!quoted && (c == ';' || c == ',' || c == '\t'))
            return c;
    }
    // Empty input, or a first line with no candidate separator (one column), falls back to ';'.
    return ';';
}

} // namespace

// The same three characters Find_Separator recognises.
bool Csv_Is_Separator(QChar c)
{
    return c == u';' || c == u',' || c == u'\t';
}

// Example: file "pts.csv" and error {4, "Name", "the key is empty"} give "pts.csv:4: Name: the key
// is empty".
QString Csv_Error_Text(const QString& file, const TCsv_Error& error)
{
    // One pass: a "%1" in a file name or a cell is text, not a place holder.
    return QStringLiteral("%1:%2: %3: %4").arg(file, QString::number(error.Line), error.Column, error.Message);
}

void Sort_Csv_Errors(std::vector<TCsv_Error>& errors)
{
    // A stable sort keeps the order of errors on the same line, which follows their fields from
    // left to right.
    std::stable_sort(errors.begin(), errors.end(),
                     [](const TCsv_Error& a, const TCsv_Error& b) { return a.Line < b.Line; });
}

QString Csv_Field(const QString& text, QChar separator)
{
    // An empty text is written bare, as nothing between separators. It reads back as an empty
    // field.
    bool quote = !text.isEmpty() && (Is_Blank(text.front()) || Is_Blank(text.back()));
    for (qsizetype i = 0; i < text.size() && !quote; ++i) {
        const QChar c = text[i];
        // Only the separator that is actually in use forces quotes, so with ';' a comma is left as
        // it stands.
        quote = c == separator || c == u'"' || c == u'\r' || c == u'\n';
    }
    if (!quote)
        return text;
    QString q;
    q.reserve(text.size() + 2);
    q += u'"';
    for (const QChar c : text) {
        // Every quote is doubled: say "hi" becomes "say ""hi""".
        if (c == u'"')
            q += u'"';
        q += c;
    }
    q += u'"';
    return q;
}

TCsv_Writer::TCsv_Writer(QChar separator) : Separator(separator)
{
    // Bytes() therefore always begins with the BOM, even before the first Add.
    Out = QByteArray(Bom);
}

void TCsv_Writer::Add(std::span<const QString> fields)
{
    // Line is a reused buffer; each record is built as text and converted to UTF-8 in one step.
    Line.clear();
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            Line += Separator;
        Line += Csv_Field(fields[i], Separator);
    }
    // CR LF ends every record, including the last one.
    Line += QLatin1String("\r\n");
    Out += Line.toUtf8();
}

// Keys are taken as Latin-1, as Read_Csv also does when it compares and names them.
void TCsv_Writer::Add(std::span<const std::string_view> keys)
{
    QList<QString> fields;
    for (const std::string_view k : keys)
        fields.append(QString::fromLatin1(k.data(), qsizetype(k.size())));
    Add(fields);
}

TCsv_Read Read_Csv(const QByteArray& bytes, std::span<const std::string_view> keys)
{
    TCsv_Read result;
    // A leading BOM is skipped here, so it is neither part of the first key nor seen by
    // Find_Separator.
    const qsizetype start = bytes.startsWith(Bom) ? 3 : 0;
    const char separator = Find_Separator(bytes, start);
    result.Separator = QChar::fromLatin1(separator);
    TCsv_Scanner scanner(bytes, start, separator);

    // Each field is decoded afresh; one that starts with U+FEFF keeps it
    // (the file's own BOM is dropped above).
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    // The text of a field, or an error naming it.
    const auto decode = [&](const TRaw_Field& f, QString& text) -> QString {
        text = utf8.decode(f.Was_Quoted ? QByteArrayView(f.Quoted)
                                        : QByteArrayView(scanner.Bytes() + f.Begin, f.End - f.Begin));
        if (utf8.hasError()) {
            // Clearing the error state stops one bad field from marking every later field as
            // invalid too.
            utf8.resetState();
            return QStringLiteral("the text is not valid UTF-8 (save the file as CSV in UTF-8)");
        }
        // A NUL byte is valid UTF-8, so it needs its own check.
        if (text.contains(QChar(u'\0')))
            return QStringLiteral("the text holds a NUL character");
        return QString();
    };

    std::vector<TRaw_Field> fields;
    int stray = -1;
    TCsv_Scanner::TStatus status = scanner.Next(fields, stray);
    // An empty file, or one holding only line breaks after the BOM, has no key line.
    if (status == TCsv_Scanner::TStatus::End) {
        result.Errors.push_back({1, QStringLiteral("keys"), QStringLiteral("the file holds no key line")});
        return result;
    }

    // The key line: which table column each field fills (-1: none).
    std::vector<int> column_of;
    std::vector<QString> given; // the keys as written
    const int key_line = scanner.Record_Start_Line();
    bool keys_ok = true;
    const auto key_error = [&](const QString& column, const QString& message) {
        result.Errors.push_back({key_line, column, message});
        keys_ok = false;
    };
    if (status == TCsv_Scanner::TStatus::Unterminated) {
        // Once a quote is left open the scanner is at the end of the input, so there are no
        // records to read and none are returned.
        key_error(Field_Name(int(fields.size()) - 1),
                  QStringLiteral("the quote that opens this field is never closed"));
        return result;
    }
    if (stray >= 0)
        key_error(Field_Name(stray), QStringLiteral("characters follow the closing quote"));
    // seen[k] holds the field index that first took key k, or -1; it is used to report both
    // positions of a repeated key.
    std::vector<int> seen(keys.size(), -1);
    for (size_t i = 0; i < fields.size(); ++i) {
        QString key;
        int found = -1;
        if (const QString fault = decode(fields[i], key); !fault.isEmpty()) {
            key_error(Field_Name(int(i)), fault);
            // A field that cannot be decoded gets no column and "field N" as its name, so
            // positions in later records still line up with the key line.
            column_of.push_back(found);
            given.push_back(Field_Name(int(i)));
            continue;
        }
        // The comparison ignores case ("NAME" binds key "Name"). If two keys match, the later one
        // is taken.
        for (size_t k = 0; k < keys.size(); ++k)
            if (QString::compare(key, QLatin1String(keys[k].data(), qsizetype(keys[k].size())), Qt::CaseInsensitive) ==
                0)
                found = int(k);
        if (key.isEmpty()) {
            key_error(Field_Name(int(i)), QStringLiteral("the key is empty"));
        } else if (found < 0) {
            QStringList names;
            for (const std::string_view k : keys)
                names << QString::fromLatin1(k.data(), qsizetype(k.size()));
            // The message lists every key of the table, in the table's order.
            key_error(key, QStringLiteral("no column of this table has this key (the keys are %1)")
                               .arg(names.join(QStringLiteral(", "))));
        } else if (seen[size_t(found)] >= 0) {
            key_error(key, QStringLiteral("the key stands twice on the key line (fields %1 and %2)")
                               .arg(seen[size_t(found)] + 1)
                               .arg(i + 1));
        } else {
            seen[size_t(found)] = int(i);
        }
        // Unknown, empty and repeated keys are still pushed, with -1 as column where there is
        // none, so column_of and given stay one entry per key-line field.
        column_of.push_back(found);
        given.push_back(key);
    }

    // A field's column in messages: the table's spelling of its key.
    const auto column_name = [&](size_t i) {
        if (i < column_of.size() && column_of[i] >= 0) {
            const std::string_view k = keys[size_t(column_of[i])];
            return QString::fromLatin1(k.data(), qsizetype(k.size()));
        }
        return i < given.size() ? given[i] : Field_Name(int(i));
    };

    while ((status = scanner.Next(fields, stray)) != TCsv_Scanner::TStatus::End) {
        const int line = scanner.Record_Start_Line();
        if (status == TCsv_Scanner::TStatus::Unterminated) {
            result.Errors.push_back({line, column_name(fields.size() - 1),
                                     QStringLiteral("the quote that opens this field is never closed")});
            // Nothing after an unclosed quote can be read, so the loop stops here.
            break;
        }
        bool row_ok = true;
        if (stray >= 0) {
            result.Errors.push_back(
                {line, column_name(size_t(stray)), QStringLiteral("characters follow the closing quote")});
            row_ok = false;
        }
        if (fields.size() > given.size()) {
            result.Errors.push_back(
                {line, Field_Name(int(given.size())),
                 QStringLiteral("the line has %1 fields, the key line %2").arg(fields.size()).arg(given.size())});
            row_ok = false;
        }
        TCsv_Row row;
        row.Line = line;
        // Cells follow the table's key order, not the file's. Columns that no field fills, and
        // fields missing at the end of a short record, stay empty.
        row.Cells.resize(qsizetype(keys.size()));
        // Fields past the key line are not decoded, since they have no column.
        for (size_t i = 0; i < fields.size() && i < given.size(); ++i) {
            QString text;
            if (const QString fault = decode(fields[i], text); !fault.isEmpty()) {
                result.Errors.push_back({line, column_name(i), fault});
                row_ok = false;
            } else if (column_of[i] >= 0) {
                row.Cells[column_of[i]] = std::move(text);
            }
        }
        // One bad field drops the whole row, but the other fields are still checked so that all
        // their errors are reported.
        if (row_ok && keys_ok)
            result.Rows.push_back(std::move(row));
    }
    // After an error on the key line no rows are returned, because columns may be bound wrongly.
    if (!keys_ok)
        result.Rows.clear();
    return result;
}

TCsv_Block Read_Csv_Block(const QString& text, QChar separator)
{
    TCsv_Block block;
    // The text is turned back into UTF-8 bytes so the same byte scanner can read it. No decode
    // check is needed afterwards.
    const QByteArray bytes = text.toUtf8();
    // With keep_empty_lines set, an empty line becomes a row of one empty cell. The separator is
    // given by the caller, not detected.
    TCsv_Scanner scanner(bytes, 0, char(separator.toLatin1()), true);
    std::vector<TRaw_Field> fields;
    int stray = -1;
    TCsv_Scanner::TStatus status;
    while ((status = scanner.Next(fields, stray)) != TCsv_Scanner::TStatus::End) {
        const int line = scanner.Record_Start_Line();
        // Clears any rows already read and returns the block, so the first fault ends the read
        // with Rows empty and Fault set.
        const auto fault = [&](size_t field, const QString& message) {
            block.Rows.clear();
            block.Fault = {line, Field_Name(int(field)), message};
            return block;
        };
        if (status == TCsv_Scanner::TStatus::Unterminated)
            return fault(fields.size() - 1, QStringLiteral("the quote that opens this field is never closed"));
        if (stray >= 0)
            return fault(size_t(stray), QStringLiteral("characters follow the closing quote"));
        QStringList row;
        row.reserve(qsizetype(fields.size()));
        // The text came from a QString: it is valid UTF-8.
        for (const TRaw_Field& f : fields)
            row.append(f.Was_Quoted ? QString::fromUtf8(f.Quoted)
                                    : QString::fromUtf8(scanner.Bytes() + f.Begin, f.End - f.Begin));
        // Rows may differ in length; nothing is checked against the other rows.
        block.Rows.append(std::move(row));
    }
    return block;
}

// A row of one empty cell becomes just CR LF, which Read_Csv_Block reads back as one empty cell.
// No rows give an empty text.
QString Csv_Block_Text(const QList<QStringList>& rows, QChar separator)
{
    QString text;
    for (const QStringList& row : rows) {
        for (qsizetype c = 0; c < row.size(); ++c) {
            if (c > 0)
                text += separator;
            text += Csv_Field(row.at(c), separator);
        }
        text += QLatin1String("\r\n");
    }
    return text;
}
