#pragma once

#include <QString>
#include <QStringList>

// The language files offered by the options dialog, and the paging of its
// language page (six slots per page). No widget here: the dialog copies the
// result onto its controls.

inline constexpr int Lang_Slots_Per_Page = 6;

// File names (not paths) of the language files in dir_language: names ending
// in ".lng" that are regular files the user can read, sorted ignoring letter
// case. Directories, sockets, pipes, dangling links and files that cannot be
// opened for reading are left out, since choosing one could only fall back
// to English. A missing or unreadable folder gives an empty list.
QStringList Create_Lang_List(const QString& dir_language);

// The language's name: the file name without its last four characters.
QString Lang_Name(const QString& file_name);

// Number of pages for n languages: (n + 5) div 6; 0 when there is none.
int Lang_Page_Count(int n);

// What one page shows.
struct TLang_Page
{
    int Page = 1;  // the page shown, from 1
    int Pages = 0; // Lang_Page_Count of the list
    bool Prev_Visible = false;
    bool Next_Visible = false;
    QStringList Names; // language names of the visible slots, slot 1 first
};

// The page `page` of the list. A page outside 1..Pages shows no slot (it is
// never asked for by the dialog, but it must not read past the list).
// Btn_Prev shows on every page but the first; Btn_Next on every page before
// the last, so it is hidden too when there is no language at all (a button
// there would do nothing).
TLang_Page Lang_Page(const QStringList& languages, int page);

// The page after a click on Btn_Next (forward) or Btn_Prev: one step while it
// stays within 1..pages, otherwise the page stays.
int Next_Lang_Page(int show_page, int pages, bool forward);

// Index into the list of slot `slot` (1..6) on page `page`, or -1 when that
// slot shows no language.
int Lang_Slot_Index(int n, int page, int slot);

// Pictures to try for a language's flag, in order: NAME.bmp, NAME.png,
// DefaultFlag.bmp, DefaultFlag.png in dir_language; only those that exist as
// files. The dialog shows the first that loads, and no picture when none does.
QStringList Flag_Candidates(const QString& dir_language, const QString& name);
