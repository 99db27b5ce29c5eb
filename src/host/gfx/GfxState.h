// Everything a device remembers between calls: render states, texture
// stages, transforms, lights, material, bindings, and the checks of which
// states and values the device handles.
#pragma once

#include <array>
#include <vector>

#include "host/gfx/D3D8.h"

constexpr uint32_t kGfxRenderStateCount = 256;
constexpr uint32_t kGfxStageCount = 8;
constexpr uint32_t kGfxBlendStages = 2; // stages that take part in blending
constexpr uint32_t kGfxMaxActiveLights = 8;
constexpr uint32_t kGfxStageStateCount = 32;
constexpr uint32_t kGfxWorldMatrixCount = 256;
constexpr uint32_t kGfxClipPlaneCount = 6;
constexpr uint32_t kGfxStreamCount = 2;
constexpr uint32_t kGfxVsConstCount = 96;

// World matrix n of the indexed vertex blend.
constexpr D3DTRANSFORMSTATETYPE GfxWorldMatrix(uint32_t n)
{
    return static_cast<D3DTRANSFORMSTATETYPE>(D3DTS_WORLD + n);
}

D3DMATRIX GfxIdentityMatrix();

struct GfxLightSlot {
    D3DLIGHT8 light;
    bool set = false;
    bool enabled = false;
};

struct GfxStream {
    IDirect3DVertexBuffer8* buffer = nullptr;
    uint32_t stride = 0;
};

struct GfxState {
    std::array<uint32_t, kGfxRenderStateCount> renderStates{};
    std::array<std::array<uint32_t, kGfxStageStateCount>, kGfxStageCount> stageStates{};
    D3DMATRIX view = GfxIdentityMatrix();
    D3DMATRIX projection = GfxIdentityMatrix();
    std::array<D3DMATRIX, 8> texture{};
    std::vector<D3DMATRIX> world = std::vector<D3DMATRIX>(kGfxWorldMatrixCount, GfxIdentityMatrix());
    D3DMATERIAL8 material;
    std::vector<GfxLightSlot> lights;
    std::array<std::array<float, 4>, kGfxClipPlaneCount> clipPlanes{};
    std::array<IDirect3DTexture8*, kGfxStageCount> textures{};
    uint32_t vertexShader = 0;
    std::array<GfxStream, kGfxStreamCount> streams{};
    IDirect3DIndexBuffer8* indices = nullptr;
    uint32_t baseVertexIndex = 0;
    D3DVIEWPORT8 viewport;
    std::array<std::array<float, 4>, kGfxVsConstCount> vsConstants{};
};

// The device's initial state (the platform's defaults) for a viewport.
void GfxDefaultState(GfxState* state, uint32_t width, uint32_t height);

// Whether the device handles a render state, and the value given.
bool GfxRenderStateKnown(D3DRENDERSTATETYPE state);
bool GfxRenderStateValueValid(D3DRENDERSTATETYPE state, uint32_t value);
bool GfxStageStateKnown(D3DTEXTURESTAGESTATETYPE type);
bool GfxStageStateValueValid(D3DTEXTURESTAGESTATETYPE type, uint32_t value);
bool GfxTransformKnown(D3DTRANSFORMSTATETYPE state);

// Readable names for the call log.
const char* GfxRenderStateName(D3DRENDERSTATETYPE state);
const char* GfxStageStateName(D3DTEXTURESTAGESTATETYPE type);
