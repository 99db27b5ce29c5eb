// The live windows and their queued messages, inside the host layer.
#pragma once

#include <cstdint>

#include "host/os/HostWindow.h"

HostWindow* HostWindowFromSdlId(uint32_t id);
// Forgets the queued messages of a window that is being destroyed.
void HostDropMessagesFor(const HostWindow* window);
// The first window still open: the main window.
HostWindow* HostFirstLiveWindow();
