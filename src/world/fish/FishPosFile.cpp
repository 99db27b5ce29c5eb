/*
 * Parses grouped spawn records into one vector per group and accepts them only when the counts
 * account for every byte. Read builds the path, ReadFile fetches the bytes and reports a mismatch,
 * and ReadFromMemory does the parsing. A failure at any stage leaves the object empty. m_Counts
 * and m_Groups keep the same length, which GetGroup relies on.
 */
#include "world/fish/FishPosFile.h"

#include <bit>
#include <cstdio>
#include <cstring>

#include "host/os/HostFiles.h"

// Counts and floats are copied straight from the file's bytes, which is right only on a
// little-endian machine.
static_assert(std::endian::native == std::endian::little);

namespace {

// 65535 groups of 65535 records is the most the counts can describe.
constexpr size_t kMaxFileBytes = 2 + 2 * 65535 + FISH_POS_RECORD_BYTES * 65535 * 8;

} // namespace

int CFishPosFile::Read(const char* folder)
{
    char path[256];
    // snprintf returns the length it needed, so 256 or more means the path was cut short and must
    // not be opened.
    if (folder == nullptr ||
        std::snprintf(path, sizeof path, "%s%s", folder, "fs_pos.dat") >= static_cast<int>(sizeof path)) {
        Clear();
        return 0;
    }
    return ReadFile(path);
}

int CFishPosFile::ReadFile(const char* path)
{
    Clear();
    std::vector<uint8_t> file;
    if (path == nullptr || !HostReadFile(path, file, kMaxFileBytes)) {
        return 0;
    }
    if (!ReadFromMemory(file.data(), file.size())) {
        HostNoteFileProblem(path, "its counts do not match its size");
        return 0;
    }
    return 1;
}

int CFishPosFile::ReadFromMemory(const uint8_t* bytes, size_t size)
{
    Clear();
    if (bytes == nullptr || size < 2) {
        return 0;
    }
    uint16_t groups = 0;
    std::memcpy(&groups, bytes, 2);
    // Three groups counting 2, 0 and 1 need 2 + 6 header bytes and 3 * 24 for records, so only a
    // size of 80 passes.
    size_t header = 2 + 2 * static_cast<size_t>(groups);
    if (size < header) {
        return 0;
    }
    std::vector<uint32_t> counts(groups);
    // 64 bits, because the largest counts times 24 bytes come to about 103 billion.
    uint64_t records = 0;
    for (uint32_t g = 0; g < groups; ++g) {
        uint16_t c = 0;
        std::memcpy(&c, bytes + 2 + 2 * g, 2);
        counts[g] = c;
        records += c;
    }
    // The counts are held against the file's exact size before anything is kept.
    if (header + records * FISH_POS_RECORD_BYTES != size) {
        return 0;
    }
    m_Groups.resize(groups);
    const uint8_t* at = bytes + header;
    for (uint32_t g = 0; g < groups; ++g) {
        m_Groups[g].resize(counts[g]);
        // An empty vector may have a null data pointer, which memcpy must not be given.
        if (counts[g] > 0) {
            std::memcpy(m_Groups[g].data(), at, counts[g] * FISH_POS_RECORD_BYTES);
            at += counts[g] * FISH_POS_RECORD_BYTES;
        }
    }
    // Moved last, since the loop above still reads the local counts.
    m_Counts = std::move(counts);
    return 1;
}

void CFishPosFile::GetGroup(uint32_t index, const FishPosRecord** records, uint32_t* count) const
{
    if (index >= m_Counts.size()) {
        return;
    }
    if (records) {
        *records = m_Groups[index].empty() ? nullptr : m_Groups[index].data();
    }
    if (count) {
        *count = m_Counts[index];
    }
}

// Cannot overflow: 65535 * 65535 is still below 2^32.
uint32_t CFishPosFile::RecordCount() const
{
    uint32_t n = 0;
    for (uint32_t c : m_Counts)
        n += c;
    return n;
}

void CFishPosFile::Clear()
{
    m_Counts.clear();
    m_Groups.clear();
}
