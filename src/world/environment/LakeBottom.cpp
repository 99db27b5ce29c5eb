/*
 * Draws the lake bed as four quadrant models and answers sphere and segment tests against their
 * collision meshes. Load fills the models, meshes and caustic frames that the rest relies on. A
 * query first picks quadrants by the signs of x and z, then tries their meshes in that order and
 * stops at the first hit. NextCausticFrame moves the animation on, and Draw puts the current frame
 * on one material of each quadrant.
 */
#include "world/environment/LakeBottom.h"

#include <cstdio>
#include <cstring>

#include "engine/render/MathHelpers.h"
#include "engine/render/Model.h"
#include "engine/render/TextureLibrary.h"
#include "host/dx/D3DXMesh.h"

int CLakeBottom::Load(IDirect3DDevice8* device, const char* nameFormat, CModelLibrary* models,
                      CTextureLibrary* textures)
{
    Release();
    if (!device || !nameFormat || !models || !textures) {
        return 0;
    }
    for (int32_t q = 0; q < LAKE_QUADRANTS; ++q) {
        char name[64];
        std::snprintf(name, sizeof name, nameFormat, q + 1);
        if (!m_Models[q].Load(device, name, models, textures)) {
            return 0;
        }
        // The bed is drawn by subset: a model without a mesh cannot be.
        ModelBuffers* part = m_Models[q].m_Model->GetBuffers();
        if (!part || !m_Models[q].m_Model->GetMesh()) {
            return 0;
        }
        m_Parts[q] = part;
        m_Meshes[q].Build(part, 1);
        // Material 0 is the fallback, so a quadrant without the name below shows the caustics on
        // its first material.
        m_CausticMaterials[q] = 0;
        for (uint32_t j = 0; j < part->materials.size(); ++j) {
            // Compared byte for byte: the one name of the bed matched with case.
            if (std::strcmp(part->materials[j].textureName, "uw_00.dds") == 0) {
                // With several matches the last one wins.
                m_CausticMaterials[q] = j;
            }
        }
    }
    // The folder is not put back, so the caller must set it again before it loads from elsewhere.
    textures->SetFolder("data\\cmn\\");
    textures->SetPackName("caust.tpk");
    int ok = 1;
    for (int32_t i = 0; i < CAUSTIC_FRAMES && ok; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "uw_%02d.dds", i);
        m_Caustics[i] = textures->GetTexture(device, name, 1);
        ok = m_Caustics[i] != nullptr;
    }
    // Done before the check of ok, so a failed load leaves the library set as a good one does.
    textures->SetPackName("");
    if (!ok) {
        return 0;
    }
    m_Device = device;
    m_CausticFrame = 0;
    m_CausticCounter = 0;
    return 1;
}

int32_t CLakeBottom::SphereQuadrants(const D3DXVECTOR3& c, int32_t order[LAKE_QUADRANTS])
{
    const int32_t sx = c.x > 0 ? 1 : c.x < 0 ? -1 : 0;
    const int32_t sz = c.z > 0 ? 1 : c.z < 0 ? -1 : 0;
    // Quadrants by the signs of x and z, with the lines between them tested
    // against both neighbours.
    static const int32_t kTable[3][3][5] = {
        // x < 0: z < 0, z = 0, z > 0
        {{1, 3}, {2, 3, 4}, {1, 4}},
        // x = 0
        {{2, 3, 2}, {4, 1, 2, 4, 3}, {2, 4, 1}},
        // x > 0
        {{1, 2}, {2, 2, 1}, {1, 1}},
    };
    // The first number of a row is how many quadrants follow: x > 0 with z = 0 gives two, 2 and
    // then 1.
    const int32_t* row = kTable[sx + 1][sz + 1];
    for (int32_t i = 0; i < row[0]; ++i) {
        order[i] = row[i + 1];
    }
    return row[0];
}

