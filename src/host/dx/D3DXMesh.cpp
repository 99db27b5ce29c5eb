/*
 * Builds indexed triangle meshes in device buffers and draws, welds, sorts and copies them.
 * Creation makes both buffers and zeroed attributes; the caller then fills them through the lock
 * methods. Sorting rewrites the index buffer and the attributes together and records one face
 * range per attribute, which drawing uses until the attributes are locked for writing again.
 * Without those ranges, drawing scans the attributes instead. Cloning builds on creation and
 * carries attributes and ranges over, which stay valid because neither faces nor vertices change
 * order.
 */
#include "host/dx/D3DXMesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <numeric>

#include "host/gfx/FvfLayout.h"

namespace {

constexpr uint32_t NO_FACE = 0xFFFFFFFFu;

// Turns the mesh options into a pool and usage for one of the two buffers; each buffer has its own
// bits. System memory wins when the managed bit is set too, and with neither the default pool is
// used. Options 0x260 give a managed, write-only vertex buffer and a managed index buffer with no
// usage bits.
void BufferPlace(uint32_t options, bool vertex, D3DPOOL* pool, uint32_t* usage)
{
    uint32_t sysmem = vertex ? D3DXMESH_VB_SYSTEMMEM : D3DXMESH_IB_SYSTEMMEM;
    uint32_t managed = vertex ? D3DXMESH_VB_MANAGED : D3DXMESH_IB_MANAGED;
    uint32_t writeOnly = vertex ? D3DXMESH_VB_WRITEONLY : D3DXMESH_IB_WRITEONLY;
    uint32_t dynamic = vertex ? D3DXMESH_VB_DYNAMIC : D3DXMESH_IB_DYNAMIC;
    uint32_t software = vertex ? D3DXMESH_VB_SOFTWAREPROCESSING : D3DXMESH_IB_SOFTWAREPROCESSING;
    *pool = (options & sysmem) ? D3DPOOL_SYSTEMMEM : (options & managed) ? D3DPOOL_MANAGED : D3DPOOL_DEFAULT;
    *usage = 0;
    if (options & writeOnly) {
        *usage |= D3DUSAGE_WRITEONLY;
    }
    if (options & dynamic) {
        *usage |= D3DUSAGE_DYNAMIC;
    }
    if (options & software) {
        *usage |= D3DUSAGE_SOFTWAREPROCESSING;
    }
}

} // namespace

uint32_t D3DXGetFVFVertexSize(uint32_t fvf) { return FvfVertexSize(fvf); }

