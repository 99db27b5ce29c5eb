// The directory of texture and model packs: after an unsigned 16-bit member
// count, one 20-byte entry per member (a NUL-terminated name of at most 15
// characters and the member's size), then the members back to back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct PackEntry {
    char name[16];
    uint32_t size;
};

constexpr size_t PACK_COUNT_BYTES = 2; // the member count before the directory
constexpr size_t PACK_MEMBERS_MAX = 0xFFFF;
constexpr size_t PACK_NAME_BYTES = sizeof(PackEntry::name);
constexpr size_t PACK_NAME_MAX = PACK_NAME_BYTES - 1; // characters before the NUL
constexpr size_t PACK_ENTRY_BYTES = 20;
static_assert(sizeof(PackEntry) == PACK_ENTRY_BYTES);
static_assert(PACK_ENTRY_BYTES == PACK_NAME_BYTES + sizeof(uint32_t));

// One member of an expanded pack, located in its bytes.
struct PackMemberView {
    PackEntry entry;
    const uint8_t* bytes;
};

// Reads the directory of an expanded pack and locates each member. False
// when the directory or a member runs past the bytes; then nothing of the
// pack may be used.
bool PackReadDirectory(const uint8_t* data, size_t size, std::vector<PackMemberView>& members);

// An expanded pack file: its bytes and the members located in them.
struct PackImage {
    std::unique_ptr<uint8_t[]> block;
    std::vector<PackMemberView> members;
};

// Expands the pack file and reads its directory. False when the file cannot
// be read or expanded, or when the directory or a member runs past the
// expanded bytes: a broken pack is refused whole.
bool PackLoad(const char* fileName, PackImage* pack);
