// Translates a decoded vertex shader 1.1 into a GLSL vertex stage that
// feeds the device's fragment stage (oD0/oD1 the colours, oT0/oT1 the
// coordinates of stages 0 and 1, oFog the vertex fog factor).
#pragma once

#include <string>

#include "host/gfx/GfxDevice.h"

std::string VsTranslateToGlsl(const GfxVertexShader& shader, uint32_t clipMask);
