/*
 * Turns a file image into device buffers, materials and textures, and draws from them. The file
 * loaders read the whole file and pass it to the in-memory parsers, which check counts, offsets
 * and indices against the data before using them. A load is refused while m_Buffers is set, and a
 * failed one can leave parts behind, so Release must run before the same object is loaded again.
 * DrawMaterials works on the part m_Buffers points to, through m_Mesh when there is one and
 * otherwise from the buffers.
 */
#include "engine/render/Model.h"

#include <cstring>

#include "engine/render/ImageReader.h"
#include "engine/render/TextureLibrary.h"
#include "host/dx/D3DXMesh.h"
#include "host/os/HostFiles.h"

namespace {

// The 68-byte material record: diffuse, ambient, specular, emissive, power.
void ReadMaterial8(const uint8_t* p, D3DMATERIAL8* m)
{
    D3DCOLORVALUE* colours[4] = {&m->Diffuse, &m->Ambient, &m->Specular, &m->Emissive};
    // Each colour takes 16 bytes, so specular (i = 2) has its red at byte 32 and its alpha at 44;
    // the power follows the fourth colour at 64.
    for (int i = 0; i < 4; ++i) {
        colours[i]->r = ReadF32(p + i * 16);
        colours[i]->g = ReadF32(p + i * 16 + 4);
        colours[i]->b = ReadF32(p + i * 16 + 8);
        colours[i]->a = ReadF32(p + i * 16 + 12);
    }
    m->Power = ReadF32(p + 64);
}

void ReadName64(const uint8_t* p, char* name)
{
    std::memcpy(name, p, 64);
    name[63] = '\0';
}

// Indices are 16 bits, low byte first: bytes 34 12 (hex) make 0x1234. An index equal to
// vertexCount already fails, and an empty list passes.
bool IndicesBelow(const uint8_t* indices, uint32_t count, uint32_t vertexCount)
{
    for (uint32_t i = 0; i < count; ++i) {
        if (static_cast<uint32_t>(indices[2 * i] | (indices[2 * i + 1] << 8)) >= vertexCount) {
            return false;
        }
    }
    return true;
}

// A failed create leaves null in *vb. If Lock or Unlock fails, the new buffer stays in *vb and
// CModel::Release frees it. The caller must supply at least length bytes.
HRESULT FillVertexBuffer(IDirect3DDevice8* device, uint32_t length, uint32_t usage, uint32_t fvf, D3DPOOL pool,
                         const uint8_t* bytes, IDirect3DVertexBuffer8** vb)
{
    HRESULT hr = device->CreateVertexBuffer(length, usage, fvf, pool, vb);
    if (FAILED(hr)) {
        *vb = nullptr;
        return hr;
    }
    uint8_t* dst = nullptr;
    hr = (*vb)->Lock(0, 0, &dst, 0);
    if (FAILED(hr) || !dst) {
        return FAILED(hr) ? hr : E_FAIL;
    }
    std::memcpy(dst, bytes, length);
    return (*vb)->Unlock();
}

HRESULT FillIndexBuffer(IDirect3DDevice8* device, uint32_t indexCount, uint32_t usage, const uint8_t* bytes,
                        IDirect3DIndexBuffer8** ib)
{
    uint32_t length = indexCount * 2;
    // The caller's pool is not used here: index buffers go to the managed pool, which Direct3D 8
    // does not allow together with D3DUSAGE_DYNAMIC, so that flag is removed.
    HRESULT hr = device->CreateIndexBuffer(length, usage & ~D3DUSAGE_DYNAMIC, D3DFMT_INDEX16, D3DPOOL_MANAGED, ib);
    if (FAILED(hr)) {
        *ib = nullptr;
        return hr;
    }
    uint8_t* dst = nullptr;
    hr = (*ib)->Lock(0, 0, &dst, 0);
    if (FAILED(hr) || !dst) {
        return FAILED(hr) ? hr : E_FAIL;
    }
    std::memcpy(dst, bytes, length);
    return (*ib)->Unlock();
}

// Triangles in a strip of n indices; none below three.
uint32_t StripPrimitives(uint32_t n) { return n >= 2 ? n - 2 : 0; }

} // namespace

CModel::CModel() = default;

