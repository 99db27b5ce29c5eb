/*
 * Keeps a spot's schools of small bait fish, reading their centres from a point file and moving
 * and drawing those in sight. Loading runs from the file to the points, then to each school's
 * model and the scattering of its fish. Each frame the schools' Update must run before Draw,
 * because it decides from the view which schools are active, and inactive ones are neither moved
 * nor drawn. A fish drifts, darts for a few frames, then glides until it has slowed enough to
 * drift again.
 */
#include "world/environment/BaitSchool.h"

#include <cmath>
#include <cstdio>

#include "engine/platform/GameRandom.h"
#include "engine/render/MathHelpers.h"
#include "engine/render/Model.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/PosList.h"
#include "engine/render/TextureLibrary.h"

namespace {

constexpr float kDegree = 0.017453292f;
constexpr float kWiggle = 0.0087266462f;
constexpr float kHalfTurn = 3.1415925f;
// 65 degrees either side of the line of sight.
constexpr float kSightHalfAngle = 1.134464f;
constexpr uint32_t kModelPrimitiveStrip = 5;

float Fraction() { return GameRandFraction(); }

void StartDart(BaitFish& fish)
{
    fish.state = BAIT_DART;
    // Gives 5 to 7. The dart ends when the counter falls below 0, so a fish is pushed for 6 to 8
    // frames.
    fish.dartCounter = GameRand() % 3 + 5;
}

} // namespace

// ---- one school ------------------------------------------------------------

CBaitSchool::CBaitSchool() : m_Fish(std::make_unique<BaitFish[]>(BAIT_FISH_PER_SCHOOL)) {}

int CBaitSchool::Load(IDirect3DDevice8* device, CModelLibrary* models, CTextureLibrary* textures)
{
    if (!device || !models) return 0;
    m_Model = models->GetXop(device, "bait.xop", D3DUSAGE_WRITEONLY, D3DPOOL_MANAGED, textures, 1);
    m_Buffers = m_Model ? m_Model->GetBuffers() : nullptr;
    // Draw uses the first material and both buffers unchecked, so a model without them is refused
    // here and the pointers are cleared.
    if (!m_Buffers || m_Buffers->materials.empty() || !m_Buffers->vertexBuffer || !m_Buffers->indexBuffer) {
        m_Model = nullptr;
        m_Buffers = nullptr;
        return 0;
    }
    if (m_Buffers->primitiveType == kModelPrimitiveStrip) {
        m_PrimitiveType = D3DPT_TRIANGLESTRIP;
        // A strip of 10 indices makes 8 triangles. Fewer than 2 gives 0, not a wrapped count, and
        // Draw skips a count of 0.
        m_PrimitiveCount = m_Buffers->indexCount >= 2 ? m_Buffers->indexCount - 2 : 0;
    } else {
        m_PrimitiveType = D3DPT_TRIANGLELIST;
        m_PrimitiveCount = m_Buffers->indexCount / 3;
    }
    Scatter(m_Centre);
    return 1;
}

void CBaitSchool::Scatter(const D3DXVECTOR3& centre)
{
    for (int32_t i = 0; i < BAIT_FISH_PER_SCHOOL; ++i) {
        BaitFish& f = m_Fish[i];
        // A fraction of 0.25 gives -0.5 along x or z but -0.25 in height, so a school is flatter
        // than it is wide. The numbers are drawn in the order z, y, x; another order would place
        // the fish differently from the same random sequence.
        float dz = 2.0f * Fraction() - 1.0f;
        float dy = Fraction() - 0.5f;
        float dx = 2.0f * Fraction() - 1.0f;
        f.transform.m_Position = D3DXVECTOR3(centre.x + dx, centre.y + dy, centre.z + dz);
        f.transform.Yaw(Fraction() * kHalfTurn);
        f.velocity = D3DXVECTOR3(0, 0, 0);
        f.state = BAIT_DRIFT;
        f.dartCounter = 0;
        f.wiggle = 0;
    }
    m_Centre = centre;
}

