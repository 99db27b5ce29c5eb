/*
 * Turns a texture name into a Direct3D texture, going to disk only when the folder-and-name key
 * isn't cached yet. GetTexture hands the request to LoadPack while a pack name is set and
 * otherwise reads a loose file; both search and fill the same entry list. The folder and pack name
 * are state that a caller sets before asking, so the same name can mean different textures at
 * different times.
 */
#include "engine/render/TextureLibrary.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "engine/render/PackEntry.h"
#include "host/dx/D3DXTexture.h"

namespace {

// Cuts a source that is too long to capacity - 1 characters and still ends it with a NUL; a null
// source gives an empty string.
void CopyName(char* dst, size_t capacity, const char* src) { std::snprintf(dst, capacity, "%s", src ? src : ""); }

} // namespace

CTextureLibrary::CTextureLibrary()
{
    CopyName(m_Folder, sizeof m_Folder, "data\\Cmn\\");
    m_PackName[0] = '\0';
}

CTextureLibrary::~CTextureLibrary() { ReleaseAll(); }

void CTextureLibrary::SetFolder(const char* folder) { CopyName(m_Folder, sizeof m_Folder, folder); }

void CTextureLibrary::SetPackName(const char* pack) { CopyName(m_PackName, sizeof m_PackName, pack); }

IDirect3DTexture8* CTextureLibrary::GetTexture(IDirect3DDevice8* device, const char* name, uint32_t mipLevels)
{
    if (m_PackName[0] != '\0') {
        return LoadPack(device, m_PackName, name, mipLevels);
    }
    if (!name || name[0] == '\0') {
        return nullptr;
    }
    char key[LIBRARY_KEY_BYTES];
    if (!LibraryMakeKey(key, m_Folder, name)) {
        return nullptr;
    }
    // A hit may hold a null object from an earlier failed load, so null is returned again without
    // another disk access.
    if (const auto* e = LibraryFind(m_Entries, key)) {
        return e->object;
    }
    IDirect3DTexture8* texture = nullptr;
    if (FAILED(D3DXCreateTextureFromFileExA(device, key, D3DX_DEFAULT, D3DX_DEFAULT, mipLevels, 0, D3DFMT_UNKNOWN,
                                            D3DPOOL_MANAGED, D3DX_FILTER_LINEAR, D3DX_FILTER_LINEAR, 0, nullptr,
                                            nullptr, &texture))) {
        texture = nullptr;
    }
    LibraryAdd(m_Entries, texture, key);
    return texture;
}

IDirect3DTexture8* CTextureLibrary::LoadPack(IDirect3DDevice8* device, const char* pack, const char* name,
                                             uint32_t mipLevels)
{
    if (!pack || pack[0] == '\0' || !name || name[0] == '\0') {
        return nullptr;
    }
    char key[LIBRARY_KEY_BYTES];
    if (!LibraryMakeKey(key, m_Folder, name)) {
        return nullptr;
    }
    // Loose files and pack members share one key space, so a texture already loaded loose under
    // this key is returned without opening the pack.
    if (const auto* e = LibraryFind(m_Entries, key)) {
        return e->object;
    }
    char packFile[LIBRARY_KEY_BYTES];
    PackImage image;
    if (!LibraryMakeKey(packFile, m_Folder, pack) || !PackLoad(packFile, &image)) {
        return nullptr;
    }
    IDirect3DTexture8* result = nullptr;
    for (const PackMemberView& m : image.members) {
        char memberKey[LIBRARY_KEY_BYTES];
        if (!LibraryMakeKey(memberKey, m_Folder, m.entry.name)) {
            continue;
        }
        IDirect3DTexture8* texture = nullptr;
        if (FAILED(D3DXCreateTextureFromFileInMemoryEx(
                device, m.bytes, m.entry.size, D3DX_DEFAULT, D3DX_DEFAULT, mipLevels, 0, D3DFMT_UNKNOWN,
                D3DPOOL_MANAGED, D3DX_FILTER_LINEAR, D3DX_FILTER_LINEAR, 0, nullptr, nullptr, &texture))) {
            texture = nullptr;
        }
        // Each member with a usable key is cached, not just the one asked for, so later requests
        // for its neighbours need no second read of the pack.
        LibraryAdd(m_Entries, texture, memberKey);
        if (!result && strcasecmp(m.entry.name, name) == 0) {
            result = texture;
        }
    }
    return result;
}

void CTextureLibrary::ReleaseAll()
{
    // Texture pointers handed out earlier must not be used after this unless their holder took a
    // reference of its own.
    for (auto& e : m_Entries) {
        SafeRelease(e.object);
    }
    m_Entries.clear();
}