CModel::~CModel() { Release(); }

// A library passed in wins and stays the caller's. Without one, the model makes its own on first
// need and keeps it until Release, because the materials hold texture pointers that it owns.
CTextureLibrary* CModel::Library(CTextureLibrary* given)
{
    if (given) {
        return given;
    }
    if (!m_OwnLibrary) {
        m_OwnLibrary = std::make_unique<CTextureLibrary>();
    }
    return m_OwnLibrary.get();
}

int CModel::LoadXop(IDirect3DDevice8* device, const char* fileName, uint32_t usage, D3DPOOL pool,
                    CTextureLibrary* library, uint32_t mipLevels)
{
    std::vector<uint8_t> file;
    if (!fileName || !HostReadFile(fileName, file, HOST_MAX_FILE_BYTES)) {
        return 0;
    }
    if (!LoadXopImage(device, file.data(), file.size(), usage, pool, library, mipLevels)) {
        HostNoteFileProblem(fileName,
                            "could not be made into a model (not one this game reads, or its buffers were refused)");
        return 0;
    }
    return 1;
}

int CModel::LoadXopFromMemory(IDirect3DDevice8* device, const uint8_t* image, size_t size, uint32_t usage, D3DPOOL pool,
                              CTextureLibrary* library, uint32_t mipLevels)
{
    if (!image) {
        return 0;
    }
    return LoadXopImage(device, image, size, usage, pool, library, mipLevels);
}

