// The river and waterfall of the first lake spot: two water models whose
// texture scrolls along the flow ("wf_01.xop", "wf_02.xop" with
// "river.dds"), spray thrown from the vertices of a third ("wf_p0.xop"),
// and the looped sound of falling water ("se32.wav") whose volume and pan
// follow the listener.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "host/dx/DxMath.h"
#include "host/gfx/D3D8.h"
#include "world/environment/WaterEffects.h"

class CModel;
class CModelLibrary;
class CSoundClip;
class CSoundDevice;
class CTextureLibrary;
struct ModelBuffers;

// Position, normal, colour, one texture coordinate pair (FVF 0x152): the
// river models' vertices.
struct RiverVertex {
    float x, y, z;
    float nx, ny, nz;
    D3DCOLOR diffuse;
    float u, v;
};
static_assert(sizeof(RiverVertex) == 36);

constexpr uint32_t RIVER_FVF = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1;
constexpr float WATERFALL_NEAR_DISTANCE = 40.0f;
constexpr float WATERFALL_SOUND_DISTANCE = 70.0f;

class CWaterfall {
public:
    CWaterfall();
    ~CWaterfall();
    CWaterfall(const CWaterfall&) = delete;
    CWaterfall& operator=(const CWaterfall&) = delete;

    // Models and river texture from the spot folder, spray frames from
    // "Data\Cmn\" through the common library; 1, or 0 when one is missing or
    // a model's vertex format is not the one the scroll or the spray needs.
    int Load(IDirect3DDevice8* device, const char* folder, CModelLibrary* models, CTextureLibrary* textures,
             CTextureLibrary* commonTextures);
    // Creates the sound clip; 0, or the sound device's failure code.
    HRESULT LoadSound(CSoundDevice* sound);
    // One frame step: spray, texture scroll, near flag, sound.
    void Update(float speedA, float speedB, const D3DXMATRIX& listener);
    // River and spray; with nearOnly set, only while the listener is near.
    void Draw(IDirect3DDevice8* device, int32_t nearOnly);
    void Release();
    // Stops the sound (the stage stops spot sounds).
    void StopSound();

    int32_t IsNear() const { return m_Near; }
    const D3DXVECTOR3& SprayCentre() const { return m_SprayCentre; }
    const std::vector<D3DXVECTOR3>& SprayPoints() const { return m_SprayPoints; }
    const std::vector<RiverVertex>& RiverCopy(int32_t i) const { return m_Copies[i]; }
    CSoundClip* Sound() { return m_Sound.get(); }
    const CSoundClip* Sound() const { return m_Sound.get(); }
    const CSplashSet& Spray() const { return m_Spray; }

    // The clip's volume in hundredths of a decibel at a distance from the spray.
    static int32_t VolumeAt(float distance);

private:
    void Scroll(int32_t river, float speed);

    CModel* m_Models[2] = {nullptr, nullptr}; // owned by the model library
    ModelBuffers* m_Parts[2] = {nullptr, nullptr};
    IDirect3DTexture8* m_RiverTexture = nullptr; // owned by the texture library
    std::vector<RiverVertex> m_Copies[2];
    CSplashSet m_Spray;
    std::vector<D3DXVECTOR3> m_SprayPoints;
    D3DXVECTOR3 m_SprayCentre{0, 0, 0};
    int32_t m_Near = 0;
    std::unique_ptr<CSoundClip> m_Sound;
};
