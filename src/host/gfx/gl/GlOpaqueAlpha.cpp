#include "host/gfx/gl/GlOpaqueAlpha.h"

#include <cstring>

#include "host/gfx/D3D8Types.h"

namespace {

// An argument's alpha as GlFragmentSource reads it.
bool ArgIsOne(uint32_t arg, int stage, bool current, const GlFragmentKey::Stage& st, const GlAlphaInputs& in)
{
    switch (arg) {
    case D3DTA_DIFFUSE:
        return in.diffuse;
    case D3DTA_CURRENT:
        return current;
    case D3DTA_TEXTURE:
        return !st.hasTexture || in.texture[stage]; // a stage without a texture reads white
    case D3DTA_TFACTOR:
        return in.textureFactor;
    case D3DTA_SPECULAR:
        return false;
    default:
        return current; // the source reads "cur" for any other argument
    }
}

} // namespace

bool GlFragmentAlphaIsOne(const GlFragmentKey& key, const GlAlphaInputs& inputs)
{
    bool current = inputs.diffuse;
    for (int stage = 0; stage < 2; ++stage) {
        const auto& st = key.stages[stage];
        if (st.colorOp == D3DTOP_DISABLE || st.colorOp == 0) break;
        if (st.alphaOp == D3DTOP_DISABLE || st.alphaOp == 0) continue; // alpha carried on
        const bool a = ArgIsOne(st.alphaArg1, stage, current, st, inputs);
        const bool b = ArgIsOne(st.alphaArg2, stage, current, st, inputs);
        switch (st.alphaOp) {
        case D3DTOP_SELECTARG2:
            current = b;
            break;
        // The products of ones, clamped, are one; so is a sum with a one in it
        // (every input lies in 0 ... 1).
        case D3DTOP_MODULATE:
        case D3DTOP_MODULATE2X:
        case D3DTOP_MODULATE4X:
            current = a && b;
            break;
        case D3DTOP_ADD:
            current = a || b;
            break;
        default:
            current = a;
            break; // SELECTARG1, and the source's fallback
        }
    }
    return current;
}

bool GlAlphaTestKeepsOpaque(uint32_t func, uint32_t ref)
{
    const float a = 255.0f, r = static_cast<float>(ref);
    switch (func) {
    case D3DCMP_NEVER:
        return false;
    case D3DCMP_LESS:
        return a < r;
    case D3DCMP_EQUAL:
        return a == r;
    case D3DCMP_LESSEQUAL:
        return a <= r;
    case D3DCMP_GREATER:
        return a > r;
    case D3DCMP_NOTEQUAL:
        return a != r;
    case D3DCMP_GREATEREQUAL:
        return a >= r;
    case D3DCMP_ALWAYS:
        return true;
    default:
        return false;
    }
}

bool GlBlendCopiesOpaque(uint32_t src, uint32_t dst)
{
    const bool srcOne = src == D3DBLEND_ONE || src == D3DBLEND_SRCALPHA;
    const bool dstZero = dst == D3DBLEND_ZERO || dst == D3DBLEND_INVSRCALPHA;
    return srcOne && dstZero;
}

bool GlVertexColoursOpaque(const uint8_t* data, uint32_t size, uint32_t stride, uint32_t offset)
{
    if (!data || offset > size || size - offset < 4) return false;
    const uint32_t last = size - 4; // the last byte a colour may start at
    if (stride == 0) return data[offset + 3] == 0xFF;
    for (uint32_t at = offset; at <= last; at += stride) {
        if (data[at + 3] != 0xFF) return false; // D3DCOLOR is B, G, R, A in memory
        if (last - at < stride) break;
    }
    return true;
}

bool GlTexelsOpaque(const uint32_t* argb, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        if ((argb[i] >> 24) != 0xFF) return false;
    }
    return true;
}
