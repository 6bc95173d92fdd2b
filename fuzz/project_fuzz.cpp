// libFuzzer target: see Fuzz_Project in Fuzz_Entries.h.
#include "Fuzz_Entries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    Fuzz_Project(data, size);
    return 0;
}
