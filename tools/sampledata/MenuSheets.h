// The front end's interface sheets, painted from the cell table the screens
// draw from (engine/ui/MenuCells.h).
#pragma once

#include <cstdint>

#include "DdsWrite.h"
#include "engine/ui/MenuCells.h"

// The sheet painted from the table, 512 by 512 unless asked otherwise.
SampleImage BuildMenuSheet(const char* sheet, uint32_t width = 512, uint32_t height = 512);
