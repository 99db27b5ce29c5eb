/*
 * Keeps two pieces of state between the frames of a retrieve and turns them, with the frame's
 * input, into a give-up, a strike or the next phase.
 */
#include "stage/play/RetrieveRules.h"

#include "stage/play/FishingRules.h"

int32_t CRetrieveRules::LureIgnored(int32_t anyApproaching, int32_t appeal)
{
    return CountLureIgnored(&m_NoAppealCounter, anyApproaching, appeal);
}

int32_t CRetrieveRules::Strikes(int32_t strikeKeyHeld, int32_t rightDown, int32_t rightWasDown, int32_t widgetSwinging)
{
    if (IsStrikeInput(strikeKeyHeld, m_StrikeRearm, rightDown, rightWasDown, widgetSwinging)) {
        return 1;
    }
    // Re-armed after the test, so the frame that sees the key let go only prepares the strike; a
    // later press makes it.
    if (!m_StrikeRearm && !strikeKeyHeld) {
        m_StrikeRearm = 1;
    }
    return 0;
}

PlayPhase CRetrieveRules::LetGoInStrikeWindow(int draw) { return (draw & 1) ? PHASE_FISH_LOST : BackToRetrieve(); }

PlayPhase CRetrieveRules::LetGoInNibble() { return BackToRetrieve(); }

PlayPhase CRetrieveRules::BackToRetrieve()
{
    m_NoAppealCounter = 0;
    return PHASE_RETRIEVE;
}
