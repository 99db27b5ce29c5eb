// The name-keyed model cache. Own-format models (.xop and .xbg share one
// list) load on first use from the folder, or while a pack name is set from
// that model pack (.mpk, whose members are .xop images); .x models keep one
// list per class and load from the folder only. Every later request of the
// same folder and name gets the same object. A loose name that fails to load
// is cached as absent until ReleaseAll. The library owns its models.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/KeyframeModel.h"
#include "engine/render/LibraryEntry.h"
#include "engine/render/LureMesh.h"
#include "engine/render/Model.h"
#include "engine/render/ShaderModel.h"
#include "engine/render/SkinnedModel.h"
#include "host/gfx/D3D8.h"

class CTextureLibrary;

class CModelLibrary {
public:
    CModelLibrary();
    ~CModelLibrary();
    CModelLibrary(const CModelLibrary&) = delete;
    CModelLibrary& operator=(const CModelLibrary&) = delete;

    CModel* GetXop(IDirect3DDevice8* device, const char* name, uint32_t usage, D3DPOOL pool, CTextureLibrary* library,
                   uint32_t mipLevels);
    CModel* GetXbg(IDirect3DDevice8* device, const char* name, uint32_t usage, D3DPOOL pool, CTextureLibrary* library,
                   uint32_t mipLevels);
    CModel* LoadPack(IDirect3DDevice8* device, const char* name, uint32_t usage, D3DPOOL pool, CTextureLibrary* library,
                     uint32_t mipLevels);

    // .x models; the motion file name is used as given, without the folder.
    CShaderModel* GetFrameModel(IDirect3DDevice8* device, const char* name, CTextureLibrary* library);
    CKeyframeModel* GetKeyframedModel(IDirect3DDevice8* device, const char* name, const char* motionFile,
                                      CTextureLibrary* library);
    CSkinnedModel* GetSkinnedModel(IDirect3DDevice8* device, const char* name, const char* motionFile,
                                   CTextureLibrary* library);
    CLureMesh* GetLureMesh(IDirect3DDevice8* device, const char* name, CTextureLibrary* library);

    // The .x models' device steps, lists in the order above; own-format
    // models are managed and untouched. Restore stops at the first failure
    // and returns it.
    HRESULT RestoreDeviceObjects(IDirect3DDevice8* device);
    HRESULT InvalidateDeviceObjects();

    void ReleaseAll();

    // Callers set these around their requests; the folder ends with a
    // backslash, and the pack name goes back to "" after a batch.
    void SetFolder(const char* folder);
    void SetPackName(const char* pack);

    char m_Folder[128];
    char m_PackName[32];

private:
    enum class OwnFormat { Xop, Xbg };
    CModel* GetOwn(IDirect3DDevice8* device, const char* name, uint32_t usage, D3DPOOL pool, CTextureLibrary* library,
                   uint32_t mipLevels, OwnFormat format);

    template <typename T, typename Load>
    T* GetX(std::vector<LibraryEntry<T>>& list, const char* name, Load load);

    // Each list is searched newest first.
    std::vector<LibraryEntry<CModel>> m_Models;
    std::vector<LibraryEntry<CShaderModel>> m_ShaderModels;
    std::vector<LibraryEntry<CKeyframeModel>> m_KeyframeModels;
    std::vector<LibraryEntry<CSkinnedModel>> m_SkinnedModels;
    std::vector<LibraryEntry<CLureMesh>> m_LureMeshes;
};
