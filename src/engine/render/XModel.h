// Skinned models read from LZ-packed DirectX files: a tree of frames, each
// holding zero or more skinned mesh parts, optionally with motion keys per
// frame from a .xak motion file.
//
// Motion file (.xak, LZ-packed; the expanded bytes, little-endian):
//   u32 track count T, then T tracks: u32 name length L (with the NUL),
//   L bytes of frame name, u32 key count K, K MotionKey records of 68 bytes
//   (u32 time, 16 floats of the frame's local matrix in rows), the times in
//   ascending order.
//
// Frames are allocated one by one and never move once loaded: other objects
// keep pointers to their matrices.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/render/TextureLibrary.h"
#include "host/dx/D3DXSkinMesh.h"
#include "host/dx/DirectXFile.h"
#include "host/dx/DxMath.h"
#include "host/gfx/D3D8.h"

struct MotionKey {
    uint32_t time;
    D3DXMATRIX matrix;
};
static_assert(sizeof(MotionKey) == 68, "motion keys are 68 bytes in the file and in memory");

// The mesh objects, textures and bones of a part are the model's: only the
// loader sets them, and a const part hands out only const views of them.
class CXMeshPart {
public:
    CXMeshPart() = default;
    ~CXMeshPart();
    CXMeshPart(const CXMeshPart&) = delete;
    CXMeshPart& operator=(const CXMeshPart&) = delete;

    ID3DXSkinMesh* SkinMesh() { return m_SkinMesh; }
    const ID3DXSkinMesh* SkinMesh() const { return m_SkinMesh; }
    // The dynamic clone that skinning writes and drawing uses.
    ID3DXMesh* DrawMesh() { return m_DrawMesh; }
    const ID3DXMesh* DrawMesh() const { return m_DrawMesh; }
    // The system-memory mesh generated from the skin mesh.
    ID3DXMesh* SourceMesh() { return m_SourceMesh; }
    const ID3DXMesh* SourceMesh() const { return m_SourceMesh; }
    // Per material, its texture (owned by a texture library) or null.
    std::span<IDirect3DTexture8* const> Textures() { return {m_Textures.data(), m_Textures.size()}; }
    std::span<const IDirect3DTexture8* const> Textures() const { return {m_Textures.data(), m_Textures.size()}; }
    // Per bone, its frame's combined and local matrices.
    std::span<D3DXMATRIX* const> BoneCombined() { return {m_BoneCombined.data(), m_BoneCombined.size()}; }
    std::span<const D3DXMATRIX* const> BoneCombined() const { return {m_BoneCombined.data(), m_BoneCombined.size()}; }
    std::span<D3DXMATRIX* const> BoneLocal() { return {m_BoneLocal.data(), m_BoneLocal.size()}; }
    std::span<const D3DXMATRIX* const> BoneLocal() const { return {m_BoneLocal.data(), m_BoneLocal.size()}; }
    const D3DXMATRIX* BoneOffsetMatrices() const { return m_BoneOffsetMatrices; }

    // A bone bound to a frame's matrices, and the offsets of all the bones
    // (count matrices that outlive the part), for a skeleton built in code.
    void AddBone(D3DXMATRIX* combined, D3DXMATRIX* local)
    {
        m_BoneCombined.push_back(combined);
        m_BoneLocal.push_back(local);
    }
    void SetBoneOffsets(const D3DXMATRIX* offsets) { m_BoneOffsetMatrices = offsets; }

    std::vector<D3DMATERIAL8> m_Materials;
    std::string m_Name;
    uint32_t m_MaterialCount = 0;
    uint32_t m_BoneCount = 0;

private:
    friend class CXModel;

    ID3DXSkinMesh* m_SkinMesh = nullptr;
    ID3DXMesh* m_DrawMesh = nullptr;
    ID3DXMesh* m_SourceMesh = nullptr;
    std::vector<IDirect3DTexture8*> m_Textures;
    ID3DXBuffer* m_BoneNames = nullptr;
    ID3DXBuffer* m_BoneOffsets = nullptr;
    std::vector<D3DXMATRIX*> m_BoneCombined;
    std::vector<D3DXMATRIX*> m_BoneLocal;
    const D3DXMATRIX* m_BoneOffsetMatrices = nullptr;
};

// A frame owns its parts; its parent is another frame of the same model.
class CXFrame {
public:
    CXFrame();
    ~CXFrame();
    CXFrame(const CXFrame&) = delete;
    CXFrame& operator=(const CXFrame&) = delete;

