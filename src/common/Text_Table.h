#pragma once

#include "App_State.h"

#include <QByteArray>
#include <QString>

// The table of user-interface texts: 1500 slots addressed by index, filled
// with the English defaults and overlaid by a language file.

inline constexpr int Texts_Slots = 1500;

// The English default of slot n (a single blank for a slot without text).
QString Default_Text(int n);

// Empties state.Texts, fills the 1500 default slots, sets Texts_Count.
void Build_Default_Texts(TApp_State& state);

// Decodes the bytes of a language file: a BOM selects UTF-8 or UTF-16 LE/BE;
// without a BOM valid UTF-8 is read as UTF-8, anything else as Windows-1252.
QString Decode_Language_Text(const QByteArray& data);

// Overlays state.Texts with the "STRn = text" lines of the file. Lines that
// do not match are skipped; an unreadable file changes nothing.
void Load_Language_File(TApp_State& state, const QString& path);

// Defaults, then the file of state.Language in Dir_Language, falling back to
// English (and setting Language to "English") when that file is missing.
void Init_Language(TApp_State& state);

// The English language file: every default text as an "STRn = text" line,
// pilcrow-bounded where the text has leading or trailing blanks.
QByteArray English_Language_File();