void CBaitSchool::Update()
{
    if (!m_Active) return;
    for (int32_t i = 0; i < BAIT_FISH_PER_SCHOOL; ++i) {
        BaitFish& f = m_Fish[i];
        CTransform& t = f.transform;
        const D3DXVECTOR3 old = t.m_Position;
        // Last frame's damped step is taken first, so a fish keeps moving in every state and the
        // state adds to it.
        t.m_Position += f.velocity;
        switch (f.state) {
        case BAIT_DRIFT: {
            float d = Vec3Length(m_Centre - t.m_Position);
            if (d > 1.0f) {
                D3DXVECTOR3 local;
                TransformToLocal(&local, m_Centre, *t.GetWorldMatrix());
                // The centre lies behind: the fish turns towards it by a random share of 100
                // degrees, again on later frames, until the centre is ahead and it can dart back.
                if (local.z < 0.0f) {
                    float turn = Fraction() * 100.0f * kDegree;
                    t.Yaw(std::atan2(local.x, local.z) > 0.0f ? turn : -turn);
                } else {
                    StartDart(f);
                }
            } else if (GameRand() % 50 == 0) {
                // Near the centre a fish starts a dart about once in 50 frames; otherwise a second
                // draw may turn it slightly.
                StartDart(f);
            } else if (GameRand() % 50 == 0) {
                float turn = Fraction() * 5.0f * kDegree;
                t.Yaw(GameRand() % 3 != 0 ? turn : -turn);
            }
            break;
        }
        case BAIT_DART:
            t.MoveForward(0.002f);
            if (--f.dartCounter < 0) f.state = BAIT_GLIDE;
            break;
        case BAIT_GLIDE: {
            float s = Vec3Length(f.velocity);
            if (s < 0.0001f) f.state = BAIT_DRIFT;
            if (s > 0.001f) {
                // Bit 8 of the count changes every 8 frames, so the fish turns half a degree a
                // frame one way for 8 frames, 4 degrees in all, then back.
                f.wiggle = (f.wiggle + 1) % 16;
                t.Yaw((f.wiggle & 8) ? kWiggle : -kWiggle);
            }
            break;
        }
        default:
            break;
        }
        // The whole step, push included, is carried on at 97 percent. From rest a dart of 0.002
        // leaves 0.00194, the next 0.00382; in a glide the speed then fades by 3 percent a frame.
        f.velocity = (t.m_Position - old) * 0.97f;
    }
}

void CBaitSchool::Draw(IDirect3DDevice8* device)
{
    if (!m_Active || !device || !m_Buffers || m_PrimitiveCount == 0) return;
    const ModelMaterial& first = m_Buffers->materials[0];
    device->SetMaterial(&first.material);
    device->SetTexture(0, first.texture);
    device->SetStreamSource(0, m_Buffers->vertexBuffer, m_Buffers->stride);
    device->SetIndices(m_Buffers->indexBuffer, 0);
    device->SetVertexShader(m_Buffers->fvf);
    // All the fish share one mesh, so just the world matrix changes between them.
    for (int32_t i = 0; i < BAIT_FISH_PER_SCHOOL; ++i) {
        device->SetTransform(D3DTS_WORLD, m_Fish[i].transform.GetWorldMatrix());
        device->DrawIndexedPrimitive(m_PrimitiveType, 0, m_Buffers->vertexCount, 0, m_PrimitiveCount);
    }
}

// ---- the spot's schools ----------------------------------------------------

CBaitSchools::~CBaitSchools() { Release(); }

int CBaitSchools::Load(IDirect3DDevice8* device, const char* folder, CModelLibrary* models, CTextureLibrary* textures)
{
    Release();
    char name[160];
    std::snprintf(name, sizeof name, "%sbait_pos.dat", folder ? folder : "");
    CPosList points;
    // A missing file counts as success with no schools; 0 is kept for a model that fails to load.
    if (!points.Load(name)) return 1; // no bait fish at this spot
    return LoadFromPoints(device, points, models, textures);
}

int CBaitSchools::LoadFromPoints(IDirect3DDevice8* device, const CPosList& points, CModelLibrary* models,
                                 CTextureLibrary* textures)
{
    Release();
    D3DXVECTOR3* at = nullptr;
    uint32_t count = 0;
    points.GetPoints(&at, &count);
    // A spot has a handful of schools; a file of more is no bait file.
    if (count == 0 || count > BAIT_MAX_SCHOOLS) return 1;
    // Both libraries are left on this folder, so a caller that loads more from its own must set it
    // again.
    if (models) models->SetFolder("data\\cmn\\");
    if (textures) textures->SetFolder("data\\cmn\\");
    m_Schools = std::make_unique<CBaitSchool[]>(count);
    m_Count = count;
    for (uint32_t i = 0; i < count; ++i) {
        if (!m_Schools[i].Load(device, models, textures)) {
            // One failed school drops them all, so the count does not cover a school without a
            // model.
            Release();
            return 0;
        }
        m_Schools[i].Scatter(at[i]);
    }
    return 1;
}

void CBaitSchools::Update(const D3DXMATRIX& view)
{
    for (uint32_t i = 0; i < m_Count; ++i) {
        CBaitSchool& school = m_Schools[i];
        D3DXVECTOR3 p;
        TransformCoord(&p, school.Centre(), view);
        float angle = std::atan2(p.x, p.z);
        // Within 3 units a school counts as seen in any direction. Farther off it must lie ahead:
        // (4, 0, 2) in view space is at about 63 degrees and seen, (5, 0, 2) at about 68 and not.
        // Height does not enter the angle.
        bool seen = Vec3Length(p) < 3.0f || (p.z > 0.0f && angle > -kSightHalfAngle && angle < kSightHalfAngle);
        school.m_Active = seen ? 1 : 0;
        if (seen) school.Update();
    }
}

void CBaitSchools::Draw(IDirect3DDevice8* device)
{
    for (uint32_t i = 0; i < m_Count; ++i)
        m_Schools[i].Draw(device);
}

void CBaitSchools::Release()
{
    m_Schools.reset();
    m_Count = 0;
}
