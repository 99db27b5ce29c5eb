// The cupped popper (category 0, model 12): it skates on the surface,
// zigzags from side to side, leaves a wake of rings and pops with a splash
// when the pull jerks. A tassel of 24 fine lines fans out below its rear
// hook, drawn from a buffer of its own: a managed one for the plain draw and
// a dynamic default-pool one that the faded draw rewrites with its alpha.
#pragma once

#include <cstdint>

#include "world/tackle/TopwaterLure.h"

struct LureLineVertex {
    float x, y, z;
    uint32_t colour;
};

constexpr int32_t TASSEL_LINES = 24;
constexpr int32_t TASSEL_VERTICES = 2 * TASSEL_LINES;
constexpr uint32_t TASSEL_BUFFER_BYTES = TASSEL_VERTICES * sizeof(LureLineVertex);

class CSurfaceLure : public CTopwaterLure {
public:
    CSurfaceLure();
    ~CSurfaceLure() override { Release(); }

    int Load(IDirect3DDevice8* device, int32_t model, CModelLibrary* models, CTextureLibrary* textures) override;
    void UpdatePhysics(const D3DXVECTOR3& pull, const D3DXVECTOR3& rodTip, CWaterEffects* effects, CGameSound* sound,
                       int32_t approaching) override;
    void Draw(IDirect3DDevice8* device) override;
    void DrawFaded(IDirect3DDevice8* device, float alpha) override;
    HRESULT RestoreDeviceObjects(IDirect3DDevice8* device) override;
    HRESULT InvalidateDeviceObjects() override;
    void Release() override;

    LureLineVertex m_TasselVertices[TASSEL_VERTICES] = {};
    IDirect3DVertexBuffer8* m_StaticTassel = nullptr;
    IDirect3DVertexBuffer8* m_DynamicTassel = nullptr;
    float m_LastSpeed = 0;

private:
    HRESULT CreateDynamicTassel(IDirect3DDevice8* device);
    void DrawTassel(IDirect3DDevice8* device, IDirect3DVertexBuffer8* buffer);
};
