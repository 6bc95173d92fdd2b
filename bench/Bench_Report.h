#pragma once

// How the benchmarks report a user action: its time and the share of it that
// is pugixml's own work (parse, build or save), as counters. Times are sums
// in seconds over the runs; wall and pugixml may be 0 (not measured).
#include <benchmark/benchmark.h>

inline void Report_Action(benchmark::State& st, double action, double wall, double pugixml)
{
    const double n = static_cast<double>(st.iterations());
    st.counters["action_ms"] = 1e3 * action / n;
    if (wall > 0)
        st.counters["action_wall_ms"] = 1e3 * wall / n;
    if (pugixml > 0) {
        st.counters["pugixml_ms"] = 1e3 * pugixml / n;
        st.counters["pugixml_share_pct"] = 100 * pugixml / action;
    }
}
