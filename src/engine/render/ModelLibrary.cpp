/*
 * Finds or loads models by name and owns them until ReleaseAll. A request joins m_Folder and the
 * name into a key, searches the list of its type and loads on a miss. Since the folder is part of
 * the key, SetFolder and SetPackName must come before the requests they are meant for.
 * InvalidateDeviceObjects and RestoreDeviceObjects visit the four lists of frame-based models, not
 * m_Models.
 */
#include "engine/render/ModelLibrary.h"

#include <strings.h>

#include <cstdio>

#include "engine/render/PackEntry.h"

CModelLibrary::CModelLibrary()
{
    SetFolder("data\\Cmn\\");
    m_PackName[0] = '\0';
}

CModelLibrary::~CModelLibrary() { ReleaseAll(); }

void CModelLibrary::SetFolder(const char* folder)
{
    std::snprintf(m_Folder, sizeof m_Folder, "%s", folder ? folder : "");
}

// An empty pack name, which is also what null gives, makes GetOwn load single files.
void CModelLibrary::SetPackName(const char* pack)
{
    std::snprintf(m_PackName, sizeof m_PackName, "%s", pack ? pack : "");
}

CModel* CModelLibrary::GetXop(IDirect3DDevice8* device, const char* name, uint32_t usage, D3DPOOL pool,
                              CTextureLibrary* library, uint32_t mipLevels)
{
    return GetOwn(device, name, usage, pool, library, mipLevels, OwnFormat::Xop);
}

CModel* CModelLibrary::GetXbg(IDirect3DDevice8* device, const char* name, uint32_t usage, D3DPOOL pool,
                              CTextureLibrary* library, uint32_t mipLevels)
{
    return GetOwn(device, name, usage, pool, library, mipLevels, OwnFormat::Xbg);
}

CModel* CModelLibrary::GetOwn(IDirect3DDevice8* device, const char* name, uint32_t usage, D3DPOOL pool,
                              CTextureLibrary* library, uint32_t mipLevels, OwnFormat format)
{
    if (!name) {
        return nullptr;
    }
    char key[LIBRARY_KEY_BYTES];
    if (!LibraryMakeKey(key, m_Folder, name)) {
        return nullptr;
    }
    // A stored entry is returned as it is, including the null kept for a model that failed to
    // load.
    if (const auto* e = LibraryFind(m_Models, key)) {
        return e->object;
    }
    // With a pack set, a miss goes to the pack alone; no single file is tried.
    if (m_PackName[0] != '\0') {
        return LoadPack(device, name, usage, pool, library, mipLevels);
    }
    CModel* model = new CModel();
    int ok = format == OwnFormat::Xop ? model->LoadXop(device, key, usage, pool, library, mipLevels)
                                      : model->LoadXbg(device, key, usage, pool, library, mipLevels);
    if (!ok) {
        model->Release();
        delete model;
        model = nullptr;
    }
    LibraryAdd(m_Models, model, key);
    return model;
}

CModel* CModelLibrary::LoadPack(IDirect3DDevice8* device, const char* name, uint32_t usage, D3DPOOL pool,
                                CTextureLibrary* library, uint32_t mipLevels)
{
    char packFile[LIBRARY_KEY_BYTES];
    PackImage image;
    if (!LibraryMakeKey(packFile, m_Folder, m_PackName) || !PackLoad(packFile, &image)) {
        return nullptr;
    }
    CModel* result = nullptr;
    // The whole pack is gone through at once, so later requests for its other members are found in
    // m_Models. A member that cannot be loaded is skipped and leaves no entry. The models copy
    // what they need, so image may go when this returns.
    for (const PackMemberView& m : image.members) {
        char key[LIBRARY_KEY_BYTES];
        if (!LibraryMakeKey(key, m_Folder, m.entry.name)) {
            continue;
        }
        CModel* model = new CModel();
        if (!model->LoadXopFromMemory(device, m.bytes, m.entry.size, usage, pool, library, mipLevels)) {
            model->Release();
            delete model;
            continue;
        }
        LibraryAdd(m_Models, model, key);
        // Case is ignored, and the first match stays the result if a name occurs twice.
        if (!result && name && strcasecmp(m.entry.name, name) == 0) {
            result = model;
        }
    }
    return result;
}

