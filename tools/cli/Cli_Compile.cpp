#include "Cli_Commands.h"

#include <cstdio>

int Cli_Compile(const QStringList&)
{
    std::fprintf(stderr, "tessitor-cli: compile is not available yet\n");
    return 3;
}
