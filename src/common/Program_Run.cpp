/*
 * Keeps a bounded tail of a program's output. Add scans the bytes as they arrive, building Current
 * and passing each line ended by a line feed to End_Line, which stores it in Done. Lines joins
 * Done with the unfinished line on demand. After_Return persists between calls, so chunks may
 * split anywhere, even inside a CR LF pair.
 */
#include "Program_Run.h"

#include <QString>

void TOutput_Tail::Add(QByteArrayView data)
{
    // "\r\n" ends a line normally, while "ab\rcd\n" keeps only "cd", since the character after a
    // lone return clears Current.
    for (const char ch : data) {
        if (ch == '\n') {
            After_Return = false;
            End_Line();
            continue;
        }
        if (After_Return) {
            // A lone carriage return: the text that follows overwrites the line.
            After_Return = false;
            Current.clear();
            Current_Cut = false;
        }
        if (ch == '\r')
            After_Return = true;
        else if (Current.size() < Max_Line_Bytes)
            Current.append(ch);
        else
            Current_Cut = true;
    }
}

void TOutput_Tail::End_Line()
{
    if (!Current.trimmed().isEmpty()) {
        if (Current_Cut)
            Current.append("...");
        Done.push_back(Current);
        if (Done.size() > static_cast<size_t>(Max_Lines))
            Done.pop_front();
    }
    Current.clear();
    Current_Cut = false;
}

QStringList TOutput_Tail::Lines() const
{
    QStringList lines;
    const bool open_line = !Current.trimmed().isEmpty();
    // The unfinished line counts against the limit like any other.
    const size_t skip = open_line && Done.size() == static_cast<size_t>(Max_Lines) ? 1 : 0;
    for (size_t i = skip; i < Done.size(); ++i)
        lines.append(QString::fromLocal8Bit(Done[i]));
    if (open_line)
        lines.append(QString::fromLocal8Bit(Current_Cut ? Current + "..." : Current));
    return lines;
}
