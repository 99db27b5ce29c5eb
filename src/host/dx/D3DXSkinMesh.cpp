/*
 * Turns a mesh data object into a skin mesh and deforms its vertices on the processor. The loader
 * parses the mesh and its children through a bounds-checked reader, splits vertices that need
 * several normals, cuts the faces into triangles and fills the optional output buffers.
 * BuildVertexInfluences then turns the per-bone weights into per-vertex lists. GenerateSkinnedMesh
 * makes a mesh of matching format and rebuilds those lists for its minimum weight, and
 * UpdateSkinnedMesh reads them to write blended positions and normals into such a mesh. Influences
 * are stored by file vertex, so split copies reach theirs through m_FileVertexOf.
 */
#include "host/dx/D3DXSkinMesh.h"

#include <cstring>
#include <map>

#include "host/gfx/FvfLayout.h"

namespace {

// Marks an edge without a neighbour in the adjacency buffer.
constexpr uint32_t NO_FACE = 0xFFFFFFFFu;

// Reads packed object data without ever passing its end.
class DataReader {
public:
    DataReader(const void* data, uint32_t size) : m_P(static_cast<const uint8_t*>(data)), m_Left(size) {}

    bool Ok() const { return m_Ok; }
    uint32_t Left() const { return m_Left; }

    uint32_t U32()
    {
        uint32_t v = 0;
        Take(&v, 4);
        return v;
    }
    float F32()
    {
        float v = 0;
        Take(&v, 4);
        return v;
    }
    // The data holds the address of the string, not its characters, so this moves on by the size
    // of a pointer. The result can be null and is not owned by the reader.
    const char* Str()
    {
        const char* v = nullptr;
        Take(&v, sizeof v);
        return v;
    }
    // Failure is sticky: after one short read, every later one yields zeros and moves nothing.
    // Callers can therefore read a whole run of values and test Ok once at the end. Copying bytes
    // also keeps unaligned data readable.
    void Take(void* out, uint32_t n)
    {
        if (!m_Ok || m_Left < n) {
            m_Ok = false;
            std::memset(out, 0, n);
            return;
        }
        std::memcpy(out, m_P, n);
        m_P += n;
        m_Left -= n;
    }
    // A count of items of at least itemSize bytes each that must be there.
    uint32_t Count(uint32_t itemSize)
    {
        uint32_t n = U32();
        // Dividing avoids the overflow that n * itemSize could have. With 100 bytes left and items
        // of 12, a count of 8 passes and 9 fails. Since the count is bounded by the data, callers
        // may size vectors with it before reading the items.
        if (itemSize > 0 && n > m_Left / itemSize) {
            m_Ok = false;
            return 0;
        }
        return n;
    }

private:
    const uint8_t* m_P;
    uint32_t m_Left;
    bool m_Ok = true;
};

using Faces = std::vector<std::vector<uint32_t>>;

// Reads a face count, then for each face a corner count and its indices, each of which must be
// below limit. A list that runs short reads as zeros, which can pass the limit test, so the final
// Ok is what catches it.
bool ReadFaces(DataReader& r, Faces& faces, uint32_t limit)
{
    uint32_t n = r.Count(4);
    faces.resize(n);
    for (auto& f : faces) {
        uint32_t c = r.Count(4);
        f.resize(c);
        for (uint32_t& i : f) {
            i = r.U32();
            if (i >= limit) {
                return false;
            }
        }
    }
    return r.Ok();
}

// Maps 0..1 to 0..255 with rounding: 0.5 gives 127.5 + 0.5, so 128. The negated test also sends
// NaN to 0, which would otherwise reach the cast.
uint32_t ColorByte(float f)
{
    if (!(f > 0.0f)) {
        return 0;
    }
    if (f >= 1.0f) {
        return 255;
    }
    return static_cast<uint32_t>(f * 255.0f + 0.5f);
}

D3DMATERIAL8 DefaultMaterial()
{
    D3DMATERIAL8 m;
    m.Diffuse = {0.5f, 0.5f, 0.5f, 1.0f};
    m.Ambient = m.Diffuse;
    return m;
}

// The defaults stand for a material given by reference and for a mesh without materials.
struct FileMaterial {
    D3DMATERIAL8 mat = DefaultMaterial();
    std::string texture;
};

// The children of an object, data objects only (references are skipped).
std::vector<IDirectXFileData*> DataChildren(IDirectXFileData* obj)
{
    std::vector<IDirectXFileData*> out;
    IDirectXFileObject* child = nullptr;
    while (SUCCEEDED(obj->GetNextObject(&child))) {
        IDirectXFileData* data = nullptr;
        if (SUCCEEDED(child->QueryData(&data))) {
            out.push_back(data);
        }
        child->Release();
    }
    return out;
}

bool IsType(IDirectXFileData* obj, const XGUID& guid)
{
    const XGUID* t = nullptr;
    obj->GetType(&t);
    return *t == guid;
}

// Returns false when the fixed part is too short, before any child is fetched, so nothing is left
// to release. The texture name comes from a child object; if several give one, the last wins.
bool ReadMaterial(IDirectXFileData* obj, FileMaterial& out)
{
    uint32_t size = 0;
    void* data = nullptr;
    obj->GetData(nullptr, &size, &data);
    DataReader r(data, size);
    D3DMATERIAL8& m = out.mat;
    // Braced lists are evaluated from left to right, so the reads follow the order of the data;
    // arguments of a plain function call would not promise that.
    m.Diffuse = {r.F32(), r.F32(), r.F32(), r.F32()};
    // The data has no ambient colour of its own, so the diffuse one serves for both.
    m.Ambient = m.Diffuse;
    m.Power = r.F32();
    m.Specular = {r.F32(), r.F32(), r.F32(), 1.0f};
    m.Emissive = {r.F32(), r.F32(), r.F32(), 1.0f};
    if (!r.Ok()) {
        return false;
    }
    for (IDirectXFileData* c : DataChildren(obj)) {
        if (IsType(c, TID_D3DRMTextureFilename)) {
            c->GetData(nullptr, &size, &data);
            DataReader t(data, size);
            const char* name = t.Str();
            if (t.Ok() && name) {
                // Copied into the string before the child that supplied it is released.
                out.texture = name;
            }
        }
        c->Release();
    }
    return true;
}

} // namespace

