#pragma once

#include <QStringList>

// Each command takes the arguments after its name and returns the exit status.
int Cli_Compile(const QStringList& args);
int Cli_Scl(const QStringList& args);
int Cli_Check(const QStringList& args);
