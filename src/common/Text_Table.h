#pragma once

#include "File_Guard.h"

#include "App_State.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The table of user-interface texts: 1500 slots addressed by index, filled
// with the English defaults and overlaid by a language file.
//
// Language files ("NAME.lng" in Dir_Language) are text files whose lines of
// the form "STRn = text" set slot n; every other line is ignored. In the text,
// "/#/" starts a comment and "¶" bounds a text with leading or trailing blanks.

inline constexpr int Texts_Slots = 1500;

// The English default of slot n (a single blank for a slot without text, and
// for n outside 0..1499).
QString Default_Text(int n);

// All 1500 defaults in slot order. The list is built once and shared.
const QStringList& Default_Texts();

// True for the slots that carry a default text (the others hold " "): the
// 631 of the blocks up to 1408 and the added ones of Text_Slots.h.
bool Is_Default_Slot(int n);

// Empties state.Texts, fills the 1500 default slots, sets Texts_Count.
void Build_Default_Texts(TApp_State& state);

// Decodes the bytes of a language file: a BOM selects UTF-8 or UTF-16 LE/BE
// (the BOM itself is dropped); without a BOM valid UTF-8 is read as UTF-8,
// anything else as Windows-1252. Never fails: undecodable UTF-16 becomes
// U+FFFD, and every byte has a Windows-1252 reading.
QString Decode_Language_Text(const QByteArray& data);

// Overlays state.Texts with the "STRn = text" lines of an already decoded
// file text. Lines end at CR LF, LF or CR. Lines that do not match, slot
// numbers outside 0..Texts_Count-1 and empty texts are skipped; a later line
// for the same slot wins.
void Apply_Language_Text(TApp_State& state, const QString& text);

// The largest language file read.
inline constexpr qint64 Language_File_Max_Bytes = File_Size_Limit(TFile_Kind::Language);

// Reads, decodes and applies the file. Returns false, changing nothing, when
// the file cannot be opened, is not a regular file or is larger than a
// language file may be (File_Size_Limit), so a wrong file or a device node
// cannot stall the start of the program or fill its memory.
bool Load_Language_File(TApp_State& state, const QString& path);

// Defaults, then the file of state.Language in Dir_Language, falling back to
// English (and setting Language to "English") when that file is missing or
// the name is no plain file name. Without English.lng the defaults stand.
// Nothing is reported.
void Init_Language(TApp_State& state);

// The English language file: a few heading lines for translators, then every
// default text (the slots that carry one) as an "STRn = text" line in slot
// order, pilcrow-bounded where the text has leading or trailing characters of
// code 32 or less. UTF-8 with BOM, LF line ends. Loading it over any table
// gives back every default exactly (no default holds "¶" or "/#/", which the
// form cannot carry).
QByteArray English_Language_File();
