// Marks the code a benchmark measures, so that an instruction count covers exactly that code:
//
//   valgrind --tool=callgrind --collect-atstart=no build/perf/bench_chain --benchmark_filter=ChainFrame/50/
//
// counts only what runs inside a MeasuredZone; divide the collected instructions by the
// benchmark's "zones" counter (every zone run, the benchmark's warm-up runs included). Outside
// valgrind a zone costs a few instructions.
#pragma once
#include <cstdint>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define CHAINROLL_ZONE_TOGGLE() CALLGRIND_TOGGLE_COLLECT
#else
#define CHAINROLL_ZONE_TOGGLE() ((void)0)
#endif

class MeasuredZone {
public:
    MeasuredZone() { CHAINROLL_ZONE_TOGGLE(); }
    ~MeasuredZone() {
        CHAINROLL_ZONE_TOGGLE();
        ++runs_;
    }
    MeasuredZone(const MeasuredZone&) = delete;
    MeasuredZone& operator=(const MeasuredZone&) = delete;
    // Zones run so far in this process.
    static double runs() { return static_cast<double>(runs_); }

private:
    static inline uint64_t runs_ = 0;
};
