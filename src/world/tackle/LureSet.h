// The ten lures of an outing, one per lure category, and the one in use; a
// member of the outing's stage, which loads them all at its start. CreateLure turns
// a category into an object of its class; the attach-point table gives every
// lure model's line eye and hook, skirt, arm and clevis points.
#pragma once

#include <cstdint>

#include "host/dx/DxMath.h"
#include "host/gfx/D3D8.h"
#include "host/os/HostTypes.h"

class CLure;
class CModelLibrary;
class CTextureLibrary;

constexpr int32_t LURE_CATEGORY_COUNT = 10;
constexpr int32_t LURE_MODEL_COUNT = 25;

// The model each category loads: {12, 1, 3, 18, 19, 20, 8, 9, 10, 24}.
extern const int32_t g_LureModelByCategory[LURE_CATEGORY_COUNT];

struct LurePointEntry {
    int32_t count;
    const D3DXVECTOR3* points; // into g_LureAttachPoints; the line eye first
};
// 70 model-space points, all with x = 0.
extern const D3DXVECTOR3 g_LureAttachPoints[70];
extern const LurePointEntry g_LurePointTable[LURE_MODEL_COUNT];

// The attach points of a model and their count; null with a count of 0 for
// a model number outside the table.
const D3DXVECTOR3* GetLureAttachPoints(int32_t model, int32_t* count);

// A new, unloaded lure of the category's class: 0 surface, 1 floating,
// 2 shallow-diving, 3 and 4 diving, 5 vibration, 6 spinner, 7 skirt, 8 and 9
// soft; null for any other category.
CLure* CreateLure(int32_t category);

class CLureSet {
public:
    CLureSet() = default;
    ~CLureSet() { Release(); }
    CLureSet(const CLureSet&) = delete;
    CLureSet& operator=(const CLureSet&) = delete;

    // Releases what the slot holds, then makes and loads the category's lure
    // from "Data\Lure\" ("lure.mpk", "lure.tpk") and stands it at the
    // origin; 1, or 0 with the slot left empty and the pack names cleared.
    int LoadLure(IDirect3DDevice8* device, CModelLibrary* models, CTextureLibrary* textures, int32_t category,
                 int32_t slot);
    void UpdateAttachments();
    void Draw(IDirect3DDevice8* device);
    // Every filled slot in order; the first failure is returned at once.
    HRESULT RestoreDeviceObjects(IDirect3DDevice8* device);
    HRESULT InvalidateDeviceObjects();
    // Releases and deletes every lure; no lure is current afterwards.
    void Release();

    // A lure made elsewhere put into an empty slot, the set's own from then
    // on as a loaded one is; nothing for an unknown slot or one that holds a
    // lure.
    void Hold(int32_t slot, CLure* lure);
    // Makes the slot's lure current (null for an empty or unknown slot).
    void SelectSlot(int32_t slot);
    // A lure of the caller's own fished in place of the current slot's (the
    // slot stays current); null gives the slot's own lure back.
    void FishWith(CLure* lure) { m_CurrentLure = lure ? lure : GetLure(m_CurrentSlot); }
    // The slot's lure (null for an empty or unknown slot).
    CLure* GetLure(int32_t slot);
    const CLure* GetLure(int32_t slot) const;
    CLure* CurrentLure() { return m_CurrentLure; }
    const CLure* CurrentLure() const { return m_CurrentLure; }
    int32_t CurrentSlot() const { return m_CurrentSlot; }

private:
    CLure* m_Lures[LURE_CATEGORY_COUNT] = {};
    CLure* m_CurrentLure = nullptr; // one of the ten, not owned
    int32_t m_CurrentSlot = 0;
};
