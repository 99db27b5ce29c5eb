/*
 * Expands a pack file into one block and lists its members as views into those bytes. Names and
 * sizes are copied but member bytes are not, so the views hold only while the block lives.
 */
#include "engine/render/PackEntry.h"

#include <cstring>

#include "engine/platform/LzFile.h"
#include "engine/render/ImageReader.h"

bool PackReadDirectory(const uint8_t* data, size_t size, std::vector<PackMemberView>& members)
{
    members.clear();
    if (!data || size < PACK_COUNT_BYTES) {
        return false;
    }
    size_t count = data[0] | (data[1] << 8);
    // Three entries put the first member at 2 + 3 * 20 = 62.
    size_t at = PACK_COUNT_BYTES + count * PACK_ENTRY_BYTES;
    if (at > size) {
        return false;
    }
    members.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* e = data + PACK_COUNT_BYTES + i * PACK_ENTRY_BYTES;
        PackMemberView m;
        std::memcpy(m.entry.name, e, PACK_NAME_BYTES);
        m.entry.name[PACK_NAME_MAX] = '\0';
        m.entry.size = ReadU32(e + PACK_NAME_BYTES);
        // Here at never exceeds size, so the subtraction cannot wrap, as adding a huge member size
        // to at could.
        if (m.entry.size > size - at) {
            members.clear();
            return false;
        }
        m.bytes = data + at;
        at += m.entry.size;
        members.push_back(m);
    }
    return true;
}

bool PackLoad(const char* fileName, PackImage* pack)
{
    uint8_t* block = nullptr;
    uint8_t* data = nullptr;
    uint32_t size = 0;
    pack->members.clear();
    if (!LzLoadFile(fileName, &block, &data, &size)) {
        pack->block.reset();
        return false;
    }
    pack->block.reset(block);
    return PackReadDirectory(data, size, pack->members);
}