HRESULT D3DXCreateMeshFVF(uint32_t numFaces, uint32_t numVertices, uint32_t options, uint32_t fvf,
                          IDirect3DDevice8* device, ID3DXMesh** mesh)
{
    if (mesh == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *mesh = nullptr;
    uint32_t stride = D3DXGetFVFVertexSize(fvf);
    // The limits keep every later size in range: indices are 16 bits wide, each face takes 6 bytes
    // of indices, and both buffer sizes stay below 2 GB in 32-bit arithmetic. The vertex product
    // is widened to 64 bits so that it cannot wrap before the comparison.
    if (device == nullptr || (options & D3DXMESH_32BIT) || numFaces == 0 || numVertices == 0 || numVertices > 65535 ||
        numFaces > 0x7FFFFFFFu / 6 || stride == 0 || static_cast<uint64_t>(numVertices) * stride > 0x7FFFFFFFu) {
        return D3DERR_INVALIDCALL;
    }
    auto* m = new ID3DXMesh;
    m->m_Device = device;
    // The mesh keeps its own reference to the device, given back in the destructor. It is taken
    // before the buffers are made, so a failed creation can go through the same release.
    device->AddRef();
    m->m_Options = options;
    m->m_Fvf = fvf;
    m->m_Stride = stride;
    m->m_NumFaces = numFaces;
    m->m_NumVertices = numVertices;
    m->m_Attributes.assign(numFaces, 0);

    D3DPOOL pool;
    uint32_t usage;
    BufferPlace(options, true, &pool, &usage);
    HRESULT hr = device->CreateVertexBuffer(numVertices * stride, usage, fvf, pool, &m->m_VB);
    if (SUCCEEDED(hr)) {
        BufferPlace(options, false, &pool, &usage);
        hr = device->CreateIndexBuffer(numFaces * 6, usage, D3DFMT_INDEX16, pool, &m->m_IB);
    }
    if (FAILED(hr)) {
        // The destructor gives back the device and whichever buffer was made; *mesh stays null.
        m->Release();
        return hr;
    }
    *mesh = m;
    return D3D_OK;
}

ID3DXMesh::~ID3DXMesh()
{
    SafeRelease(m_VB);
    SafeRelease(m_IB);
    SafeRelease(m_Device);
}

HRESULT ID3DXMesh::GetVertexBuffer(IDirect3DVertexBuffer8** vb)
{
    // The caller gets a reference of its own and must release it.
    m_VB->AddRef();
    *vb = m_VB;
    return D3D_OK;
}

HRESULT ID3DXMesh::LockVertexBuffer(uint32_t flags, uint8_t** data) { return m_VB->Lock(0, 0, data, flags); }
HRESULT ID3DXMesh::LockVertexBuffer(const uint8_t** data) const
{
    uint8_t* bytes = nullptr;
    const HRESULT hr = m_VB->Lock(0, 0, &bytes, D3DLOCK_READONLY);
    *data = bytes;
    return hr;
}
HRESULT ID3DXMesh::UnlockVertexBuffer() const { return m_VB->Unlock(); }
HRESULT ID3DXMesh::LockIndexBuffer(uint32_t flags, uint8_t** data) { return m_IB->Lock(0, 0, data, flags); }
HRESULT ID3DXMesh::UnlockIndexBuffer() { return m_IB->Unlock(); }

HRESULT ID3DXMesh::LockAttributeBuffer(uint32_t flags, uint32_t** data)
{
    *data = m_Attributes.data();
    // Remembers the kind of lock for the unlock, which alone decides whether the table survives.
    // The pointer handed out leads straight into the attributes, so writes take effect at once.
    m_AttribLockWrites = (flags & D3DLOCK_READONLY) == 0;
    return D3D_OK;
}

HRESULT ID3DXMesh::UnlockAttributeBuffer()
{
    if (m_AttribLockWrites) {
        m_AttribTable.clear();
    }
    m_AttribLockWrites = false;
    return D3D_OK;
}

HRESULT ID3DXMesh::GetAttributeTable(D3DXATTRIBUTERANGE* table, uint32_t* count) const
{
    if (count == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    // The table must have room for every range, as *count is only written, never read as a
    // capacity. Callers can ask with a null table first to learn the size.
    if (table != nullptr) {
        std::copy(m_AttribTable.begin(), m_AttribTable.end(), table);
    }
    *count = static_cast<uint32_t>(m_AttribTable.size());
    return D3D_OK;
}

HRESULT ID3DXMesh::DrawSubset(uint32_t attribId)
{
    m_Device->SetVertexShader(m_Fvf);
    m_Device->SetStreamSource(0, m_VB, m_Stride);
    m_Device->SetIndices(m_IB, 0);
    if (!m_AttribTable.empty()) {
        // Sorting leaves at most one range per attribute, so the first match is the whole subset.
        // An attribute without faces draws nothing and still succeeds.
        for (const D3DXATTRIBUTERANGE& r : m_AttribTable) {
            if (r.AttribId == attribId && r.FaceCount > 0) {
                return m_Device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, r.VertexStart, r.VertexCount, r.FaceStart * 3,
                                                      r.FaceCount);
            }
        }
        return D3D_OK;
    }
    // No table: draw every run of faces with this attribute.
    HRESULT result = D3D_OK;
    uint32_t f = 0;
    while (f < m_NumFaces) {
        if (m_Attributes[f] != attribId) {
            ++f;
            continue;
        }
        uint32_t start = f;
        while (f < m_NumFaces && m_Attributes[f] == attribId) {
            ++f;
        }
        // The vertices of a run are not known here, so the whole vertex buffer is named as its
        // range. With attributes 1, 0, 0, 1, drawing subset 0 makes one call from index 3 for 2
        // faces; subset 1 takes two calls. A failed run does not stop the later ones, and the last
        // failure is returned.
        HRESULT hr = m_Device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, m_NumVertices, start * 3, f - start);
        if (FAILED(hr)) {
            result = hr;
        }
    }
    return result;
}

