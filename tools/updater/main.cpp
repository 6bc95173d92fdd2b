// Stand-in for the external updater.
#include <cstdio>

int main()
{
    std::fprintf(stderr, "Ethernet_Update: not available yet\n");
    return 1;
}
