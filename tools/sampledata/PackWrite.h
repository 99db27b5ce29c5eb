// Builders of texture packs (.tpk) and model packs (.mpk) in the layout the
// game reads (engine/render/PackEntry.h): the member count, the directory of
// entries, then the members back to back. The file on disk is that image
// LZ-packed.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "LzWrite.h"
#include "engine/render/PackEntry.h"

struct PackMember {
    std::string name;
    Bytes bytes;
};

// The expanded pack image; false when there are too many members or a name
// does not fit its entry.
inline bool BuildPackImage(const std::vector<PackMember>& members, Bytes& image)
{
    image.clear();
    if (members.size() > PACK_MEMBERS_MAX) {
        return false;
    }
    PutU16(image, static_cast<uint32_t>(members.size()));
    for (const PackMember& m : members) {
        if (m.name.empty() || m.name.size() > PACK_NAME_MAX || m.bytes.size() > 0xFFFFFFFFu) {
            image.clear();
            return false;
        }
        uint8_t name[PACK_NAME_BYTES] = {};
        m.name.copy(reinterpret_cast<char*>(name), PACK_NAME_MAX);
        image.insert(image.end(), name, name + PACK_NAME_BYTES);
        PutU32(image, static_cast<uint32_t>(m.bytes.size()));
    }
    for (const PackMember& m : members) {
        image.insert(image.end(), m.bytes.begin(), m.bytes.end());
    }
    return true;
}

// The pack file as written to disk (.tpk and .mpk alike).
inline bool BuildPackFile(const std::vector<PackMember>& members, Bytes& file)
{
    Bytes image;
    if (!BuildPackImage(members, image)) {
        file.clear();
        return false;
    }
    file = LzPack(image);
    return true;
}

// Packs that several writers fill: each adds its members under the pack's
// path ("data/Cmn/cmn.mpk"); the packs writer (rank 900, after the others)
// writes every pack once, members in the order they were added.
inline std::map<std::string, std::vector<PackMember>>& SamplePacks()
{
    static std::map<std::string, std::vector<PackMember>> packs;
    return packs;
}

inline void AddToPack(const std::string& packPath, const std::string& memberName, const Bytes& bytes)
{
    SamplePacks()[packPath].push_back({memberName, bytes});
}
