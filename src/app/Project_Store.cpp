#include "Project_Store.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace {

bool Is_Reserved_Device_Name(const QString& name)
{
    // Windows reserves these names also with an extension and with blanks
    // before the extension ("CON .txt").
    QString base = name.section(QLatin1Char('.'), 0, 0);
    while (base.endsWith(QLatin1Char(' ')))
        base.chop(1);
    base = base.toUpper();
    static const QStringList fixed = {QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"),
                                      QStringLiteral("NUL")};
    if (fixed.contains(base))
        return true;
    if (base.size() == 4 && (base.startsWith(QLatin1String("COM")) || base.startsWith(QLatin1String("LPT"))))
        return base.at(3) >= QLatin1Char('1') && base.at(3) <= QLatin1Char('9');
    return false;
}

} // namespace

bool Is_Portable_Name(const QString& name)
{
    if (name.isEmpty())
        return false;
    static const QString refused = QStringLiteral("<>:\"/\\|?*");
    for (const QChar ch : name) {
        if (ch.unicode() < 32 || ch.unicode() == 127 || refused.contains(ch))
            return false;
    }
    const QChar last = name.back();
    if (last == QLatin1Char(' ') || last == QLatin1Char('.'))
        return false;
    return !Is_Reserved_Device_Name(name);
}

int Check_New_Project_Name(const QString& dir_projects, const QString& name)
{
    if (name.isEmpty())
        return Text_Name_Empty;
    // Before any look at the disk: a name with a separator or ".." would
    // otherwise probe paths outside the projects folder.
    if (!Is_Portable_Name(name))
        return Text_Name_Not_Valid;
    if (QFileInfo(dir_projects + QLatin1Char('/') + name).isDir())
        return Text_Name_Exists;
    // Two configurations differing only in case cannot both live on a
    // case-insensitive file system, where they would be carried to.
    if (Search_Open_Conf(List_Configurations(dir_projects), name) >= 0)
        return Text_Name_Exists;
    return 0;
}

int Create_Project(TApp_State& state, const QString& name)
{
    const int fault = Check_New_Project_Name(state.Dir_Projects, name);
    if (fault != 0)
        return fault;
    QDir root;
    if (!QFileInfo(state.Dir_Projects).isDir() && !root.mkdir(state.Dir_Projects))
        return Text_Name_Not_Valid;
    const QString dir = state.Dir_Projects + QLatin1Char('/') + name;
    if (!root.mkdir(dir))
        return Text_Name_Not_Valid;
    root.mkpath(dir + QStringLiteral("/bin"));

    state.Name_Project = name;
    state.Dir_Project = dir;
    Set_Files(state);
    return 0;
}

QStringList List_Configurations(const QString& dir_projects)
{
    QDir dir(dir_projects);
    if (!dir.exists())
        return {};
    // The file system's own order is arbitrary here; the order of names,
    // ignoring case, is what users of the configurator are used to.
    QStringList names = dir.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Unsorted);
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

int Search_Open_Conf(const QStringList& names, const QString& name)
{
    const QString wanted = name.toUpper();
    for (int i = 0; i < names.size(); ++i) {
        if (names.at(i).toUpper() == wanted)
            return i;
    }
    return -1;
}

QString Active_Project_Name(const TApp_State& state)
{
    if (state.Dir_Project.isEmpty())
        return {};
    const QString prefix = state.Dir_Projects + QLatin1Char('/');
    if (state.Dir_Project.startsWith(prefix))
        return state.Dir_Project.mid(prefix.size());
    return QFileInfo(state.Dir_Project).fileName();
}

bool Set_Active_Project(TApp_State& state, const QString& name)
{
    state.Name_Project = name;
    const QString dir = state.Dir_Projects + QLatin1Char('/') + name;
    // A name that is not a single folder name (a hand-edited settings file)
    // must not lead the project files outside the projects folder. Folders
    // made by hand with other unusual names still open.
    const bool plain = !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
                       !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
    const bool open = plain && QFileInfo(dir).isDir();
    state.Dir_Project = open ? dir : QString();
    Set_Files(state);
    return open;
}
