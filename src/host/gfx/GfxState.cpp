#include "host/gfx/GfxState.h"

#include <bit>
#include <cstring>

D3DMATRIX GfxIdentityMatrix()
{
    D3DMATRIX m;
    std::memset(&m, 0, sizeof m);
    m._11 = m._22 = m._33 = m._44 = 1.0f;
    return m;
}

static uint32_t FloatBits(float f) { return std::bit_cast<uint32_t>(f); }

void GfxDefaultState(GfxState* s, uint32_t width, uint32_t height)
{
    *s = GfxState();
    auto& rs = s->renderStates;
    rs[D3DRS_ZENABLE] = D3DZB_TRUE;
    rs[D3DRS_FILLMODE] = D3DFILL_SOLID;
    rs[D3DRS_SHADEMODE] = 2; // gouraud
    rs[D3DRS_ZWRITEENABLE] = 1;
    rs[D3DRS_LASTPIXEL] = 1;
    rs[D3DRS_SRCBLEND] = D3DBLEND_ONE;
    rs[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
    rs[D3DRS_CULLMODE] = D3DCULL_CCW;
    rs[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
    rs[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
    rs[D3DRS_FOGSTART] = FloatBits(0.0f);
    rs[D3DRS_FOGEND] = FloatBits(1.0f);
    rs[D3DRS_FOGDENSITY] = FloatBits(1.0f);
    rs[D3DRS_TEXTUREFACTOR] = 0xFFFFFFFFu;
    rs[D3DRS_CLIPPING] = 1;
    rs[D3DRS_LIGHTING] = 1;
    rs[D3DRS_COLORVERTEX] = 1;
    rs[D3DRS_LOCALVIEWER] = 1;
    rs[D3DRS_DIFFUSEMATERIALSOURCE] = D3DMCS_COLOR1;
    rs[D3DRS_SPECULARMATERIALSOURCE] = D3DMCS_COLOR2;
    rs[D3DRS_AMBIENTMATERIALSOURCE] = D3DMCS_MATERIAL;
    rs[D3DRS_EMISSIVEMATERIALSOURCE] = D3DMCS_MATERIAL;
    rs[D3DRS_POINTSIZE] = FloatBits(1.0f);
    rs[D3DRS_COLORWRITEENABLE] = 0xF;
    for (uint32_t i = 0; i < kGfxStageCount; ++i) {
        auto& ts = s->stageStates[i];
        ts[D3DTSS_COLOROP] = i == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        ts[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
        ts[D3DTSS_COLORARG2] = D3DTA_CURRENT;
        ts[D3DTSS_ALPHAOP] = i == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
        ts[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
        ts[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
        ts[D3DTSS_TEXCOORDINDEX] = i;
        ts[D3DTSS_ADDRESSU] = D3DTADDRESS_WRAP;
        ts[D3DTSS_ADDRESSV] = D3DTADDRESS_WRAP;
        ts[D3DTSS_MAGFILTER] = D3DTEXF_POINT;
        ts[D3DTSS_MINFILTER] = D3DTEXF_POINT;
        ts[D3DTSS_MIPFILTER] = D3DTEXF_NONE;
        ts[D3DTSS_TEXTURETRANSFORMFLAGS] = D3DTTFF_DISABLE;
        s->texture[i] = GfxIdentityMatrix();
    }
    s->viewport.X = 0;
    s->viewport.Y = 0;
    s->viewport.Width = width;
    s->viewport.Height = height;
    s->viewport.MinZ = 0.0f;
    s->viewport.MaxZ = 1.0f;
}

bool GfxRenderStateKnown(D3DRENDERSTATETYPE state) { return GfxRenderStateName(state)[0] != '?'; }

static bool IsBool(uint32_t v) { return v <= 1; }
static bool IsBlend(uint32_t v) { return v >= D3DBLEND_ZERO && v <= D3DBLEND_INVDESTCOLOR; }
static bool IsCmp(uint32_t v) { return v >= D3DCMP_NEVER && v <= D3DCMP_ALWAYS; }
static bool IsMcs(uint32_t v) { return v <= D3DMCS_COLOR2; }

bool GfxRenderStateValueValid(D3DRENDERSTATETYPE state, uint32_t v)
{
    switch (state) {
    case D3DRS_ZENABLE:
        return v <= D3DZB_TRUE;
    case D3DRS_FILLMODE:
        return v >= D3DFILL_POINT && v <= D3DFILL_SOLID;
    case D3DRS_SHADEMODE:
        return v == 2; // gouraud
    case D3DRS_SRCBLEND:
    case D3DRS_DESTBLEND:
        return IsBlend(v);
    case D3DRS_CULLMODE:
        return v >= D3DCULL_NONE && v <= D3DCULL_CCW;
    case D3DRS_ZFUNC:
    case D3DRS_ALPHAFUNC:
        return IsCmp(v);
    case D3DRS_ALPHAREF:
        return v <= 0xFF;
    case D3DRS_FOGTABLEMODE:
    case D3DRS_FOGVERTEXMODE:
        return v <= D3DFOG_LINEAR;
    // Anti-aliased edges and stencil have no drawing of their own here:
    // only "off" is taken.
    case D3DRS_EDGEANTIALIAS:
    case D3DRS_STENCILENABLE:
        return v == 0;
    case D3DRS_DIFFUSEMATERIALSOURCE:
    case D3DRS_SPECULARMATERIALSOURCE:
    case D3DRS_AMBIENTMATERIALSOURCE:
    case D3DRS_EMISSIVEMATERIALSOURCE:
        return IsMcs(v);
    case D3DRS_VERTEXBLEND:
        return v <= D3DVBF_3WEIGHTS;
    case D3DRS_CLIPPLANEENABLE:
        return v < (1u << kGfxClipPlaneCount);
    case D3DRS_COLORWRITEENABLE:
        return v <= 0xF;
    case D3DRS_ZWRITEENABLE:
    case D3DRS_ALPHATESTENABLE:
    case D3DRS_LASTPIXEL:
    case D3DRS_DITHERENABLE:
    case D3DRS_ALPHABLENDENABLE:
    case D3DRS_FOGENABLE:
    case D3DRS_SPECULARENABLE:
    case D3DRS_RANGEFOGENABLE:
    case D3DRS_CLIPPING:
    case D3DRS_LIGHTING:
    case D3DRS_COLORVERTEX:
    case D3DRS_LOCALVIEWER:
    case D3DRS_NORMALIZENORMALS:
    case D3DRS_SOFTWAREVERTEXPROCESSING:
    case D3DRS_INDEXEDVERTEXBLENDENABLE:
        return IsBool(v);
    case D3DRS_ZBIAS:
        return v == 0;
    case D3DRS_POINTSIZE:
        return v == FloatBits(1.0f);
    case D3DRS_FOGCOLOR:
    case D3DRS_FOGSTART:
    case D3DRS_FOGEND:
    case D3DRS_FOGDENSITY:
    case D3DRS_TEXTUREFACTOR:
    case D3DRS_AMBIENT:
        return true;
    default:
        return false;
    }
}

bool GfxStageStateKnown(D3DTEXTURESTAGESTATETYPE type) { return GfxStageStateName(type)[0] != '?'; }

static bool IsArg(uint32_t v)
{
    // Only the plain selectors: no complement or alpha-replicate modifiers.
    return v <= D3DTA_SPECULAR;
}

bool GfxStageStateValueValid(D3DTEXTURESTAGESTATETYPE type, uint32_t v)
{
    switch (type) {
    case D3DTSS_COLOROP:
    case D3DTSS_ALPHAOP:
        return v >= D3DTOP_DISABLE && v <= D3DTOP_ADD;
    case D3DTSS_COLORARG1:
    case D3DTSS_COLORARG2:
    case D3DTSS_ALPHAARG1:
    case D3DTSS_ALPHAARG2:
        return IsArg(v);
    case D3DTSS_TEXCOORDINDEX: {
        uint32_t mode = v & 0xFFFF0000u;
        return (v & 0xFFFF) < 8 &&
               (mode == D3DTSS_TCI_PASSTHRU || mode == D3DTSS_TCI_CAMERASPACENORMAL ||
                mode == D3DTSS_TCI_CAMERASPACEPOSITION || mode == D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR);
    }
    case D3DTSS_ADDRESSU:
    case D3DTSS_ADDRESSV:
        return v >= D3DTADDRESS_WRAP && v <= D3DTADDRESS_CLAMP;
    case D3DTSS_MAGFILTER:
    case D3DTSS_MINFILTER:
        return v == D3DTEXF_POINT || v == D3DTEXF_LINEAR;
    case D3DTSS_MIPFILTER:
        return v <= D3DTEXF_LINEAR;
    case D3DTSS_TEXTURETRANSFORMFLAGS:
        return v <= D3DTTFF_COUNT4;
    default:
        return false;
    }
}

bool GfxTransformKnown(D3DTRANSFORMSTATETYPE state)
{
    return state == D3DTS_VIEW || state == D3DTS_PROJECTION || (state >= D3DTS_TEXTURE0 && state <= D3DTS_TEXTURE7) ||
           (state >= D3DTS_WORLD && state < D3DTS_WORLD + kGfxWorldMatrixCount);
}

const char* GfxRenderStateName(D3DRENDERSTATETYPE state)
{
    switch (state) {
        // clang-format off
#define NAME(x) \
    case D3DRS_##x: return #x;
        NAME(ZENABLE) NAME(FILLMODE) NAME(SHADEMODE) NAME(ZWRITEENABLE) NAME(ALPHATESTENABLE) NAME(LASTPIXEL)
        NAME(SRCBLEND) NAME(DESTBLEND) NAME(CULLMODE) NAME(ZFUNC) NAME(ALPHAREF) NAME(ALPHAFUNC) NAME(DITHERENABLE)
        NAME(ALPHABLENDENABLE) NAME(FOGENABLE) NAME(SPECULARENABLE) NAME(FOGCOLOR) NAME(FOGTABLEMODE) NAME(FOGSTART)
        NAME(FOGEND) NAME(FOGDENSITY) NAME(EDGEANTIALIAS) NAME(ZBIAS) NAME(RANGEFOGENABLE) NAME(STENCILENABLE)
        NAME(TEXTUREFACTOR) NAME(CLIPPING) NAME(LIGHTING) NAME(AMBIENT) NAME(FOGVERTEXMODE) NAME(COLORVERTEX)
        NAME(LOCALVIEWER) NAME(NORMALIZENORMALS) NAME(DIFFUSEMATERIALSOURCE) NAME(SPECULARMATERIALSOURCE)
        NAME(AMBIENTMATERIALSOURCE) NAME(EMISSIVEMATERIALSOURCE) NAME(VERTEXBLEND) NAME(CLIPPLANEENABLE)
        NAME(SOFTWAREVERTEXPROCESSING) NAME(POINTSIZE) NAME(INDEXEDVERTEXBLENDENABLE) NAME(COLORWRITEENABLE)
#undef NAME
            // clang-format on
            default : return "?";
    }
}

const char* GfxStageStateName(D3DTEXTURESTAGESTATETYPE type)
{
    switch (type) {
        // clang-format off
#define NAME(x) \
    case D3DTSS_##x: return #x;
        NAME(COLOROP) NAME(COLORARG1) NAME(COLORARG2) NAME(ALPHAOP) NAME(ALPHAARG1) NAME(ALPHAARG2)
        NAME(TEXCOORDINDEX) NAME(ADDRESSU) NAME(ADDRESSV) NAME(MAGFILTER) NAME(MINFILTER) NAME(MIPFILTER)
        NAME(TEXTURETRANSFORMFLAGS)
#undef NAME
            // clang-format on
            default : return "?";
    }
}
