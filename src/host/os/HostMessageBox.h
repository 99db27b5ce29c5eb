// The message box: a modal box on the display, or a line on stderr when no
// display can show one (a headless run). A test can take the boxes instead.
#pragma once

#include <cstdint>

constexpr uint32_t MB_ICONERROR = 0x00000010;
constexpr uint32_t MB_ICONWARNING = 0x00000030;

void HostMessageBox(const char* caption, const char* text, uint32_t flags);

// Every box goes to the hook instead while one is set (null to clear).
using HostMessageBoxHook = void (*)(const char* caption, const char* text, uint32_t flags);
void HostSetMessageBoxHook(HostMessageBoxHook hook);
