/*
 * Tests TOutput_Tail, which takes a program's output in byte chunks through Add and gives back
 * through Lines what a terminal would show at the end. A carriage return overwrites the line,
 * blank lines are dropped, and only the last Max_Lines lines are kept, each cut to Max_Line_Bytes
 * plus "...". Tail_Of feeds the same output in chunks of different sizes to show that where the
 * pipe splits it does not change the result.
 */
#include "Program_Run.h"

#include "Test_Support.h"

#include <gtest/gtest.h>

namespace {

QStringList Tail_Of(const QByteArray& output, qsizetype chunk)
{
    TOutput_Tail tail;
    for (qsizetype i = 0; i < output.size(); i += chunk)
        tail.Add(QByteArrayView(output).sliced(i, std::min(chunk, output.size() - i)));
    return tail.Lines();
}

QByteArray Numbered_Lines(int first, int last)
{
    QByteArray out;
    for (int i = first; i <= last; ++i)
        out += "line " + QByteArray::number(i) + '\n';
    return out;
}

QStringList Numbered(int first, int last)
{
    QStringList lines;
    for (int i = first; i <= last; ++i)
        lines.append(QStringLiteral("line %1").arg(i));
    return lines;
}

} // namespace

TEST(Output_Tail, Keeps_The_Last_Lines_As_A_Terminal_Would_Show_Them)
{
    const QByteArray long_line(TOutput_Tail::Max_Line_Bytes + 50, 'x');
    // What an over-long line becomes: Max_Line_Bytes characters followed by "...".
    const QString cut = QString(TOutput_Tail::Max_Line_Bytes, QLatin1Char('x')) + QStringLiteral("...");
    const struct
    {
        const char* Name;
        QByteArray Output;
        QStringList Lines;
    } cases[] = {
        {"nothing", "", {}},
        {"lines from both ends of a pipe", "sending\r\nfailed: timeout\r\n", {"sending", "failed: timeout"}},
        {"a last line without its end", "a\nb", {"a", "b"}},
        {"blank lines say nothing", "\n  \na\n\n\t\nb\n\n", {"a", "b"}},
        {"a progress counter leaves its last state", "10%\r50%\r100%\ndone\n", {"100%", "done"}},
        {"a counter cut short by the end", "copy 10%\rcopy 40%\r", {"copy 40%"}},
        {"the last 20 of 50 lines", Numbered_Lines(1, 50), Numbered(31, 50)},
        {"an unfinished line counts as one", Numbered_Lines(1, 25) + "half", Numbered(7, 25) << "half"},
        {"an endless line is cut", long_line + "\nend\n", {cut, "end"}},
        {"an unfinished endless line too", "start\n" + long_line, {"start", cut}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // One chunk holding the whole output; at least 1, so the loop step is never zero.
        EXPECT_EQ(Tail_Of(c.Output, std::max<qsizetype>(c.Output.size(), 1)), c.Lines);
        // The same however the pipe splits it.
        EXPECT_EQ(Tail_Of(c.Output, 1), c.Lines);
        EXPECT_EQ(Tail_Of(c.Output, 3), c.Lines);
    }
}

TEST(Output_Tail, Many_Megabytes_Cost_Only_The_Tail)
{
    TOutput_Tail tail;
    // Each block ends in 100000 bytes with no line end, which join the next block's first line, so
    // every block brings one over-long line.
    const QByteArray block = Numbered_Lines(1, 1000) + QByteArray(100000, 'y');
    for (int i = 0; i < 50; ++i)
        tail.Add(block);
    tail.Add("\nlast\n");
    const QStringList lines = tail.Lines();
    // From 50 blocks of over 1000 lines, only the last Max_Lines lines remain, ending with "last".
    ASSERT_EQ(lines.size(), TOutput_Tail::Max_Lines);
    EXPECT_EQ(lines.back(), "last");
    qsizetype chars = 0;
    for (const QString& l : lines)
        chars += l.size();
    // Each kept line is at most Max_Line_Bytes characters plus the 3 of "...", so the whole tail
    // stays bounded however much output came in.
    EXPECT_LE(chars, TOutput_Tail::Max_Lines * (TOutput_Tail::Max_Line_Bytes + 3));
}
