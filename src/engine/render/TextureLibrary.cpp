#include "engine/render/TextureLibrary.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "engine/platform/LzFile.h"
#include "engine/render/PackEntry.h"
#include "host/dx/D3DXTexture.h"

namespace {

void CopyName(char* dst, size_t capacity, const char* src)
{
    std::snprintf(dst, capacity, "%s", src ? src : "");
}

} // namespace

CTextureLibrary::CTextureLibrary()
{
    CopyName(m_Folder, sizeof m_Folder, "data\\Cmn\\");
    m_PackName[0] = '\0';
}

CTextureLibrary::~CTextureLibrary()
{
    ReleaseAll();
}

void CTextureLibrary::SetFolder(const char* folder)
{
    CopyName(m_Folder, sizeof m_Folder, folder);
}

void CTextureLibrary::SetPackName(const char* pack)
{
    CopyName(m_PackName, sizeof m_PackName, pack);
}

const CTextureLibrary::Entry* CTextureLibrary::Find(const char* key) const
{
    for (auto it = m_Entries.rbegin(); it != m_Entries.rend(); ++it) {
        if (strcasecmp(it->key, key) == 0) {
            return &*it;
        }
    }
    return nullptr;
}

void CTextureLibrary::Add(IDirect3DTexture8* texture, const char* key)
{
    Entry e;
    e.texture = texture;
    CopyName(e.key, sizeof e.key, key);
    m_Entries.push_back(e);
}

IDirect3DTexture8* CTextureLibrary::GetTexture(IDirect3DDevice8* device, const char* name, uint32_t mipLevels)
{
    if (m_PackName[0] != '\0') {
        return LoadPack(device, m_PackName, name, mipLevels);
    }
    if (!name || name[0] == '\0') {
        return nullptr;
    }
    char key[256];
    std::snprintf(key, sizeof key, "%s%s", m_Folder, name);
    if (const Entry* e = Find(key)) {
        return e->texture;
    }
    IDirect3DTexture8* texture = nullptr;
    if (FAILED(D3DXCreateTextureFromFileExA(device, key, D3DX_DEFAULT, D3DX_DEFAULT, mipLevels, 0, D3DFMT_UNKNOWN,
                                            D3DPOOL_MANAGED, D3DX_FILTER_LINEAR, D3DX_FILTER_LINEAR, 0, nullptr,
                                            nullptr, &texture))) {
        texture = nullptr;
    }
    Add(texture, key);
    return texture;
}

IDirect3DTexture8* CTextureLibrary::LoadPack(IDirect3DDevice8* device, const char* pack, const char* name,
                                             uint32_t mipLevels)
{
    if (!pack || pack[0] == '\0' || !name || name[0] == '\0') {
        return nullptr;
    }
    char key[256];
    std::snprintf(key, sizeof key, "%s%s", m_Folder, name);
    if (const Entry* e = Find(key)) {
        return e->texture;
    }
    char packFile[256];
    std::snprintf(packFile, sizeof packFile, "%s%s", m_Folder, pack);
    uint8_t* block = nullptr;
    uint8_t* data = nullptr;
    uint32_t size = 0;
    if (!LzLoadFile(packFile, &block, &data, &size)) {
        return nullptr;
    }
    // A pack whose directory or members run past its bytes is refused whole,
    // like one that cannot be read.
    std::vector<PackMemberView> members;
    IDirect3DTexture8* result = nullptr;
    if (PackReadDirectory(data, size, members)) {
        for (const PackMemberView& m : members) {
            IDirect3DTexture8* texture = nullptr;
            if (FAILED(D3DXCreateTextureFromFileInMemoryEx(device, m.bytes, m.entry.size, D3DX_DEFAULT, D3DX_DEFAULT,
                                                           mipLevels, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED,
                                                           D3DX_FILTER_LINEAR, D3DX_FILTER_LINEAR, 0, nullptr,
                                                           nullptr, &texture))) {
                texture = nullptr;
            }
            char memberKey[256];
            std::snprintf(memberKey, sizeof memberKey, "%s%s", m_Folder, m.entry.name);
            Add(texture, memberKey);
            if (!result && strcasecmp(m.entry.name, name) == 0) {
                result = texture;
            }
        }
    }
    delete[] block;
    return result;
}

void CTextureLibrary::ReleaseAll()
{
    for (Entry& e : m_Entries) {
        SafeRelease(e.texture);
    }
    m_Entries.clear();
}