// The shared path of the four frame-based getters. load fills a new T from the key and its result
// decides: on failure the model is freed and null is stored under the key, so the list records the
// failure too.
template <typename T, typename Load>
T* CModelLibrary::GetX(std::vector<LibraryEntry<T>>& list, const char* name, Load load)
{
    if (!name) {
        return nullptr;
    }
    char key[LIBRARY_KEY_BYTES];
    if (!LibraryMakeKey(key, m_Folder, name)) {
        return nullptr;
    }
    if (const auto* e = LibraryFind(list, key)) {
        return e->object;
    }
    T* model = new T();
    if (!load(model, key)) {
        model->Release();
        delete model;
        model = nullptr;
    }
    LibraryAdd(list, model, key);
    return model;
}

CShaderModel* CModelLibrary::GetFrameModel(IDirect3DDevice8* device, const char* name, CTextureLibrary* library)
{
    return GetX(m_ShaderModels, name, [&](CShaderModel* m, const char* key) {
        return m->Load(device, key, library) && m->FindSkinnedContainer();
    });
}

CKeyframeModel* CModelLibrary::GetKeyframedModel(IDirect3DDevice8* device, const char* name, const char* motionFile,
                                                 CTextureLibrary* library)
{
    return GetX(m_KeyframeModels, name, [&](CKeyframeModel* m, const char* key) {
        // motionFile is not part of the key: once a name is loaded, a later request gets that
        // model whatever motion file it passes.
        return m->LoadWithMotion(device, key, motionFile, library) && m->FindSkinnedContainer();
    });
}

CSkinnedModel* CModelLibrary::GetSkinnedModel(IDirect3DDevice8* device, const char* name, const char* motionFile,
                                              CTextureLibrary* library)
{
    return GetX(m_SkinnedModels, name, [&](CSkinnedModel* m, const char* key) {
        return m->LoadWithMotion(device, key, motionFile, library) && m->PrepareSkin();
    });
}

CLureMesh* CModelLibrary::GetLureMesh(IDirect3DDevice8* device, const char* name, CTextureLibrary* library)
{
    return GetX(m_LureMeshes, name, [&](CLureMesh* m, const char* key) {
        // Load must come first because the search needs the parts it built; a lure without a mesh
        // part counts as failed.
        return m->Load(device, key, library) && m->FindSkinnedContainer();
    });
}

HRESULT CModelLibrary::RestoreDeviceObjects(IDirect3DDevice8* device)
{
    // Stops at the first failure and leaves the entries and lists after it untouched, so a caller
    // must treat the set as not restored.
    auto restore = [device](auto& list) -> HRESULT {
        for (auto& e : list) {
            if (e.object) {
                HRESULT hr = e.object->RestoreDeviceObjects(device);
                if (FAILED(hr)) {
                    return hr;
                }
            }
        }
        return S_OK;
    };
    HRESULT hr = restore(m_ShaderModels);
    if (SUCCEEDED(hr)) {
        hr = restore(m_KeyframeModels);
    }
    if (SUCCEEDED(hr)) {
        hr = restore(m_SkinnedModels);
    }
    if (SUCCEEDED(hr)) {
        hr = restore(m_LureMeshes);
    }
    return FAILED(hr) ? hr : S_OK;
}

HRESULT CModelLibrary::InvalidateDeviceObjects()
{
    auto invalidate = [](auto& list) {
        for (auto& e : list) {
            if (e.object) {
                e.object->InvalidateDeviceObjects();
            }
        }
    };
    invalidate(m_ShaderModels);
    invalidate(m_KeyframeModels);
    invalidate(m_SkinnedModels);
    invalidate(m_LureMeshes);
    return S_OK;
}

// Frees the models of all five lists, so pointers handed out before are dead. The lists are
// emptied too: the next request loads afresh, and the destructor can follow an explicit call
// without deleting twice.
void CModelLibrary::ReleaseAll()
{
    auto release = [](auto& list) {
        for (auto& e : list) {
            if (e.object) {
                e.object->Release();
                delete e.object;
            }
        }
        list.clear();
    };
    release(m_Models);
    release(m_ShaderModels);
    release(m_KeyframeModels);
    release(m_SkinnedModels);
    release(m_LureMeshes);
}
