#pragma once

#include <QCommandLineParser>
#include <QStringList>

// The commands of tessitor-cli. Each runs on the arguments after its name and
// returns the exit status: 0 done, 1 the operation stopped (message on
// stderr), 2 the command line is wrong.
struct TCli_Command
{
    const char* Name;
    const char* Synopsis; // arguments after the name, for the usage text
    const char* Summary;  // one line for the usage text
    int (*Run)(const QStringList& args);
};

int Cli_Compile(const QStringList& args);
int Cli_Scl(const QStringList& args);
int Cli_Ede(const QStringList& args);
int Cli_Check(const QStringList& args);
int Cli_Map(const QStringList& args);
int Cli_Points(const QStringList& args);

// Parses the arguments of one command with the options already added to
// parser. Commands have no --help or --version of their own: "tessitor-cli
// --help" lists the commands.
// Returns false when an option is unknown or lacks its value.
bool Cli_Parse(QCommandLineParser& parser, const char* command, const QStringList& args);
