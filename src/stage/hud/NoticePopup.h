// Timed message windows over the lake: a notice fades in, holds, fades out
// and then reports itself finished. CNotice is the interface with its
// default behaviour; CNoticePopup is the one kind the stage shows, a window
// panel with one message cell chosen by an index (the tournament's rank, the
// event's lake spot).
#pragma once

#include <cstdint>

#include "engine/render/Sprite2D.h"
#include "engine/render/TextureLibrary.h"
#include "engine/ui/HudCells.h"
#include "host/gfx/D3D8.h"

class CNotice {
public:
    virtual ~CNotice() = default;
    virtual int Load(IDirect3DDevice8* device, int32_t index);
    virtual void Start() {}
    virtual void Update() {}
    virtual void Render(IDirect3DDevice8* device);
    virtual void Release() {}
    virtual HRESULT Restore(IDirect3DDevice8* device);
    virtual HRESULT Invalidate() { return 0; }
    virtual int IsFinished() const { return 1; }
};

class CNoticePopup : public CNotice {
public:
    CNoticePopup() = default;
    ~CNoticePopup() override;

    // Takes the two sheets from its own library and makes both sprites,
    // invisible. Returns 1, also when a sheet is missing (the sprites then
    // draw untextured).
    int Load(IDirect3DDevice8* device, int32_t index) override;
    // Fade in over 91 updates, hold 121, fade out: finished after 244. A
    // popup that was never loaded runs the same timing without sprites.
    void Start() override;
    void Update() override;
    void Render(IDirect3DDevice8* device) override;
    void Release() override;
    HRESULT Restore(IDirect3DDevice8* device) override;
    HRESULT Invalidate() override;
    int IsFinished() const override { return m_Finished; }

    // The message cell of an index (0 to 4) on "pt01.dds"; the same cells
    // are the results board's rank banners.
    static HudCellId MessageCellOf(int32_t index);
    // Its top-left corner in texels.
    static void MessageCell(int32_t index, int* left, int* top);
    // The window's "pt02.dds" and the message's "pt01.dds", the library's
    // (null until loaded, or when a sheet is missing).
    const IDirect3DTexture8* WindowTexture() const { return m_WindowTexture; }
    const IDirect3DTexture8* MessageTexture() const { return m_MessageTexture; }

    CSprite2D m_Window;
    CSprite2D m_Message;
    CTextureLibrary m_Library;
    int32_t m_Phase = 0;
    int32_t m_Counter = 0;
    int32_t m_Alpha = 0;
    int32_t m_Shown = 0;
    int32_t m_Finished = 0;
    int32_t m_Loaded = 0;

private:
    IDirect3DTexture8* m_WindowTexture = nullptr;
    IDirect3DTexture8* m_MessageTexture = nullptr;

    void Colour();
};