int CModel::LoadXopImage(IDirect3DDevice8* device, const uint8_t* image, size_t size, uint32_t usage, D3DPOOL pool,
                         CTextureLibrary* library, uint32_t mipLevels)
{
    if (!device || m_Buffers) {
        return 0;
    }
    ImageReader in(image, size);
    uint32_t magic = 0;
    if (!in.U32(&magic) || magic != XOP_MAGIC) {
        return 0;
    }
    // m_Buffers points into m_Parts, so nothing may be added to the vector after this. It is set
    // before the rest is parsed: a failure from here on leaves the model occupied until Release.
    m_Parts.emplace_back();
    m_Buffers = &m_Parts.back();
    ModelBuffers& b = *m_Buffers;
    uint32_t kind = 0;
    if (!in.U32(&kind) || !in.U32(&b.fvf) || !in.U32(&b.stride) || !in.U32(&b.vertexCount)) {
        return 0;
    }
    b.primitiveType = kind;
    // A stride below the vertex format's size would draw past the buffer;
    // a mesh takes exactly the format's vertices.
    uint32_t fvfSize = D3DXGetFVFVertexSize(b.fvf);
    if (fvfSize == 0 || b.stride < fvfSize || (kind == 4 && b.stride != fvfSize)) {
        return 0;
    }
    // The product is taken in 64 bits so that a huge count cannot wrap: 0x10000000 vertices of 32
    // bytes would come out as 0 in 32 bits.
    uint64_t vertexBytes = uint64_t(b.vertexCount) * b.stride;
    const uint8_t* vertices = in.Take(vertexBytes);
    if (!vertices || FAILED(FillVertexBuffer(device, static_cast<uint32_t>(vertexBytes), usage, b.fvf, pool, vertices,
                                             &std::experimental::get_underlying(b.vertexBuffer)))) {
        return 0;
    }
    const uint8_t* indices = nullptr;
    if (!in.U32(&b.indexCount) || !(indices = in.Take(uint64_t(b.indexCount) * 2)) ||
        !IndicesBelow(indices, b.indexCount, b.vertexCount) ||
        FAILED(
            FillIndexBuffer(device, b.indexCount, usage, indices, &std::experimental::get_underlying(b.indexBuffer)))) {
        return 0;
    }
    CTextureLibrary* textures = Library(library);

    if (kind == 4) {
        uint32_t faces = 0, materialCount = 0;
        const uint8_t* attributes = nullptr;
        const uint8_t* records = nullptr;
        // Three indices per face must match exactly: 36 indices need 12 faces, followed by 12
        // attribute words (48 bytes). A material record is 132 bytes, the 68 of ReadMaterial8 and
        // the 64-byte name.
        if (!in.U32(&faces) || uint64_t(faces) * 3 != b.indexCount || !(attributes = in.Take(uint64_t(faces) * 4)) ||
            !in.U32(&materialCount) || !(records = in.Take(uint64_t(materialCount) * 132))) {
            return 0;
        }
        b.materials.resize(materialCount);
        for (uint32_t j = 0; j < materialCount; ++j) {
            ModelMaterial& m = b.materials[j];
            ReadMaterial8(records + j * 132, &m.material);
            ReadName64(records + j * 132 + 68, m.textureName);
            m.texture = textures->GetTexture(device, m.textureName, mipLevels);
        }
        // Zeros are enough here, since DrawMaterials reads these counts only when there is no
        // mesh.
        m_MaterialPrimitives.assign(materialCount, 0);
        m_PrimitiveCount = faces;

        if (FAILED(D3DXCreateMeshFVF(faces, b.vertexCount, D3DXMESH_MANAGED, b.fvf, device, &m_Mesh))) {
            m_Mesh = nullptr;
            return 0;
        }
        uint8_t* dst = nullptr;
        if (FAILED(m_Mesh->LockVertexBuffer(0, &dst))) {
            return 0;
        }
        std::memcpy(dst, vertices, static_cast<size_t>(vertexBytes));
        m_Mesh->UnlockVertexBuffer();
        if (FAILED(m_Mesh->LockIndexBuffer(0, &dst))) {
            return 0;
        }
        std::memcpy(dst, indices, size_t(b.indexCount) * 2);
        m_Mesh->UnlockIndexBuffer();
        uint32_t* attributeIds = nullptr;
        if (FAILED(m_Mesh->LockAttributeBuffer(0, &attributeIds))) {
            return 0;
        }
        for (uint32_t f = 0; f < faces; ++f) {
            // The attribute is the material number: DrawMaterials calls DrawSubset(j) for each
            // material j, so a face with a number beyond the last material is not drawn.
            attributeIds[f] = ReadU32(attributes + f * 4);
        }
        m_Mesh->UnlockAttributeBuffer();
        // Adjacency holds three neighbours per face and is input to the optimiser. The reordering
        // touches only m_Mesh; b.indexBuffer keeps the file's order.
        std::vector<uint32_t> adjacency(size_t(faces) * 3);
        if (FAILED(m_Mesh->GenerateAdjacency(0.0f, adjacency.data())) ||
            FAILED(m_Mesh->OptimizeInplace(D3DXMESHOPT_VERTEXCACHE, adjacency.data()))) {
            return 0;
        }
    } else if (kind == 5) {
        uint32_t materialCount = 0;
        const uint8_t* records = nullptr;
        // These records add two words to the 132 bytes of kind 4: the start index at 132 and the
        // index count at 136.
        if (!in.U32(&materialCount) || !(records = in.Take(uint64_t(materialCount) * 140))) {
            return 0;
        }
        b.materials.resize(materialCount);
        m_MaterialPrimitives.resize(materialCount);
        for (uint32_t j = 0; j < materialCount; ++j) {
            ModelMaterial& m = b.materials[j];
            const uint8_t* r = records + j * 140;
            ReadMaterial8(r, &m.material);
            ReadName64(r + 68, m.textureName);
            m.startIndex = ReadU32(r + 132);
            m.indexCount = ReadU32(r + 136);
            // Added in 64 bits, a start of 0xFFFFFFFF with a count of 2 is refused instead of
            // wrapping to 1.
            if (uint64_t(m.startIndex) + m.indexCount > b.indexCount) {
                return 0;
            }
            m.texture = textures->GetTexture(device, m.textureName, mipLevels);
            m_MaterialPrimitives[j] = StripPrimitives(m.indexCount);
        }
        // This counts the whole index buffer as a single strip. With 20 indices split into two
        // materials of 10, it gives 18 while the materials draw 8 each.
        m_PrimitiveCount = StripPrimitives(b.indexCount);
    }
    return 1;
}

int CModel::LoadXbg(IDirect3DDevice8* device, const char* fileName, uint32_t usage, D3DPOOL pool,
                    CTextureLibrary* library, uint32_t mipLevels)
{
    std::vector<uint8_t> file;
    if (!fileName || !HostReadFile(fileName, file, HOST_MAX_FILE_BYTES)) {
        return 0;
    }
    if (!LoadXbgFromMemory(device, file.data(), file.size(), usage, pool, library, mipLevels)) {
        HostNoteFileProblem(fileName,
                            "could not be made into a model (not one this game reads, or its buffers were refused)");
        return 0;
    }
    return 1;
}

