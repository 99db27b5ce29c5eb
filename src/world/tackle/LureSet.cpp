/*
 * Creates lures by category, loads them and keeps them in ten slots that own them. Updating and
 * drawing go to the current lure alone, while device loss, restoring and release go through every
 * filled slot. The current lure is a borrowed pointer, either into a slot or to a lure the caller
 * lent, so it has to be cleared whenever the object it points to is deleted. Loading a slot does
 * not make it current; SelectSlot has to follow.
 */
#include "world/tackle/LureSet.h"

#include <new>

#include "engine/render/ModelLibrary.h"
#include "engine/render/TextureLibrary.h"
#include "world/tackle/DivingLure.h"
#include "world/tackle/FloatingLure.h"
#include "world/tackle/SkirtLure.h"
#include "world/tackle/SoftLure.h"
#include "world/tackle/SpinnerLure.h"
#include "world/tackle/SurfaceLure.h"
#include "world/tackle/VibrationLure.h"

namespace {

const char* const kLureFolder = "Data\\Lure\\";

} // namespace

// Returns null when memory runs out as well as for an unknown category, so callers test one value
// for both.
CLure* CreateLure(int32_t category)
{
    switch (category) {
    case 0:
        return new (std::nothrow) CSurfaceLure;
    case 1:
        return new (std::nothrow) CFloatingLure;
    case 2:
        return new (std::nothrow) CShallowDivingLure;
    case 3:
    case 4:
        return new (std::nothrow) CDivingLure;
    case 5:
        return new (std::nothrow) CVibrationLure;
    case 6:
        return new (std::nothrow) CSpinnerLure;
    case 7:
        return new (std::nothrow) CSkirtLure;
    case 8:
    case 9:
        return new (std::nothrow) CSoftLure;
    default:
        return nullptr;
    }
}

int CLureSet::LoadLure(IDirect3DDevice8* device, CModelLibrary* models, CTextureLibrary* textures, int32_t category,
                       int32_t slot)
{
    if (slot < 0 || slot >= LURE_CATEGORY_COUNT) {
        return 0;
    }
    CLure*& held = m_Lures[slot];
    if (held) {
        // Cleared before the delete, or the next update or draw would go through a dangling
        // pointer.
        if (m_CurrentLure == held) {
            m_CurrentLure = nullptr;
        }
        held->Release();
        delete held;
        held = nullptr;
    }
    models->SetFolder(kLureFolder);
    models->SetPackName("lure.mpk");
    textures->SetFolder(kLureFolder);
    textures->SetPackName("lure.tpk");

    int ok = 0;
    held = CreateLure(category);
    if (held) {
        // The category needs no range check of its own here: CreateLure returns an object only for
        // 0 to 9, which are the valid indices of the model table.
        ok = held->Load(device, g_LureModelByCategory[category], models, textures);
        if (ok) {
            held->m_Transform.Reset();
        } else {
            // A half-loaded lure is of no use to anyone: free what it made.
            held->Release();
            delete held;
            held = nullptr;
        }
    }
    // Reached on success and failure alike, so the lure packs do not stay set for later users of
    // these libraries. The folders are left as set above.
    models->SetPackName("");
    textures->SetPackName("");
    return ok;
}

void CLureSet::Hold(int32_t slot, CLure* lure)
{
    // When the slot is unknown or filled the lure is not taken, and it remains the caller's to
    // free.
    if (slot >= 0 && slot < LURE_CATEGORY_COUNT && !m_Lures[slot]) {
        m_Lures[slot] = lure;
    }
}

void CLureSet::UpdateAttachments()
{
    if (m_CurrentLure) {
        m_CurrentLure->UpdateAttachments();
    }
}

void CLureSet::Draw(IDirect3DDevice8* device)
{
    if (m_CurrentLure) {
        m_CurrentLure->Draw(device);
    }
}

HRESULT CLureSet::RestoreDeviceObjects(IDirect3DDevice8* device)
{
    for (CLure* lure : m_Lures) {
        if (lure) {
            HRESULT hr = lure->RestoreDeviceObjects(device);
            if (FAILED(hr)) {
                return hr;
            }
        }
    }
    return 0;
}

HRESULT CLureSet::InvalidateDeviceObjects()
{
    for (CLure* lure : m_Lures) {
        if (lure) {
            // The result of each lure is ignored so that one failure does not keep the others from
            // letting go of their device objects.
            lure->InvalidateDeviceObjects();
        }
    }
    return 0;
}

// The slots are nulled as they are emptied, so the destructor can call this again after an
// explicit release. A lure lent through FishWith is forgotten but not deleted.
void CLureSet::Release()
{
    for (CLure*& lure : m_Lures) {
        if (lure) {
            lure->Release();
            delete lure;
            lure = nullptr;
        }
    }
    m_CurrentLure = nullptr;
}

void CLureSet::SelectSlot(int32_t slot)
{
    // The number is kept even when the slot is empty or unknown, because FishWith(nullptr) looks
    // the lure up by it again.
    m_CurrentSlot = slot;
    m_CurrentLure = GetLure(slot);
}

CLure* CLureSet::GetLure(int32_t slot) { return slot >= 0 && slot < LURE_CATEGORY_COUNT ? m_Lures[slot] : nullptr; }

const CLure* CLureSet::GetLure(int32_t slot) const
{
    return slot >= 0 && slot < LURE_CATEGORY_COUNT ? m_Lures[slot] : nullptr;
}
