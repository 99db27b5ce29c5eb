// Small schools of bait fish that hang about fixed points of a lake spot,
// one per point of the spot's "bait_pos.dat", 50 copies of "bait.xop" each
// that drift, dart and glide around the school's centre. A school out of
// the camera's sight is neither moved nor drawn. Scenery only.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/render/Transform.h"
#include "host/gfx/D3D8.h"

class CModel;
class CModelLibrary;
class CPosList;
class CTextureLibrary;
struct ModelBuffers;

constexpr int32_t BAIT_FISH_PER_SCHOOL = 50;
// More points than this make a positions file no bait file.
constexpr uint32_t BAIT_MAX_SCHOOLS = 1024;

enum BaitFishState : int32_t {
    BAIT_DRIFT = 0,
    BAIT_DART = 1,
    BAIT_GLIDE = 2,
};

struct BaitFish {
    CTransform transform;
    D3DXVECTOR3 velocity{0, 0, 0}; // world units per frame step
    int32_t state = BAIT_DRIFT;
    int32_t dartCounter = 0;
    int32_t wiggle = 0;
};

class CBaitSchool {
public:
    CBaitSchool();

    // "bait.xop" through the model library as the caller has set it, then
    // scattered about the current centre. 1 or 0.
    int Load(IDirect3DDevice8* device, CModelLibrary* models, CTextureLibrary* textures);
    // Every fish anew within 1 across and 0.5 up and down of the point.
    void Scatter(const D3DXVECTOR3& centre);
    void Update();
    void Draw(IDirect3DDevice8* device);

    const D3DXVECTOR3& Centre() const { return m_Centre; }
    const BaitFish& Fish(int32_t i) const { return m_Fish[i]; }
    BaitFish& Fish(int32_t i) { return m_Fish[i]; }
    uint32_t PrimitiveCount() const { return m_PrimitiveCount; }

    int32_t m_Active = 0; // 1 while in sight

private:
    D3DXVECTOR3 m_Centre{0, 0, 0};
    std::unique_ptr<BaitFish[]> m_Fish;
    CModel* m_Model = nullptr; // owned by the model library
    ModelBuffers* m_Buffers = nullptr;
    D3DPRIMITIVETYPE m_PrimitiveType = D3DPT_TRIANGLELIST;
    uint32_t m_PrimitiveCount = 0;
};

class CBaitSchools {
public:
    CBaitSchools() = default;
    ~CBaitSchools();
    CBaitSchools(const CBaitSchools&) = delete;
    CBaitSchools& operator=(const CBaitSchools&) = delete;

    // One school per point of "<folder>bait_pos.dat"; a missing or broken
    // file gives no schools and is no failure. 0 only when "bait.xop" is
    // missing.
    int Load(IDirect3DDevice8* device, const char* folder, CModelLibrary* models, CTextureLibrary* textures);
    // The same from a position list already read.
    int LoadFromPoints(IDirect3DDevice8* device, const CPosList& points, CModelLibrary* models,
                       CTextureLibrary* textures);
    // A school is in sight within 3 of the camera or ahead of it within 65
    // degrees of the line of sight; only those move.
    void Update(const D3DXMATRIX& view);
    void Draw(IDirect3DDevice8* device);
    void Release();

    uint32_t Count() const { return m_Count; }
    CBaitSchool& School(uint32_t i) { return m_Schools[i]; }
    const CBaitSchool& School(uint32_t i) const { return m_Schools[i]; }

private:
    std::unique_ptr<CBaitSchool[]> m_Schools;
    uint32_t m_Count = 0;
};