ID3DXSkinMesh::~ID3DXSkinMesh() { SafeRelease(m_Device); }

// Packs the influences into one array with a start index per vertex. Lists of 2, 0 and 1 entries
// give starts 0, 2, 2, 3, so vertex v owns the entries from m_VertexFirst[v] up to m_VertexFirst[v
// + 1], and the extra last start closes the final list. Influences name file vertices, so the
// lists of split copies stay empty.
void ID3DXSkinMesh::BuildVertexInfluences()
{
    std::vector<std::vector<std::pair<uint32_t, float>>> per(m_NumVertices);
    for (uint32_t b = 0; b < m_Bones.size(); ++b) {
        for (const D3DXSkinInfluence& in : m_Bones[b].influences) {
            // Tested apart from the minimum, which may be 0: zero and negative weights must not
            // enter the sum that UpdateSkinnedMesh divides by. m_Bones keeps the dropped
            // influences, so a later call with a lower minimum brings them back.
            if (in.weight >= m_MinWeight && in.weight > 0.0f) {
                per[in.vertex].emplace_back(b, in.weight);
            }
        }
    }
    m_VertexFirst.assign(m_NumVertices + 1, 0);
    m_VertexBones.clear();
    for (uint32_t v = 0; v < m_NumVertices; ++v) {
        m_VertexFirst[v] = static_cast<uint32_t>(m_VertexBones.size());
        m_VertexBones.insert(m_VertexBones.end(), per[v].begin(), per[v].end());
    }
    m_VertexFirst[m_NumVertices] = static_cast<uint32_t>(m_VertexBones.size());
}

