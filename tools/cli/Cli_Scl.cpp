#include "Cli_Commands.h"

#include <cstdio>

int Cli_Scl(const QStringList&)
{
    std::fprintf(stderr, "tessitor-cli: scl is not available yet\n");
    return 3;
}
