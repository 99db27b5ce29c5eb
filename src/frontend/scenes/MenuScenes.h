// The seven menu scenes of the front end, each one menu screen as a scene.
#pragma once

#include "frontend/scenes/MenuScene.h"
#include "frontend/screens/CatchRecordsScreen.h"
#include "frontend/screens/ConditionsScreen.h"
#include "frontend/screens/DisplaySettingsScreen.h"
#include "frontend/screens/MainMenuScreen.h"
#include "frontend/screens/PictureMenuScreen.h"
#include "frontend/screens/RankSelectScreen.h"
#include "frontend/screens/SpotSelectScreen.h"

class CMainMenuScene final : public CMenuScene<CMainMenuScreen> {};

// The conditions scene answers go on or back, and stops updating its screen
// once done.
template <>
struct MenuSceneOf<CConditionsScreen> : MenuSceneTraits {
    static constexpr bool kStopsWhenDone = true;
    static constexpr bool kRestoreFailsAsEFail = false;
    static int32_t Answer(CConditionsScreen& screen)
    {
        return screen.GetResult() != CONDITIONS_BACK ? CONDITIONS_GO_ON : CONDITIONS_BACK;
    }
};
class CConditionsScene final : public CMenuScene<CConditionsScreen> {};

// The display settings scene answers nothing (0); a failed restore is passed on.
template <>
struct MenuSceneOf<CDisplaySettingsScreen> : MenuSceneTraits {
    static constexpr bool kRestoreFailsAsEFail = false;
    static int32_t Answer(CDisplaySettingsScreen&) { return 0; }
};
class CDisplaySettingsScene final : public CMenuScene<CDisplaySettingsScreen> {};

class CPictureMenuScene final : public CMenuScene<CPictureMenuScreen> {};

// The spot select scene answers the lake spot 0 to 4, or back, and stops
// updating its screen once done.
template <>
struct MenuSceneOf<CSpotSelectScreen> : MenuSceneTraits {
    static constexpr bool kStopsWhenDone = true;
    static constexpr bool kRestoreFailsAsEFail = false;
    static int32_t Answer(CSpotSelectScreen& screen) { return screen.ChosenSpot(); }
};
class CSpotSelectScene final : public CMenuScene<CSpotSelectScreen> {};

// The rank select scene stops updating its screen once done; a failed
// restore is passed on.
template <>
struct MenuSceneOf<CRankSelectScreen> : MenuSceneTraits {
    static constexpr bool kStopsWhenDone = true;
    static constexpr bool kRestoreFailsAsEFail = false;
    static int32_t Answer(CRankSelectScreen& screen) { return screen.GetResult(); }
};
class CRankSelectScene final : public CMenuScene<CRankSelectScreen> {};

// Opened from the outing's pause menu; its answer is the cursor.
class CCatchRecordsScene final : public CMenuScene<CCatchRecordsScreen> {};