int CModel::LoadXbgFromMemory(IDirect3DDevice8* device, const uint8_t* image, size_t size, uint32_t usage, D3DPOOL pool,
                              CTextureLibrary* library, uint32_t mipLevels)
{
    if (!device || !image || m_Buffers) {
        return 0;
    }
    // File offsets in the records count from the start of the file, and block A begins after the
    // four header words, so file offset 208 is byte 192 of the block.
    constexpr uint32_t kBlockAFileOffset = 16;
    ImageReader in(image, size);
    uint32_t magic = 0, partCount = 0, sizeA = 0, sizeB = 0;
    if (!in.U32(&magic) || magic != XBG_MAGIC || !in.U32(&partCount) || !in.U32(&sizeA) || !in.U32(&sizeB)) {
        return 0;
    }
    const uint8_t* blockA = in.Take(sizeA);
    const uint8_t* blockB = in.Take(sizeB);
    // A file without parts has nothing to draw with.
    if (!blockA || !blockB || partCount == 0 || uint64_t(partCount) * XBG_PART_RECORD_BYTES > sizeA) {
        return 0;
    }
    // A file offset into block A, checked to hold length bytes there.
    auto inBlockA = [&](uint32_t fileOffset, uint64_t length) -> const uint8_t* {
        // The lower bound is tested first so that the subtraction cannot go below zero, and the
        // length is compared with the room left instead of being added to the offset. With sizeA
        // 1000, offset 916 leaves 100 bytes.
        if (fileOffset < kBlockAFileOffset || fileOffset - kBlockAFileOffset > sizeA ||
            length > sizeA - (fileOffset - kBlockAFileOffset)) {
            return nullptr;
        }
        return blockA + (fileOffset - kBlockAFileOffset);
    };

    m_Parts.resize(partCount);
    for (uint32_t i = 0; i < partCount; ++i) {
        const uint8_t* r = blockA + size_t(i) * XBG_PART_RECORD_BYTES;
        ModelBuffers& b = m_Parts[i];
        b.vertexCount = ReadU32(r + 76);
        b.indexDataOffset = ReadU32(r + 84);
        b.indexCount = ReadU32(r + 92);
        b.fvf = ReadU32(r + 96);
        b.stride = ReadU32(r + 100);
        // The record's numbers are not Direct3D's: 5 means a list here and is stored as
        // D3DPT_TRIANGLELIST (4), while any other value is stored as a strip (5).
        b.primitiveType = ReadU32(r + 104) == 5 ? D3DPT_TRIANGLELIST : D3DPT_TRIANGLESTRIP;
        uint32_t materialCount = ReadU32(r + 108);
        uint32_t materialOffset = ReadU32(r + 112);

        // The stream stride must be the vertex size the buffer is made with.
        uint32_t fvfSize = D3DXGetFVFVertexSize(b.fvf);
        if (fvfSize == 0 || b.stride != fvfSize) {
            return 0;
        }
        if (b.vertexCount != 0) {
            uint64_t length = uint64_t(b.vertexCount) * fvfSize;
            if (length > sizeB ||
                FAILED(FillVertexBuffer(device, static_cast<uint32_t>(length), usage, b.fvf, pool, blockB,
                                        &std::experimental::get_underlying(b.vertexBuffer)))) {
                return 0;
            }
        }
        if (b.indexCount != 0) {
            const uint8_t* indices = inBlockA(b.indexDataOffset, uint64_t(b.indexCount) * 2);
            if (!indices || !IndicesBelow(indices, b.indexCount, b.vertexCount) ||
                FAILED(FillIndexBuffer(device, b.indexCount, usage, indices,
                                       &std::experimental::get_underlying(b.indexBuffer)))) {
                return 0;
            }
        }
        const uint8_t* records = nullptr;
        if (materialCount != 0 && !(records = inBlockA(materialOffset, uint64_t(materialCount) * XBG_MATERIAL_BYTES))) {
            return 0;
        }
        b.materials.resize(materialCount);
        for (uint32_t j = 0; j < materialCount; ++j) {
            ModelMaterial& m = b.materials[j];
            const uint8_t* rec = records + size_t(j) * XBG_MATERIAL_BYTES;
            ReadMaterial8(rec, &m.material);
            // The name sits at 72 here, not at 68 as in .xop records, and the index run at 144 and
            // 148.
            ReadName64(rec + 72, m.textureName);
            m.startIndex = ReadU32(rec + 144);
            m.indexCount = ReadU32(rec + 148);
            if (uint64_t(m.startIndex) + m.indexCount > b.indexCount) {
                return 0;
            }
        }
    }

    // Textures are requested only after every part has passed its checks, so a refused file asks
    // the library for none.
    CTextureLibrary* textures = Library(library);
    for (ModelBuffers& b : m_Parts) {
        for (ModelMaterial& m : b.materials) {
            m.texture = textures->GetTexture(device, m.textureName, mipLevels);
        }
        // The last part wins and is the one that is drawn. The partCount test above makes sure
        // there is one, so m_Buffers can be used after the loop.
        m_Buffers = &b;
    }
    const bool list = m_Buffers->primitiveType == D3DPT_TRIANGLELIST;
    m_MaterialPrimitives.clear();
    for (const ModelMaterial& m : m_Buffers->materials) {
        // For 36 indices a list gives 12 triangles and a strip 34.
        m_MaterialPrimitives.push_back(list ? m.indexCount / 3 : StripPrimitives(m.indexCount));
    }
    m_PrimitiveCount = list ? m_Buffers->indexCount / 3 : StripPrimitives(m_Buffers->indexCount);
    return 1;
}

