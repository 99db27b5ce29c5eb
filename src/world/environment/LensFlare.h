// The sun as a large glow sprite and, while the shore does not cover it,
// eight flare ghosts on the line from the sun through the screen centre, in
// the 640 by 480 layout frame. The stage projects the sun, sets the visible
// flag and hands the position over; on every second such step it renders a
// 16 by 16 occlusion probe of the view, which ReadProbe inspects at the
// sun's place. The glow's colour follows the time of day with a short fade.
#pragma once

#include <cstdint>

#include "engine/render/Sprite2D.h"
#include "host/dx/DxMath.h"
#include "host/gfx/D3D8.h"
#include "world/environment/PresetFade.h"

class CTextureLibrary;
class ID3DXRenderToSurface;

constexpr int32_t LENS_FLARE_GHOST_COUNT = 8;
constexpr uint32_t LENS_FLARE_PROBE_SIZE = 16;
// One step of the glow's colour fade: 1/180, so a fade lasts 181 steps.
constexpr float LENS_FLARE_FADE_STEP = 0.0055555557f;

struct LensFlareGhost {
    float size; // square, in layout units
    float halfSize;
    float stepFactor; // how far along the sun's line, in steps of 0.2375 of it
    int32_t texture;  // ghost texture 0 to 2
};
extern const LensFlareGhost LENS_FLARE_GHOSTS[LENS_FLARE_GHOST_COUNT];

// The glow colours of the three times of day, R, G, B on the scale 0 to 255.
extern const float g_FlarePresetColours[3][3];
// From the layout centre to a corner: sqrt(320^2 + 240^2).
extern const float g_FlareFadeDistance;

// The depth mark's vertex: position and colour.
struct FlareQuadVertex {
    float x, y, z;
    D3DCOLOR colour;
};

// Where the camera of the view and projection sees the sun: 1 with its
// position in the layout frame when it lies ahead of the camera and strictly
// inside 0 < x < 639, 0 < y < 479; else 0 (x and y untouched).
int32_t LensFlareProjectSun(const D3DXVECTOR3& sun, const D3DXMATRIX& view, const D3DXMATRIX& projection, float* x,
                            float* y);

class CLensFlare {
public:
    CLensFlare();
    ~CLensFlare();
    CLensFlare(const CLensFlare&) = delete;
    CLensFlare& operator=(const CLensFlare&) = delete;

    // Textures from "lnz.tpk", sprites, the probe. 0, E_FAIL for a missing
    // texture, or the failing call's code.
    HRESULT Load(IDirect3DDevice8* device, CTextureLibrary* textures);
    void SetPreset(int32_t index);
    void StartNextPreset();
    void UpdateFade();
    void SetSunScreenPos(float x, float y);
    // Flips the probe toggle; 1 (with the sun visible) on every second call.
    int32_t IsProbeFrame();
    // The sun-clear flag from the probe texel at the sun's place.
    void ReadProbe();
    void DrawSun(IDirect3DDevice8* device);
    void DrawGhosts(IDirect3DDevice8* device);
    HRESULT RestoreDeviceObjects(IDirect3DDevice8* device);
    HRESULT InvalidateDeviceObjects();
    void Release();

    // The probe the stage renders the view into (null while it cannot be
    // rendered: the stage then skips the probe).
    ID3DXRenderToSurface* ProbeRenderer() { return m_ProbeRenderer; }
    IDirect3DSurface8* ProbeSurface() { return m_ProbeSurface; }
    IDirect3DTexture8* ProbeTexture() { return m_ProbeTexture; }
    const ID3DXRenderToSurface* ProbeRenderer() const { return m_ProbeRenderer; }
    const IDirect3DTexture8* ProbeTexture() const { return m_ProbeTexture; }
    // The probe texel nearest to the sun's layout position, 0 to 15 each.
    static void ProbeTexel(float x, float y, uint32_t* column, uint32_t* row);
    // 255 x (400 - distance from the centre) / 400, held to 0 ... 255.
    static uint32_t AlphaAt(float x, float y);

    D3DCOLOR Colour() const { return m_Colour; }
    int32_t State() const { return m_Fade.m_State; }
    bool ColourWriteMasking() const { return m_ColourWriteMasking; }
    const CSprite2D& SunSprite() const { return m_SunSprite; }
    const CSprite2D& GhostSprite(int32_t i) const { return m_GhostSprites[i]; }
    const IDirect3DTexture8* SunTexture() const { return m_SunTexture; }
    const IDirect3DTexture8* GhostTexture(int32_t i) const { return m_GhostTextures[i]; }
    static const FlareQuadVertex* WaterQuad();

    int32_t m_Visible = 0;  // written by the stage
    int32_t m_SunClear = 0; // 1 when the last probe found the sun uncovered
    float m_SunX = 0;
    float m_SunY = 0;

private:
    HRESULT CreateProbeRenderer(IDirect3DDevice8* device);
    HRESULT CreateSpareTarget(IDirect3DDevice8* device);
    void DrawDepthMark(IDirect3DDevice8* device);

    IDirect3DTexture8* m_SunTexture = nullptr; // owned by the texture library
    IDirect3DTexture8* m_GhostTextures[3] = {};
    CSprite2D m_SunSprite;
    CSprite2D m_GhostSprites[LENS_FLARE_GHOST_COUNT];
    ID3DXRenderToSurface* m_ProbeRenderer = nullptr;
    IDirect3DTexture8* m_ProbeTexture = nullptr;
    IDirect3DSurface8* m_ProbeSurface = nullptr;
    IDirect3DTexture8* m_SpareTarget = nullptr;
    IDirect3DSurface8* m_SpareSurface = nullptr;
    bool m_ColourWriteMasking = true;
    D3DCOLOR m_Colour = 0xFFFFFFFF; // 0x00RRGGBB once a preset is set
    CPresetFade m_Fade;
    int32_t m_ProbeToggle = 0;
};