// The new mesh holds the unskinned vertices and belongs to the caller.
HRESULT ID3DXSkinMesh::GenerateSkinnedMesh(uint32_t options, float minWeight, const uint32_t*, ID3DXMesh** mesh)
{
    *mesh = nullptr;
    ID3DXMesh* out = nullptr;
    HRESULT hr = D3DXCreateMeshFVF(GetNumFaces(), m_NumVertices, options, m_Fvf, m_Device, &out);
    if (FAILED(hr)) {
        return hr;
    }
    uint8_t* p = nullptr;
    if (FAILED(out->LockVertexBuffer(0, &p))) {
        out->Release();
        return E_FAIL;
    }
    std::memcpy(p, m_Vertices.data(), m_Vertices.size());
    out->UnlockVertexBuffer();
    if (FAILED(out->LockIndexBuffer(0, &p))) {
        out->Release();
        return E_FAIL;
    }
    std::memcpy(p, m_Indices.data(), 2 * m_Indices.size());
    out->UnlockIndexBuffer();
    uint32_t* attr = nullptr;
    out->LockAttributeBuffer(0, &attr);
    std::memcpy(attr, m_Attributes.data(), 4 * m_Attributes.size());
    out->UnlockAttributeBuffer();
    // Set after the buffers are locked and filled, so the failure returns above leave the
    // influences in use as they were.
    m_MinWeight = minWeight;
    BuildVertexInfluences();
    *mesh = out;
    return D3D_OK;
}

// The bones' offset matrices play no part here, so boneTransforms must already include them.
// Reading always starts from m_Vertices, never from target, so repeated calls do not build up on
// each other.
HRESULT ID3DXSkinMesh::UpdateSkinnedMesh(const D3DMATRIX* boneTransforms, uint32_t matrixCount,
                                         const D3DMATRIX* boneInvTransposes, ID3DXMesh* target)
{
    if (target == nullptr || (boneTransforms == nullptr && matrixCount > 0) || target->GetFVF() != m_Fvf ||
        target->GetNumVertices() != m_NumVertices) {
        return D3DERR_INVALIDCALL;
    }
    uint8_t* dst = nullptr;
    if (FAILED(target->LockVertexBuffer(0, &dst))) {
        return E_FAIL;
    }
    FvfLayout parts;
    FvfDecode(m_Fvf, &parts);
    for (uint32_t v = 0; v < m_NumVertices; ++v) {
        const uint8_t* s = m_Vertices.data() + static_cast<size_t>(v) * m_Stride;
        uint8_t* d = dst + static_cast<size_t>(v) * m_Stride;
        // Carries over colours and texture coordinates, and leaves valid data for a vertex that no
        // bone moves. Position and normal are overwritten below.
        std::memcpy(d, s, m_Stride);
        float p[3], n[3] = {0, 0, 0};
        std::memcpy(p, s, 12);
        if (parts.normalOffset >= 0) {
            std::memcpy(n, s + parts.normalOffset, 12);
        }
        float op[3] = {0, 0, 0}, on[3] = {0, 0, 0};
        float total = 0.0f;
        // A split copy has no list of its own and uses that of the vertex it was copied from, so
        // both move together and no seam opens.
        uint32_t fileVertex = m_FileVertexOf[v];
        for (uint32_t k = m_VertexFirst[fileVertex]; k < m_VertexFirst[fileVertex + 1]; ++k) {
            uint32_t bone = m_VertexBones[k].first;
            if (bone >= matrixCount) {
                continue;
            }
            float w = m_VertexBones[k].second;
            const D3DMATRIX& m = boneTransforms[bone];
            for (int c = 0; c < 3; ++c) {
                // Row vector times matrix: row 3 holds the translation, which positions take and
                // normals do not.
                op[c] += w * (p[0] * m.m[0][c] + p[1] * m.m[1][c] + p[2] * m.m[2][c] + m.m[3][c]);
                on[c] += w * (n[0] * m.m[0][c] + n[1] * m.m[1][c] + n[2] * m.m[2][c]);
            }
            total += w;
        }
        // No bone applied, either because the list is empty or because its bones are beyond
        // matrixCount. The copied vertex stays, and a division by zero is avoided.
        if (total <= 0.0f) {
            continue;
        }
        // Makes up for dropped or skipped influences: weights 0.6 and 0.2 sum to 0.8 and so count
        // as 0.75 and 0.25.
        for (int c = 0; c < 3; ++c) {
            op[c] /= total;
            on[c] /= total;
        }
        std::memcpy(d, op, 12);
        if (parts.normalOffset >= 0) {
            std::memcpy(d + parts.normalOffset, on, 12);
        }
    }
    target->UnlockVertexBuffer();
    return D3D_OK;
}

