/*
 * Holds the models and placed instances of a lake spot's structures, draws them and answers
 * collision queries against them. LoadKinds fills the model side of each kind and PlaceInstances
 * the instance side, so either can be repeated without the other. UpdateVisibility sets the flag
 * that Draw and both hit tests read, so a query depends on the camera of the last update.
 * HitSphere and HitSegment each supply a test in model space; Query runs it over the instances,
 * carries the contacts back into the world and merges them into one.
 */
#include "world/environment/StructureSet.h"

#include <cmath>
#include <new>

#include "engine/render/Model.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/TextureLibrary.h"

// The index is the kind number of the placement file. Instances of a kind with a null name are
// still placed and counted, but they are neither drawn nor hit.
const char* const STRUCTURE_KINDS[STRUCTURE_KIND_COUNT] = {
    nullptr,     "st_02.xop", "st_03.xop", "st_04.xop", nullptr, nullptr, "st_07.xop",
    "st_08.xop", nullptr,     nullptr,     nullptr,     nullptr, nullptr, nullptr,
};
const int32_t STRUCTURE_COLLIDES[STRUCTURE_KIND_COUNT] = {0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
// HitSphere adds the sphere's radius to this reach, HitSegment takes it as it is. A sphere of
// radius 0.2 is tried against kind 2 only when its centre is nearer than 1.7 to the model's
// origin.
const float STRUCTURE_RADIUS_EXTRA[STRUCTURE_KIND_COUNT] = {0, 0, 1.5f, 1.0f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

namespace {

constexpr uint32_t kKindList = 4;  // .xop kind 4: the indices are a triangle list
constexpr uint32_t kKindStrip = 5; // .xop kind 5: one triangle strip

} // namespace

// Stops at the first kind that fails: that kind is left without a model, and the kinds after it
// are not touched.
int CStructureSet::LoadKinds(IDirect3DDevice8* device, CModelLibrary* models, CTextureLibrary* textures)
{
    if (!device || !models || !textures) {
        return 0;
    }
    models->SetFolder("Data\\struct\\");
    models->SetPackName("struct.mpk");
    textures->SetFolder("Data\\struct\\");
    textures->SetPackName("struct.tpk");
    int ok = 1;
    for (int32_t k = 0; k < STRUCTURE_KIND_COUNT && ok; ++k) {
        Kind& kind = m_Kinds[k];
        // Cleared before the name is looked at, so a repeated load leaves no earlier part or mesh
        // behind in a kind it reaches.
        kind.part = nullptr;
        kind.hasModel = 0;
        kind.mesh.Free();
        if (!STRUCTURE_KINDS[k]) {
            continue;
        }
        CModel* model = models->GetXop(device, STRUCTURE_KINDS[k], 0, D3DPOOL_MANAGED, textures, 1);
        ModelBuffers* part = model ? model->GetBuffers() : nullptr;
        // One draw over the whole index range with the first material: a
        // part without a material or of another kind cannot be drawn.
        if (!part || part->materials.empty() ||
            (part->primitiveType != kKindList && part->primitiveType != kKindStrip)) {
            ok = 0;
            break;
        }
        // Borrowed from the model: this class never releases it, so the model must live as long as
        // the set draws.
        kind.part = part;
        kind.hasModel = 1;
        if (STRUCTURE_COLLIDES[k]) {
            kind.mesh.Build(part, 0);
        }
    }
    // A failed kind breaks out of the loop instead of returning, so the pack names are replaced on
    // success and failure alike.
    models->SetPackName("");
    textures->SetPackName("");
    m_Device = device;
    return ok;
}

// A file that cannot be read leaves the present instances standing. The records are turned into
// instances before the local file object goes away.
int CStructureSet::PlaceInstances(const char* folder)
{
    CStructurePosFile file;
    if (!file.Read(folder)) {
        return 0;
    }
    return PlaceInstances(file);
}

// Replaces the instances kind by kind. If an allocation fails, the kinds before it are already
// new, that kind is empty and the later ones keep what they had.
int CStructureSet::PlaceInstances(const CStructurePosFile& file)
{
    for (int32_t k = 0; k < STRUCTURE_KIND_COUNT; ++k) {
        Kind& kind = m_Kinds[k];
        kind.instances.reset();
        kind.count = 0;
        const StructureRecord* records = nullptr;
        uint16_t count = 0;
        file.GetKind(k, &records, &count);
        if (count == 0) {
            continue;
        }
        kind.instances.reset(new (std::nothrow) StructureInstance[count]);
        if (!kind.instances) {
            return 0;
        }
        // Set only once the array exists, so loops over count never run into a null array.
        kind.count = count;
        for (uint16_t i = 0; i < count; ++i) {
            const StructureRecord& r = records[i];
            StructureInstance& s = kind.instances[i];
            D3DXQUATERNION q(r.qx, r.qy, r.qz, r.qw);
            D3DXMatrixRotationQuaternion(&s.rotation, &q);
            // The translation sits in the fourth row, as row vectors need, and the scale is
            // multiplied in front so that it does not stretch the position. With scale 2, no turn
            // and position (10, 0, 5), the model point (1, 0, 0) lands on (12, 0, 5).
            s.placement = s.rotation;
            s.placement._41 = r.x;
            s.placement._42 = r.y;
            s.placement._43 = r.z;
            D3DXMATRIX scale;
            D3DXMatrixScaling(&scale, r.scale, r.scale, r.scale);
            D3DXMatrixMultiply(&s.world, &scale, &s.placement);
            s.position = D3DXVECTOR3(r.x, r.y, r.z);
            s.scale = r.scale;
            // A scale of 0 gives 0 here instead of an infinity that would spread through the query
            // points.
            s.inverseScale = r.scale != 0 ? 1.0f / r.scale : 0.0f;
            // New instances count as visible until the first UpdateVisibility.
            s.visible = 1;
        }
    }
    return 1;
}

void CStructureSet::UpdateVisibility(const D3DXMATRIX& view)
{
    for (Kind& kind : m_Kinds) {
        for (uint32_t i = 0; i < kind.count; ++i) {
            StructureInstance& s = kind.instances[i];
            D3DXVECTOR3 p;
            // In view space the camera is the origin and looks along +z, so length and angle can
            // be read directly. Only the instance's position is judged, not its extent, and height
            // plays no part in the angle. A point at (6, 0, 10) is 11.7 away and 31 degrees off,
            // so visible; (12, 0, 10) is 50 degrees off and hidden.
            D3DXVec3TransformCoord(&p, &s.position, &view);
            float d = D3DXVec3Length(&p);
            bool ahead = p.z > 0 && d < 18.0f && std::fabs(std::atan2(p.x, p.z)) < 0.7853982f;
            s.visible = (d < 5.0f || ahead) ? 1 : 0;
        }
    }
}

// Shared loop of the two hit tests. The test receives the inverse of the unscaled placement and
// the inverse scale apart, and must apply both to bring a world point into model units.
template <typename Test>
int CStructureSet::Query(Test test, D3DXVECTOR3* point, D3DXVECTOR3* normal, float* amount) const
{
    D3DXVECTOR3 pointSum(0, 0, 0), normalSum(0, 0, 0);
    float amountSum = 0;
    int contacts = 0;
    for (int32_t k = 0; k < STRUCTURE_KIND_COUNT; ++k) {
        const Kind& kind = m_Kinds[k];
        if (!STRUCTURE_COLLIDES[k] || !kind.hasModel) {
            continue;
        }
        for (uint32_t i = 0; i < kind.count; ++i) {
            const StructureInstance& s = kind.instances[i];
            if (!s.visible) {
                continue;
            }
            D3DXMATRIX inverse;
            // The result is null for a matrix without an inverse; such an instance takes no part
            // in the query.
            if (!D3DXMatrixInverse(&inverse, nullptr, &s.placement)) {
                continue;
            }
            D3DXVECTOR3 p, n;
            float a = 0;
            if (!test(kind.mesh, inverse, s.inverseScale, STRUCTURE_RADIUS_EXTRA[k], &p, &n, &a)) {
                continue;
            }
            // Back into the world: the point through the drawing matrix, the
            // normal through the rotation; depth and distance as reported.
            D3DXVECTOR3 wp, wn;
            D3DXVec3TransformCoord(&wp, &p, &s.world);
            D3DXVec3TransformNormal(&wn, &n, &s.rotation);
            pointSum += wp;
            normalSum += wn;
            amountSum += a;
            ++contacts;
        }
    }
    if (contacts == 0) {
        return 0;
    }
    // Opposite contacts can cancel: no direction to push along then.
    float length = D3DXVec3Length(&normalSum);
    // Each output may be null. Two contacts with normals (1, 0, 0) and (0, 0, 1) and amounts 0.2
    // and 0.4 give the normal (0.707, 0, 0.707) and the amount 0.3.
    if (point) {
        *point = pointSum * (1.0f / static_cast<float>(contacts));
    }
    if (normal) {
        *normal = length > 1e-6f ? normalSum * (1.0f / length) : D3DXVECTOR3(0, 0, 0);
    }
    if (amount) {
        *amount = amountSum / static_cast<float>(contacts);
    }
    return 1;
}

int CStructureSet::HitSphere(const D3DXVECTOR3& centre, float radius, D3DXVECTOR3* contact, D3DXVECTOR3* normal,
                             float* depth) const
{
    auto test = [&](const CCollisionMesh& mesh, const D3DXMATRIX& inverse, float inverseScale, float reach,
                    D3DXVECTOR3* p, D3DXVECTOR3* n, float* a) {
        D3DXVECTOR3 c;
        D3DXVec3TransformCoord(&c, &centre, &inverse);
        c *= inverseScale;
        // A cheap distance check that spares the mesh test for instances too far off to touch.
        if (D3DXVec3Length(&c) >= radius + reach) {
            return 0;
        }
        // The radius goes in unscaled: the colliding kinds stand at scale 1.
        return mesh.HitSphere(c, radius, p, n, a);
    };
    return Query(test, contact, normal, depth);
}

int CStructureSet::HitSegment(const D3DXVECTOR3& start, const D3DXVECTOR3& end, D3DXVECTOR3* point, D3DXVECTOR3* normal,
                              float* distance) const
{
    auto test = [&](const CCollisionMesh& mesh, const D3DXMATRIX& inverse, float inverseScale, float reach,
                    D3DXVECTOR3* p, D3DXVECTOR3* n, float* a) {
        D3DXVECTOR3 e;
        D3DXVec3TransformCoord(&e, &end, &inverse);
        e *= inverseScale;
        if (D3DXVec3Length(&e) >= reach) {
            return 0;
        }
        // The start is transformed only after the end point has passed the reach check, which
        // saves the work for most distant instances.
        D3DXVECTOR3 s;
        D3DXVec3TransformCoord(&s, &start, &inverse);
        s *= inverseScale;
        return mesh.HitSegment(s, e, p, n, a);
    };
    return Query(test, point, normal, distance);
}

void CStructureSet::Draw(IDirect3DDevice8* device)
{
    for (const Kind& kind : m_Kinds) {
        if (!kind.hasModel || !kind.part) {
            continue;
        }
        // Material, texture and buffers are set once per kind; only the world matrix changes
        // between instances. The first material exists because LoadKinds refuses a part without
        // any.
        ModelBuffers& part = *kind.part;
        device->SetMaterial(&part.materials[0].material);
        device->SetTexture(0, part.materials[0].texture);
        device->SetStreamSource(0, part.vertexBuffer, part.stride);
        device->SetIndices(part.indexBuffer, 0);
        device->SetVertexShader(part.fvf);
        const bool strip = part.primitiveType == kKindStrip;
        // A strip of n indices holds n - 2 triangles, a list n / 3: ten indices make 8 or 3. The
        // check for 2 keeps the unsigned subtraction from wrapping to a huge count.
        const uint32_t primitives = strip ? (part.indexCount >= 2 ? part.indexCount - 2 : 0) : part.indexCount / 3;
        for (uint32_t i = 0; i < kind.count; ++i) {
            const StructureInstance& s = kind.instances[i];
            if (!s.visible || primitives == 0) {
                continue;
            }
            device->SetTransform(D3DTS_WORLD, &s.world);
            device->DrawIndexedPrimitive(strip ? D3DPT_TRIANGLESTRIP : D3DPT_TRIANGLELIST, 0, part.vertexCount, 0,
                                         primitives);
        }
    }
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
}

// The counts fall to zero with their arrays, so drawing, queries and the visibility pass find no
// instance to visit.
void CStructureSet::Free()
{
    for (Kind& kind : m_Kinds) {
        kind.instances.reset();
        kind.count = 0;
        kind.mesh.Free();
    }
}

uint32_t CStructureSet::InstanceCount(int32_t kind) const
{
    return kind >= 0 && kind < STRUCTURE_KIND_COUNT ? m_Kinds[kind].count : 0;
}

// Null for a kind out of range and for one without instances. The array stays owned here and lasts
// until the next placement or Free.
const StructureInstance* CStructureSet::Instances(int32_t kind) const
{
    return kind >= 0 && kind < STRUCTURE_KIND_COUNT ? m_Kinds[kind].instances.get() : nullptr;
}
