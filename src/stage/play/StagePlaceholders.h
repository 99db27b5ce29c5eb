// Stand-ins for the in-game interface an outing needs until its own classes
// exist: the HUD with its read-outs, banners, rod-and-reel widget and catch
// panel, the notice popup, the pause menu and its confirm dialog, the results
// board and result panel, the demo logo and the lure selection overlay. Each
// keeps the operations and the flags the stage drives and reads, with the
// timing of the class it stands for where the stage's flow depends on it,
// and draws its values as plain text.
#pragma once

#include <cstdint>

#include "engine/app/Scene.h"
#include "engine/render/TextureLibrary.h"
#include "engine/ui/BitmapFont.h"
#include "host/os/HostTypes.h"

class CCatchStats;
class CKeyMouseInput;
class CPlayerProfile;
class CSharedResources;
class CSoundBank;
class CTextureLibrary;
class IDirect3DDevice8;

// Text drawn by a stand-in, from a library of its own so that the shared
// libraries' folders stay as the stage set them; it runs unlabelled when the
// font sheet is missing.
class CPlaceholderText {
public:
    CPlaceholderText() : m_Font(12, 0) {}
    void Load(IDirect3DDevice8* device);
    void Draw(float x, float y, const char* text);
    void Restore();
    void Invalidate();
    void Release();

private:
    CTextureLibrary m_Library;
    CBitmapFont m_Font;
    bool m_Loaded = false;
};

// A banner effect: started, active for its frames, then done.
class CPlaceholderBanner {
public:
    explicit CPlaceholderBanner(int32_t frames) : m_Frames(frames) {}
    void Start();
    void Update();

    int32_t m_Active = 0;
    int32_t m_Done = 0;
    int32_t m_Counter = 0;
    int32_t m_Frames;
};

// The catch panel: once made active it zooms in for 50 frames and counts up
// for 60; then it has counted.
class CPlaceholderCatchPanel {
public:
    void Show(int32_t kind, int32_t grade, float weight, float second, int32_t count);
    void Update();

    int32_t m_Active = 0;
    int32_t m_Counted = 0;
    int32_t m_Kind = 0;
    int32_t m_Grade = 0;
    float m_Weight = 0;
    float m_Second = 0;
    int32_t m_Count = 0;
    int32_t m_Frames = 0;
};

// The rod-and-reel widget: its angle (0 at rest), the swing test and the
// cursor put back to its rest point.
class CPlaceholderRodReelWidget {
public:
    void CenterCursor(CKeyMouseInput* input);
    int32_t IsSwinging() const { return 0; }

    float m_Angle = 0.0f;
};

class CPlaceholderGameHud {
public:
    enum Banner { BANNER_STRIKE, BANNER_LOST, BANNER_START, BANNER_TIME_UP, BANNER_COUNT };

    CPlaceholderGameHud();
    HRESULT Load(IDirect3DDevice8* device, CSharedResources* shared, CPlayerProfile* profile);
    void Update(CKeyMouseInput* input, int32_t phase);
    void Render(IDirect3DDevice8* device, int32_t phase);
    // 1 when the alert turns on from off.
    int32_t SetAlert(int32_t on);
    HRESULT Restore(IDirect3DDevice8* device);
    HRESULT Invalidate();
    void Release();

    CPlaceholderBanner m_Banners[BANNER_COUNT];
    CPlaceholderCatchPanel m_CatchPanel;
    CPlaceholderRodReelWidget m_RodReel;
    int32_t m_CountdownValue = 99;
    float m_Distance = 0;
    float m_TargetWeight = 0;
    int32_t m_Points = 0;
    int32_t m_Gauge = 0;
    int32_t m_Temperature = 0;
    int32_t m_ButtonClicked = 0;
    int32_t m_ShowCountdown = 1;
    int32_t m_ShowPoints = 1;
    int32_t m_ShowTargetWeight = 1;
    int32_t m_ShowGauge = 1;
    int32_t m_AlertOn = 0;

private:
    CPlaceholderText m_Text;
};

class CPlaceholderNoticePopup {
public:
    int32_t Load(IDirect3DDevice8* device, int32_t index, CTextureLibrary* textures);
    void Start();
    void Update();
    void Render(IDirect3DDevice8* device);
    HRESULT Restore(IDirect3DDevice8* device) { return 0; }
    HRESULT Invalidate() { return 0; }
    void Release();
    int32_t IsFinished() const { return m_Finished; }

    int32_t m_Loaded = 0;
    int32_t m_Shown = 0;
    int32_t m_Finished = 0;
    int32_t m_Phase = 0;
    int32_t m_Counter = 0;
    int32_t m_Alpha = 0;
};

