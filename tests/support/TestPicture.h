// Pictures a test draws, written as PNG files into the build folder for a
// person to look at (rows top down, ARGB; alpha is dropped).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

bool WriteTestPicture(const std::string& path, const std::vector<uint32_t>& argb, uint32_t width, uint32_t height);
