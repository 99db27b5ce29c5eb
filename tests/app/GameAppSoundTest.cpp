#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/AppTestSupport.h"
#include "app/GameApp.h"
#include "host/input/DInputKeys.h"
#include "support/AudioTestClock.h"

namespace {

using Played = std::pair<FlowState, std::string>;

const std::string kMenuMusic = "data\\sound\\bgm00.wav";
const std::string kFadedIn = "data\\sound\\se00.wav";
// The first lake spot's outing music.
const std::string kSpotMusic = "data\\sound\\bgm04.wav";
// Its waterfall.
const std::string kWaterfall = "data\\sound\\se32.wav";
const std::string kNameEntryMusic = "data\\sound\\bgm01.wav";
const std::string kDecision = "data\\sound\\se02.wav";

// The game on the null device and the null audio output, recording what it
// starts: each sound with the flow state it started in.
class GameAppSoundTest : public StartedGameAppTest {
protected:
    void SetUp() override
    {
        UseFixedLocalTime(); // so that the outing's sounds repeat
        StartedGameAppTest::SetUp();
        HostAudioNullSetRecording(true);
    }
    void TearDown() override
    {
        HostAudioNullSetRecording(false);
        StartedGameAppTest::TearDown();
    }

    // Runs frame steps, a virtual millisecond per loop pass.
    void Steps(int count)
    {
        for (int i = 0; i < count; ++i) {
            uint64_t before = m_App->m_FrameSteps;
            for (int pass = 0; pass < 1000 && m_App->m_FrameSteps == before; ++pass) {
                ASSERT_FALSE(m_App->RunPass(false));
                AudioTestClock::Advance(1);
            }
            for (const std::string& label : HostAudioNullTakePlayed()) {
                m_Played.push_back({m_App->m_FlowState, label});
            }
        }
    }
    // Return pressed for two frame steps, then let go.
    void Return()
    {
        HostInputSetKey(DIK_RETURN, true);
        Steps(2);
        HostInputSetKey(DIK_RETURN, false);
    }
    // Puts the flow into a state as the flow table would.
    void Enter(FlowState state)
    {
        m_App->m_FlowState = state;
        ASSERT_TRUE(SUCCEEDED(m_App->CreateFlowScene()));
    }
    bool MusicPlaying() const
    {
        CSoundClip* clip = m_App->m_Shared.m_MusicPlayer.GetClip();
        return clip && clip->IsPlaying();
    }
    std::vector<Played> TakeRecord() { return std::exchange(m_Played, {}); }

    AudioTestClock m_Audio;
    std::vector<Played> m_Played;
};

} // namespace

TEST_F(GameAppSoundTest, MenusPlayTheirMusicAndInterfaceSoundsTheMovieAndTheStagesStayQuiet)
{
    // The logo movie: no clip of the game's own.
    Steps(20);
    EXPECT_EQ(TakeRecord(), std::vector<Played>{});

    // The title: the menu music once it has faded in; Return on the prompt
    // gives the decision sound, Return on the first item the decided sound,
    // which stops the music on the way to name entry, whose own tune plays once.
    Enter(FLOW_TITLE);
    Steps(60);
    EXPECT_TRUE(MusicPlaying());
    std::vector<int16_t> mix = HostAudioNullTakeMix();
    EXPECT_GT(PeakOf(mix, mix.size() / 2 - 11025, mix.size() / 2, 0), 1000) << "the menu music is not heard";
    Return();
    Steps(40);
    Return();
    EXPECT_FALSE(MusicPlaying());
    Steps(80);
    EXPECT_EQ(m_App->m_FlowState, FLOW_NAME_ENTRY);
    const std::string kDecided = "data\\sound\\se03.wav";
    EXPECT_EQ(TakeRecord(), (std::vector<Played>{{FLOW_TITLE, kMenuMusic},
                                                 {FLOW_TITLE, kDecision},
                                                 {FLOW_TITLE, kDecided},
                                                 {FLOW_NAME_ENTRY, kNameEntryMusic}}));

    // The demo outing stops the menu music and plays the first spot's own;
    // back in the title the menu music starts again.
    HostAudioNullTakeMix();
    Enter(FLOW_DEMO_STAGE);
    EXPECT_EQ(m_App->m_Shared.m_MusicPlayer.GetClip(), nullptr);
    Steps(60);
    EXPECT_EQ(TakeRecord(), (std::vector<Played>{{FLOW_DEMO_STAGE, kSpotMusic}}));
    Return();
    Steps(80);
    EXPECT_EQ(TakeRecord(), (std::vector<Played>{{FLOW_TITLE, kMenuMusic}}));

    // An outing drops the menu music and plays its spot's (and at the first
    // spot its waterfall, and now and then a sound of the lake); the closing
    // picture after it plays the results music.
    m_App->m_Profile.m_GameMode = GAME_MODE_FREE_FISHING;
    m_App->m_Profile.m_LakeSpot = 0;
    Enter(FLOW_STAGE);
    EXPECT_EQ(m_App->m_Shared.m_MusicPlayer.GetClip(), nullptr);
    Steps(40);
    m_App->m_Scene->m_Done = 1;
    Steps(80);
    const std::vector<Played> outing = TakeRecord();
    ASSERT_GE(outing.size(), 3u);
    EXPECT_EQ(outing[0], (Played{FLOW_STAGE, kSpotMusic}));
    EXPECT_EQ(outing[1], (Played{FLOW_STAGE, kWaterfall}));
    EXPECT_EQ(outing.back(), (Played{FLOW_CLOSING_PICTURE, "data\\sound\\bgm13.wav"}));
    for (const Played& p : outing) {
        EXPECT_NE(p.second, kMenuMusic);
    }

    // The ending takes no input and plays its own theme once, after its
    // wait; it leads to the logo movie.
    Enter(FLOW_ENDING);
    Steps(40);
    Return();
    Steps(100);
    EXPECT_EQ(m_App->m_FlowState, FLOW_ENDING);
    EXPECT_EQ(TakeRecord(), (std::vector<Played>{{FLOW_ENDING, "data\\sound\\bgm12.wav"}}));
    m_App->m_Scene->m_Done = 1;
    Steps(2);
    EXPECT_EQ(m_App->m_FlowState, FLOW_LOGO_MOVIE);
}
