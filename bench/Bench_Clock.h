#pragma once

// The clocks the benchmarks time with, in seconds.
//  - Thread_Seconds: CPU time of this thread. Ratios taken in turns on it
//    hold while a shared machine's speed drifts.
//  - Process_Seconds: CPU time of the whole process (work a library hands to
//    other threads included).
//  - Wall_Seconds: elapsed time, for what waits on the disk.
#include <ctime>

namespace Bench_Clock_Detail {
inline double Seconds(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}
} // namespace Bench_Clock_Detail

inline double Thread_Seconds()
{
    return Bench_Clock_Detail::Seconds(CLOCK_THREAD_CPUTIME_ID);
}

inline double Process_Seconds()
{
    return Bench_Clock_Detail::Seconds(CLOCK_PROCESS_CPUTIME_ID);
}

inline double Wall_Seconds()
{
    return Bench_Clock_Detail::Seconds(CLOCK_MONOTONIC);
}