HRESULT ID3DXMesh::GenerateAdjacency(float epsilon, uint32_t* adjacency)
{
    if (adjacency == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    uint8_t* vb = nullptr;
    uint8_t* ib = nullptr;
    if (FAILED(LockVertexBuffer(D3DLOCK_READONLY, &vb))) {
        return E_FAIL;
    }
    if (FAILED(LockIndexBuffer(D3DLOCK_READONLY, &ib))) {
        UnlockVertexBuffer();
        return E_FAIL;
    }
    // Weld vertices that lie within epsilon of each other to one id.
    std::vector<uint32_t> weld(m_NumVertices);
    std::vector<float> pos(3 * static_cast<size_t>(m_NumVertices));
    for (uint32_t v = 0; v < m_NumVertices; ++v) {
        std::memcpy(&pos[3 * v], vb + static_cast<size_t>(v) * m_Stride, 12);
    }
    if (epsilon <= 0.0f) {
        // Positions are keyed by their bit patterns, and emplace keeps the first entry, so each
        // vertex gets the id of the earliest one with the same bits. This avoids comparing every
        // pair.
        std::map<std::array<uint32_t, 3>, uint32_t> seen;
        for (uint32_t v = 0; v < m_NumVertices; ++v) {
            std::array<uint32_t, 3> key;
            std::memcpy(key.data(), &pos[3 * v], 12);
            weld[v] = seen.emplace(key, v).first->second;
        }
    } else {
        for (uint32_t v = 0; v < m_NumVertices; ++v) {
            weld[v] = v;
            for (uint32_t u = 0; u < v; ++u) {
                // Only vertices that stand for themselves are compared, axis by axis, so welding
                // does not chain. With epsilon 1 and x at 0, 0.6 and 1.2, the second joins the
                // first, but the third keeps its own id: it is too far from the first, and the
                // second is no longer a candidate.
                if (weld[u] == u && std::fabs(pos[3 * u] - pos[3 * v]) <= epsilon &&
                    std::fabs(pos[3 * u + 1] - pos[3 * v + 1]) <= epsilon &&
                    std::fabs(pos[3 * u + 2] - pos[3 * v + 2]) <= epsilon) {
                    weld[v] = u;
                    break;
                }
            }
        }
    }
    UnlockVertexBuffer();

    // Gives the welded id of a face's corner. An index beyond the vertices becomes 65536 plus
    // itself, above any welded id, so it matches only the same index and never reads outside the
    // weld table.
    auto index = [&](uint32_t face, uint32_t corner) {
        uint16_t i;
        std::memcpy(&i, ib + 2 * (3 * static_cast<size_t>(face) + corner), 2);
        return i < m_NumVertices ? weld[i] : 0xFFFFu + 1 + i;
    };
    // An edge a->b of one face meets the edge b->a of another.
    std::map<std::pair<uint32_t, uint32_t>, uint32_t> edges;
    for (uint32_t f = 0; f < m_NumFaces; ++f) {
        for (uint32_t e = 0; e < 3; ++e) {
            // The value packs face and edge: edge 1 of face 2 is stored as 7, and 7 / 3 gives the
            // face back. When several faces have the same directed edge, the first one keeps it.
            edges.emplace(std::make_pair(index(f, e), index(f, (e + 1) % 3)), 3 * f + e);
        }
    }
    // A second pass, because the face across an edge may come later in the buffer. A face that
    // meets its own edge counts as having no neighbour there.
    for (uint32_t f = 0; f < m_NumFaces; ++f) {
        for (uint32_t e = 0; e < 3; ++e) {
            auto it = edges.find(std::make_pair(index(f, (e + 1) % 3), index(f, e)));
            adjacency[3 * f + e] = (it != edges.end() && it->second / 3 != f) ? it->second / 3 : NO_FACE;
        }
    }
    UnlockIndexBuffer();
    return D3D_OK;
}

HRESULT ID3DXMesh::OptimizeInplace(uint32_t flags, const uint32_t*)
{
    std::vector<uint32_t> order(m_NumFaces);
    std::iota(order.begin(), order.end(), 0u);
    bool sort = (flags & (D3DXMESHOPT_ATTRSORT | D3DXMESHOPT_VERTEXCACHE | D3DXMESHOPT_STRIPREORDER)) != 0;
    if (sort) {
        // order[f] is the old number of the face that moves to place f. Attributes 2, 0, 2, 0 give
        // the order 1, 3, 0, 2, and so the ranges 0 (faces 0 and 1) and 2 (faces 2 and 3).
        std::stable_sort(order.begin(), order.end(),
                         [&](uint32_t a, uint32_t b) { return m_Attributes[a] < m_Attributes[b]; });
        uint8_t* ib = nullptr;
        if (FAILED(LockIndexBuffer(0, &ib))) {
            return E_FAIL;
        }
        // Faces are written back into the buffer they come from, so both old arrays are copied
        // first; otherwise a face could be overwritten before it is moved.
        std::vector<uint8_t> oldIb(ib, ib + 6 * static_cast<size_t>(m_NumFaces));
        std::vector<uint32_t> oldAttr = m_Attributes;
        for (uint32_t f = 0; f < m_NumFaces; ++f) {
            std::memcpy(ib + 6 * static_cast<size_t>(f), oldIb.data() + 6 * static_cast<size_t>(order[f]), 6);
            m_Attributes[f] = oldAttr[order[f]];
        }
        // The attribute table: one range per run, with the vertices it uses.
        m_AttribTable.clear();
        for (uint32_t f = 0; f < m_NumFaces; ++f) {
            if (m_AttribTable.empty() || m_AttribTable.back().AttribId != m_Attributes[f]) {
                D3DXATTRIBUTERANGE r;
                r.AttribId = m_Attributes[f];
                r.FaceStart = f;
                r.VertexStart = 0xFFFFFFFFu;
                m_AttribTable.push_back(r);
            }
            D3DXATTRIBUTERANGE& r = m_AttribTable.back();
            ++r.FaceCount;
            for (int c = 0; c < 3; ++c) {
                uint16_t i;
                std::memcpy(&i, ib + 6 * static_cast<size_t>(f) + 2 * c, 2);
                // Widens the range to take in index i, with 0xFFFFFFFF marking a range that has no
                // vertex yet. Indices 5, 3, 9 give start 5 count 1, then start 3 count 3, then
                // start 3 count 7.
                uint32_t end = r.VertexStart == 0xFFFFFFFFu ? 0 : r.VertexStart + r.VertexCount;
                uint32_t start = std::min<uint32_t>(r.VertexStart, i);
                end = std::max<uint32_t>(end, i + 1u);
                r.VertexStart = start;
                r.VertexCount = end - start;
            }
        }
        UnlockIndexBuffer();
    }
    return D3D_OK;
}

HRESULT ID3DXMesh::CloneMeshFVF(uint32_t options, uint32_t fvf, IDirect3DDevice8* device, ID3DXMesh** mesh)
{
    *mesh = nullptr;
    ID3DXMesh* out = nullptr;
    HRESULT hr = D3DXCreateMeshFVF(m_NumFaces, m_NumVertices, options, fvf, device, &out);
    if (FAILED(hr)) {
        return hr;
    }
    uint8_t* src = nullptr;
    uint8_t* dst = nullptr;
    if (FAILED(LockIndexBuffer(D3DLOCK_READONLY, &src))) {
        out->Release();
        return E_FAIL;
    }
    if (FAILED(out->LockIndexBuffer(0, &dst))) {
        UnlockIndexBuffer();
        out->Release();
        return E_FAIL;
    }
    std::memcpy(dst, src, 6 * static_cast<size_t>(m_NumFaces));
    UnlockIndexBuffer();
    out->UnlockIndexBuffer();

    if (FAILED(LockVertexBuffer(D3DLOCK_READONLY, &src))) {
        out->Release();
        return E_FAIL;
    }
    if (FAILED(out->LockVertexBuffer(0, &dst))) {
        UnlockVertexBuffer();
        out->Release();
        return E_FAIL;
    }
    if (fvf == m_Fvf) {
        std::memcpy(dst, src, static_cast<size_t>(m_NumVertices) * m_Stride);
    } else {
        FvfLayout a, b;
        FvfDecode(m_Fvf, &a);
        FvfDecode(fvf, &b);
        // Clears the parts that the source format lacks, since only shared parts are written
        // below.
        std::memset(dst, 0, static_cast<size_t>(m_NumVertices) * b.stride);
        for (uint32_t v = 0; v < m_NumVertices; ++v) {
            const uint8_t* s = src + static_cast<size_t>(v) * a.stride;
            uint8_t* d = dst + static_cast<size_t>(v) * b.stride;
            std::memcpy(d, s, 12);
            // A negative offset marks a part that a format does not have; it is copied only when
            // both have it.
            auto part = [&](int32_t from, int32_t to, uint32_t size) {
                if (from >= 0 && to >= 0) {
                    std::memcpy(d + to, s + from, size);
                }
            };
            part(a.normalOffset, b.normalOffset, 12);
            part(a.pointSizeOffset, b.pointSizeOffset, 4);
            part(a.diffuseOffset, b.diffuseOffset, 4);
            part(a.specularOffset, b.specularOffset, 4);
            for (uint32_t t = 0; t < std::min(a.texCount, b.texCount); ++t) {
                // Copies as many floats as the smaller set holds: from two coordinates to three, 8
                // bytes are copied and the third stays zero.
                part(a.texOffset[t], b.texOffset[t], 4 * std::min(a.texSize[t], b.texSize[t]));
            }
        }
    }
    UnlockVertexBuffer();
    out->UnlockVertexBuffer();
    out->m_Attributes = m_Attributes;
    out->m_AttribTable = m_AttribTable;
    *mesh = out;
    return D3D_OK;
}