int32_t CLakeBottom::SegmentQuadrants(const D3DXVECTOR3& start, const D3DXVECTOR3& end, int32_t order[LAKE_QUADRANTS])
{
    // Per axis: both sides when the ends lie strictly on opposite sides or
    // the start lies on the dividing line, else the start's side.
    auto sides = [](float s, float e, bool* positive, bool* negative) {
        // An end on the dividing line makes the product 0, so it adds no second side; only a start
        // there does.
        bool both = s * e < 0 || s == 0;
        *positive = both || s > 0;
        *negative = both || s < 0;
    };
    bool xp, xn, zp, zn;
    sides(start.x, end.x, &xp, &xn);
    sides(start.z, end.z, &zp, &zn);
    // From x 5, z -3 to x -2, z -8 the x sides are both and z is negative only, which gives
    // quadrants 2 and 3. A segment that changes sides on both axes chooses all four, although it
    // can cross only three.
    const bool chosen[LAKE_QUADRANTS] = {xp && zp, xp && zn, xn && zn, xn && zp};
    int32_t count = 0;
    for (int32_t q = 0; q < LAKE_QUADRANTS; ++q) {
        if (chosen[q]) {
            // The order is by quadrant number, not by distance from the start.
            order[count++] = q + 1;
        }
    }
    // A start on the x axis with x > 0 that stays on that side tests 2 before 1.
    if (start.x > 0 && start.z == 0 && xp && !xn && count == 2 && order[0] == 1 && order[1] == 2) {
        // This is the order SphereQuadrants has for the same place.
        order[0] = 2;
        order[1] = 1;
    }
    return count;
}

int CLakeBottom::SphereQuery(const D3DXVECTOR3& centre, float radius, D3DXVECTOR3* contact, D3DXVECTOR3* normal,
                             float* depth) const
{
    int32_t order[LAKE_QUADRANTS];
    int32_t n = SphereQuadrants(centre, order);
    for (int32_t i = 0; i < n; ++i) {
        // Quadrants are numbered from 1, the meshes from 0.
        if (m_Meshes[order[i] - 1].HitSphere(centre, radius, contact, normal, depth)) {
            return 1;
        }
    }
    return 0;
}

int CLakeBottom::SegmentQuery(const D3DXVECTOR3& start, const D3DXVECTOR3& end, D3DXVECTOR3* point, D3DXVECTOR3* normal,
                              float* distance) const
{
    int32_t order[LAKE_QUADRANTS];
    int32_t n = SegmentQuadrants(start, end, order);
    for (int32_t i = 0; i < n; ++i) {
        // The hit reported is the first mesh's, which need not be the nearest when several
        // quadrants are chosen.
        if (m_Meshes[order[i] - 1].HitSegment(start, end, point, normal, distance)) {
            return 1;
        }
    }
    return 0;
}

void CLakeBottom::NextCausticFrame()
{
    // The mask runs the counter through 0 to 3, so the 30 frames take 120 steps to come round.
    m_CausticCounter = (m_CausticCounter + 1) & 3;
    if (m_CausticCounter == 0) {
        m_CausticFrame = (m_CausticFrame + 1) % CAUSTIC_FRAMES;
    }
}

void CLakeBottom::Draw(IDirect3DDevice8* device)
{
    device->SetTransform(D3DTS_WORLD, &g_FlipZMatrix);
    for (int32_t q = 0; q < LAKE_QUADRANTS; ++q) {
        ModelBuffers* part = m_Parts[q];
        ID3DXMesh* mesh = m_Models[q].m_Model ? m_Models[q].m_Model->GetMesh() : nullptr;
        // A quadrant that did not load is left out and the others are still drawn.
        if (!part || !mesh) {
            continue;
        }
        for (uint32_t j = 0; j < part->materials.size(); ++j) {
            const ModelMaterial& m = part->materials[j];
            device->SetTexture(0, j == m_CausticMaterials[q] ? m_Caustics[m_CausticFrame] : m.texture);
            device->SetMaterial(&m.material);
            mesh->DrawSubset(j);
        }
    }
}

uint32_t CLakeBottom::CausticMaterial(int32_t quadrant) const
{
    // A quadrant out of range gives 0, which is also a valid material index.
    return quadrant >= 0 && quadrant < LAKE_QUADRANTS ? m_CausticMaterials[quadrant] : 0;
}

void CLakeBottom::Release()
{
    // Only the collision meshes go; the models, part pointers and caustic textures stay until the
    // next Load or the object's end.
    for (CCollisionMesh& mesh : m_Meshes) {
        mesh.Free();
    }
}
