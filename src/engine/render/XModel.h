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

class CXMeshPart {
public:
    CXMeshPart() = default;
    ~CXMeshPart();
    CXMeshPart(const CXMeshPart&) = delete;
    CXMeshPart& operator=(const CXMeshPart&) = delete;

    ID3DXSkinMesh* m_SkinMesh = nullptr;
    ID3DXMesh* m_DrawMesh = nullptr;   // dynamic clone that skinning writes and drawing uses
    ID3DXMesh* m_SourceMesh = nullptr; // system-memory mesh generated from the skin mesh
    std::vector<D3DMATERIAL8> m_Materials;
    std::vector<IDirect3DTexture8*> m_Textures; // owned by a texture library
    ID3DXBuffer* m_BoneNames = nullptr;
    ID3DXBuffer* m_BoneOffsets = nullptr;
    std::vector<D3DXMATRIX*> m_BoneCombined; // per bone, its frame's combined matrix
    std::vector<D3DXMATRIX*> m_BoneLocal;    // per bone, its frame's local matrix
    D3DXMATRIX* m_BoneOffsetMatrices = nullptr;
    std::string m_Name;
    uint32_t m_MaterialCount = 0;
    uint32_t m_BoneCount = 0;
};

class CXFrame {
public:
    CXFrame();
    ~CXFrame();
    CXFrame(const CXFrame&) = delete;
    CXFrame& operator=(const CXFrame&) = delete;

    std::string m_Name;
    CXFrame* m_Parent = nullptr;
    D3DXMATRIX m_Local;
    D3DXMATRIX m_Combined;
    D3DXMATRIX m_Animated;
    uint32_t m_KeyCount = 0;
    std::vector<CXMeshPart*> m_Parts;
    std::vector<MotionKey> m_Keys;
    std::vector<int32_t> m_MotionIndex;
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

    IDirect3DDevice8* m_Device = nullptr;
    uint32_t m_KeyTime = 0;
    int32_t m_LastKeyIndex = 0;
    std::vector<CXFrame*> m_Frames;
    CTextureLibrary m_OwnTextures;
    CTextureLibrary* m_Textures = nullptr;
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
};
