// The process's own memory as the system counts it: what is resident now
// and the most that has been, for the long runs and the benchmarks that
// watch it.
#pragma once

#include <cstdint>

// In kB; -1 where the system does not say. The resident memory is the
// process's own (anonymous) plus the pages of files it maps (code of the
// libraries, shared with other processes) that are in memory.
struct HostMemoryUse {
    int64_t residentKb = -1;
    int64_t peakResidentKb = -1;
    int64_t residentAnonKb = -1;
    int64_t residentFileKb = -1;
};

HostMemoryUse HostGetMemoryUse();
