// The rules of the retrieve, the strike window and the fight that depend on
// nothing but numbers: the bite test's own conditions, the no-appeal count,
// what counts as a strike, the fight's target tension and the line break.
#pragma once

#include <cstdint>

// The stage's part of the bite test, tested in this order: more than 5.2 of
// line out, an appeal above the threshold, the lure under the surface. The
// school's strike roll comes after these.
int32_t BiteConditionsHold(float lineLength, int32_t appeal, int32_t threshold, float lureY);

// Approaching fish give up on a lure without appeal: the counter runs while
// some fish approaches and the appeal is 0, and the answer is whether it is
// now above 240; otherwise it restarts at 0.
int32_t CountLureIgnored(int32_t* counter, int32_t anyApproaching, int32_t appeal);

// C held with the re-arm set, a fresh right-button press, or the rod widget
// swinging.
int32_t IsStrikeInput(int32_t strikeKeyHeld, int32_t rearm, int32_t rightDown, int32_t rightWasDown,
                      int32_t widgetSwinging);

// The fight's tension state, set at the hook set.
struct FightTension {
    float target = 0.0f;    // J, the tension the strain follows, 0 to 1500
    float basePull = 0.0f;  // B, the fish's weight x 0.08
    float prevAngle = 0.0f; // the rod's last angle seen from the boat toward the fish

    void Start(float fishWeight);
};

// One frame's inputs of the target tension.
struct FightFrame {
    float weight = 0.0f; // the fish's weight
    float stamina = 0.0f;
    float maxStamina = 1.0f;
    float rodAngle = 0.0f; // a: the pull point's angle in the frame looking from the boat at the fish
    int32_t moving = 0;    // the rod moved this frame
    int32_t idle = 0;      // held still for more than 2 s
    float fishPull = 0.0f; // P, the school's tension out
    float tautReel = 0.0f; // t: the reel amount while the line is taut, else 0
};

// Steps 8 to 12 of a fight frame but the strain: J moves with the rod, the
// fish and the reel and is clamped to 0..1500; returns the new J.
float StepFightTension(FightTension* tension, const FightFrame& frame);

// Counts frames with the strain above the limit (a frame at or below resets
// the count); 1 when the count has passed the allowed frames: the line breaks.
int32_t StepLineBreak(int32_t* counter, float strain, float limit, int32_t breakFrames);
