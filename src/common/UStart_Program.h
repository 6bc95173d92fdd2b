#pragma once

#include "Program_Run.h"

#include <QString>

class QWidget;

inline constexpr int Start_Program_Timeout_Ms = 150000;

// Starts the program NomeSW with the command line Parameter (split like a
// shell's words; empty for none) in the program's own folder, and waits for
// its end at most timeout_ms. While it waits a small modal busy dialog over
// parent keeps repainting and blocks input to the program's windows; it has
// no button and cannot be closed by the user.
//
// tipo asks for the program's window to be hidden; on this platform a started
// program opens its own windows, so it only shows in the dialog's text.
// Standard output and error are read merged: the result keeps their last
// lines, and a shown program's output is still copied to our own standard
// output (the terminal that started us); a hidden program's goes nowhere else.
//
// A program that cannot be started returns Not_Started at once, without a
// message. One that ends returns Finished with its exit status, or Crashed
// with the signal that ended it. After the time-out the program is left
// running (it is not ours to kill mid-transfer; a shown one's later output
// still reaches our standard output), and Timed_Out is returned with the
// lines printed so far. Never throws.
//
// wait_text is the dialog's line, from the caller's text table: %1 becomes
// the program's file name, %2 the longest wait in seconds. Empty: the
// dialog shows the file name alone.
TProgram_Run Start_Program(const QString& NomeSW, const QString& Parameter, bool tipo, QWidget* parent = nullptr,
                           int timeout_ms = Start_Program_Timeout_Ms, const QString& wait_text = QString());
