/*
 * Fills a HostMemoryUse from the lines of Linux's /proc/self/status, matching each against a small
 * table of field names; a field that is not found keeps its -1.
 */
#include "host/os/HostMemory.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

HostMemoryUse HostGetMemoryUse()
{
    HostMemoryUse use;
    FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) {
        return use;
    }
    const struct {
        const char* field;
        int64_t* value;
    } fields[] = {{"VmRSS:", &use.residentKb},
                  {"VmHWM:", &use.peakResidentKb},
                  {"RssAnon:", &use.residentAnonKb},
                  {"RssFile:", &use.residentFileKb}};
    char line[256];
    while (std::fgets(line, sizeof line, status)) {
        for (const auto& f : fields) {
            const size_t length = std::strlen(f.field);
            // strtoll skips the padding and stops at the unit, so "VmRSS:    5120 kB" stores 5120.
            if (std::strncmp(line, f.field, length) == 0) {
                *f.value = std::strtoll(line + length, nullptr, 10);
            }
        }
    }
    std::fclose(status);
    return use;
}
