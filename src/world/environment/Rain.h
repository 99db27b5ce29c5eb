// 300 falling rain streaks drawn as lines around the spot ahead of the
// camera; where a streak reaches the water it asks the water effects for a
// rain ripple. Active only while it rains.
#pragma once

#include <cstdint>
#include <memory>

#include "host/dx/DxMath.h"
#include "host/gfx/D3D8.h"

class CWaterEffects;

constexpr int32_t RAIN_STREAK_COUNT = 300;
constexpr uint32_t RAIN_FVF = D3DFVF_XYZ | D3DFVF_DIFFUSE; // 0x42

struct RainVertex {
    float x, y, z;
    D3DCOLOR colour;
};
static_assert(sizeof(RainVertex) == 16);

constexpr uint32_t RAIN_BUFFER_BYTES = RAIN_STREAK_COUNT * 2 * sizeof(RainVertex); // 9600

struct RainSpeeds {
    float top; // along y per frame step
    float bottom;
};

class CRain {
public:
    CRain();
    ~CRain();
    CRain(const CRain&) = delete;
    CRain& operator=(const CRain&) = delete;

    // Scatters the streaks and creates the vertex buffer. 1 or 0.
    int Init(IDirect3DDevice8* device);
    // One frame step about the camera's world matrix; nothing while off or
    // while the buffer is missing after a failed restore.
    void Update(const D3DXMATRIX& cameraWorld, CWaterEffects* effects);
    void Draw(IDirect3DDevice8* device);
    // 0 or the failing call's code.
    HRESULT RestoreDeviceObjects(IDirect3DDevice8* device);
    void InvalidateDeviceObjects();
    void Release();

    // Streak i is vertices 2i (top) and 2i + 1 (bottom).
    const RainVertex* Vertices() const { return m_Vertices.get(); }
    RainVertex* Vertices() { return m_Vertices.get(); }
    const RainSpeeds* Speeds() const { return m_Speeds.get(); }
    bool HasBuffer() const { return m_VertexBuffer != nullptr; }

    int32_t m_On = 0; // written by the stage: 1 while it rains

private:
    HRESULT CreateBuffer(IDirect3DDevice8* device);
    void Upload();

    IDirect3DVertexBuffer8* m_VertexBuffer = nullptr;
    std::unique_ptr<RainVertex[]> m_Vertices;
    std::unique_ptr<RainSpeeds[]> m_Speeds;
};
