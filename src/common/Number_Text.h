#pragma once

#include <QChar>
#include <QString>

// The one integer reader of the program: optional sign and decimal digits,
// within the 32-bit signed range, nothing else (no blanks, no hex).
bool Str_To_Int(const QString& text, int& value);
int Str_To_Int_Def(const QString& text, int def);

// Removes every leading and trailing character of code 32 or less.
QString Trim_Ctl(const QString& text);

// Splits a dotted IPv4 address into four trimmed parts. Returns true when the
// text has four parts that each read as an integer in 0..255. The parts are
// delivered even for an invalid address once four were found; a fourth part
// keeps any further dots ("1.2.3.4.5" gives d = "4.5", not valid).
bool Split_IP_Address(const QString& text, QString& a, QString& b, QString& c, QString& d);

// The user's decimal separator: "," or "." from the locale, "," otherwise.
QChar Read_Decimal_Separator();

// Converts a decimal text whatever separator the user typed: every "," or "."
// is read as `separator`. On failure value is 1.0 and the result false.
bool Str_To_Single(const QString& text, QChar separator, float& value);
