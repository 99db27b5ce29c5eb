// A static model of the engine's own formats: .xop (kind 4, a mesh drawn by
// attribute; kind 5, one indexed triangle strip per material) and .xbg (part
// records with triangle lists or strips). Files are parsed field by field
// into the structures below; nothing of a file is used in place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <experimental/propagate_const>
#include <memory>
#include <vector>

#include "host/gfx/D3D8.h"

class CTextureLibrary;
class ID3DXMesh;

struct ModelMaterial {
    D3DMATERIAL8 material;
    IDirect3DTexture8* texture = nullptr; // owned by the texture library
    char textureName[64] = {};
    uint32_t startIndex = 0;
    uint32_t indexCount = 0;
};

struct ModelBuffers {
    // The device buffers, const through a const record.
    std::experimental::propagate_const<IDirect3DVertexBuffer8*> vertexBuffer = nullptr;
    uint32_t vertexCount = 0;
    std::experimental::propagate_const<IDirect3DIndexBuffer8*> indexBuffer = nullptr;
    uint32_t indexDataOffset = 0; // .xbg: the file offset of the part's indices
    uint32_t indexCount = 0;
    uint32_t fvf = 0;
    uint32_t stride = 0;
    // .xop: the kind as read (4 or 5); .xbg: the primitive type, 4 a
    // triangle list or 5 a triangle strip.
    uint32_t primitiveType = 0;
    std::vector<ModelMaterial> materials;
};

// File magics: "XOP" with version 1 and "XBG" with version 2.
constexpr uint32_t XOP_MAGIC = 0x01504F58;
constexpr uint32_t XBG_MAGIC = 0x02474258;
constexpr size_t XBG_PART_RECORD_BYTES = 192;
constexpr size_t XBG_MATERIAL_BYTES = 152;

class CModel {
public:
    CModel();
    ~CModel();
    CModel(const CModel&) = delete;
    CModel& operator=(const CModel&) = delete;

    // Loaders return 1 on success, 0 on failure (the caller then releases
    // and discards the model). A null texture library makes the model keep
    // one of its own on "data\Cmn\".
    int LoadXop(IDirect3DDevice8* device, const char* fileName, uint32_t usage, D3DPOOL pool, CTextureLibrary* library,
                uint32_t mipLevels);
    int LoadXbg(IDirect3DDevice8* device, const char* fileName, uint32_t usage, D3DPOOL pool, CTextureLibrary* library,
                uint32_t mipLevels);
    // An .xop image in memory, such as a model pack member, of size bytes.
    int LoadXopFromMemory(IDirect3DDevice8* device, const uint8_t* image, size_t size, uint32_t usage, D3DPOOL pool,
                          CTextureLibrary* library, uint32_t mipLevels);
    int LoadXbgFromMemory(IDirect3DDevice8* device, const uint8_t* image, size_t size, uint32_t usage, D3DPOOL pool,
                          CTextureLibrary* library, uint32_t mipLevels);

    // Draws every material with its material and texture under the world
    // transform and render states the caller has set.
    void Draw(IDirect3DDevice8* device);
    // The same with each material's diffuse and ambient alpha replaced by alpha.
    void DrawFaded(IDirect3DDevice8* device, float alpha);

    void Release();

    // The buffers the model draws with (the last part of an .xbg); null
    // before a successful load.
    ModelBuffers* GetBuffers() { return m_Buffers; }
    const ModelBuffers* GetBuffers() const { return m_Buffers; }
    uint32_t GetPrimitiveCount() const { return m_PrimitiveCount; }
    ID3DXMesh* GetMesh() { return m_Mesh; }
    const ID3DXMesh* GetMesh() const { return m_Mesh; }

private:
    int LoadXopImage(IDirect3DDevice8* device, const uint8_t* image, size_t size, uint32_t usage, D3DPOOL pool,
                     CTextureLibrary* library, uint32_t mipLevels);
    CTextureLibrary* Library(CTextureLibrary* given);
    void DrawMaterials(IDirect3DDevice8* device, bool faded, float alpha);

    // One ModelBuffers per part (.xop: one).
    std::vector<ModelBuffers> m_Parts;
    ModelBuffers* m_Buffers = nullptr;
    ID3DXMesh* m_Mesh = nullptr;
    uint32_t m_PrimitiveCount = 0;
    std::vector<uint32_t> m_MaterialPrimitives;
    std::unique_ptr<CTextureLibrary> m_OwnLibrary;
};
