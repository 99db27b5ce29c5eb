// "st_pos.dat" of a lake spot: the structures placed in the lake, fourteen
// kinds, each kind's records back to back in kind order (little-endian).
// Two forms, told apart by the first four bytes:
//   "STRC", one unread byte, 14 x u16 counts, then 32-byte records
//   {x, y, z, scale, qx, qy, qz, qw};
//   otherwise 14 x u16 counts, then 28-byte records
//   {x, y, z, scale, unread, yaw, unread}, the yaw a turn about the vertical.
// Both read into the 32-byte form. A file whose counts promise more records
// than it holds is refused; bytes after the records are ignored.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

constexpr int32_t STRUCTURE_KIND_COUNT = 14;
constexpr size_t STRUCTURE_RECORD_BYTES = 32;
constexpr size_t STRUCTURE_YAW_RECORD_BYTES = 28;
constexpr size_t STRUCTURE_HEADER_BYTES = 33; // magic form
constexpr size_t STRUCTURE_YAW_HEADER_BYTES = 28;

struct StructureRecord {
    float x, y, z;
    float scale;
    float qx, qy, qz, qw;
};
static_assert(sizeof(StructureRecord) == STRUCTURE_RECORD_BYTES);

class CStructurePosFile {
public:
    // Reads folder + "st_pos.dat"; 1, or 0 when it is missing or short.
    int Read(const char* folder);
    int ReadFromMemory(const uint8_t* bytes, size_t size);
    // A kind outside 0 to 13 leaves the outputs untouched; a kind without
    // records gives a null array and 0.
    void GetKind(int32_t kind, const StructureRecord** records, uint16_t* count) const;
    void Free();

private:
    std::unique_ptr<StructureRecord[]> m_Records[STRUCTURE_KIND_COUNT];
    uint16_t m_Counts[STRUCTURE_KIND_COUNT] = {};
};
