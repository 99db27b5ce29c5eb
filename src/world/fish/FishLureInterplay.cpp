// The school's side of the fishing: how its fish notice the lure, approach,
// nibble, take it and let it go, get hooked, fight the line and are landed.
#include <cmath>
#include <utility>

#include "engine/platform/FishSpeciesId.h"
#include "engine/platform/PlayerProfile.h"
#include "world/fish/FishSchool.h"

// Distance within which an unaware fish notices the lure, by weather and then lure slot. The
// distance must be below the radius, so a 0 means that no fish notices that lure in that weather.
const float g_FishNoticeRadius[3][10] = {
    {1.8f, 1.8f, 1.8f, 1.8f, 1.8f, 1.3f, 1.8f, 1.8f, 1.8f, 1.3f},
    {1.3f, 1.8f, 1.3f, 1.3f, 1.3f, 1.3f, 1.3f, 1.3f, 1.3f, 1.3f},
    {0.0f, 0.0f, 0.0f, 0.8f, 0.8f, 1.3f, 1.3f, 1.3f, 1.3f, 1.3f},
};

namespace {

// (rand() & mask) == 0 strikes; by species and weight class (above 7000,
// above 3500, above 1000, the rest).
const uint32_t kStrikeMask[3][4] = {
    {0x7cf, 0x3cf, 0x1cf, 0xff},
    {0x71f, 0x3cf, 0x13f, 0x7f},
    {0x7f, 0x7f, 0x7f, 0x7f},
};

// The count of set bits decides the chance, not the size of the mask: with evenly spread random
// bits 0xff, eight bits, strikes about once in 256 rolls, and 0x1cf, seven bits, once in 128. The
// weight bounds are strict, so exactly 7000 falls in the second class. An unknown species uses the
// first row.
uint32_t StrikeMask(int32_t species, float w)
{
    int cls = w > 7000 ? 0 : w > 3500 ? 1 : w > 1000 ? 2 : 3;
    int s = species < 0 || species >= FISH_SPECIES_COUNT ? 0 : species;
    return kStrikeMask[s][cls];
}

// The line length at which an approaching fish gives up. It is drawn once, when the approach
// begins, so it stays fixed for that approach: a weight of 3000 and a fraction of 0.5 give 4.7 +
// 0.75 = 5.45.
float ApproachLimit(float w)
{
    float base = w > 7000 ? 5.7f : w > 5000 ? 5.2f : w > 2500 ? 4.7f : 4.2f;
    return base + 1.5f * GameRandFraction();
}

// Updates a fish keeps the lure before it lets go; apart from the fixed value for other fish,
// heavier ones hold for less time.
int32_t HoldTime(int32_t species, float w)
{
    if (species == FISH_SPECIES_OTHER_FISH) {
        return 120;
    }
    return w > 2500 ? 105 : w > 1200 ? 120 : 135;
}

// The most a hooked fish is pulled toward the rod tip in a frame.
float LinePull(const CFish& f)
{
    // The pull grows from 0.03 at full stamina to 0.08 when spent, then is scaled by weight: 4000
    // at half stamina gives 0.055 * 1.1 = 0.0605. A zero maximum counts as spent and avoids the
    // division.
    float ratio = f.m_StaminaMax > 0 ? f.m_Stamina / f.m_StaminaMax : 0.0f;
    float p = (1.0f - ratio) * 0.05f + 0.03f;
    if (f.m_Special) {
        return p * 0.8f;
    }
    float w = f.m_Weight;
    return p * (w > 7000 ? 0.95f : w > 5000 ? 1.0f : w > 3000 ? 1.1f : w > 1500 ? 1.2f : w > 500 ? 1.5f : 2.0f);
}

float Length(const D3DXVECTOR3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

} // namespace

// An index of -1 or past the count gives null. The pointer leads into m_Fish and is dead once the
// school is released or loaded again.
const CFish* CFishSchool::EngagedFish() const
{
    return m_Engaged >= 0 && static_cast<uint32_t>(m_Engaged) < m_Count ? &m_Fish[m_Engaged] : nullptr;
}

// as_const selects the const overload, which holds the range test; without it this function would
// call itself without end.
CFish* CFishSchool::EngagedFish() { return const_cast<CFish*>(std::as_const(*this).EngagedFish()); }

// Takes each active fish one step through its lure state; a new state is acted on at the next
// call. *tensionOut is written only for a hooked fish, so the caller must give it a starting
// value.
void CFishSchool::UpdateLureInterplay(int32_t lureSlot, const D3DXVECTOR3& lure, const D3DXVECTOR3& rodTip,
                                      const D3DXVECTOR3& boat, float lineLength, float* tensionOut)
{
    uint32_t engagedCount = 0;
    for (uint32_t i = 0; i < m_Count; ++i) {
        if (m_Fish[i].m_Active && m_Fish[i].m_LureState != FISH_UNAWARE) {
            ++engagedCount;
        }
    }
    // Read once before the loop, so while fewer than two fish are aware of the lure, each unaware
    // fish in range may notice it in this call. Spooked and landed fish count as aware.
    const bool mayNotice = engagedCount < 2;
    float radius = 0;
    int32_t weather = m_Profile ? m_Profile->m_Weather : WEATHER_FINE;
    // Weather or a slot outside the table leaves the radius at 0, and no fish notices.
    if (weather >= 0 && weather < 3 && lureSlot >= 0 && lureSlot < 10) {
        radius = g_FishNoticeRadius[weather][lureSlot];
    }

    for (uint32_t i = 0; i < m_Count; ++i) {
        CFish& f = m_Fish[i];
        if (!f.m_Active) {
            continue;
        }
        D3DXVECTOR3& pos = f.m_Transform.m_Position;
        switch (f.m_LureState) {
        case FISH_UNAWARE:
            f.m_PreviousPosition = pos;
            if (mayNotice && f.DistanceTo(lure) < radius) {
                f.m_Interested = 1;
                f.BeginApproach();
                f.m_LureState = FISH_APPROACHING;
                f.m_ApproachLimit = ApproachLimit(f.m_Weight);
            }
            break;
        case FISH_APPROACHING:
            f.m_PreviousPosition = pos;
            if (lineLength <= f.m_ApproachLimit) {
                f.GiveUp();
            } else {
                f.ChaseLure(lure, rodTip);
            }
            // Only this fish is moved, and inactive fish push it away as well.
            for (uint32_t j = 0; j < m_Count; ++j) {
                if (j != i) {
                    Separate(pos, m_Fish[j].m_Transform.m_Position);
                }
            }
            if (f.m_Interested == 0) {
                f.m_LureState = FISH_SPOOKED;
            }
            break;
        case FISH_NIBBLING:
            f.m_PreviousPosition = pos;
            f.ChaseLure(lure, rodTip);
            // The bite is tested first, so it wins over a countdown that runs out in the same
            // update. A countdown of 180 drops below 0 on the 181st update; a lure at 0.01 or
            // higher ends the nibble sooner.
            if (f.m_Action == SWIM_BITE) {
                f.m_LureState = FISH_HOLDING;
            } else if (--f.m_NibbleCountdown < 0 || lure.y >= 0.01f) {
                f.m_LureState = FISH_APPROACHING;
                m_LetGo = 1;
            }
            break;
        case FISH_HOLDING: {
            f.m_PreviousPosition = pos;
            f.ChaseLure(lure, rodTip);
            // The lure in its mouth stays within the line's length of the rod tip.
            D3DXVECTOR3 v = rodTip - f.PointAhead(2.3f);
            // The whole excess is taken up at once: at distance 10 with 8 of line the fish moves 2
            // toward the tip. The d > 0 test guards the division.
            float d = Length(v);
            if (d > lineLength && d > 0) {
                pos += v * ((d - lineLength) / d);
            }
            if (--f.m_HoldCountdown < 0) {
                f.LetGo();
                f.m_LureState = FISH_LETTING_GO;
                m_LetGo = 1;
            }
            break;
        }
        case FISH_HOOKED: {
            uint32_t still = 0;
            // Compares with the position at the last update, so m_PreviousPosition may only be
            // renewed after this test. From the 31st motionless update on, Fight is told that the
            // fish is stuck.
            if (pos == f.m_PreviousPosition) {
                ++f.m_StillFrames;
                still = f.m_StillFrames > 30 ? 1 : 0;
            } else {
                f.m_StillFrames = 0;
            }
            f.m_PreviousPosition = pos;
            float ratio = f.m_StaminaMax > 0 ? f.m_Stamina / f.m_StaminaMax : 0.0f;
            f.Fight(m_RunTo, boat, ratio, still);
            D3DXVECTOR3 v = rodTip - f.PointAhead(2.2f);
            float d = Length(v);
            if (d > lineLength && d > 0) {
                // Unlike a holding fish, a hooked one gives way by no more than LinePull in an
                // update, and never past the line's length: with 0.05 to go and a pull of 0.06 it
                // moves 0.05.
                float move = LinePull(f);
                if (d - lineLength < move) {
                    move = d - lineLength;
                }
                float y = pos.y;
                pos += v * (move / d);
                // The line does not lift a fish from below -0.2 to that height or above; it keeps
                // its depth and moves only sideways.
                if (y < -0.2f && pos.y >= -0.2f) {
                    pos.y = y;
                }
            }
            // Stamina falls by 1 an update whatever the fish does and stops at 0, which steadily
            // raises LinePull.
            f.m_Stamina = f.m_Stamina > 1.0f ? f.m_Stamina - 1.0f : 0.0f;
            if (tensionOut) {
                *tensionOut = (d - lineLength) * f.m_Weight * 0.01f;
            }
            break;
        }
        case FISH_LETTING_GO:
            f.m_PreviousPosition = pos;
            f.ChaseLure(lure, rodTip);
            if (f.m_Interested == 0) {
                f.m_LureState = FISH_SPOOKED;
                m_LetGo = 1;
            }
            break;
        case FISH_SPOOKED:
            f.m_PreviousPosition = pos;
            // Until it is more than 20 away a spooked fish cannot notice the lure again, so it
            // does not turn straight back to it.
            if (f.DistanceTo(lure) > 20.0f) {
                f.m_LureState = FISH_UNAWARE;
            }
            break;
        default: // landed
            f.m_PreviousPosition = pos;
            break;
        }
    }
}

// Engages the nearest approaching fish that has the lure within 45 degrees of its heading, height
// left out, then rolls for a strike. A lure at local x 1, z 2 is about 27 degrees off and counts;
// x 2, z 1 is about 63 and does not. m_Engaged is replaced even when the roll fails, and is -1
// when no fish qualifies.
int CFishSchool::RollStrike(const D3DXVECTOR3& lure)
{
    float best = 99999.9f;
    int32_t candidate = -1;
    for (uint32_t i = 0; i < m_Count; ++i) {
        CFish& f = m_Fish[i];
        if (!f.m_Active || f.m_LureState != FISH_APPROACHING) {
            continue;
        }
        float d = f.DistanceTo(lure);
        D3DXVECTOR3 l = f.ToLocal(lure);
        float a = std::atan2(l.x, l.z);
        if (d < best && a > -0.7853982f && a < 0.7853982f) {
            candidate = static_cast<int32_t>(i);
            best = d;
        }
    }
    m_Engaged = candidate;
    CFish* f = EngagedFish();
    if (f == nullptr) {
        return 0;
    }
    return (static_cast<uint32_t>(GameRand()) & StrikeMask(f->m_Species, f->m_Weight)) == 0 ? 1 : 0;
}

// With repick the nearest approaching fish below -0.2 is engaged; if there is none, the fish
// engaged before stays. Without it the choice made by RollStrike is used.
int CFishSchool::BeginNibble(const D3DXVECTOR3& lure, uint32_t repick)
{
    if (repick) {
        float best = 9999.99f;
        for (uint32_t i = 0; i < m_Count; ++i) {
            CFish& f = m_Fish[i];
            if (!f.m_Active || f.m_LureState != FISH_APPROACHING || f.m_Transform.m_Position.y >= -0.2f) {
                continue;
            }
            float d = f.DistanceTo(lure);
            if (d < best) {
                best = d;
                m_Engaged = static_cast<int32_t>(i);
            }
        }
    }
    CFish* f = EngagedFish();
    if (f == nullptr) {
        return 0;
    }
    f->BeginStrike();
    f->m_LureState = FISH_NIBBLING;
    f->m_NibbleCountdown = 180;
    f->m_HoldCountdown = HoldTime(f->m_Species, f->m_Weight);
    // Stamina starts full for each new nibble, and the let-go flag is cleared so that one raised
    // by an earlier fish is not taken for this one's.
    f->m_Stamina = f->m_StaminaMax;
    m_LetGo = 0;
    return 1;
}

// Goes by the swim action, while IsEngagedFishHolding goes by the lure state, so the two can
// differ for an update.
int CFishSchool::IsEngagedFishBiting() const
{
    const CFish* f = EngagedFish();
    return f && (f->m_Action == SWIM_BITE || f->m_Action == SWIM_HOLD) ? 1 : 0;
}

int CFishSchool::IsEngagedFishHolding() const
{
    const CFish* f = EngagedFish();
    return f && f->m_LureState == FISH_HOLDING ? 1 : 0;
}

int CFishSchool::AnyApproaching() const
{
    for (uint32_t i = 0; i < m_Count; ++i) {
        if (m_Fish[i].m_Active && m_Fish[i].m_LureState == FISH_APPROACHING) {
            return 1;
        }
    }
    return 0;
}

// The state stays FISH_APPROACHING here; the next UpdateLureInterplay turns it to spooked once
// m_Interested is 0.
void CFishSchool::DropApproaching()
{
    for (uint32_t i = 0; i < m_Count; ++i) {
        if (m_Fish[i].m_Active && m_Fish[i].m_LureState == FISH_APPROACHING) {
            m_Fish[i].GiveUp();
        }
    }
}

// Only a fish already holding the lure is hooked; striking at any other moment spooks it. The
// other active fish are spooked either way.
void CFishSchool::SetHook(const D3DXMATRIX& boatWorld)
{
    CFish* engaged = EngagedFish();
    if (engaged == nullptr) {
        return;
    }
    if (engaged->m_LureState == FISH_HOLDING) {
        engaged->BeginFight();
        engaged->m_LureState = FISH_HOOKED;
    } else {
        engaged->m_LureState = FISH_SPOOKED;
    }
    for (uint32_t i = 0; i < m_Count; ++i) {
        if (&m_Fish[i] != engaged && m_Fish[i].m_Active) {
            m_Fish[i].m_LureState = FISH_SPOOKED;
        }
    }
    // The hooked fish runs toward a point 40 ahead of the boat.
    D3DXVECTOR3 forward(boatWorld._31, boatWorld._32, boatWorld._33);
    float len = Length(forward);
    // Dividing by the length removes any scale in the boat's matrix. A zero axis stays zero, and
    // the target is then the boat itself.
    if (len > 0) {
        forward *= 1.0f / len;
    }
    m_RunTo = D3DXVECTOR3(boatWorld._41, boatWorld._42, boatWorld._43) + forward * 40.0f;
}

// Hooks the engaged fish whatever its state. The loop resets that fish too, so its hooked state
// has to be set afterwards.
void CFishSchool::ForceHook()
{
    CFish* engaged = EngagedFish();
    if (engaged == nullptr) {
        return;
    }
    for (uint32_t i = 0; i < m_Count; ++i) {
        if (m_Fish[i].m_Active) {
            m_Fish[i].m_LureState = FISH_UNAWARE;
        }
    }
    engaged->BeginForcedFight();
    engaged->m_LureState = FISH_HOOKED;
}

int CFishSchool::GetEngagedFishTransform(CTransform* out) const
{
    const CFish* f = EngagedFish();
    if (f == nullptr || out == nullptr) {
        return 0;
    }
    out->CopyFrom(f->m_Transform);
    return 1;
}

// UpdateLureInterplay only notes the position of a landed fish, which leaves its placing to
// UpdateLanded.
void CFishSchool::Land(const D3DXMATRIX& pose)
{
    CFish* f = EngagedFish();
    if (f == nullptr) {
        return;
    }
    f->m_LureState = FISH_LANDED;
    f->PoseLanded(pose);
    f->m_Transform.Scale(f->m_ModelScale);
}

void CFishSchool::UpdateLanded(const D3DXVECTOR3& point)
{
    if (CFish* f = EngagedFish()) {
        f->HoldLanded(point);
    }
}

// Retires the engaged fish and wakes one not used before. It makes m_Count random tries, which may
// all hit used fish, and then none takes its place. An engaged fish means m_Count is above 0, so
// the remainder is defined.
void CFishSchool::Respawn()
{
    CFish* engaged = EngagedFish();
    if (engaged == nullptr) {
        return;
    }
    engaged->m_Active = 0;
    engaged->m_LureState = FISH_UNAWARE;
    for (uint32_t k = 0; k < m_Count; ++k) {
        uint32_t a = static_cast<uint32_t>(GameRand()) % m_Count;
        if (!m_Fish[a].m_Used) {
            m_Fish[a].m_Active = 1;
            m_Fish[a].m_Used = 1;
            break;
        }
    }
}

// Sends every active fish that is aware of the lure back to cruising, hooked and landed ones
// included, without moving it.
void CFishSchool::ResetAll()
{
    for (uint32_t i = 0; i < m_Count; ++i) {
        CFish& f = m_Fish[i];
        if (f.m_Active && f.m_LureState != FISH_UNAWARE) {
            f.SetAction(SWIM_CRUISE, 0, -1);
            f.m_Head.CloseMouth(0.2f);
            f.m_LureState = FISH_UNAWARE;
        }
    }
    m_Engaged = -1;
}
