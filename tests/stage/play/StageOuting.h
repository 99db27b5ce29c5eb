// An outing for the tests: the game application started on the null device,
// the virtual clock and the null sound output (which plays sounds out in the
// virtual time, so that an outing repeats exactly) straight into the fishing
// stage, with the profile the test prepares; frame steps one at a time with
// keys held or tapped.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "app/AppTestSupport.h"
#include "host/audio/HostAudio.h"
#include "host/input/DInputKeys.h"
#include "host/input/HostInput.h"
#include "stage/hud/PauseMenu.h"
#include "stage/seams/StageProbe.h"
#include "stage/seams/StageSituation.h"

// Chooses the item on the stage's open pause menu as a player does: once
// the items show, the keypad's 2 or 8 (the shorter way round) moves the
// cursor to it and Z takes it, or Backspace leaves the menu for play (the
// resume item); then frame steps, one each call of step (false once the
// loop has ended), until the stage has acted on the choice and closed the
// menu. False when the item cannot be reached or the menu stays open.
inline bool ChoosePauseItemByKeys(CStage& stage, const std::function<bool()>& step, int32_t item)
{
    auto menu = [&stage] { return CStageProbe(stage).PauseMenu(); };
    auto stepUntil = [&step](const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit && !done(); ++i) {
            if (!step()) {
                return false;
            }
        }
        return done();
    };
    if (!stepUntil([&] { return !menu() || menu()->State() == PAUSE_MENU_CHOOSING; }, 120) || !menu()) {
        return false;
    }
    uint8_t take = DIK_BACK;
    if (item != PAUSE_ITEM_RESUME) {
        if (!menu()->IsEnabled(item)) {
            return false;
        }
        const int32_t ahead = (item - menu()->Cursor() + CPauseMenu::kItems) % CPauseMenu::kItems;
        const uint8_t move = ahead <= CPauseMenu::kItems - ahead ? DIK_NUMPAD2 : DIK_NUMPAD8;
        HostInputSetKey(move, true);
        const bool there = stepUntil([&] { return !menu() || menu()->Cursor() == item; }, 120);
        HostInputSetKey(move, false);
        if (!there || !menu()) {
            return false;
        }
        take = DIK_Z;
    }
    HostInputSetKey(take, true);
    const bool taken = stepUntil([&] { return !menu() || menu()->State() != PAUSE_MENU_CHOOSING; }, 30);
    HostInputSetKey(take, false);
    return taken && stepUntil([&] { return !menu(); }, 200);
}

class StageOuting {
public:
    // Starts the flow at the stage with the profile the setter prepares.
    bool Start(const std::function<void(CPlayerProfile&)>& prepare, FlowState state = FLOW_STAGE)
    {
        UseFixedLocalTime();
        HostAudioSelectOutput(HostAudioOutput::Null);
        m_App = std::make_unique<CGameApp>();
        m_App->m_VirtualWindow = true;
        m_App->m_StartFlowState = state;
        prepare(m_App->m_Profile);
        if (FAILED(m_App->CreateApp())) {
            return false;
        }
        static_cast<NullDevice*>(m_App->m_Device)->SetLogLimit(0);
        return Stage() != nullptr;
    }

    ~StageOuting()
    {
        if (m_App) {
            EndApp(*m_App);
        }
        m_App.reset();
        HostInputReset();
        HostAudioSelectOutput(HostAudioOutput::Sdl);
    }

    CStage* Stage() const { return m_App ? dynamic_cast<CStage*>(m_App->m_Scene) : nullptr; }
    // The running stage through its probe (there must be one).
    CStageProbe Probe() const { return CStageProbe(*Stage()); }
    // What the test builds in it that no key reaches.
    CStageSituation Situation() const { return CStageSituation(*Stage()); }
    CGameApp& App() { return *m_App; }

    // One frame step; false once the loop has ended.
    bool Step()
    {
        const uint64_t before = m_App->m_FrameSteps;
        for (int pass = 0; pass < 100; ++pass) {
            if (m_App->RunPass(false)) {
                return false;
            }
            if (m_App->m_FrameSteps != before) {
                return true;
            }
            HostClockAdvanceMicros(1000);
        }
        return true;
    }

    void Steps(int n)
    {
        for (int i = 0; i < n; ++i) {
            Step();
        }
    }

    // Steps until the condition holds (checked after each step) or the steps
    // run out; true when it held.
    bool StepUntil(const std::function<bool(CStageProbe&)>& condition, int limit)
    {
        for (int i = 0; i < limit; ++i) {
            if (!Step()) {
                return false;
            }
            CStage* stage = Stage();
            if (!stage) {
                continue;
            }
            CStageProbe probe(*stage);
            if (condition(probe)) {
                return true;
            }
        }
        return false;
    }

    bool UntilPhase(PlayPhase phase, int limit)
    {
        return StepUntil([phase](CStageProbe& s) { return s.m_PlayPhase == phase; }, limit);
    }

    // Into the aiming phase and the pause menu opened from there by the pause
    // key, the phase's guards run out.
    bool OpenPauseMenu()
    {
        if (!UntilPhase(PHASE_BOAT_AND_AIM, 200)) {
            return false;
        }
        GuardsRunOut();
        Key(DIK_ESCAPE, true);
        Step();
        Key(DIK_ESCAPE, false);
        return StepUntil([](CStageProbe& s) { return s.m_StageState == STAGE_PAUSE_MENU; }, 3);
    }

    // The phase's frame count and its 300 ms guard both past.
    void GuardsRunOut()
    {
        CStageSituation s = Situation();
        s.SetFrameCounter(31);
        s.PhaseStartedAgo(1000);
    }

    // The open pause menu's item chosen by its keys, on until the stage has
    // acted on it.
    void ChoosePauseItem(int32_t choice)
    {
        ASSERT_NE(Stage(), nullptr);
        ASSERT_TRUE(ChoosePauseItemByKeys(
            *Stage(), [this] { return Step(); }, choice))
            << "item " << choice;
    }

    // The open spot select gives way to one that answers at its next update.
    void AnswerSpotSelect(int32_t answer)
    {
        struct Answering : CScene {
            int32_t answer = 0;
            HRESULT Init(IDirect3DDevice8*, CSoundDevice*, CSharedResources*, CPlayerProfile*) override { return 0; }
            HRESULT Update(CKeyMouseInput*) override
            {
                m_Done = 1;
                return 0;
            }
            HRESULT Render(IDirect3DDevice8*) override { return 0; }
            HRESULT DeleteDeviceObjects() override { return 0; }
            int32_t GetResult() override { return answer; }
        };
        ASSERT_NE(Probe().SpotSelect(), nullptr);
        auto* scene = new Answering;
        scene->answer = answer;
        Situation().ReplaceSpotSelect(scene);
    }

    void Key(uint8_t dik, bool down) { HostInputSetKey(dik, down); }

    // Down for two steps, then up for two.
    void Tap(uint8_t dik)
    {
        Key(dik, true);
        Steps(2);
        Key(dik, false);
        Steps(2);
    }

    HostForApp m_Host;
    std::unique_ptr<CGameApp> m_App;
};
