// The sky dome: a model three times its file size at the origin, turning
// slowly about its vertical axis, with six sky textures. Under fine weather
// it cross-fades from morning to midday to evening; under clouds, rain or
// the night event it keeps one texture. A cross-fade draws the new texture
// over the old one through the vertex shader "data\shader\SkyBlend.xvu".
#pragma once

#include <cstdint>

#include "engine/render/Transform.h"
#include "host/gfx/D3D8.h"
#include "world/environment/PresetFade.h"

class CModel;
class CModelLibrary;
class CTextureLibrary;
struct ModelBuffers;

// The six sky textures by state: fine morning, midday and evening, clouds,
// rain (the cloud texture again) and the night event.
constexpr int32_t SKY_TEXTURE_COUNT = 6;
extern const char* const SKY_TEXTURE_NAMES[SKY_TEXTURE_COUNT];

// The sky shader's stream: position (v0), normal (v1), texture coordinates (v2).
extern const uint32_t SKY_SHADER_DECLARATION[5];

class CSky {
public:
    CSky() = default;
    ~CSky();
    CSky(const CSky&) = delete;
    CSky& operator=(const CSky&) = delete;

    // Loads the dome (through the model library as the caller has set it),
    // the textures from "sky.tpk" and the shader. 1 on success, 0 on failure.
    int Load(IDirect3DDevice8* device, const char* modelName, CModelLibrary* models, CTextureLibrary* textures);
    // State, current and target texture := index, no fade.
    void SetState(int32_t index);
    // From the steady states 0, 1 and 2 starts a cross-fade to the next time
    // of day; otherwise nothing.
    void StepDayCycle();
    // One frame step: the fade and the turn.
    void Update();
    // The plain draw in a steady state, the blended one while cross-fading.
    void Draw(IDirect3DDevice8* device);
    void ReleaseShader();

    int32_t State() const { return m_Fade.m_State; }
    int32_t CurrentTexture() const { return m_Fade.m_From; }
    int32_t TargetTexture() const { return m_Fade.m_To; }
    float Fade() const { return m_Fade.m_Fade; }
    bool SoftwareProcessing() const { return m_SoftwareProcessing; }
    IDirect3DTexture8* Texture(int32_t index);
    const IDirect3DTexture8* Texture(int32_t index) const;

    CTransform m_Transform;

private:
    void DrawPart(IDirect3DDevice8* device, IDirect3DTexture8* texture);

    CModel* m_Model = nullptr; // owned by the model library
    ModelBuffers* m_Part = nullptr;
    uint32_t m_Shader = 0;
    D3DPRIMITIVETYPE m_PrimitiveType = D3DPT_TRIANGLESTRIP;
    uint32_t m_PrimitiveCount = 0;
    IDirect3DDevice8* m_Device = nullptr;                  // kept for deleting the shader
    IDirect3DTexture8* m_Textures[SKY_TEXTURE_COUNT] = {}; // owned by the texture library
    // The current texture is the fade's from preset, the target its to preset.
    CPresetFade m_Fade;
    bool m_SoftwareProcessing = false;
};
