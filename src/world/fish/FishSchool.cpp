/*
 * Builds a school from a spawn file, swims its free fish, keeps them apart, answers their contacts
 * and draws them. Load fills m_Fish once, and the other methods walk it by index, with m_Active
 * deciding which fish take part in swimming and drawing. UpdateFreeSwim moves only unaware and
 * spooked fish and leaves those busy with the lure to UpdateLureInterplay. m_FullyVisible is
 * working space with one entry per fish.
 */
#include "world/fish/FishSchool.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "engine/platform/PlayerProfile.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/TextureLibrary.h"
#include "host/os/HostClock.h"
#include "world/fish/FishPosFile.h"
#include "world/fish/FishSpecies.h"

CFishSchool::~CFishSchool() { Release(); }

// Returns 0, or -1 with the school empty: the old school is released before anything is checked.
int CFishSchool::Load(IDirect3DDevice8* device, CPlayerProfile* profile, const char* spotFolder, CModelLibrary* models,
                      CWaterEffects* waterEffects, CTextureLibrary* textures, int32_t activePercent)
{
    Release();
    HostLocalTime now;
    HostGetLocalTime(&now);
    // Seeding from the clock before the draws below gives a different school at different load
    // times.
    GameSrand(static_cast<uint32_t>(now.minute) * 545u + static_cast<uint32_t>(now.second) * 282u + now.milliseconds);
    if (profile == nullptr || spotFolder == nullptr || models == nullptr || textures == nullptr) {
        return -1;
    }
    const bool eventZero = profile->m_EventPicked && profile->m_EventChoice == EVENT_GOAL_BASS_HUNT;
    char path[256];
    if (std::snprintf(path, sizeof path, "%s%s", spotFolder, eventZero ? "fs_pos_m.dat" : "fs_pos.dat") >=
        static_cast<int>(sizeof path)) {
        return -1;
    }
    CFishPosFile file;
    // Groups beyond the three species have no species to take.
    if (!file.ReadFile(path) || file.GroupCount() > FISH_SPECIES_COUNT) {
        return -1;
    }
    const uint32_t count = file.RecordCount();
    // The nothrow form gives null on failure. m_Count is set only once both arrays exist, so no
    // loop can run past them.
    m_Fish.reset(new (std::nothrow) CFish[count]);
    m_FullyVisible.reset(new (std::nothrow) uint32_t[count]);
    if (m_Fish == nullptr || m_FullyVisible == nullptr) {
        Release();
        return -1;
    }
    m_Count = count;
    models->SetFolder("data\\fish\\");

    const int32_t spot = profile->m_LakeSpot;
    int result = 0;
    uint32_t j = 0;
    for (uint32_t g = 0; g < file.GroupCount() && result == 0; ++g) {
        const FishPosRecord* records = nullptr;
        uint32_t n = 0;
        file.GetGroup(g, &records, &n);
        // k counts within the group and j across the whole school: after a first group of 2, the
        // second group starts at fish 2. The special record is matched against j.
        for (uint32_t k = 0; k < n; ++k, ++j) {
            CFish& f = m_Fish[j];
            float r = GameRandFraction();
            FishSpeciesValues v = FishDrawSpeciesValues(static_cast<int32_t>(g), spot, r);
            f.m_Species = static_cast<int32_t>(g);
            f.m_Special = 0;
            // Swaps the values before they are stored, and sets species and flag before FishKindOf
            // reads them.
            if (j == FISH_SPECIAL_RECORD && spot == FISH_SPECIAL_SPOT && profile->m_SpecialBass) {
                v = FishSpecialValues(r);
                f.m_Species = 0;
                f.m_Special = 1;
            }
            f.m_Weight = v.weight;
            f.m_Size = v.size;
            f.m_ModelScale = v.modelScale;
            f.m_StaminaMax = v.staminaMax;
            int32_t kind = FishKindOf(f.m_Species, spot, f.m_Special);
            FishSelectKind(models, textures, kind);
            if (!f.LoadParts(device, models, textures, g_FishKinds[kind].folder, waterEffects)) {
                result = -1;
                break;
            }
            const FishPosRecord& rec = records[k];
            f.m_Transform.m_Position = D3DXVECTOR3(rec.x, rec.y, rec.z);
            f.m_Transform.Roll(rec.roll);
            f.m_Transform.Pitch(rec.pitch);
            f.m_Transform.Yaw(rec.yaw);
            f.m_Home = f.m_Transform.m_Position;
            f.m_PreviousPosition = f.m_Transform.m_Position;
            f.m_Scale *= f.m_ModelScale;
            f.m_Transform.Scale(f.m_ModelScale);
            f.m_Transform.GetWorldMatrix();
            f.m_LureState = FISH_UNAWARE;
            f.InitSpeed();
            f.m_MayJump = f.m_Species == FISH_SPECIES_OTHER_FISH ? 0 : 1;
            // The special fish is always active. Others are active when a roll of 0 to 99 is below
            // activePercent, so 30 wakes about 30 in 100, but in the event a largemouth is active
            // whatever it rolls.
            if (f.m_Special) {
                f.m_Active = 1;
            } else if (GameRand() % 100 < activePercent) {
                f.m_Active = 1;
            } else {
                f.m_Active = eventZero && f.m_Species == FISH_SPECIES_LARGEMOUTH ? 1 : 0;
            }
            // Fish active from the start count as used, so Respawn does not pick them again.
            f.m_Used = f.m_Active;
        }
    }
    // The loops stop on result instead of returning, so the pack names are cleared after a failure
    // as well.
    models->SetPackName("");
    textures->SetPackName("");
    if (result < 0) {
        Release();
        return result;
    }
    m_WaterEffects = waterEffects;
    m_Profile = profile;
    m_Engaged = -1;
    m_DepthCondition = -1;
    return 0;
}

