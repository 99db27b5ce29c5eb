// Draws whose every fragment has alpha exactly 1. Such a draw's alpha test
// can only pass or only fail, and blending it by its own alpha over what is
// there is a plain copy; the device then drops the discard (so the
// rasteriser tests depth before shading) and the blend (no read of the
// target) without a pixel of the picture changing. The answer is proved from
// the texture stages and what is known of their inputs, never guessed: an
// input not known to be opaque makes the draw's alpha unknown.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/gfx/gl/GlShaderSource.h"

// The alpha inputs of a draw known to be exactly 1.
struct GlAlphaInputs {
    bool diffuse = false;             // the interpolated diffuse colour's alpha
    bool texture[2] = {false, false}; // the texture bound at each stage
    bool textureFactor = false;       // D3DRS_TEXTUREFACTOR's alpha
};

// Whether the fragment stage that `key` writes ends with alpha exactly 1.
bool GlFragmentAlphaIsOne(const GlFragmentKey& key, const GlAlphaInputs& inputs);

// Whether an alpha test of `func` against `ref` keeps a fragment of alpha 255.
bool GlAlphaTestKeepsOpaque(uint32_t func, uint32_t ref);

// Whether blending by `src` and `dst` writes the source unchanged when the
// source's alpha is 1.
bool GlBlendCopiesOpaque(uint32_t src, uint32_t dst);

// Whether every whole vertex in `size` bytes of `stride` holds a colour of
// alpha 255 at `offset` (a stride of 0 repeats the first vertex).
bool GlVertexColoursOpaque(const uint8_t* data, uint32_t size, uint32_t stride, uint32_t offset);

// Whether every texel of `count` ARGB words has alpha 255.
bool GlTexelsOpaque(const uint32_t* argb, size_t count);
