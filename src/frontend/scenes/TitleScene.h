// The title: the picture and logo fade in from black with the title music, a
// prompt waits for the player, then four items offer a new game, loading, the
// display settings and quitting. It answers the item, or 4 when it has been
// left alone for about a minute.
#pragma once

#include <cstdint>

#include "engine/app/Scene.h"
#include "engine/render/Sprite2D.h"
#include "engine/ui/IntRect.h"
#include "engine/ui/ScreenFader.h"

class CMusicPlayer;
class CSoundBank;

enum TitleAnswer : int32_t {
    TITLE_NEW_GAME = 0,
    TITLE_LOAD = 1,
    TITLE_DISPLAY_SETTINGS = 2,
    TITLE_QUIT = 3,
    TITLE_TIMED_OUT = 4,
};

class CTitleScene : public CScene {
public:
    CTitleScene() = default;
    ~CTitleScene() override;

    HRESULT Init(IDirect3DDevice8* device, CSoundDevice* sound, CSharedResources* shared,
                 CPlayerProfile* profile) override;
    HRESULT Update(CKeyMouseInput* input) override;
    HRESULT Render(IDirect3DDevice8* device) override;
    HRESULT DeleteDeviceObjects() override;
    HRESULT RestoreDeviceObjects(IDirect3DDevice8* device) override;
    HRESULT InvalidateDeviceObjects() override;
    int32_t GetResult() override { return m_Item; }
    int32_t AllowsQuitOverlay() override { return 0; }

    enum State : int32_t {
        FADE_IN = 0,
        PROMPT = 1,
        WAITING = 2,
        ITEMS_APPEAR = 3,
        MENU = 4,
        LEAVING = 5,
        TIMED_OUT = 6
    };
    static constexpr int32_t kItems = 4;
    static constexpr int32_t kIdleLimit = 3600;

    struct Textures {
        IDirect3DTexture8* picture = nullptr; // "tl00.dds", the shared library's
        IDirect3DTexture8* sheet = nullptr;   // "tl01.dds"
    } m_Textures;
    CMusicPlayer* m_Music = nullptr;
    CSprite2D m_Picture;
    CSprite2D m_Logo;
    CSprite2D m_Bar;
    CSprite2D m_ItemLabels[kItems];
    CSprite2D m_Prompt;
    CSprite2D m_BottomLine;
    CScreenFader m_Fader;
    CSoundBank* m_Sounds = nullptr;
    CPlayerProfile* m_Profile = nullptr;
    CIntRect m_PromptRect;
    CIntRect m_ItemRects[kItems];
    int32_t m_State = FADE_IN;
    int32_t m_FadedFrames = 0;
    int32_t m_Item = 0;
    int32_t m_ItemsLevel = 0;
    int32_t m_PromptLevel = 0;
    int32_t m_Pulse = 0;
    int32_t m_PulseDown = 0;
    int32_t m_Frames = 0;
    uint32_t m_LastInput = 0;
    int32_t m_Idle = 0;

private:
    void CreateSprites(IDirect3DDevice8* device);
    void LayOutRects();
    void MoveBar(float x, float y);
    void Pulse();
    void Decide();
    void Play(int32_t sound);
};