// Draws one batch per material, in file order. Without a mesh, the stream, indices and vertex
// format are the same for the whole part and are set once; DrawSubset binds the mesh's own.
void CModel::DrawMaterials(IDirect3DDevice8* device, bool faded, float alpha)
{
    if (!m_Buffers) {
        return;
    }
    ModelBuffers& b = *m_Buffers;
    if (!m_Mesh) {
        device->SetStreamSource(0, b.vertexBuffer, b.stride);
        device->SetIndices(b.indexBuffer, 0);
        device->SetVertexShader(b.fvf);
    }
    for (size_t j = 0; j < b.materials.size(); ++j) {
        ModelMaterial& m = b.materials[j];
        float saved = m.material.Diffuse.a;
        if (faded) {
            m.material.Diffuse.a = alpha;
            m.material.Ambient.a = alpha;
        }
        device->SetMaterial(&m.material);
        // The pointer is borrowed, so a library passed to the loader must keep its textures until
        // the last draw.
        device->SetTexture(0, m.texture);
        if (m_Mesh) {
            m_Mesh->DrawSubset(static_cast<uint32_t>(j));
        } else {
            device->DrawIndexedPrimitive(static_cast<D3DPRIMITIVETYPE>(b.primitiveType), 0, b.vertexCount, m.startIndex,
                                         m_MaterialPrimitives[j]);
        }
        if (faded) {
            m.material.Diffuse.a = saved;
            m.material.Ambient.a = saved;
        }
    }
}

void CModel::Draw(IDirect3DDevice8* device) { DrawMaterials(device, false, 0.0f); }

void CModel::DrawFaded(IDirect3DDevice8* device, float alpha) { DrawMaterials(device, true, alpha); }

// Returns the model to its unloaded state, after which a loader accepts it again. A second call
// finds nothing left to free, as when the destructor follows an explicit Release.
void CModel::Release()
{
    // ModelBuffers does not release its device buffers itself, so this must come before m_Parts is
    // cleared.
    for (ModelBuffers& b : m_Parts) {
        SafeRelease(std::experimental::get_underlying(b.vertexBuffer));
        SafeRelease(std::experimental::get_underlying(b.indexBuffer));
    }
    m_Parts.clear();
    m_Buffers = nullptr;
    SafeRelease(m_Mesh);
    if (m_OwnLibrary) {
        m_OwnLibrary->ReleaseAll();
        m_OwnLibrary.reset();
    }
    m_MaterialPrimitives.clear();
    m_PrimitiveCount = 0;
}