// The pause menu: five items (0 change lure, 1 catch records, 2 change spot,
// 3 display settings, 4 quit fishing), Up and Down to move, Z or Return to
// choose an enabled item, cancel to resume (choice 5); done once chosen.
class CPlaceholderPauseMenu {
public:
    HRESULT Load(IDirect3DDevice8* device, CSharedResources* shared, CPlayerProfile* profile, int32_t lureEnabled,
                 int32_t variant);
    void Update(CKeyMouseInput* input);
    void Render(IDirect3DDevice8* device);
    HRESULT Restore(IDirect3DDevice8* device) { return 0; }
    HRESULT Invalidate() { return 0; }
    void Release();

    int32_t m_Done = 0;
    int32_t m_Cursor = 0;
    int32_t m_LureEnabled = 1;
    int32_t m_Frames = 0;
    uint32_t m_LastInput = 0;
    CSoundBank* m_Sounds = nullptr;

private:
    CPlaceholderText m_Text;
};

// The quit confirmation: Left and Right between quit (0) and continue (1),
// Z or Return to answer; closed after its fade.
class CPlaceholderPauseConfirmDialog {
public:
    HRESULT Load(IDirect3DDevice8* device, CSoundBank* sounds, int32_t leaveFlag);
    // 1 once the dialog has closed.
    int32_t Update(CKeyMouseInput* input);
    void Render(IDirect3DDevice8* device);
    HRESULT Restore(IDirect3DDevice8* device) { return 0; }
    HRESULT Invalidate() { return 0; }
    void Release();

    int32_t m_Choice = 1;
    int32_t m_Result = 1; // 1 continue, 0 quit
    int32_t m_Closing = 0;
    int32_t m_Counter = 0;
    uint32_t m_LastInput = 0;

private:
    CPlaceholderText m_Text;
};

// The results board: a tournament's standings against the rivals; decide
// closes it with result 1 (placed in the top ten: here when the day's catch
// weighs anything) or 2.
class CPlaceholderResultsBoard {
public:
    int32_t Init(IDirect3DDevice8* device, CSharedResources* shared, CPlayerProfile* profile,
                 const CCatchStats* stats);
    void Update(CKeyMouseInput* input);
    void Render(IDirect3DDevice8* device);
    HRESULT Restore(IDirect3DDevice8* device) { return 0; }
    HRESULT Invalidate() { return 0; }
    void Release();

    int32_t m_Loaded = 0;
    int32_t m_Done = 0;
    int32_t m_Result = 2;
    float m_Total = 0;
    uint32_t m_StartTime = 0;

private:
    CPlaceholderText m_Text;
};

// The event's result panel: result 1 when the goal was met (the profile's
// goal-met flag), else 2; decide closes it.
class CPlaceholderResultPanel {
public:
    int32_t Init(IDirect3DDevice8* device, CSharedResources* shared, CPlayerProfile* profile);
    void Update(CKeyMouseInput* input);
    void Render(IDirect3DDevice8* device);
    HRESULT Restore(IDirect3DDevice8* device) { return 0; }
    HRESULT Invalidate() { return 0; }
    void Release();

    int32_t m_Loaded = 0;
    int32_t m_Done = 0;
    int32_t m_Result = 2;
    uint32_t m_StartTime = 0;

private:
    CPlaceholderText m_Text;
};

class CPlaceholderLogoSprite {
public:
    int32_t Load(IDirect3DDevice8* device, CTextureLibrary* textures);
    void Render(IDirect3DDevice8* device);
    HRESULT RestoreDeviceObjects(IDirect3DDevice8* device, int32_t refit) { return 0; }
    void InvalidateDeviceObjects() {}
    void Release();

private:
    CPlaceholderText m_Text;
    int32_t m_Loaded = 0;
};

// The lure selection: Left and Right browse the ten lures, Z or Return makes
// the browsed one current, cancel keeps the current one; done at once.
class CPlaceholderLureSelectOverlay : public CScene {
public:
    HRESULT Init(IDirect3DDevice8* device, CSoundDevice* sound, CSharedResources* shared,
                 CPlayerProfile* profile) override;
    HRESULT Update(CKeyMouseInput* input) override;
    HRESULT Render(IDirect3DDevice8* device) override;
    HRESULT DeleteDeviceObjects() override;

    CSharedResources* m_Shared = nullptr;
    int32_t m_Browsed = 0;
    uint32_t m_LastInput = 0;

private:
    CPlaceholderText m_Text;
};
