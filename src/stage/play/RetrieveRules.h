// The retrieve's own counts through a cast: how long approaching fish have
// met a lure without appeal, and whether the strike key has been let go
// since the fish bit. The stage's retrieve, nibble and strike-window steps
// advance it; it answers whether the fish give the lure up, whether the
// input strikes, and which phase follows a fish letting go.
#pragma once

#include <cstdint>

#include "stage/play/StageTypes.h"

class CRetrieveRules {
public:
    // The lure lands in the water: the no-appeal count starts again.
    void LureLanded() { m_NoAppealCounter = 0; }
    // One retrieve frame: whether the approaching fish now give up the lure.
    int32_t LureIgnored(int32_t anyApproaching, int32_t appeal);
    // The fish bites: the strike key counts only once let go when it is held
    // now.
    void FishBites(int32_t strikeKeyHeld) { m_StrikeRearm = !strikeKeyHeld; }
    // One strike-window frame: whether the input strikes. A strike key let
    // go re-arms it; a strike keeps the re-arm, so a key held on strikes
    // every frame.
    int32_t Strikes(int32_t strikeKeyHeld, int32_t rightDown, int32_t rightWasDown, int32_t widgetSwinging);
    // The fish lets go of the lure in the strike window: on an odd draw it
    // swims off with it (the fish is lost), otherwise the retrieve goes on
    // with the no-appeal count started again.
    PlayPhase LetGoInStrikeWindow(int draw);
    // The fish lets go while nibbling: the retrieve goes on with the
    // no-appeal count started again.
    PlayPhase LetGoInNibble();

    int32_t NoAppealCounter() const { return m_NoAppealCounter; }
    int32_t StrikeRearm() const { return m_StrikeRearm; }

private:
    PlayPhase BackToRetrieve();

    int32_t m_NoAppealCounter = 0;
    int32_t m_StrikeRearm = 0;
};