// Does nothing when the condition is unchanged, so fish are not moved again on repeated calls.
// Inactive fish are placed too, ready for Respawn to wake them.
void CFishSchool::ApplyDepthCondition(int32_t condition)
{
    if (condition == m_DepthCondition || condition < 0 || condition > 3) {
        return;
    }
    const float limit = condition == 0 ? -0.7f : condition == 2 ? -4.0f : -2.0f;
    for (uint32_t i = 0; i < m_Count; ++i) {
        CFish& f = m_Fish[i];
        if (f.m_Species == FISH_SPECIES_OTHER_FISH) {
            continue;
        }
        // A home above the limit is used as it is. A deeper fish is placed at random between home
        // and limit: home -5, limit -2 and r 0.5 give -3.5.
        if (limit < f.m_Home.y) {
            f.m_Transform.m_Position = f.m_Home;
        } else {
            float r = GameRandFraction();
            f.m_Transform.m_Position = D3DXVECTOR3(f.m_Home.x, f.m_Home.y + r * (limit - f.m_Home.y), f.m_Home.z);
        }
    }
    m_DepthCondition = condition;
}

// Moves p alone, straight away from q, until they are 0.3 apart: at a distance of 0.1 it is pushed
// 0.2. Points that coincide have no direction to part in and stay.
void CFishSchool::Separate(D3DXVECTOR3& p, const D3DXVECTOR3& q)
{
    D3DXVECTOR3 d = p - q;
    float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (len < 0.3f && len > 0) {
        p += d * ((0.3f - len) / len);
    }
}

