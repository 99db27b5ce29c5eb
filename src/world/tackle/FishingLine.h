// The fishing line: a chain of 64 points from the rod tip to the lure, drawn
// as one translucent line strip. It carries the length the reel pays out and
// takes in, and the strain the fight builds up.
#pragma once

#include <cstdint>
#include <memory>

#include "host/dx/DxMath.h"
#include "host/gfx/D3D8.h"

struct LineVertex {
    float x, y, z;
    D3DCOLOR colour;
};
static_assert(sizeof(LineVertex) == 16);

constexpr uint32_t LINE_FVF = D3DFVF_XYZ | D3DFVF_DIFFUSE; // 0x042
constexpr int32_t LINE_POINT_COUNT = 64;
constexpr int32_t LINE_TYPE_COUNT = 5;

// Red, green and blue of each line type, 0 to 1.
extern const float g_LineColours[LINE_TYPE_COUNT][3];

class CFishingLine {
public:
    CFishingLine();
    ~CFishingLine();
    CFishingLine(const CFishingLine&) = delete;
    CFishingLine& operator=(const CFishingLine&) = delete;

    // The dynamic vertex buffer and the system copy; the device's failure
    // code, or 0.
    HRESULT Create(IDirect3DDevice8* device);
    // The points into the system copy and on into the buffer.
    HRESULT Upload();

    // The length never goes below 0.
    void ReelIn(float amount);
    // The ends; the length grows to their distance, never shrinks.
    void SetEndsAndStretch(const D3DXVECTOR3& rodEnd, const D3DXVECTOR3& lureEnd);
    void SetEnds(const D3DXVECTOR3& rodEnd, const D3DXVECTOR3& lureEnd, float length);
    // The points evenly on the straight line between the ends.
    HRESULT Straighten();
    // One tick of sinking and relaxing the links.
    HRESULT Simulate();
    // strain + amount - 0.01, never below 0.
    void AddStrain(float amount);
    // The line let out or reeled in to a length, and strained to a strain,
    // at once.
    void SetLength(float length) { m_LineLength = length; }
    void SetStrain(float strain) { m_Strain = strain; }

    HRESULT Draw(IDirect3DDevice8* device);
    HRESULT InvalidateDeviceObjects();
    HRESULT RestoreDeviceObjects(IDirect3DDevice8* device);
    void Release();

    // The colour of every vertex for the current line type.
    D3DCOLOR VertexColour() const;
    // The dynamic vertex buffer and its system copy (null until made, and
    // the buffer again between a device's loss and its restore).
    const IDirect3DVertexBuffer8* VertexBuffer() const { return m_VertexBuffer; }
    const LineVertex* VertexCopy() const { return m_VertexCopy.get(); }

    D3DXVECTOR3 m_RodEnd;
    D3DXVECTOR3 m_LureEnd;
    float m_LineLength = 0;
    float m_Strain = 0;
    D3DXVECTOR3 m_Points[LINE_POINT_COUNT];
    int32_t m_LineType = 0;

private:
    IDirect3DVertexBuffer8* m_VertexBuffer = nullptr;
    std::unique_ptr<LineVertex[]> m_VertexCopy;

    HRESULT CreateBuffer(IDirect3DDevice8* device);
};
