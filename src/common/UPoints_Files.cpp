/*
 * Gives windows the file side of CSV point lists. It picks a file through Qt dialogs that remember
 * the last folder, reads through Read_Guarded_File and writes through Write_File_Atomic, showing
 * any failure as an error box. It also asks whether an import appends or replaces, and lists an
 * import's faults.
 */
#include "UPoints_Files.h"

#include "File_Guard.h"
#include "File_Save.h"
#include "Tessitor_Error.h"
#include "Text_Slots.h"
#include "UMessage.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

QString Choose_Points_File(QWidget* parent, const TApp_State& state, bool save, const QString& proposal)
{
    // Shared by the save and open dialogs for the whole run; it changes only when a file was
    // chosen.
    static QString last_dir;
    const QString filter = QStringLiteral("CSV (*.csv);;Any File (*)");
    const QString start = last_dir.isEmpty() ? QDir::homePath() : last_dir;
    // The dialog's title is the button's caption without its dots.
    QString title = state.Text(save ? Text_Export : Text_Import).trimmed();
    // Strips trailing ellipsis characters and dots, so "Export..." becomes "Export".
    while (title.endsWith(QChar(0x2026)) || title.endsWith(QLatin1Char('.')))
        title.chop(1);
    // The save dialog proposes the name inside the start folder; the open dialog starts in the
    // folder itself.
    const QString file = save ? QFileDialog::getSaveFileName(parent, title, QDir(start).filePath(proposal), filter)
                              : QFileDialog::getOpenFileName(parent, title, start, filter);
    if (!file.isEmpty())
        last_dir = QFileInfo(file).absolutePath();
    return file;
}

bool Read_Points_File(QWidget* parent, const QString& path, QByteArray& csv)
{
    const TFile_Read read = Read_Guarded_File(path, TFile_Kind::Project, csv);
    if (read.Status == TFile_Status::Ok)
        return true;
    // Any status other than Ok shows the reader's own message.
    Show_Message(parent, TMessage_Kind::Error, read.Message);
    return false;
}

bool Write_Points_File(QWidget* parent, const QString& path, const QByteArray& csv)
{
    try {
        Write_File_Atomic(path, csv);
    } catch (const TTessitor_Error& e) {
        Show_Message(parent, TMessage_Kind::Error, e.message());
        return false;
    }
    return true;
}

std::optional<bool> Ask_Import_Append(QWidget* parent, const TApp_State& state, bool table_has_rows)
{
    if (!table_has_rows)
        return false;
    // Yes replaces (false), No appends (true), and Cancel or a closed box gives nothing.
    switch (Show_Message(parent, TMessage_Kind::Confirm_Cancel, state.Text(Text_Import_Replace))) {
    case TMessage_Answer::Yes:
        return false;
    case TMessage_Answer::No:
        return true;
    default:
        return std::nullopt;
    }
}

void Show_Import_Faults(QWidget* parent, const TApp_State& state, const QString& path,
                        const std::vector<TCsv_Error>& errors)
{
    QStringList lines;
    const QString file = QDir::toNativeSeparators(path);
    for (const TCsv_Error& e : errors)
        lines << Csv_Error_Text(file, e);
    Show_List_Message(parent, TMessage_Kind::Error, state.Text(Text_Import_Faults), lines);
}

bool Choose_And_Read_Points_File(QWidget* parent, const std::function<QString()>& choose, QString& path,
                                 QByteArray& csv)
{
    // An unset chooser counts as the user stopping; the file is read only when a path was chosen.
    path = choose ? choose() : QString();
    return !path.isEmpty() && Read_Points_File(parent, path, csv);
}