void CFishSchool::UpdateFreeSwim(const D3DXMATRIX& view, int32_t viewMode)
{
    // The active, fully visible fish in index order, which a fish that comes
    // out fully visible is pushed away from; a handful among thousands. Only
    // the fish swimming here change their flags, and the list follows them.
    uint32_t listed = 0;
    for (uint32_t j = 0; j < m_Count; ++j) {
        if (m_Fish[j].m_Active && m_Fish[j].m_VisibleFull) {
            m_FullyVisible[listed++] = j;
        }
    }
    uint32_t visible = 0;
    // Ends once five fish have come out fully visible; fish with higher indices do not swim in
    // this call.
    for (uint32_t i = 0; i < m_Count && visible < 5; ++i) {
        CFish& f = m_Fish[i];
        if (!f.m_Active || (f.m_LureState != FISH_UNAWARE && f.m_LureState != FISH_SPOOKED)) {
            continue;
        }
        f.m_PreviousPosition = f.m_Transform.m_Position;
        f.SwimFree(view, viewMode);
        // The list is sorted by index, so the first entry not below i is either this fish or the
        // place where it belongs.
        uint32_t at = 0;
        while (at < listed && m_FullyVisible[at] < i) {
            ++at;
        }
        const bool wasListed = at < listed && m_FullyVisible[at] == i;
        if (!f.m_VisibleFull) {
            if (wasListed) {
                std::memmove(&m_FullyVisible[at], &m_FullyVisible[at + 1], (listed - at - 1) * sizeof(uint32_t));
                --listed;
            }
            continue;
        }
        if (!wasListed) {
            // memmove, because source and target overlap. The extra entry fits, since a fish
            // missing from the list means that fewer than m_Count are on it.
            std::memmove(&m_FullyVisible[at + 1], &m_FullyVisible[at], (listed - at) * sizeof(uint32_t));
            m_FullyVisible[at] = i;
            ++listed;
        }
        ++visible;
        for (uint32_t k = 0; k < listed; ++k) {
            const uint32_t j = m_FullyVisible[k];
            if (j != i) {
                Separate(f.m_Transform.m_Position, m_Fish[j].m_Transform.m_Position);
            }
        }
    }
}

// m_PreviousPosition must still hold the place before this step's move, as a fish aware of the
// lure may be put back there. An unaware fish only gets the obstacle response.
void CFishSchool::RespondToContact(CFish& f, const D3DXVECTOR3& contact, const D3DXVECTOR3& normal, float distance,
                                   float push, bool ground)
{
    if (f.m_LureState == FISH_UNAWARE) {
        f.OnObstacle(contact, normal, distance, push, 0);
        return;
    }
    f.OnObstacle(contact, normal, distance, push, 1);
    if (f.m_Action == SWIM_JUMP || f.m_Transform.m_Position.y <= -0.2f) {
        return;
    }
    // A fish on the line is not pushed up out of the deep.
    if (!ground || f.m_PreviousPosition.y <= -0.2f) {
        // Puts the fish back where it was, except on ground contact when it was already above
        // -0.2; there it keeps its new place.
        f.m_Transform.m_Position = f.m_PreviousPosition;
        f.m_Transform.GetWorldMatrix();
    }
}

// A nonzero aboveSurfacePass draws the fish at or below 0 and a zero one those above it, so the
// two passes together draw each active fish once.
void CFishSchool::Draw(IDirect3DDevice8* device, uint32_t aboveSurfacePass)
{
    for (uint32_t i = 0; i < m_Count; ++i) {
        CFish& f = m_Fish[i];
        if (!f.m_Active) {
            continue;
        }
        float y = f.m_Transform.m_Position.y;
        if (aboveSurfacePass) {
            if (y > 0) {
                continue;
            }
            if (f.m_LureState == FISH_HOOKED) {
                // The caller's cull mode is read first and put back afterwards, so the fish and
                // draws that follow are not affected.
                uint32_t cull = D3DCULL_NONE;
                device->GetRenderState(D3DRS_CULLMODE, &cull);
                device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
                f.Draw(device);
                device->SetRenderState(D3DRS_CULLMODE, cull);
            } else {
                f.DrawLowDetail(device);
            }
        } else if (y > 0) {
            f.Draw(device);
        }
    }
}

// No surface test and no low detail: each active fish is drawn in full at any height.
void CFishSchool::DrawFull(IDirect3DDevice8* device)
{
    for (uint32_t i = 0; i < m_Count; ++i) {
        if (m_Fish[i].m_Active) {
            m_Fish[i].Draw(device);
        }
    }
}

// Clearing the count and the engaged index along with the arrays makes later loops do nothing and
// EngagedFish give null, so a second call is harmless.
void CFishSchool::Release()
{
    m_Fish.reset();
    m_FullyVisible.reset();
    m_Count = 0;
    m_Engaged = -1;
}