// Works in stages: read the positions and faces, read the children, split vertices and cut
// triangles, then build the object and the optional buffers. Failures after the argument checks
// come from the data and return before any of those buffers is made.
HRESULT D3DXLoadSkinMeshFromXof(IDirectXFileData* meshData, uint32_t options, IDirect3DDevice8* device,
                                ID3DXBuffer** adjacency, ID3DXBuffer** materials, uint32_t* materialCount,
                                ID3DXBuffer** boneNames, ID3DXBuffer** boneTransforms, ID3DXSkinMesh** skinMesh)
{
    *skinMesh = nullptr;
    if (meshData == nullptr || device == nullptr || !IsType(meshData, TID_D3DRMMesh)) {
        return D3DERR_INVALIDCALL;
    }
    uint32_t size = 0;
    void* data = nullptr;
    meshData->GetData(nullptr, &size, &data);
    DataReader r(data, size);
    uint32_t fileVertices = r.Count(12);
    std::vector<float> positions(3 * static_cast<size_t>(fileVertices));
    for (float& f : positions) {
        f = r.F32();
    }
    Faces faces;
    // The vertex limit comes from the 16-bit indices. Empty meshes are refused too, which lets
    // later code take an empty colour or texture coordinate vector to mean that the child was
    // absent.
    if (!ReadFaces(r, faces, fileVertices) || fileVertices == 0 || faces.empty() || fileVertices > 65535) {
        return D3DERR_INVALIDCALL;
    }
    // The triangle cutting below needs at least three corners per face.
    for (const auto& f : faces) {
        if (f.size() < 3) {
            return D3DERR_INVALIDCALL;
        }
    }

    std::vector<float> normals;
    Faces normalFaces;
    bool hasNormals = false;
    std::vector<float> uvs;
    std::vector<uint32_t> colors;
    std::vector<uint32_t> faceMaterials;
    std::vector<FileMaterial> fileMaterials;
    std::vector<ID3DXSkinMesh::Bone> bones;
    // Errors are gathered here instead of returned at once, because the loop has to go on to
    // release every child.
    bool ok = true;
    for (IDirectXFileData* c : DataChildren(meshData)) {
        c->GetData(nullptr, &size, &data);
        DataReader cr(data, size);
        if (IsType(c, TID_D3DRMMeshNormals)) {
            uint32_t n = cr.Count(12);
            normals.resize(3 * static_cast<size_t>(n));
            for (float& f : normals) {
                f = cr.F32();
            }
            // Corner c of face f finds its normal at the same place in normalFaces, so both lists
            // must have the same shape.
            ok = ok && ReadFaces(cr, normalFaces, n) && normalFaces.size() == faces.size();
            for (size_t i = 0; ok && i < faces.size(); ++i) {
                ok = normalFaces[i].size() == faces[i].size();
            }
            hasNormals = true;
        } else if (IsType(c, TID_D3DRMMeshTextureCoords)) {
            uint32_t n = cr.Count(8);
            // Texture coordinates are matched to file vertices by position; any beyond the last
            // vertex are ignored.
            ok = ok && n >= fileVertices;
            uvs.resize(2 * static_cast<size_t>(fileVertices));
            for (float& f : uvs) {
                f = cr.F32();
            }
        } else if (IsType(c, TID_D3DRMMeshVertexColors)) {
            uint32_t n = cr.Count(20);
            // Vertices that the list leaves out stay opaque white. If one is listed twice, the
            // later entry wins.
            colors.assign(fileVertices, 0xFFFFFFFFu);
            for (uint32_t i = 0; i < n && ok; ++i) {
                uint32_t v = cr.U32();
                float rgba[4] = {cr.F32(), cr.F32(), cr.F32(), cr.F32()};
                ok = v < fileVertices;
                if (ok) {
                    colors[v] =
                        D3DCOLOR_ARGB(ColorByte(rgba[3]), ColorByte(rgba[0]), ColorByte(rgba[1]), ColorByte(rgba[2]));
                }
            }
        } else if (IsType(c, TID_D3DRMMeshMaterialList)) {
            uint32_t nMaterials = cr.U32();
            uint32_t nIndexes = cr.Count(4);
            faceMaterials.resize(nIndexes);
            for (uint32_t& m : faceMaterials) {
                m = cr.U32();
                ok = ok && m < nMaterials;
            }
            // One material per child in order; a reference (not looked up)
            // keeps the default in its place. A list that names more
            // materials than it holds is broken.
            std::vector<IDirectXFileData*> slots; // null for a reference
            IDirectXFileObject* child = nullptr;
            while (SUCCEEDED(c->GetNextObject(&child))) {
                IDirectXFileData* m = nullptr;
                if (FAILED(child->QueryData(&m))) {
                    slots.push_back(nullptr);
                } else if (IsType(m, TID_D3DRMMaterial)) {
                    slots.push_back(m);
                } else {
                    m->Release();
                }
                child->Release();
            }
            // nMaterials was read without a bound, so this has to hold before it sizes
            // fileMaterials or indexes slots.
            ok = ok && nMaterials <= slots.size();
            if (ok) {
                fileMaterials.assign(nMaterials, FileMaterial());
                for (uint32_t k = 0; ok && k < nMaterials; ++k) {
                    ok = slots[k] == nullptr || ReadMaterial(slots[k], fileMaterials[k]);
                }
            }
            // Runs on failure as well, since the slots still hold their references.
            for (IDirectXFileData* m : slots) {
                SafeRelease(m);
            }
        } else if (IsType(c, DXFILEOBJ_SkinWeights)) {
            ID3DXSkinMesh::Bone bone;
            const char* name = cr.Str();
            // Eight bytes per influence cover a vertex index and a weight. They are stored as two
            // runs, all the indices and then all the weights, hence the two loops.
            uint32_t n = cr.Count(8);
            bone.influences.resize(n);
            for (auto& in : bone.influences) {
                in.vertex = cr.U32();
                ok = ok && in.vertex < fileVertices;
            }
            for (auto& in : bone.influences) {
                in.weight = cr.F32();
            }
            cr.Take(&bone.offset, 64);
            bone.name = name ? name : "";
            bones.push_back(std::move(bone));
        }
        // Catches short reads in any of the branches, whose own tests look at values and not at
        // the end of the data.
        ok = ok && cr.Ok();
        c->Release();
    }
    if (!ok) {
        return D3DERR_INVALIDCALL;
    }

    // Corners become vertices: the file's vertices first, in file order;
    // a corner whose normal differs from the one its vertex already has
    // gets a copy appended behind them.
    std::vector<uint32_t> fileVertexOf(fileVertices);
    for (uint32_t v = 0; v < fileVertices; ++v) {
        fileVertexOf[v] = v;
    }
    // The normal each file vertex took first, or -1 for none yet; the wider type leaves room for
    // every 32-bit index beside the -1.
    std::vector<int64_t> normalOf(fileVertices, -1);
    // From (file vertex, normal) to the copy made for that pair, so that each pair is copied once.
    std::map<std::pair<uint32_t, uint32_t>, uint32_t> splits;
    std::vector<uint32_t> vertexNormal(fileVertices, 0);
    std::vector<uint16_t> indices;
    std::vector<uint32_t> attributes;
    for (size_t f = 0; f < faces.size(); ++f) {
        std::vector<uint32_t> corner(faces[f].size());
        for (size_t c = 0; c < faces[f].size(); ++c) {
            uint32_t p = faces[f][c];
            uint32_t v = p;
            if (hasNormals) {
                uint32_t n = normalFaces[f][c];
                // The first normal met stays with the vertex itself. In a file of 24 vertices, if
                // vertex 5 first comes with normal 2 and later with normal 7, the second corner
                // gets copy 24, and further corners with 5 and 7 use 24 again.
                if (normalOf[p] < 0) {
                    normalOf[p] = n;
                    vertexNormal[p] = n;
                } else if (normalOf[p] != n) {
                    auto it = splits.find({p, n});
                    if (it == splits.end()) {
                        // Copies count against the same 16-bit limit as the file's own vertices.
                        if (fileVertexOf.size() >= 65535) {
                            return D3DERR_INVALIDCALL;
                        }
                        it = splits.emplace(std::make_pair(p, n), static_cast<uint32_t>(fileVertexOf.size())).first;
                        // fileVertexOf and vertexNormal grow together, so the index of the copy is
                        // valid in both.
                        fileVertexOf.push_back(p);
                        vertexNormal.push_back(n);
                    }
                    v = it->second;
                }
            }
            corner[c] = v;
        }
        uint32_t material = 0;
        if (!faceMaterials.empty()) {
            // A list shorter than the faces goes on with its last entry, so a single index covers
            // the whole mesh.
            material = faceMaterials[f < faceMaterials.size() ? f : faceMaterials.size() - 1];
        }
        // Cuts the face into a fan around its first corner: 0, 1, 2, 3 becomes 0, 1, 2 and 0, 2,
        // 3. Each triangle gets the attribute of its face, so attributes has one entry per
        // triangle, which is what GetNumFaces counts.
        for (size_t c = 1; c + 1 < corner.size(); ++c) {
            indices.push_back(static_cast<uint16_t>(corner[0]));
            indices.push_back(static_cast<uint16_t>(corner[c]));
            indices.push_back(static_cast<uint16_t>(corner[c + 1]));
            attributes.push_back(material);
        }
    }
    // Keeps at least one material in the list, and attribute 0 refers to it.
    if (fileMaterials.empty()) {
        fileMaterials.emplace_back();
        std::fill(attributes.begin(), attributes.end(), 0u);
    }

    // The data has passed its checks by now, and no failure return follows, so the new object
    // needs no clean-up path.
    auto* skin = new ID3DXSkinMesh;
    skin->m_Device = device;
    device->AddRef();
    skin->m_Fvf = D3DFVF_XYZ | (hasNormals ? D3DFVF_NORMAL : 0) | (colors.empty() ? 0 : D3DFVF_DIFFUSE) |
                  (uvs.empty() ? 0 : D3DFVF_TEX1);
    FvfLayout parts;
    FvfDecode(skin->m_Fvf, &parts);
    skin->m_Stride = parts.stride;
    skin->m_NumVertices = static_cast<uint32_t>(fileVertexOf.size());
    skin->m_Vertices.assign(static_cast<size_t>(skin->m_NumVertices) * parts.stride, 0);
    for (uint32_t v = 0; v < skin->m_NumVertices; ++v) {
        uint8_t* d = skin->m_Vertices.data() + static_cast<size_t>(v) * parts.stride;
        uint32_t fv = fileVertexOf[v];
        std::memcpy(d, &positions[3 * static_cast<size_t>(fv)], 12);
        // A vertex that no face uses has no normal. Its vertexNormal is still the initial 0, so
        // without the test it would pick up the first normal; its bytes stay zero instead.
        if (hasNormals && normalOf[fv] >= 0) {
            std::memcpy(d + parts.normalOffset, &normals[3 * static_cast<size_t>(vertexNormal[v])], 12);
        }
        // Colours and texture coordinates exist per file vertex, so copies take those of their
        // original.
        if (!colors.empty()) {
            std::memcpy(d + parts.diffuseOffset, &colors[fv], 4);
        }
        if (!uvs.empty()) {
            std::memcpy(d + parts.texOffset[0], &uvs[2 * static_cast<size_t>(fv)], 8);
        }
    }
    skin->m_Indices = std::move(indices);
    skin->m_Attributes = std::move(attributes);
    skin->m_Bones = std::move(bones);
    skin->m_FileVertexOf = std::move(fileVertexOf);
    // Needs the vertex count and the bones in place. The minimum weight is still 0 here, so all
    // positive weights count.
    skin->BuildVertexInfluences();

    uint32_t faceCount = skin->GetNumFaces();
    if (adjacency) {
        // Faces meet across an edge whose two file vertices they share.
        *adjacency = new ID3DXBuffer(12 * faceCount);
        auto* adj = static_cast<uint32_t*>((*adjacency)->GetBufferPointer());
        std::map<std::pair<uint32_t, uint32_t>, uint32_t> edges;
        // Comparing file vertices keeps faces neighbours even where a second normal has split the
        // vertices between them.
        auto id = [&](uint32_t f, uint32_t c) { return skin->m_FileVertexOf[skin->m_Indices[3 * f + c]]; };
        for (uint32_t f = 0; f < faceCount; ++f) {
            for (uint32_t e = 0; e < 3; ++e) {
                // Edges are stored with their direction. If several faces run along the same edge
                // the same way, emplace keeps the first.
                edges.emplace(std::make_pair(id(f, e), id(f, (e + 1) % 3)), f);
            }
        }
        for (uint32_t f = 0; f < faceCount; ++f) {
            for (uint32_t e = 0; e < 3; ++e) {
                // A neighbour with the same winding runs along the shared edge the other way. With
                // faces 0, 1, 2 and 0, 2, 3, edge 2 of face 0 goes from 2 to 0; the lookup of 0 to
                // 2 finds face 1, so adj[2] is 1. A face that matches itself does not count as a
                // neighbour.
                auto it = edges.find(std::make_pair(id(f, (e + 1) % 3), id(f, e)));
                adj[3 * f + e] = (it != edges.end() && it->second != f) ? it->second : NO_FACE;
            }
        }
    }
    if (materials) {
        // One block holds the array first and the texture names behind it. The name pointers lead
        // into that same block, so they last as long as the buffer does.
        size_t bytes = fileMaterials.size() * sizeof(D3DXMATERIAL);
        for (const auto& m : fileMaterials) {
            bytes += m.texture.empty() ? 0 : m.texture.size() + 1;
        }
        *materials = new ID3DXBuffer(static_cast<uint32_t>(bytes));
        auto* base = static_cast<uint8_t*>((*materials)->GetBufferPointer());
        auto* list = reinterpret_cast<D3DXMATERIAL*>(base);
        char* text = reinterpret_cast<char*>(base + fileMaterials.size() * sizeof(D3DXMATERIAL));
        for (size_t i = 0; i < fileMaterials.size(); ++i) {
            list[i].MatD3D = fileMaterials[i].mat;
            list[i].pTextureFilename = nullptr;
            if (!fileMaterials[i].texture.empty()) {
                std::memcpy(text, fileMaterials[i].texture.c_str(), fileMaterials[i].texture.size() + 1);
                list[i].pTextureFilename = text;
                text += fileMaterials[i].texture.size() + 1;
            }
        }
    }
    if (materialCount) {
        *materialCount = static_cast<uint32_t>(fileMaterials.size());
    }
    uint32_t boneCount = skin->GetNumBones();
    if (boneNames) {
        // Laid out like the materials: a table of pointers, then the text. A bone without a name
        // still takes one byte for the terminator, so its pointer leads to an empty string and is
        // not null.
        size_t bytes = boneCount * sizeof(char*);
        for (const auto& b : skin->m_Bones) {
            bytes += b.name.size() + 1;
        }
        *boneNames = new ID3DXBuffer(static_cast<uint32_t>(bytes));
        auto* base = static_cast<uint8_t*>((*boneNames)->GetBufferPointer());
        auto** list = reinterpret_cast<char**>(base);
        char* text = reinterpret_cast<char*>(base + boneCount * sizeof(char*));
        for (uint32_t b = 0; b < boneCount; ++b) {
            const std::string& name = skin->m_Bones[b].name;
            std::memcpy(text, name.c_str(), name.size() + 1);
            list[b] = text;
            text += name.size() + 1;
        }
    }
    if (boneTransforms) {
        *boneTransforms = new ID3DXBuffer(64 * boneCount);
        auto* list = static_cast<D3DMATRIX*>((*boneTransforms)->GetBufferPointer());
        for (uint32_t b = 0; b < boneCount; ++b) {
            list[b] = skin->m_Bones[b].offset;
        }
    }
    *skinMesh = skin;
    return D3D_OK;
}
