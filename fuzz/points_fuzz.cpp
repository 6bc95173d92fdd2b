// libFuzzer target: see Fuzz_Points in Fuzz_Entries.h.
#include "Fuzz_Entries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    Fuzz_Points(data, size);
    return 0;
}
