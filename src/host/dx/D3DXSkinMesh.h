// A skinned mesh read from a DirectX file: the mesh's vertices in file order
// (vertex i is the file's vertex i; vertices split for a second normal come
// after them), its faces and attributes, and per bone the vertices it moves
// with their weights.
//
// Skinning runs on the processor: each vertex becomes the weighted sum of
// its position carried by each of its bones' matrices (normals by the upper
// 3x3), written into a mesh of the same format and vertex count.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/dx/D3DXBuffer.h"
#include "host/dx/D3DXMesh.h"
#include "host/dx/DirectXFile.h"

// A material as a file gives it: the colours and the texture file name
// (null when there is none; the text lives in the materials buffer).
struct D3DXMATERIAL {
    D3DMATERIAL8 MatD3D;
    char* pTextureFilename = nullptr;
};

struct D3DXSkinInfluence {
    uint32_t vertex = 0;
    float weight = 0;
};

class ID3DXSkinMesh : public GfxObject {
public:
    uint32_t GetNumBones() const { return static_cast<uint32_t>(m_Bones.size()); }
    uint32_t GetNumFaces() const { return static_cast<uint32_t>(m_Attributes.size()); }
    uint32_t GetNumVertices() const { return m_NumVertices; }
    uint32_t GetFVF() const { return m_Fvf; }

    // A plain mesh (no weights) with this mesh's format, vertices, faces and
    // attributes. Influences below minWeight are dropped from then on and
    // each vertex's remaining weights are scaled to sum to 1. The faces
    // keep their order, so the adjacency the callers pass is not needed.
    HRESULT GenerateSkinnedMesh(uint32_t options, float minWeight, const uint32_t* adjacency, ID3DXMesh** mesh);

    // Writes the skinned vertices into target (same format and vertex
    // count). boneTransforms holds matrixCount matrices; bones without one
    // contribute nothing, and a vertex left with no bone keeps its source
    // position and normal. boneInvTransposes is not used (pass null).
    HRESULT UpdateSkinnedMesh(const D3DMATRIX* boneTransforms, uint32_t matrixCount, const D3DMATRIX* boneInvTransposes,
                              ID3DXMesh* target);

    struct Bone {
        std::string name;
        D3DMATRIX offset;
        std::vector<D3DXSkinInfluence> influences;
    };

private:
    friend HRESULT D3DXLoadSkinMeshFromXof(IDirectXFileData*, uint32_t, IDirect3DDevice8*, ID3DXBuffer**, ID3DXBuffer**,
                                           uint32_t*, ID3DXBuffer**, ID3DXBuffer**, ID3DXSkinMesh**);
    ID3DXSkinMesh() = default;
    ~ID3DXSkinMesh() override;
    void BuildVertexInfluences();

    IDirect3DDevice8* m_Device = nullptr;
    uint32_t m_Fvf = 0;
    uint32_t m_Stride = 0;
    uint32_t m_NumVertices = 0;
    std::vector<uint8_t> m_Vertices;
    std::vector<uint16_t> m_Indices;
    std::vector<uint32_t> m_Attributes;
    std::vector<Bone> m_Bones;
    // Per vertex, the file vertex it stands for: itself for the file's own,
    // which come first; a corner with another normal is a copy behind them.
    std::vector<uint32_t> m_FileVertexOf;
    float m_MinWeight = 0.0f;
    // Per file vertex, the (bone, weight) pairs in use; copies share them.
    std::vector<uint32_t> m_VertexFirst;
    std::vector<std::pair<uint32_t, float>> m_VertexBones;
};

// Reads the Mesh data object with its normals, texture coordinates, vertex
// colours, material list and skin weights. Gives the adjacency (3 per
// face), the materials (D3DXMATERIAL array, *materialCount entries), the
// bone names (char* array) and the bone offsets (D3DMATRIX array), one per
// skin-weights object in file order. Fails cleanly for anything the data
// does not hold: counts beyond it, indices out of range, faces of fewer than
// three corners, more than 65535 vertices.
HRESULT D3DXLoadSkinMeshFromXof(IDirectXFileData* meshData, uint32_t options, IDirect3DDevice8* device,
                                ID3DXBuffer** adjacency, ID3DXBuffer** materials, uint32_t* materialCount,
                                ID3DXBuffer** boneNames, ID3DXBuffer** boneTransforms, ID3DXSkinMesh** skinMesh);
