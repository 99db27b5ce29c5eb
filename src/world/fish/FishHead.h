// The fish's head: the morph mesh "head.xop" with its open-mouthed target
// "head_t.xop", a wobble of its heading while the fish swims fast, and the
// mouth opening and closing at a rate per frame step.
#pragma once

#include <cstdint>

#include "engine/render/Transform.h"
#include "world/fish/MorphMesh.h"

enum FishMouthState : int32_t {
    MOUTH_CLOSED = 0,
    MOUTH_CLOSING = 1,
    MOUTH_OPEN = 2,
    MOUTH_OPENING = 3,
};

class CFishHead {
public:
    CFishHead();
    ~CFishHead();
    CFishHead(const CFishHead&) = delete;
    CFishHead& operator=(const CFishHead&) = delete;

    int Load(IDirect3DDevice8* device, CModelLibrary* models, CTextureLibrary* textures);
    void Update(const D3DXMATRIX& parent);
    void OpenMouth(float rate);
    void CloseMouth(float rate);
    void Draw(IDirect3DDevice8* device);
    void Release();

    CMorphMesh m_Morph;
    CTransform m_Transform;
    D3DXMATRIX m_World;
    int32_t m_Code = 0;
    uint32_t m_WobblePhase = 0;
    float m_Wobble = 0;
    float m_WobbleSpeed = 0;
    float m_WobbleAmplitude = 0;
    uint32_t m_MouthMoving = 0;
    int32_t m_MouthState = MOUTH_CLOSED;
    float m_Mouth = 0;
    float m_MouthRate = 0;
};
