// The live windows, for the message translation inside the host layer.
#pragma once

#include <cstdint>

#include "host/os/HostWindow.h"

HostWindow* HostWindowFromSdlId(uint32_t id);
bool HostWindowIsLive(const HostWindow* window);
// The first window still open: the main window.
HostWindow* HostFirstLiveWindow();
