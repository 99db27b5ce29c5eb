// The HUD's widgets besides its read-outs: the wind arrow over its dial, the
// menu button, the rod-and-reel widget at the foot of the screen, the
// line-tension alert and the wipe bar that can end a free-fishing day. The
// HUD loads, steps, draws and restores them; the stage reads their results.
#pragma once

#include <cstdint>

#include "engine/render/Sprite2D.h"
#include "engine/render/Transform.h"
#include "engine/ui/IntRect.h"
#include "host/dx/DxMath.h"
#include "host/gfx/D3D8.h"

class CKeyMouseInput;
class CModel;
class CModelLibrary;
class CSharedResources;
class CSoundBank;
class CTextureLibrary;

// The wind's direction as an arrow model over a compass dial: it sways, and
// now and then a gust turns it toward a new direction.
class CWindArrow {
public:
    // Returns 1, or 0 when "arrow.xop" cannot be had.
    int Load(IDirect3DDevice8* device, CSharedResources* shared);
    void Start(int32_t lakeSpot);
    void Update();
    // Inside the HUD's 10-degree projection: the model, then the dial and
    // the label with the given sheet.
    void Render(IDirect3DDevice8* device, IDirect3DTexture8* texture);
    HRESULT Restore(IDirect3DDevice8* device);
    HRESULT Invalidate();
    void Release();

    struct Gusts {
        int32_t minimum, maximum, chance;
    };
    static Gusts GustsOf(int32_t lakeSpot);
    // "arrow.xop", the library's (null until loaded).
    const CModel* Model() const { return m_Model; }

    CSprite2D m_Label;
    CSprite2D m_Dial;
    D3DXMATRIX m_Base{};
    D3DXMATRIX m_World{};
    int32_t m_Turning = 0;
    float m_Heading = 0; // the angler's yaw; nothing feeds it yet, as in the original
    float m_Wind = 0;
    float m_Target = 0;
    int32_t m_SwayPhase = 0; // degrees
    int32_t m_LakeSpot = 0;
    int32_t m_Frames = 0;

private:
    CModel* m_Model = nullptr; // the library's
};

// The round menu button in the corner: brighter under the cursor; a click
// asks the stage to pause.
class CHudButton {
public:
    int Load(IDirect3DDevice8* device);
    // One step of the hover fade; returns (and keeps) whether it was clicked.
    int Update(CKeyMouseInput* input);
    void Render(IDirect3DDevice8* device) { m_Sprite.Draw(device); }
    HRESULT Restore(IDirect3DDevice8* device);
    HRESULT Invalidate() { return m_Sprite.InvalidateDeviceObjects(); }
    void Release() { m_Sprite.Release(); }

    CSprite2D m_Sprite;
    CIntRect m_Hot;
    int32_t m_Alpha = 128;
    int32_t m_Clicked = 0;

private:
    void TakeViewport(IDirect3DDevice8* device);
};

// The rod and reel seen from the angler: the rod swings with the mouse or
// the arrow keys, the reel's handle turns while reeling.
class CRodReelWidget {
public:
    // Returns 1, or 0 when a model is missing.
    int Load(IDirect3DDevice8* device, CModelLibrary* models, CTextureLibrary* textures);
    void Update(CKeyMouseInput* input);
    void Render(IDirect3DDevice8* device);
    // The rod upright and the cursor on the screen's centre column.
    void CenterCursor(CKeyMouseInput* input);
    // A swing fast enough to strike: sin of the angle's change above 0.5.
    bool IsSwinging() const;
    HRESULT Restore(IDirect3DDevice8* device);
    HRESULT Invalidate() { return 0; }
    void Release();
    // "m_rd.xop", the library's (null until loaded).
    const CModel* RodModel() const { return m_RodModel; }

    CTransform m_Rod;
    float m_Angle = 0;
    float m_PreviousAngle = 0;
    float m_ScaleX = 1.0f;
    float m_ScaleY = 1.0f;
    int32_t m_HandleAngle = 0; // degrees
    CTransform m_Handle;
    int32_t m_Reeling = 0;

private:
    // The library's: the rod at rest, the rod reeling, the reel's handle.
    CModel* m_RodModel = nullptr;
    CModel* m_ReelingModel = nullptr;
    CModel* m_HandleModel = nullptr;

    void ReadScale(IDirect3DDevice8* device);
};

// The warning over the gauge when the line is strained: a glow that pulses
// under a sign, with a sound at each peak.
class CHudAlert {
public:
    int Load(IDirect3DDevice8* device, CSoundBank* sounds);
    // Turns the pulse back to its start (rising from 0).
    void Restart();
    void Update();
    void Render(IDirect3DDevice8* device);
    HRESULT Restore(IDirect3DDevice8* device);
    HRESULT Invalidate();
    void Release();

    CSprite2D m_Sign;
    CSprite2D m_Glow;
    int32_t m_Alpha = 0;
    int32_t m_Falling = 0;

private:
    CSoundBank* m_Sounds = nullptr;
};

// A band that fades in from left to right, holds and reports done.
class CWipeBar {
public:
    static constexpr int kColumns = 51;

    CWipeBar() = default;
    ~CWipeBar() { Release(); }
    CWipeBar(const CWipeBar&) = delete;
    CWipeBar& operator=(const CWipeBar&) = delete;

    int Load(IDirect3DDevice8* device);
    void Start();
    void Update();
    void Render(IDirect3DDevice8* device);
    HRESULT Restore(IDirect3DDevice8* device);
    HRESULT Invalidate();
    void Release();

    SpriteVertex m_Vertices[2 * kColumns] = {};
    int32_t m_Alpha[kColumns] = {};
    int32_t m_Started = 0;
    int32_t m_Hold = 0;
    int32_t m_Running = 0;
    int32_t m_Done = 0;

private:
    IDirect3DVertexBuffer8* m_VertexBuffer = nullptr;

    HRESULT CreateBuffer(IDirect3DDevice8* device);
    void Upload();
};
