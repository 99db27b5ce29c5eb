// A lake spot's fish spawn points, "fs_pos.dat" (and the event's
// "fs_pos_m.dat"), read whole, not packed; little-endian:
//   u16 G                  the number of groups (the group is the species)
//   u16 count[G]           the records of each group
//   records, 24 bytes each, group after group:
//     f32 x, y, z          position (below 0 is under water)
//     f32 pitch, yaw, roll radians, applied roll, then pitch, then yaw
// The file must be exactly that long; anything else fails the read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct FishPosRecord {
    float x, y, z;
    float pitch, yaw, roll;
};
static_assert(sizeof(FishPosRecord) == 24);

constexpr size_t FISH_POS_RECORD_BYTES = 24;

class CFishPosFile {
public:
    // folder + "fs_pos.dat"; 1 or 0.
    int Read(const char* folder);
    // The named file; 1 or 0.
    int ReadFile(const char* path);
    // A file image; 1 or 0. A failure keeps nothing.
    int ReadFromMemory(const uint8_t* bytes, size_t size);
    // For 0 <= index < G the group's records (null when empty) and count;
    // otherwise both outputs are left as they are.
    void GetGroup(uint32_t index, const FishPosRecord** records, uint32_t* count) const;
    void Clear();

    uint32_t GroupCount() const { return static_cast<uint32_t>(m_Counts.size()); }
    uint32_t RecordCount() const;

private:
    std::vector<uint32_t> m_Counts;
    std::vector<std::vector<FishPosRecord>> m_Groups;
};
