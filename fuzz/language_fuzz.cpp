// libFuzzer target: see Fuzz_Language in Fuzz_Entries.h.
#include "Fuzz_Entries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    Fuzz_Language(data, size);
    return 0;
}
