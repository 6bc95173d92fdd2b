/*
 * Finds the readable ".lng" files of the language folder, pages them six to a page for the options
 * dialog, and lists the flag pictures to try for a language. Create_Lang_List gives the sorted
 * file names; Lang_Page fills one page through Lang_Slot_Index and Lang_Name; Next_Lang_Page moves
 * between pages within the count that Lang_Page_Count gives. Flag_Candidates looks in the same
 * folder, independently of the list.
 */
#include "Language_List.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

QStringList Create_Lang_List(const QString& dir_language)
{
    QStringList list;
    const QDir dir(dir_language);
    if (dir_language.isEmpty() || !dir.exists())
        return list;

    // Only exact ".lng": the language initialisation looks the file up by
    // NAME + ".lng", and the file system here is case-sensitive.
    const QStringList names =
        dir.entryList(QStringList{QStringLiteral("*.lng")}, QDir::AllEntries | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        // The size test drops a file named just ".lng", whose language name would be empty.
        if (!name.endsWith(QLatin1String(".lng")) || name.size() <= 4)
            continue;
        const QFileInfo info(dir.filePath(name));
        // isFile() follows links and is false for directories, pipes, sockets
        // and devices; checked first so a pipe is never opened.
        if (!info.isFile())
            continue;
        QFile probe(info.filePath());
        // Only the opening is tested; the probe closes when it leaves scope.
        if (!probe.open(QIODevice::ReadOnly))
            continue;
        list.append(name);
    }
    std::sort(list.begin(), list.end(), [](const QString& a, const QString& b) {
        const int c = QString::compare(a, b, Qt::CaseInsensitive);
        // Example: "de.lng" and "DE.lng" compare equal ignoring case, so the ordinal comparison
        // puts "DE.lng" first.
        return c != 0 ? c < 0 : a < b; // stable order for names differing only in case
    });
    return list;
}

QString Lang_Name(const QString& file_name)
{
    // The max keeps a name shorter than four characters from giving a negative count;
    // "English.lng" gives "English".
    return file_name.left(std::max<qsizetype>(0, file_name.size() - 4));
}

int Lang_Page_Count(int n)
{
    // Rounds up: seven languages give (7 + 5) / 6 = 2 pages, and six give one.
    return n <= 0 ? 0 : (n + Lang_Slots_Per_Page - 1) / Lang_Slots_Per_Page;
}

int Lang_Slot_Index(int n, int page, int slot)
{
    if (page < 1 || slot < 1 || slot > Lang_Slots_Per_Page)
        return -1;
    // Computed in long long so that a large page number cannot overflow int before the bound
    // check; page 2, slot 1 gives index 6.
    const long long index = static_cast<long long>(page - 1) * Lang_Slots_Per_Page + slot - 1;
    return index < n ? static_cast<int>(index) : -1;
}

TLang_Page Lang_Page(const QStringList& languages, int page)
{
    TLang_Page p;
    const int n = static_cast<int>(languages.size());
    p.Page = page;
    p.Pages = Lang_Page_Count(n);
    p.Prev_Visible = page != 1;
    p.Next_Visible = page < p.Pages;
    for (int slot = 1; slot <= Lang_Slots_Per_Page; ++slot) {
        const int i = Lang_Slot_Index(n, page, slot);
        // The indices on a page rise with the slot, so once one slot falls past the list, every
        // later slot does too.
        if (i < 0)
            break;
        p.Names.append(Lang_Name(languages.at(i)));
    }
    return p;
}

int Next_Lang_Page(int show_page, int pages, bool forward)
{
    if (forward)
        return show_page + 1 <= pages ? show_page + 1 : show_page;
    // Going back never goes below page 1.
    return show_page - 1 > 0 ? show_page - 1 : show_page;
}

QStringList Flag_Candidates(const QString& dir_language, const QString& name)
{
    QStringList found;
    const QDir dir(dir_language);
    QStringList tries;
    if (!name.isEmpty())
        tries << name + QStringLiteral(".bmp") << name + QStringLiteral(".png");
    tries << QStringLiteral("DefaultFlag.bmp") << QStringLiteral("DefaultFlag.png");
    for (const QString& t : tries) {
        const QString path = dir.filePath(t);
        if (QFileInfo(path).isFile())
            found.append(path);
    }
    return found;
}
