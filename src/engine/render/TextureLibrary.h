// The name-keyed texture cache. Textures are asked for by name and loaded on
// first use, as a loose DDS file from the folder or, while a pack name is
// set, from that texture pack (.tpk) in the folder. The key is folder + name,
// compared without case; a name that fails to load is cached as absent until
// ReleaseAll. The library owns its textures.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/LibraryEntry.h"
#include "host/gfx/D3D8.h"

class CTextureLibrary {
public:
    CTextureLibrary();
    ~CTextureLibrary();
    CTextureLibrary(const CTextureLibrary&) = delete;
    CTextureLibrary& operator=(const CTextureLibrary&) = delete;

    IDirect3DTexture8* GetTexture(IDirect3DDevice8* device, const char* name, uint32_t mipLevels);
    IDirect3DTexture8* LoadPack(IDirect3DDevice8* device, const char* pack, const char* name, uint32_t mipLevels);
    void ReleaseAll();

    // Callers set these around their requests; the folder ends with a
    // backslash, and the pack name goes back to "" after a batch.
    void SetFolder(const char* folder);
    void SetPackName(const char* pack);

    char m_Folder[128];
    char m_PackName[32];

private:
    std::vector<LibraryEntry<IDirect3DTexture8>> m_Entries;
};
