// An indexed triangle mesh in device buffers: a vertex buffer of one
// flexible vertex format, 16-bit indices (three per face) and one attribute
// (subset number) per face, kept on the processor.
//
// Optimising sorts faces by attribute and builds the attribute table; it
// never reorders or removes vertices, because callers read vertices by
// their position in the file (marker vertices among them) and skinning
// pairs a source mesh's vertices with its clone's.
#pragma once

#include <cstdint>
#include <vector>

#include "host/dx/D3DXBuffer.h"
#include "host/gfx/D3D8.h"

// Mesh options: where and how the two buffers are made.
constexpr uint32_t D3DXMESH_32BIT = 0x001;
constexpr uint32_t D3DXMESH_VB_SYSTEMMEM = 0x010;
constexpr uint32_t D3DXMESH_VB_MANAGED = 0x020;
constexpr uint32_t D3DXMESH_VB_WRITEONLY = 0x040;
constexpr uint32_t D3DXMESH_VB_DYNAMIC = 0x080;
constexpr uint32_t D3DXMESH_IB_SYSTEMMEM = 0x100;
constexpr uint32_t D3DXMESH_IB_MANAGED = 0x200;
constexpr uint32_t D3DXMESH_IB_WRITEONLY = 0x400;
constexpr uint32_t D3DXMESH_IB_DYNAMIC = 0x800;
constexpr uint32_t D3DXMESH_VB_SOFTWAREPROCESSING = 0x8000;
constexpr uint32_t D3DXMESH_IB_SOFTWAREPROCESSING = 0x10000;
constexpr uint32_t D3DXMESH_SYSTEMMEM = 0x110;
constexpr uint32_t D3DXMESH_MANAGED = 0x220;
constexpr uint32_t D3DXMESH_WRITEONLY = 0x440;
constexpr uint32_t D3DXMESH_DYNAMIC = 0x880;
constexpr uint32_t D3DXMESH_SOFTWAREPROCESSING = 0x18000;

// Optimisation flags.
constexpr uint32_t D3DXMESHOPT_COMPACT = 0x01000000;
constexpr uint32_t D3DXMESHOPT_ATTRSORT = 0x02000000;
constexpr uint32_t D3DXMESHOPT_VERTEXCACHE = 0x04000000;
constexpr uint32_t D3DXMESHOPT_STRIPREORDER = 0x08000000;
constexpr uint32_t D3DXMESHOPT_IGNOREVERTS = 0x10000000;

// A run of faces of one attribute, and the vertices they use.
struct D3DXATTRIBUTERANGE {
    uint32_t AttribId = 0;
    uint32_t FaceStart = 0;
    uint32_t FaceCount = 0;
    uint32_t VertexStart = 0;
    uint32_t VertexCount = 0;
};

// The size in bytes of a vertex of a flexible vertex format; 0 for a code
// without a position or with bits the device does not know.
uint32_t D3DXGetFVFVertexSize(uint32_t fvf);

class ID3DXMesh : public GfxObject {
public:
    uint32_t GetNumFaces() const { return m_NumFaces; }
    uint32_t GetNumVertices() const { return m_NumVertices; }
    uint32_t GetFVF() const { return m_Fvf; }
    uint32_t GetOptions() const { return m_Options; }
    uint32_t GetNumBytesPerVertex() const { return m_Stride; }
    HRESULT GetVertexBuffer(IDirect3DVertexBuffer8** vb);

    HRESULT LockVertexBuffer(uint32_t flags, uint8_t** data);
    // A const mesh is only read: its vertices are locked read-only.
    HRESULT LockVertexBuffer(const uint8_t** data) const;
    HRESULT UnlockVertexBuffer() const;
    HRESULT LockIndexBuffer(uint32_t flags, uint8_t** data);
    HRESULT UnlockIndexBuffer();
    // Writing the attributes (a lock without D3DLOCK_READONLY) drops the
    // attribute table: subsets are then found by scanning the faces.
    HRESULT LockAttributeBuffer(uint32_t flags, uint32_t** data);
    HRESULT UnlockAttributeBuffer();
    // With table null, *count becomes the number of entries.
    HRESULT GetAttributeTable(D3DXATTRIBUTERANGE* table, uint32_t* count) const;

    // Draws the faces of one attribute as a triangle list from this mesh's
    // buffers; leaves the mesh's vertex format, stream 0 and indices set.
    HRESULT DrawSubset(uint32_t attribId);

    // Three entries per face: the face across each edge, or 0xFFFFFFFF.
    // Edges match when their end points lie within epsilon of each other.
    HRESULT GenerateAdjacency(float epsilon, uint32_t* adjacency);
    // Sorts faces by attribute (stable) when asked for ATTRSORT,
    // VERTEXCACHE or STRIPREORDER and builds the attribute table; the other
    // flags leave the faces as they are. Vertices never move, so the
    // adjacency the callers pass (from GenerateAdjacency) is not needed.
    HRESULT OptimizeInplace(uint32_t flags, const uint32_t* adjacency);
    // A copy with other options and possibly another vertex format: the
    // parts both formats have are copied, the new ones are zero.
    HRESULT CloneMeshFVF(uint32_t options, uint32_t fvf, IDirect3DDevice8* device, ID3DXMesh** mesh);

private:
    friend HRESULT D3DXCreateMeshFVF(uint32_t numFaces, uint32_t numVertices, uint32_t options, uint32_t fvf,
                                     IDirect3DDevice8* device, ID3DXMesh** mesh);
    ID3DXMesh() = default;
    ~ID3DXMesh() override;

    IDirect3DDevice8* m_Device = nullptr;
    IDirect3DVertexBuffer8* m_VB = nullptr;
    IDirect3DIndexBuffer8* m_IB = nullptr;
    uint32_t m_Options = 0;
    uint32_t m_Fvf = 0;
    uint32_t m_Stride = 0;
    uint32_t m_NumFaces = 0;
    uint32_t m_NumVertices = 0;
    std::vector<uint32_t> m_Attributes;
    std::vector<D3DXATTRIBUTERANGE> m_AttribTable;
    bool m_AttribLockWrites = false;
};

// Makes an empty mesh: zeroed vertices, indices and attributes. Fails for
// 32-bit indices, more than 65535 vertices, no faces or vertices, an
// unknown vertex format, or when the device refuses a buffer.
HRESULT D3DXCreateMeshFVF(uint32_t numFaces, uint32_t numVertices, uint32_t options, uint32_t fvf,
                          IDirect3DDevice8* device, ID3DXMesh** mesh);
