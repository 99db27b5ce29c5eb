/*
 * Decides bites, strikes and line breaks, and moves the fight's target tension frame by frame. The
 * state lives with the caller, in the counters and in FightTension, so each step function must be
 * called once per frame; Start has to run before the first StepFightTension.
 */
#include "stage/play/rules/FishingRules.h"

#include <algorithm>
#include <cmath>

int32_t BiteConditionsHold(float lineLength, int32_t appeal, int32_t threshold, float lureY)
{
    return lineLength > 5.2f && appeal > threshold && lureY < 0.01f;
}

int32_t CountLureIgnored(int32_t* counter, int32_t anyApproaching, int32_t appeal)
{
    if (anyApproaching && appeal == 0) {
        ++*counter;
        // The 241st call in a row is the first to answer 1, and the answer stays 1 until a call
        // resets the counter.
        return *counter > 240;
    }
    *counter = 0;
    return 0;
}

int32_t IsStrikeInput(int32_t strikeKeyHeld, int32_t rearm, int32_t rightDown, int32_t rightWasDown,
                      int32_t widgetSwinging)
{
    return (strikeKeyHeld && rearm) || (rightDown && !rightWasDown) || widgetSwinging;
}

void FightTension::Start(float fishWeight)
{
    target = fishWeight * 0.08f;
    basePull = target;
    prevAngle = 0.0f;
}

float StepFightTension(FightTension* tension, const FightFrame& frame)
{
    float& J = tension->target;
    const float B = tension->basePull;
    const float W = std::max(frame.weight, 1500.0f);
    // A heavier fish gives a smaller f, which damps the rod's effect: 0.865 at the 1500 floor,
    // 0.55 at 5000.
    const float f = 1.0f - W * 0.00009f;
    const float L = W * 0.001f;
    const float staminaShare = frame.maxStamina != 0.0f ? frame.stamina / frame.maxStamina : 0.0f;

    if (frame.idle) {
        J += W * 0.001f;
    }

    const float a = frame.rodAngle;
    const float K = std::fabs(a) - std::fabs(tension->prevAngle);
    if (K > 0.0f) {
        // The rod swings away from the fish.
        float N = std::fabs(a);
        if (frame.moving) {
            N *= 2.0f;
        }
        const float O = std::min(B * (1.0f + 0.5f * staminaShare), 1000.0f);
        const float Q = K * 10.0f;
        // Below 90% of O the tension closes a share of the gap; from there on it climbs by a step
        // that ignores the gap, so it can pass O.
        if (0.9f * O > J) {
            J += (O - J) * N * Q * f * f;
        } else {
            J += L * N * Q * f;
        }
    } else if (!frame.idle && K < -0.3f && frame.moving) {
        // A fast swing back toward the fish.
        const float N = std::fabs(a);
        // With no stamina left O is 0, so swinging back can slacken the line much further than
        // with a fresh fish.
        const float O = B * staminaShare;
        const float back = -K;
        if (1.1f * O < J) {
            J += 2.0f * (O - J) * N * back;
        } else {
            J -= 2.0f * L * N * back * f;
        }
    }
    tension->prevAngle = a;

    const float P = frame.fishPull;
    const float t = frame.tautReel;
    if (P > 0.0f && t > 0.0f) {
        J += 0.05f * f * std::min(P, 50.0f);
    } else if (P < 0.0f && t == 0.0f && !frame.idle && !frame.moving) {
        J += 0.05f * f * std::max(P, -100.0f);
    }
    if (t == 0.0f) {
        J -= 0.5f;
    }
    J = std::clamp(J, 0.0f, 1500.0f);
    return J;
}

int32_t StepLineBreak(int32_t* counter, float strain, float limit, int32_t breakFrames)
{
    if (strain > limit) {
        ++*counter;
        // With breakFrames at 3, the fourth strained frame in a row breaks the line.
        return *counter > breakFrames;
    }
    *counter = 0;
    return 0;
}
