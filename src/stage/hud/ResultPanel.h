// The end of an event: whether the event's goal was met and, on success,
// the event's prize counted up and paid into the profile.
#pragma once

#include <cstdint>

#include "engine/render/Sprite2D.h"
#include "engine/ui/HudDigits.h"
#include "stage/hud/PrizeCountUp.h"
#include "stage/hud/ResultsFrame.h"

class CKeyMouseInput;
class CPlayerProfile;
class CSharedResources;
class CSoundBank;

enum ResultPanelResult { RESULT_PANEL_SUCCESS = 1, RESULT_PANEL_FAILURE = 2 };

class CResultPanel {
public:
    enum State { SLIDE_IN, MESSAGE, FAILURE_WAIT, PRIZE_IN, COUNT, FINAL_WAIT };

    CResultPanel() = default;
    ~CResultPanel();
    CResultPanel(const CResultPanel&) = delete;
    CResultPanel& operator=(const CResultPanel&) = delete;

    // Reads the profile's goal-met flag; on success pays the event's prize.
    // Returns 1.
    int Init(IDirect3DDevice8* device, CSharedResources* shared, CPlayerProfile* profile);
    void Update(CKeyMouseInput* input);
    void Render(IDirect3DDevice8* device);
    HRESULT Restore(IDirect3DDevice8* device);
    HRESULT Invalidate();
    void Release();

    static int32_t PrizeOf(int32_t goalType);

    int32_t IsDone() const { return m_Done; }
    int32_t Result() const { return m_Result; }

    CResultsFrame m_Frame;
    CSprite2D m_Message;
    CSprite2D m_PrizeLabel;
    CCountReadout m_Prize;
    int32_t m_Success = 0;
    int32_t m_GoalType = 0;
    State m_State = SLIDE_IN;
    float m_Slide = -512;
    int32_t m_MessageAlpha = 0;
    CPrizeCountUp m_PrizeCount;
    uint32_t m_LastInput = 0;
    int32_t m_Result = RESULT_PANEL_FAILURE;
    int32_t m_Done = 0;
    int32_t m_Loaded = 0;

private:
    CSoundBank* m_Sounds = nullptr;

    void Play(int id);
};
