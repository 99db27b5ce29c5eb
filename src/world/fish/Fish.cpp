/*
 * Moves one fish through a set of swim actions, with one update method for each situation:
 * SwimFree, ChaseLure, Fight and HoldLanded. Each switches on the same m_Action, moves the
 * transform, steps the body and passes the resulting world matrix to head and fins. SetAction is
 * the shared gate for changing action and keeps parts, countdown and previous action in step. The
 * Begin methods and their like set up a situation, and the obstacle calls belong between updates,
 * because each update clears the contact flag they set.
 */
#include "world/fish/Fish.h"

#include <cmath>

#include "engine/platform/GameRandom.h"
#include "engine/render/MathHelpers.h"
#include "engine/render/Model.h"
#include "engine/render/ModelLibrary.h"
#include "world/environment/WaterEffects.h"

// Indexed by swim action. SetAction gives the code to the body, head and fins, and code 3 also
// restarts the head's wobble, so an added action needs its entry here.
const int32_t g_FishActionBodyCode[18] = {0, 0, 0, 3, 3, 3, 3, 13, 12, 11, 10, 11, 12, 13, 12, 13, 16, 3};

namespace {

constexpr float kHalfPi = 1.5707964f;
// 50 degrees, the pitch at which following a lure stops; the next value is 25 degrees, nose down.
// A negative pitch points the nose up.
constexpr float kPitchLimit = 0.8726646f;
constexpr float kHoldPitch = 0.4363323f;

float Length(const D3DXVECTOR3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// The default countdown of an action, drawn when it needs a number.
int32_t DefaultCountdown(int32_t action)
{
    // For non-negative draws: rise and sink 10 to 39, the dart group 2 to 4, the spit group 45 to
    // 104, glide 60 to 179. The dart group is short because its countdown runs only on some body
    // steps.
    switch (action) {
    case SWIM_RISE:
    case SWIM_SINK:
        return GameRand() % 30 + 10;
    case SWIM_DART:
    case SWIM_STRIKE:
    case SWIM_BITE:
    case SWIM_HOLD:
        return GameRand() % 3 + 2;
    case SWIM_SPIT:
    case SWIM_BACK:
    case SWIM_RECOIL:
        return GameRand() % 60 + 45;
    case SWIM_GLIDE:
        return GameRand() % 120 + 60;
    default: // the turns
        return 150;
    }
}

bool IsTurn(int32_t action)
{
    // The range test needs the turn constants to stay next to each other in value.
    return action == SWIM_CARRY_TURN_A || action == SWIM_CARRY_TURN_B ||
           (action >= SWIM_TURN_A && action <= SWIM_FLEE_TURN_B);
}

} // namespace

CFish::CFish() = default;

CFish::~CFish() { ReleaseParts(); }

int CFish::LoadParts(IDirect3DDevice8* device, CModelLibrary* models, CTextureLibrary* textures, const char* folder,
                     CWaterEffects* waterEffects)
{
    if (models == nullptr || folder == nullptr) {
        return 0;
    }
    // Set before the parts load, since they are fetched through this same library.
    models->SetFolder(folder);
    if (!m_Body.Load(device, models, textures) || !m_Head.Load(device, models, textures) ||
        !m_PectoralFins.Load(device, models, textures) || !m_BackFins.Load(device, models, textures)) {
        return 0;
    }
    m_LowDetailModel = models->GetXop(device, "body_l.xop", 8, D3DPOOL_MANAGED, textures, 1);
    if (m_LowDetailModel == nullptr) {
        return 0;
    }
    m_Transform.Reset();
    m_Velocity = D3DXVECTOR3(0, 0, 0);
    // Parts and action are set directly: CFish::SetAction ignores a request for the action already
    // current, so it could leave the part codes unset.
    m_Body.SetAction(0, 0);
    m_Head.m_Code = 0;
    m_PectoralFins.m_Code = 0;
    m_BackFins.m_Code = 0;
    m_WanderCountdown = 0;
    m_Action = SWIM_CRUISE;
    m_Contact = 0;
    m_VisibleFull = 0;
    m_VisibleLow = 0;
    m_ForcedFight = 0;
    m_CloseApproach = 0;
    m_Pitch = 0;
    m_MayJump = 1;
    m_PitchUp = 1;
    m_Scale = 1.0f;
    m_WaterEffects = waterEffects;
    return 1;
}

void CFish::PlaceAt(const D3DXVECTOR3& at)
{
    m_Transform.m_Position = at;
    // Both positions are set, so the fish does not appear to have travelled here; MoveTo leaves
    // the previous one alone.
    m_PreviousPosition = at;
}

void CFish::MoveTo(const D3DXVECTOR3& at)
{
    m_Transform.m_Position = at;
    m_Transform.GetWorldMatrix();
}

void CFish::MoveTo(const D3DXVECTOR3& at, const D3DXVECTOR3& lookAt)
{
    m_Transform.m_Position = at;
    m_Transform.LookAt(lookAt, D3DXVECTOR3(0, 1, 0));
    m_Transform.GetWorldMatrix();
}

void CFish::Become(float weight, float size, int32_t species)
{
    m_Weight = weight;
    m_Size = size;
    m_Species = species;
    m_Special = 0;
    m_LureState = FISH_APPROACHING;
}

void CFish::FollowLure()
{
    // Enters cruise with the close approach on, which makes ChaseLure come within about 1 unit
    // before it stops darting.
    BeginApproach();
    m_Interested = 1;
    m_LureState = FISH_APPROACHING;
    m_ApproachLimit = 0.0f;
}

void CFish::NibbleFor(int32_t frames)
{
    m_LureState = FISH_NIBBLING;
    m_NibbleCountdown = frames;
}

void CFish::InitSpeed()
{
    float r = GameRandFraction();
    // Smaller fish get higher speeds, so m_Scale must be set first. A scale of 0.04 with a
    // fraction of 0.5 gives 25.5.
    m_Speed = m_Scale < 0.035f ? 27.0f + 5.0f * r : m_Scale < 0.055f ? 23.0f + 5.0f * r : 18.0f + 5.0f * r;
}

void CFish::SetAction(int32_t action, float turnAngle, int32_t duration)
{
    // Asking for the current action changes nothing: its countdown, turn angle and wobble run on
    // and are not restarted.
    if (action == m_Action || action < 0 || action > SWIM_JUMP) {
        return;
    }
    int32_t code = g_FishActionBodyCode[action];
    m_Body.SetAction(code, turnAngle);
    m_Head.m_Code = code;
    m_PectoralFins.m_Code = code;
    m_BackFins.m_Code = code;
    if (code == 3) {
        m_Head.m_WobbleSpeed = 12.0f;
        m_Head.m_WobbleAmplitude = 0.0873f;
        m_Head.m_WobblePhase = 0;
    }
    if (IsTurn(action)) {
        m_TurnAngle = turnAngle;
    }
    m_PreviousAction = m_Action;
    m_Action = action;
    // Cruise keeps the countdown of the action before it. A turn that set 150 therefore leaves 151
    // cruise updates before SwimFree may draw another turn.
    if (action == SWIM_CRUISE) {
        return;
    }
    // A jump takes 40 whatever is passed. For the rest, -1 asks for a default, so a given duration
    // uses up no random number.
    m_Countdown = action == SWIM_JUMP ? 40 : duration != -1 ? duration : DefaultCountdown(action);
}

void CFish::PitchBy(float a)
{
    // m_Pitch is the running sum of the pitches applied. Pitching the transform elsewhere without
    // adjusting it would break the limits and the levelling.
    m_Transform.Pitch(a);
    m_Pitch += a;
}

void CFish::Level(float k)
{
    // The step is fixed, so the pitch ends up swinging within k of level: 0.003 with a k of 0.005
    // becomes -0.002.
    if (m_Pitch > 0) {
        PitchBy(-k);
    } else if (m_Pitch < 0) {
        PitchBy(k);
    }
}

// Converts degrees to radians and applies a thirtieth with the sign reversed: an angle of 60 yaws
// -2 degrees per call, the full angle over 30 calls.
void CFish::TurnFor(float turnAngle) { m_Transform.YawWorld(turnAngle * 0.017453292f * -0.033333335f); }

void CFish::PitchToward(float v, float factor)
{
    // Callers pass a negative factor, so a target above, with v over 0, lowers m_Pitch and lifts
    // the nose. The limit is tested before the step, so one step can still pass it.
    if ((v < 0 && m_Pitch < kPitchLimit) || (v > 0 && m_Pitch > -kPitchLimit)) {
        PitchBy(v * factor);
    }
}

void CFish::RandomTurn(int32_t turnA, int32_t turnB, float base, float spread, bool aOnOdd)
{
    // The side is drawn before the size. Turn A gets the positive angle and turn B the negative
    // one; a base of 60 and spread of 30 give 60 to 90 degrees.
    bool odd = (GameRand() & 1) != 0;
    float angle = base + spread * GameRandFraction();
    if (odd == aOnOdd) {
        SetTurn(turnA, angle);
    } else {
        SetTurn(turnB, -angle);
    }
}

void CFish::Momentum(const D3DXVECTOR3& start)
{
    // The distance moved since start feeds the velocity, and a quarter of that is added as drift.
    // At a steady step s the velocity settles at 24s and the drift at 6s, so the fish covers 7s
    // per update. Moves made after this call do not feed it.
    m_Velocity += m_Transform.m_Position - start;
    m_Velocity *= 0.96f;
    if (Length(m_Velocity) < 0.001f) {
        m_Velocity = D3DXVECTOR3(0, 0, 0);
    }
    m_Transform.m_Position += m_Velocity * 0.25f;
}

void CFish::StrikeSplash()
{
    if (m_WaterEffects) {
        const D3DXVECTOR3& p = m_Transform.m_Position;
        m_WaterEffects->SpawnStrikeSplash(p.x, p.y, p.z);
    }
}

void CFish::ThrashSplash()
{
    if (m_WaterEffects) {
        const D3DXVECTOR3& p = m_Transform.m_Position;
        m_WaterEffects->SpawnThrashSplash(p.x, p.y, p.z);
    }
}

void CFish::UpdateParts()
{
    // Runs after the last position change of an update, or the parts would trail the fish. The
    // body is absent because Draw places it with the head's matrix.
    const D3DXMATRIX& world = *m_Transform.GetWorldMatrix();
    m_Head.Update(world);
    m_PectoralFins.Update(world);
    m_BackFins.Update(world);
}

D3DXVECTOR3 CFish::ToLocal(const D3DXVECTOR3& world)
{
    D3DXMATRIX inverse;
    D3DXVECTOR3 out(0, 0, 0);
    // A world matrix that cannot be inverted gives the origin. In the result z is ahead, y above
    // and x to the side, as the angle tests assume.
    if (D3DXMatrixInverse(&inverse, nullptr, m_Transform.GetWorldMatrix()) != nullptr) {
        D3DXVec3TransformCoord(&out, &world, &inverse);
    }
    return out;
}

float CFish::DistanceTo(const D3DXVECTOR3& p) const { return Length(p - m_Transform.m_Position); }

D3DXVECTOR3 CFish::PointAhead(float d) const
{
    // Moves a copy of the transform, so the fish itself stays put.
    CTransform t = m_Transform;
    t.MoveForward(d);
    return t.m_Position;
}

// ---- free swimming ------------------------------------------------------------

void CFish::SwimFree(const D3DXMATRIX& view, int32_t viewMode)
{
    D3DXVECTOR3 p;
    TransformCoord(&p, m_Transform.m_Position, view);
    float dist = Length(p);
    // In view space: in front of the viewer and no more than 20 away.
    bool near = p.z >= 0 && dist <= 20.0f;
    // The angles off the view axis matter only to a fish near and ahead.
    float h = near ? std::atan2(p.x, p.z) : 0.0f;
    float v = near ? std::atan2(p.y, p.z) : 0.0f;
    // Decided before the cone test, so the low-detail model can be shown while the full one is
    // not. The limits are 50 degrees to either side and a depth of 3.
    m_VisibleLow = near && m_Transform.m_Position.y >= -3.0f && h >= -0.8726646f && h <= 0.8726646f ? 1 : 0;
    if (viewMode == 0 || viewMode == 1) {
        // The cone is 55 degrees to each side. Mode 0 limits only the downward angle, at 25
        // degrees; mode 1 allows 30 up and down. Outside it the fish is frozen: no move, no
        // countdown, and the contact flag is kept. Other modes always update.
        bool inCone = near && h >= -0.9599311f && h <= 0.9599311f &&
                      (viewMode == 0 ? v >= -0.4363323f : (v >= -0.5235988f && v <= 0.5235988f));
        if (!inCone) {
            m_VisibleFull = 0;
            return;
        }
    }
    m_VisibleFull = 1;
    const D3DXVECTOR3 start = m_Transform.m_Position;

    switch (m_Action) {
    case SWIM_CRUISE:
        m_Body.Update(1);
        Forward(0.00001f);
        --m_Countdown;
        --m_WanderCountdown;
        // Each test draws its own number only when those before it failed. Turns also wait for the
        // countdown, and a dart needs a path with no contact.
        if (m_Countdown < 0 && GameRand() % 2000 == 0) {
            SetTurn(SWIM_TURN_A, static_cast<float>(GameRand() % 40 + 10));
        } else if (m_Countdown < 0 && GameRand() % 2000 == 0) {
            SetTurn(SWIM_TURN_B, -static_cast<float>(GameRand() % 40 + 10));
        } else if (m_Contact == 0 && GameRand() % 3000 == 0) {
            SetAction(SWIM_DART, 0, -1);
        } else if (m_WanderCountdown < 0) {
            if (m_Transform.m_Position.y < 0 && GameRand() % 2000 == 0) {
                SetAction(SWIM_RISE, 0, -1);
            } else if (GameRand() % 2000 == 0) {
                SetAction(SWIM_SINK, 0, -1);
            }
        }
        Level(0.005f);
        break;
    case SWIM_RISE:
    case SWIM_SINK: {
        bool rise = m_Action == SWIM_RISE;
        Forward(0.00015f);
        PitchBy(rise ? -0.015f : 0.015f);
        --m_Countdown;
        // The countdown normally ends this: a start of 10 gives 11 steps, about 0.17 radians. The
        // right-angle limit matters when the fish was already steep. The dart that follows travels
        // along the new pitch.
        if (m_Countdown < 0 || (rise ? m_Pitch < -kHalfPi : m_Pitch > kHalfPi)) {
            m_WanderCountdown = 500;
            SetAction(m_Contact == 0 ? SWIM_DART : SWIM_CRUISE, 0, -1);
        }
        break;
    }
    case SWIM_DART:
        Forward(0.002f);
        // The countdown drops only on updates where the body step returns 0, so a value of 3 needs
        // four such returns.
        if (m_Body.Update(1) == 0 && --m_Countdown < 0) {
            SetAction(SWIM_GLIDE, 0, -1);
        }
        if (m_Pitch != 0) {
            // Takes off half a percent of the pitch per update, so the dart mostly keeps its
            // slope; the glide below levels ten times faster.
            PitchBy(m_Pitch * -0.005f);
        }
        if (m_Transform.m_Position.y > -0.8f) {
            SetAction(SWIM_GLIDE, 0, -1);
        }
        break;
    case SWIM_GLIDE:
        Forward(0.0018f);
        m_Body.Update(1);
        if (--m_Countdown < 0) {
            SetAction(SWIM_CRUISE, 0, -1);
        }
        if (m_Pitch != 0) {
            PitchBy(m_Pitch * -0.05f);
        }
        // A fish gliding nose-up just under the surface is sent down before it can break through.
        if (m_Transform.m_Position.y > -0.5f && m_Pitch < 0) {
            SetAction(SWIM_SINK, 0, -1);
        }
        break;
    case SWIM_BACK:
        m_Body.Update(1);
        Forward(-0.00015f);
        if (GameRand() % 300 == 0) {
            SetAction(SWIM_CRUISE, 0, -1);
        }
        break;
    case SWIM_TURN_A:
    case SWIM_TURN_B:
    case SWIM_FLEE_TURN_A:
    case SWIM_FLEE_TURN_B: {
        bool flee = m_Action == SWIM_FLEE_TURN_A || m_Action == SWIM_FLEE_TURN_B;
        TurnFor(m_TurnAngle);
        Forward(0.0001f);
        // A body step that returns 1 ends the turn. Fleeing goes on into a dart, an ordinary turn
        // into cruise.
        if (m_Body.Update(1) == 1) {
            SetAction(flee ? SWIM_DART : SWIM_CRUISE, 0, -1);
        }
        break;
    }
    case SWIM_RECOIL:
        Forward(-0.0001f);
        m_Body.Update(1);
        Level(0.002f);
        // After backing off, the fish turns 50 to 69 degrees to a random side so that it does not
        // meet the same obstacle again head-on.
        if (--m_Countdown < 0) {
            bool odd = (GameRand() & 1) != 0;
            float angle = static_cast<float>(GameRand() % 20 + 50);
            SetTurn(odd ? SWIM_TURN_A : SWIM_TURN_B, odd ? angle : -angle);
        }
        break;
    default:
        break;
    }

    Momentum(start);
    // Applied after Momentum, so this push away from the surface does not build up in the
    // velocity.
    if (m_Transform.m_Position.y > -0.4f) {
        m_Transform.m_Position.y -= 0.01f;
    }
    UpdateParts();
    // The flags last for one update: whoever reports contact or interest has to do so again before
    // the next one.
    m_Contact = 0;
    m_Interested = 0;
}

// ---- chasing the lure ------------------------------------------------------------

void CFish::ChaseLure(const D3DXVECTOR3& lure, const D3DXVECTOR3& rodTip)
{
    const D3DXVECTOR3 start = m_Transform.m_Position;
    // Taken once before any move, so all angles of this update refer to the starting pose.
    const D3DXVECTOR3 l = ToLocal(lure);

    switch (m_Action) {
    case SWIM_CRUISE: {
        m_Body.Update(1);
        float v = std::atan2(l.y, l.z);
        float hd = std::atan2(l.x, l.z) * 57.29578f;
        if (l.z <= 0) {
            // With the lure behind, a pitch over 20 degrees is eased first and the turn comes
            // later. The turn angle is -hd because TurnFor reverses the sign: a lure at 120
            // degrees yaws the fish 4 degrees toward it per update.
            if (m_Pitch < -0.3490659f || m_Pitch > 0.3490659f) {
                PitchBy(m_Pitch * -0.05f);
            } else {
                SetTurn(hd >= 0 ? SWIM_TURN_A : SWIM_TURN_B, -hd);
            }
        } else {
            // Closes 5 percent of the vertical angle per update. At the pitch limit the fish backs
            // off, though a turn or dart chosen below replaces that.
            if ((v < 0 && m_Pitch < kPitchLimit) || (v > 0 && m_Pitch > -kPitchLimit)) {
                PitchBy(v * -0.05f);
            } else {
                SetAction(SWIM_BACK, 0, -1);
            }
            if (v > -0.2617994f && v < 0.2617994f) {
                if (hd < -35.0f) {
                    SetTurn(SWIM_TURN_B, -hd);
                } else if (hd > 35.0f) {
                    SetTurn(SWIM_TURN_A, -hd);
                } else {
                    float r = GameRandFraction();
                    // On a close approach the fish darts from beyond 0.6 to 1.0 units, otherwise
                    // only from beyond 2 to 3, so it hangs back until its interest grows.
                    if (m_CloseApproach ? 0.6f + 0.4f * r < DistanceTo(lure) : 2.0f + r < DistanceTo(lure)) {
                        SetAction(SWIM_DART, 0, 100);
                    }
                }
            }
        }
        float dy = lure.y - m_Transform.m_Position.y;
        if (std::fabs(dy) > 0.05f) {
            m_Transform.m_Position.y += dy * 0.002f;
        }
        break;
    }
    case SWIM_RISE:
    case SWIM_SINK:
        SetAction(SWIM_CRUISE, 0, -1);
        break;
    case SWIM_DART: {
        Forward(0.005f);
        float v = std::atan2(l.y, l.z), h = std::atan2(l.x, l.z);
        // Corrects most of the vertical angle at once but only 5 percent of the sideways one,
        // which gives a curved path; the strike uses 80 percent for both.
        PitchToward(v, -0.8f);
        m_Transform.YawWorld(h * 0.05f);
        if (m_Body.Update(1) == 0 && --m_Countdown < 0) {
            SetAction(SWIM_CRUISE, 0, -1);
        }
        if (DistanceTo(lure) < 0.8f + 0.1f * GameRandFraction()) {
            m_CloseApproach = 0;
            SetAction(SWIM_CRUISE, 0, -1);
        }
        break;
    }
    case SWIM_STRIKE: {
        Forward(0.003f);
        float v = std::atan2(l.y, l.z), h = std::atan2(l.x, l.z);
        PitchToward(v, -0.8f);
        m_Transform.YawWorld(h * 0.8f);
        if (m_Body.Update(1) == 0 && --m_Countdown < 0) {
            SetAction(SWIM_CRUISE, 0, -1);
        }
        // Both distances grow with the fish: at a scale of 0.04 the mouth opens at 0.2 and closes
        // at 0.096. A fast step that passes both limits runs both blocks in this order and still
        // bites.
        if (DistanceTo(lure) < 5.0f * m_Scale) {
            m_Head.OpenMouth(0.4f);
        }
        if (DistanceTo(lure) < 2.4f * m_Scale) {
            m_Head.CloseMouth(0.2f);
            SetAction(SWIM_BITE, 0, -1);
        }
        break;
    }
    case SWIM_BITE:
        Forward(0.003f);
        m_Body.Update(1);
        if (m_Transform.m_Position.y > -1.0f) {
            // Near the surface the pitch closes a tenth of its gap to 25 degrees nose-down per
            // update, which keeps a fish with the lure from swimming out.
            PitchBy((kHoldPitch - m_Pitch) * 0.1f);
        }
        if (m_Head.m_MouthState == MOUTH_CLOSED) {
            // The fish turns away from the rod with the lure.
            D3DXVECTOR3 p = ToLocal(rodTip);
            float angle = 70.0f + 20.0f * GameRandFraction();
            if (p.x > 0) {
                SetTurn(SWIM_CARRY_TURN_A, angle);
            } else {
                SetTurn(SWIM_CARRY_TURN_B, -angle);
            }
        }
        break;
    // Has no exit of its own: the fish carries the lure until another call changes the action.
    case SWIM_HOLD:
        Forward(0.002f);
        m_Body.Update(1);
        if (m_Transform.m_Position.y > -1.0f) {
            PitchBy((kHoldPitch - m_Pitch) * 0.1f);
        }
        break;
    case SWIM_CARRY_TURN_A:
    case SWIM_CARRY_TURN_B:
        TurnFor(m_TurnAngle);
        Forward(0.0025f);
        if (m_Transform.m_Position.y > -1.0f) {
            PitchBy((kHoldPitch - m_Pitch) * 0.1f);
        }
        if (m_Body.Update(1) == 1) {
            SetAction(SWIM_HOLD, 0, -1);
        }
        break;
    case SWIM_SPIT:
        Forward(-0.001f);
        m_Body.Update(1);
        // The flee turn chosen here has no case in this method, so it makes progress only once
        // SwimFree runs.
        if (--m_Countdown < 0) {
            m_Head.CloseMouth(0.1f);
            RandomTurn(SWIM_FLEE_TURN_A, SWIM_FLEE_TURN_B, 60.0f, 30.0f, true);
            m_Interested = 0;
            m_CloseApproach = 0;
        }
        break;
    case SWIM_GLIDE:
        Forward(0.0015f);
        m_Body.Update(1);
        if (DistanceTo(lure) < 0.8f || DistanceTo(lure) > 4.0f) {
            SetAction(SWIM_CRUISE, 0, -1);
        }
        break;
    case SWIM_BACK:
        m_Body.Update(1);
        Forward(-0.0001f);
        if (m_Transform.m_Position.y > -0.8f || DistanceTo(lure) > 0.3f) {
            SetAction(SWIM_CRUISE, 0, -1);
        }
        break;
    case SWIM_TURN_A:
    case SWIM_TURN_B:
        TurnFor(m_TurnAngle);
        Forward(0.0001f);
        if (m_Body.Update(1) == 1) {
            SetAction(SWIM_CRUISE, 0, -1);
        }
        break;
    case SWIM_RECOIL:
        Forward(-0.0001f);
        m_Body.Update(1);
        Level(0.002f);
        if (--m_Countdown < 0) {
            SetAction(SWIM_CRUISE, 0, -1);
        }
        break;
    default: // the flee turns: handed to free swimming next
        break;
    }

    Momentum(start);
    float& y = m_Transform.m_Position.y;
    // Only a strike may reach the surface, sinking gently up to 0.05. Other actions are pushed
    // down by 0.0075 between -0.2 and -0.1 and set to -0.1 above that: 0.02 becomes -0.1.
    if (y > -0.2f) {
        if (m_Action == SWIM_STRIKE) {
            if (y < 0.05f) {
                y -= 0.0025f;
            }
        } else if (y <= -0.1f) {
            y -= 0.0075f;
        } else {
            y = -0.1f;
        }
    }
    UpdateParts();
    // Given the limits above, only a fish still in its strike can be in this band.
    if (y > -0.025f && y < 0.025f) {
        StrikeSplash();
    }
    m_Contact = 0;
    m_VisibleFull = 1;
}

// ---- fighting on the hook -----------------------------------------------------------

void CFish::PitchSwing(float factor)
{
    float e;
    if (m_PitchUp) {
        e = (0.5f - m_Pitch) * factor;
        // Each step covers a fraction of the gap, so the targets 0.5 and -0.15 are approached but
        // not reached; the direction flips 0.005 short of them.
        if (m_Pitch > 0.495f) {
            m_PitchUp = 0;
        }
    } else {
        e = (-0.15f - m_Pitch) * factor;
        if (m_Pitch < -0.145f) {
            m_PitchUp = 1;
        }
    }
    PitchBy(e);
}

void CFish::Fight(const D3DXVECTOR3& runTo, const D3DXVECTOR3& boat, float staminaRatio, uint32_t still)
{
    const D3DXVECTOR3 start = m_Transform.m_Position;
    float& y = m_Transform.m_Position.y;

    switch (m_Action) {
    case SWIM_CRUISE: {
        m_Body.Update(1);
        Forward(0.0025f);
        // The direction from boat to run-to point, seen in the fish's own axes; h is its angle
        // from straight ahead.
        D3DXVECTOR3 a = ToLocal(runTo), b = ToLocal(boat), n = a - b;
        float len = Length(n);
        float h = len > 0 ? std::atan2(n.x / len, n.z / len) : 0.0f;
        if (still) {
            RandomTurn(SWIM_TURN_A, SWIM_TURN_B, 60.0f, 40.0f, true);
            // Each +3 buys three more updates of bubbles, as the block at the end uses one up per
            // update.
            m_BubbleCounter += 3;
        } else if ((h > 0 && h < 0.7853982f) || (h > -3.1415927f && h < -1.7453293f)) {
            SetTurn(SWIM_TURN_A, (1.0f + GameRandFraction()) * 30.0f);
            m_BubbleCounter += 3;
        } else if ((h > -0.7853982f && h < 0) || (h > 1.7453293f && h < 3.1415927f)) {
            SetTurn(SWIM_TURN_B, -(30.0f + 30.0f * GameRandFraction()));
            m_BubbleCounter += 3;
        } else {
            // The nearest point on the level line from the boat toward the run-to point.
            const D3DXVECTOR3& p = m_Transform.m_Position;
            float dx = runTo.x - boat.x, dz = runTo.z - boat.z, dl = std::sqrt(dx * dx + dz * dz);
            D3DXVECTOR3 c(boat.x, p.y, boat.z);
            if (dl > 0) {
                dx /= dl;
                dz /= dl;
                // Projects the fish onto the line. With the boat at the origin and the target at z
                // 10, a fish at x 3, z 4 gets the point x 0, z 4. Being 3 away, over 1.6, it turns
                // if that point lies behind it.
                float along = (p.x - boat.x) * dx + (p.z - boat.z) * dz;
                c.x = boat.x + dx * along;
                c.z = boat.z + dz * along;
            }
            if (Length(c - p) > 1.6f && ToLocal(c).z < 0) {
                RandomTurn(SWIM_TURN_A, SWIM_TURN_B, 50.0f, 45.0f, true);
                m_BubbleCounter += 3;
            } else if (m_MayJump && !m_ForcedFight && !m_Contact && y < -0.5f && m_PreviousAction != SWIM_JUMP &&
                       GameRand() % 100 == 0) {
                m_Head.OpenMouth(0.05f);
                SetAction(SWIM_JUMP, 0, -1);
                m_BubbleCounter += 3;
            } else if (!m_ForcedFight && m_PreviousAction != SWIM_TURN_A && GameRand() % 30 == 0) {
                SetTurn(SWIM_TURN_A, 20.0f + 10.0f * GameRandFraction());
                m_BubbleCounter += 3;
            } else if (!m_ForcedFight && m_PreviousAction != SWIM_TURN_B && GameRand() % 30 == 0) {
                SetTurn(SWIM_TURN_B, -(20.0f + 10.0f * GameRandFraction()));
                m_BubbleCounter += 3;
            } else if (m_PreviousAction != SWIM_DART && GameRand() % 10 == 0) {
                int32_t duration = GameRand() % 3 + 3;
                SetAction(SWIM_DART, 0, duration);
            }
        }
        PitchSwing(0.03f);
        // A forced fight began by closing the mouth, and this keeps it from opening again.
        if (!m_ForcedFight && GameRand() % 70 == 0) {
            if (m_Head.m_MouthState == MOUTH_OPEN || m_Head.m_MouthState == MOUTH_OPENING) {
                m_Head.CloseMouth(0.05f);
            } else {
                m_Head.OpenMouth(0.05f);
            }
        }
        break;
    }
    case SWIM_DART:
        // A fresh fish with a ratio of 1 darts at 0.0045, an exhausted one at 0.0015.
        Forward(staminaRatio * 0.003f + 0.0015f);
        if (still) {
            RandomTurn(SWIM_TURN_A, SWIM_TURN_B, 60.0f, 40.0f, true);
            m_BubbleCounter += 3;
        } else if (m_Body.Update(1) == 0 && --m_Countdown < 0) {
            if (GameRand() & 1) {
                SetAction(SWIM_CRUISE, 0, -1);
            } else {
                RandomTurn(SWIM_TURN_A, SWIM_TURN_B, 50.0f, 45.0f, true);
                m_BubbleCounter += 3;
            }
        }
        PitchSwing(0.025f);
        break;
    case SWIM_GLIDE:
        SetAction(SWIM_CRUISE, 0, -1);
        break;
    case SWIM_TURN_A:
    case SWIM_TURN_B:
        // Comes to a tenth of the angle, so 60 degrees yaws -6 per update, three times the rate of
        // TurnFor.
        m_Transform.YawWorld(m_TurnAngle * 0.017453292f * -0.06666667f * 1.5f);
        Forward(staminaRatio * 0.0025f + 0.003f);
        if (m_Body.Update(4) == 1) {
            SetAction(SWIM_CRUISE, 0, -1);
        }
        break;
    case SWIM_JUMP:
        Forward(staminaRatio * 0.0028f + 0.003f);
        --m_Countdown;
        m_Body.Update(1);
        // Eases toward 50 degrees nose-up. The jump ends on contact, at a height of 5 times the
        // scale, or when its countdown runs out.
        PitchBy((-0.8726646f - m_Pitch) * 0.05f);
        if (m_Contact || y > 5.0f * m_Scale || m_Countdown < 0) {
            SetAction(SWIM_CRUISE, 0, -1);
        }
        break;
    default:
        break;
    }

    // Here the pull comes before Momentum and so does build up in the velocity; a jumping fish is
    // exempt, or it could not leave the water.
    if (m_Action != SWIM_JUMP && y > -0.2f) {
        y -= 0.01f;
    }
    Momentum(start);
    m_Transform.GetWorldMatrix();
    if (y > -0.05f && y < 0.025f) {
        ThrashSplash();
        // Only a fish that is not rising starts the long run of 60 bubble updates.
        if (y <= start.y) {
            m_BubbleCounter = 60;
        }
    } else if (y > -0.2f && y < -0.05f) {
        StrikeSplash();
    }
    if (m_BubbleCounter > 0 && y < 0) {
        const D3DXVECTOR3& p = m_Transform.m_Position;
        const float drop[3] = {0.15f, 0.05f, 0.15f}, size[3] = {0.02f, 0.015f, 0.01f};
        for (int k = 0; k < 3; ++k) {
            float bx = p.x + 0.5f * GameRandFraction() - 0.25f;
            float bz = p.z + 0.5f * GameRandFraction() - 0.25f;
            // The random offsets are drawn even without an effects object, so the sequence of
            // random numbers does not depend on it.
            if (m_WaterEffects) {
                m_WaterEffects->SpawnBubble(bx, p.y - drop[k], bz, size[k]);
            }
        }
        --m_BubbleCounter;
    } else {
        m_BubbleCounter = 0;
    }
    UpdateParts();
    m_Contact = 0;
    m_VisibleFull = 1;
}

// ---- hanging landed ------------------------------------------------------------------

void CFish::HoldLanded(const D3DXVECTOR3& point)
{
    m_Transform.m_Position = point;
    // The fish hangs 2 units back along its own axis from the given point. No momentum applies,
    // since the point dictates the place each time.
    m_Transform.MoveForward(-2.0f);
    m_Transform.GetWorldMatrix();
    float y = m_Transform.m_Position.y;
    // The first touch of the water splashes for certain, later ones about once in 12 updates.
    // PoseLanded clears the count.
    if (y > -0.15f && y < 0.08f && (m_SplashCount == 0 || GameRand() % 12 == 0)) {
        ThrashSplash();
        ++m_SplashCount;
    }
    switch (m_Action) {
    case SWIM_DART:
    case SWIM_GLIDE:
        if (m_Body.Update(1) == 0) {
            RandomTurn(SWIM_TURN_A, SWIM_TURN_B, 20.0f, 10.0f, false);
        }
        break;
    case SWIM_TURN_A:
    case SWIM_TURN_B:
        // The turn angle is not applied to the transform here, so turns only flex the body. One
        // finished turn in four leads to a glide, the rest to the opposite turn.
        if (m_Body.Update(4) == 1) {
            if ((GameRand() & 3) == 0) {
                SetAction(SWIM_GLIDE, 0, -1);
            } else if (m_Action == SWIM_TURN_A) {
                SetTurn(SWIM_TURN_B, -(20.0f + 10.0f * GameRandFraction()));
            } else {
                SetTurn(SWIM_TURN_A, 20.0f + 10.0f * GameRandFraction());
            }
        }
        break;
    default:
        break;
    }
    m_Body.Update(1);
    UpdateParts();
    m_Contact = 0;
    m_VisibleFull = 1;
}

// ---- entries -------------------------------------------------------------------------

void CFish::BeginApproach()
{
    m_CloseApproach = 1;
    SetAction(SWIM_CRUISE, 0, -1);
}

void CFish::GiveUp()
{
    // Drawn before interest is cleared; the flee turn of 70 to 90 degrees ends in a dart under
    // SwimFree.
    RandomTurn(SWIM_FLEE_TURN_A, SWIM_FLEE_TURN_B, 70.0f, 20.0f, true);
    m_Head.CloseMouth(0.2f);
    m_Interested = 0;
    m_CloseApproach = 0;
}

void CFish::BeginStrike()
{
    SetAction(SWIM_STRIKE, 0, 100);
    m_CloseApproach = 0;
}

void CFish::LetGo()
{
    m_Head.OpenMouth(0.1f);
    // ChaseLure counts these 120 updates down while the fish backs off, then closes the mouth and
    // sends it fleeing.
    SetAction(SWIM_SPIT, 0, 120);
    m_Velocity *= 0.5f;
    m_CloseApproach = 0;
}

void CFish::BeginFight()
{
    m_ForcedFight = 0;
    m_PitchUp = 1;
    SetAction(SWIM_CRUISE, 0, -1);
}

void CFish::BeginForcedFight()
{
    m_Head.CloseMouth(0.1f);
    // If the fish is already darting, this request is ignored and the old countdown stays.
    SetAction(SWIM_DART, 0, 4);
    m_ForcedFight = 1;
    m_CloseApproach = 0;
}

void CFish::PoseLanded(const D3DXMATRIX& pose)
{
    m_Head.OpenMouth(1.0f);
    SetAction(SWIM_GLIDE, 0, -1);
    m_Transform.m_Orientation = pose;
    // The position is kept separately, so the pose's translation is cleared to leave rotation
    // alone.
    m_Transform.m_Orientation._41 = 0;
    m_Transform.m_Orientation._42 = 0;
    m_Transform.m_Orientation._43 = 0;
    m_Transform.Yaw(kHalfPi);
    m_Transform.Pitch(-kHalfPi);
    // Set outright, because the replaced orientation makes the old running sum meaningless.
    m_Pitch = -kHalfPi;
    m_SplashCount = 0;
}

// ---- collision responses ---------------------------------------------------------------

void CFish::OnObstacle(const D3DXVECTOR3& contact, const D3DXVECTOR3& normal, float distance, float push,
                       uint32_t keepAction)
{
    if (!keepAction) {
        D3DXVECTOR3 q = ToLocal(contact);
        float len = Length(q);
        bool ahead = false;
        if (len > 0) {
            float c = q.z / len;
            // Rounding can push the ratio just past 1, where acos gives no number. The test means
            // within 30 degrees of straight ahead.
            c = c > 1.0f ? 1.0f : c < -1.0f ? -1.0f : c;
            ahead = std::acos(c) < 0.5235988f;
        }
        if (ahead || distance < 0.2f) {
            SetAction(SWIM_RECOIL, 0, -1);
        }
    }
    // Applied even when the action is kept. Made between updates, the push does not enter the
    // velocity, as the next update takes its start position afterwards.
    m_Transform.m_Position += normal * push;
}

void CFish::OnObstacleAhead(float distance)
{
    // Slows the fish one stage per call: dart to glide, glide to cruise within 1 unit, and a turn
    // within 0.5. The countdown test lets a recent turn take effect before another is chosen.
    if (m_Action == SWIM_DART) {
        SetAction(SWIM_GLIDE, 0, -1);
    } else if (distance < 1.0f && m_Action == SWIM_GLIDE) {
        SetAction(SWIM_CRUISE, 0, -1);
    } else if (distance < 0.5f && m_Action == SWIM_CRUISE && m_Countdown < 0) {
        bool even = (GameRand() & 1) == 0;
        float angle = static_cast<float>(GameRand() % 20 + 50);
        SetTurn(even ? SWIM_TURN_B : SWIM_TURN_A, even ? -angle : angle);
    }
    // The next update reads this to hold back darts and jumps, then clears it.
    m_Contact = 1;
}

// ---- drawing ------------------------------------------------------------------------------

void CFish::Draw(IDirect3DDevice8* device)
{
    if (!m_VisibleFull) {
        return;
    }
    m_Head.Draw(device);
    // The body follows the head's wobble.
    device->SetTransform(D3DTS_WORLD, &m_Head.m_World);
    m_Body.Draw(device);
    m_PectoralFins.Draw(device);
    m_BackFins.Draw(device);
}

void CFish::DrawLowDetail(IDirect3DDevice8* device)
{
    if (!m_VisibleLow || m_LowDetailModel == nullptr) {
        return;
    }
    // The flip comes first in the product, so it acts on the model before the fish's own
    // placement. m_World is read as last computed, not refreshed here.
    D3DXMATRIX world = g_FlipZMatrix * m_Transform.m_World;
    device->SetTransform(D3DTS_WORLD, &world);
    m_LowDetailModel->Draw(device);
}

void CFish::ReleaseParts()
{
    m_Body.Release();
    m_Head.Release();
    // Only the pointer is dropped, as the model came from the library; DrawLowDetail then does
    // nothing.
    m_LowDetailModel = nullptr;
}