    CXFrame* Parent() { return m_Parent; }
    const CXFrame* Parent() const { return m_Parent; }
    void SetParent(CXFrame* parent) { m_Parent = parent; }
    std::span<CXMeshPart* const> Parts() { return {m_Parts.data(), m_Parts.size()}; }
    std::span<const CXMeshPart* const> Parts() const { return {m_Parts.data(), m_Parts.size()}; }
    // Takes the part over; the frame deletes it.
    void AddPart(CXMeshPart* part) { m_Parts.push_back(part); }

    std::string m_Name;
    D3DXMATRIX m_Local;
    D3DXMATRIX m_Combined;
    D3DXMATRIX m_Animated;
    uint32_t m_KeyCount = 0;
    std::vector<MotionKey> m_Keys;
    std::vector<int32_t> m_MotionIndex;

private:
    friend class CXModel;

    CXFrame* m_Parent = nullptr;
    std::vector<CXMeshPart*> m_Parts;
};

class CXModel {
public:
    CXModel();
    virtual void ReadFrameMatrix(IDirectXFileData* data, CXFrame* frame);
    virtual ~CXModel();
    virtual HRESULT RestoreDeviceObjects(IDirect3DDevice8* device);
    virtual HRESULT InvalidateDeviceObjects();

    CXModel(const CXModel&) = delete;
    CXModel& operator=(const CXModel&) = delete;

    int Load(IDirect3DDevice8* device, const char* fileName, CTextureLibrary* textures);
    int LoadWithMotion(IDirect3DDevice8* device, const char* fileName, const char* motionFile,
                       CTextureLibrary* textures);

    void BuildMotionIndex(const uint32_t* times, uint32_t count);
    void Animate(uint32_t motion);
    void BlendPoses(uint32_t motion, float weight);
    D3DXMATRIX* InterpolateKey(D3DXMATRIX* out, CXFrame* frame, uint32_t time, uint32_t start);

    void UpdateSkin();
    void Draw(IDirect3DDevice8* device);
    // bones holds count matrices; every part is skinned with the same array.
    void DrawWithBones(IDirect3DDevice8* device, const D3DXMATRIX* bones, uint32_t count);
    void DrawFaded(IDirect3DDevice8* device, float alpha);

    void FreeFrames();

    // Attaches the tracks of an expanded motion file to the frames by name.
    // Returns 0 for data that breaks the layout (nothing is attached then).
    int ReadMotionData(const uint8_t* data, uint32_t size);

    // The frames in file order, each after its parent.
    std::span<CXFrame* const> Frames() { return {m_Frames.data(), m_Frames.size()}; }
    std::span<const CXFrame* const> Frames() const { return {m_Frames.data(), m_Frames.size()}; }
    // Takes the frame over; the model deletes it.
    void AddFrame(CXFrame* frame) { m_Frames.push_back(frame); }
    // The part a derived model skins and poses (null until it looks for one).
    CXMeshPart* SkinnedPart() { return m_SkinnedPart; }
    const CXMeshPart* SkinnedPart() const { return m_SkinnedPart; }

    uint32_t m_KeyTime = 0;
    int32_t m_LastKeyIndex = 0;
    int m_MotionFlag = 0;
    uint32_t m_CapMaterialIndex = 0;

protected:
    int LoadFile(IDirect3DDevice8* device, const char* fileName, const char* motionFile, CTextureLibrary* textures);
    // The frames and mesh parts of an expanded DirectX file, appended.
    int ReadXFile(const uint8_t* data, uint32_t size);
    int ReadDataObject(IDirectXFileData* data, CXFrame* parent);
    int ReadFrame(IDirectXFileData* data, CXFrame* parent);
    int ReadMesh(IDirectXFileData* data, CXFrame* frame);
    int ReadSkinMesh(IDirectXFileData* data, CXFrame* frame);
    int ReadMeshPart(IDirectXFileData* data, CXFrame* frame, bool skinVariant);
    int ReadMotionFile(const char* fileName);
    int LinkBones();
    // The file's 16 floats of a FrameTransformMatrix; false when short.
    static bool ReadFileMatrix(IDirectXFileData* data, D3DXMATRIX* out);
    void ComposeFrame(CXFrame* frame);
    // A part's materials drawn in order, with their diffuse and ambient
    // alpha replaced by alpha when faded (the part's own stay as they are).
    static void DrawMaterials(IDirect3DDevice8* device, const CXMeshPart& part, bool faded, float alpha);
    // The first mesh part of the first frame that has one.
    CXMeshPart* FindFirstPart() const;

    IDirect3DDevice8* m_Device = nullptr;
    CTextureLibrary m_OwnTextures;
    CTextureLibrary* m_Textures = nullptr;
    std::vector<CXFrame*> m_Frames;
    CXMeshPart* m_SkinnedPart = nullptr;
};
