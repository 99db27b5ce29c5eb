// The driver's script reader over arbitrary bytes: whatever it reads, the
// line it writes for each action reads back as the same action.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "driver/DriverScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::vector<DriverAction> actions;
    std::string error;
    ParseDriverScript(in, 1, &actions, &error);
    for (const DriverAction& act : actions) {
        std::vector<DriverAction> again;
        if (!ParseDriverLine(FormatDriverLine(act), &again, &error) || again.size() != 1 ||
            again[0].frame != act.frame || again[0].verb != act.verb || again[0].text != act.text ||
            again[0].a != act.a || again[0].b != act.b) {
            std::abort();
        }
    }
    return 0;
}
