/*
 * Moves a fish one frame step at a time with a small state machine. Steer finds where the fish
 * lies in view space and which way it faces, runs the case for the current action, then hands the
 * starting position to Settle, which turns the step's movement into momentum and poses the head
 * and fins. Cruise is the state where new turns, darts, leaps and dives are chosen, and the other
 * actions lead back to it. Load has to succeed before the first Steer.
 */
#include "frontend/scenes/EndingFish.h"

#include <cmath>

#include "engine/platform/GameRandom.h"
#include "engine/render/MathHelpers.h"

namespace {

constexpr float kHalfPi = 1.5707964f;
constexpr float kSideAngle = 0.4363323f; // 25 degrees off the view's centre line
constexpr float kBackAngle = 2.0943952f; // 120 degrees
constexpr float kFarAway = 50.0f;
constexpr float kJumpPitch = -1.2217305f; // 70 degrees nose up

float Length(const D3DXVECTOR3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

} // namespace

int CEndingFish::Load(IDirect3DDevice8* device, CModelLibrary* models, CTextureLibrary* textures, const char* folder,
                      int32_t glideSteps)
{
    if (!m_Fish.LoadParts(device, models, textures, folder, nullptr)) {
        return 0;
    }
    CFish& f = m_Fish;
    f.m_Transform.Reset();
    f.m_Transform.m_Position = D3DXVECTOR3(20.0f, 0.0f, 7.0f);
    f.m_Transform.Yaw(-kHalfPi);
    f.m_Velocity = D3DXVECTOR3(0, 0, 0);
    f.m_Body.SetAction(10, 0);
    f.m_Head.m_Code = 10;
    f.m_PectoralFins.m_Code = 10;
    f.m_PectoralFins.m_Phase = 0;
    f.m_WanderCountdown = 0;
    f.m_Pitch = 0;
    f.m_Action = SWIM_GLIDE;
    f.m_Countdown = glideSteps;
    f.m_Scale = 1.0f;
    f.m_VisibleFull = 1;
    return 1;
}

// Keeps m_Pitch as the running sum of the pitch given to the transform. Levelling and the nose-up
// limits read that sum, so a pitch applied to the transform alone would not be undone.
void CEndingFish::PitchBy(float a)
{
    m_Fish.m_Transform.Pitch(a);
    m_Fish.m_Pitch += a;
}

void CEndingFish::Level(float k)
{
    if (m_Fish.m_Pitch > 0) {
        PitchBy(-k);
    } else if (m_Fish.m_Pitch < 0) {
        PitchBy(k);
    }
}

void CEndingFish::Cruise(float h, float d, float heading)
{
    CFish& f = m_Fish;
    f.m_Body.Update(1);
    Forward(0.0002f);
    // A fish more than 25 degrees to the right turns left unless it already heads left by at least
    // that much; the next test mirrors this. Without the heading part, a fish on its way back
    // would keep starting turns.
    if (h > kSideAngle && heading > -kSideAngle) {
        SetAction(SWIM_TURN_A, 60.0f + 30.0f * GameRandFraction(), -1);
    } else if (h < -kSideAngle && heading < kSideAngle) {
        SetAction(SWIM_TURN_B, -(60.0f + 30.0f * GameRandFraction()), -1);
    } else if (h > -kHalfPi && h < kHalfPi && d > kFarAway) {
        // A distant fish that already faces back gets no new action in this step, and neither
        // countdown moves.
        if (heading > -kBackAngle && heading < kBackAngle) {
            if (h >= 0) {
                SetAction(SWIM_TURN_B, 30.0f + 60.0f * GameRandFraction(), -1);
            } else {
                SetAction(SWIM_TURN_A, -(30.0f + 60.0f * GameRandFraction()), -1);
            }
        }
    } else {
        --f.m_Countdown;
        --f.m_WanderCountdown;
        if (f.m_Countdown < 0 && GameRand() % 1000 == 0) {
            SetAction(SWIM_TURN_A, static_cast<float>(GameRand() % 40 + 10), -1);
        } else if (f.m_Countdown < 0 && GameRand() % 1000 == 0) {
            SetAction(SWIM_TURN_B, -static_cast<float>(GameRand() % 40 + 10), -1);
        } else if (GameRand() % 500 == 0) {
            SetAction(SWIM_DART, 0, -1);
        } else if (f.m_PreviousAction != SWIM_JUMP && GameRand() % 1000 == 0) {
            f.m_Head.OpenMouth(0.05f);
            SetAction(SWIM_JUMP, 0, -1);
        } else if (f.m_WanderCountdown < 0) {
            if (f.m_Transform.m_Position.y < 0 && GameRand() % 1000 == 0) {
                SetAction(SWIM_RISE, 0, -1);
            } else if (GameRand() % 1000 == 0) {
                SetAction(SWIM_SINK, 0, -1);
            }
        }
    }
    Level(0.005f);
    // An open mouth closes with a chance of 1 in 256 a step; a closed one needs two such draws to
    // open, about 1 in 65536.
    if ((GameRand() & 255) == 0) {
        if (f.m_Head.m_MouthState == MOUTH_OPEN) {
            f.m_Head.CloseMouth(0.05f);
        } else if (f.m_Head.m_MouthState == MOUTH_CLOSED && (GameRand() & 255) == 0) {
            f.m_Head.OpenMouth(0.05f);
        }
    }
}

void CEndingFish::Steer(const D3DXMATRIX& view)
{
    CFish& f = m_Fish;
    CTransform& t = f.m_Transform;
    D3DXVECTOR3 p;
    TransformCoord(&p, t.m_Position, view);
    const float d = Length(p);
    // The bearing off the view's centre line, positive to the right. The heading below is taken in
    // world space, so the two can be compared as long as the camera looks along world z.
    const float h = std::atan2(p.x, p.z);
    D3DXVECTOR3 forward(t.m_Orientation._31, t.m_Orientation._32, t.m_Orientation._33);
    const float len = Length(forward);
    if (len > 0) {
        forward /= len;
    }
    const float heading = std::atan2(forward.x, forward.z);
    const D3DXVECTOR3 start = t.m_Position;

    switch (f.m_Action) {
    case SWIM_CRUISE:
        Cruise(h, d, heading);
        break;
    case SWIM_RISE:
    case SWIM_SINK: {
        const bool rise = f.m_Action == SWIM_RISE;
        Forward(0.00015f);
        PitchBy(rise ? -0.015f : 0.015f);
        --f.m_Countdown;
        // From level, 105 steps of 0.015 pass the vertical at 1.5708. The 500 then holds Cruise
        // back from picking another rise or sink for that many of its idle steps.
        if (f.m_Countdown < 0 || (rise ? f.m_Pitch < -kHalfPi : f.m_Pitch > kHalfPi)) {
            f.m_WanderCountdown = 500;
            SetAction(SWIM_DART, 0, -1);
        }
        break;
    }
    case SWIM_DART:
        Forward(0.00045f);
        if (f.m_Body.Update(1) == 0 && --f.m_Countdown < 0) {
            SetAction(SWIM_GLIDE, 0, -1);
        }
        if (f.m_Pitch != 0) {
            PitchBy(f.m_Pitch * -0.005f);
        }
        if (t.m_Position.y > -0.8f) {
            SetAction(SWIM_GLIDE, 0, -1);
        }
        break;
    case SWIM_GLIDE:
        Forward(0.0004f);
        f.m_Body.Update(1);
        if (--f.m_Countdown < 0) {
            SetAction(SWIM_CRUISE, 0, -1);
        }
        if (f.m_Pitch != 0) {
            PitchBy(f.m_Pitch * -0.05f);
        }
        if (t.m_Position.y > -0.5f && f.m_Pitch < 0) {
            SetAction(SWIM_SINK, 0, -1);
        }
        break;
    case SWIM_BACK:
        f.m_Body.Update(1);
        Forward(-0.00015f);
        if (GameRand() % 300 == 0) {
            SetAction(SWIM_CRUISE, 0, -1);
        }
        break;
    case SWIM_TURN_A:
    case SWIM_TURN_B:
    case SWIM_FLEE_TURN_A:
    case SWIM_FLEE_TURN_B: {
        const bool flee = f.m_Action == SWIM_FLEE_TURN_A || f.m_Action == SWIM_FLEE_TURN_B;
        // Turns by a thirtieth of the angle with the sign reversed: 60 gives -2 degrees a step.
        // The body's Update decides when the turn ends, so the full 60 is reached if it returns 1
        // on the 30th step.
        t.YawWorld(f.m_TurnAngle * 0.017453292f * -0.033333335f);
        Forward(0.0001f);
        if (f.m_Body.Update(1) == 1) {
            SetAction(flee ? SWIM_DART : SWIM_CRUISE, 0, -1);
        }
        break;
    }
    case SWIM_RECOIL:
        Forward(-0.0001f);
        f.m_Body.Update(1);
        Level(0.002f);
        if (--f.m_Countdown < 0) {
            const bool odd = (GameRand() & 1) != 0;
            const float angle = static_cast<float>(GameRand() % 20 + 50);
            SetAction(odd ? SWIM_TURN_A : SWIM_TURN_B, odd ? angle : -angle, -1);
        }
        break;
    case SWIM_JUMP:
        if (t.m_Position.y > 0) {
            Forward(0.001f);
            --f.m_Countdown;
        } else {
            Forward(0.0008f);
        }
        f.m_Body.Update(1);
        PitchBy((kJumpPitch - f.m_Pitch) * 0.01f);
        if (t.m_Position.y > 3.0f * f.m_Scale || f.m_Countdown < 0) {
            SetAction(SWIM_CRUISE, 0, -1);
        }
        break;
    default:
        break;
    }
    Settle(start);
}

// The step's own movement feeds the velocity, which loses 4 percent a step and adds a quarter of
// itself to the position. A steady stroke of 0.01 builds the velocity up to 0.24, so the fish
// drifts 0.06 more and covers 0.07 a step; when the strokes stop, it coasts.
void CEndingFish::Settle(const D3DXVECTOR3& start)
{
    CFish& f = m_Fish;
    CTransform& t = f.m_Transform;
    f.m_Velocity += t.m_Position - start;
    f.m_Velocity *= 0.96f;
    if (Length(f.m_Velocity) < 0.001f) {
        f.m_Velocity = D3DXVECTOR3(0, 0, 0);
    }
    t.m_Position += f.m_Velocity * 0.25f;
    if (t.m_Position.y > -0.4f) {
        t.m_Position.y -= 0.01f;
    }
    // Read after the last change of position, so that the head and fins sit where the fish now is.
    const D3DXMATRIX& world = *t.GetWorldMatrix();
    f.m_Head.Update(world);
    f.m_PectoralFins.Update(world);
    f.m_BackFins.Update(world);
}

void CEndingFish::Draw(IDirect3DDevice8* device) { m_Fish.Draw(device); }
