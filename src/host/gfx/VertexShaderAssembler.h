// Assembles vertex shader 1.1 text into the token stream the device's
// CreateVertexShader takes (version token first, end token last).
//
//   vs.1.1
//   m4x4 oPos, v0, c4      ; comments after ';' or '//'
//   mov oD0, c2
//   mad r0.xy, -v1.yxzw, c[a0.x + 8], r1
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// False with a message naming the line on anything outside the set.
bool VertexShaderAssemble(const std::string& text, std::vector<uint32_t>* tokens, std::string* error);
