/*
 * Reads a spot's two point tracks into arrays the object owns. Read fetches the whole file and
 * hands its bytes to ReadFromMemory, which checks the two counts against the size before it copies
 * a point. GetTrack lends out pointers that hold only until the next read, Free or the object's
 * end.
 */
#include "world/environment/CamPosFile.h"

#include <bit>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "host/os/HostFiles.h"

// The counts and floats are copied raw from little-endian bytes, so a big-endian host would
// misread them.
static_assert(std::endian::native == std::endian::little);

int CCamPosFile::Read(const char* folder)
{
    // The old tracks go first, so a failed read leaves the object empty.
    Free();
    std::vector<uint8_t> file;
    if (!folder || !HostReadFile(std::string(folder) + "cam_pos.dat", file, HOST_MAX_FILE_BYTES)) {
        return 0;
    }
    if (!ReadFromMemory(file.data(), file.size())) {
        HostNoteFileProblem(std::string(folder) + "cam_pos.dat", "its counts are more than it holds");
        return 0;
    }
    return 1;
}

int CCamPosFile::ReadFromMemory(const uint8_t* bytes, size_t size)
{
    Free();
    if (size == 0) {
        return 1; // two empty tracks
    }
    if (!bytes || size < 4) {
        return 0;
    }
    uint16_t counts[2];
    std::memcpy(counts, bytes, 4);
    // The counts are checked against the bytes there before anything is allocated.
    if ((static_cast<size_t>(counts[0]) + counts[1]) * 12 > size - 4) {
        return 0;
    }
    // Counts of 2 and 1 need 36 bytes after the header: 39 bytes in all are refused, 40 pass.
    size_t at = 4;
    for (int t = 0; t < 2; ++t) {
        if (counts[t] == 0) {
            continue;
        }
        m_Tracks[t].reset(new (std::nothrow) D3DXVECTOR3[counts[t]]);
        if (!m_Tracks[t]) {
            Free();
            return 0;
        }
        for (uint16_t i = 0; i < counts[t]; ++i, at += 12) {
            float v[3];
            std::memcpy(v, bytes + at, 12);
            m_Tracks[t][i] = D3DXVECTOR3(v[0], v[1], v[2]);
        }
        m_Counts[t] = counts[t];
    }
    return 1;
}

void CCamPosFile::GetTrack(int32_t index, const D3DXVECTOR3** points, uint16_t* count) const
{
    if (index < 0 || index > 1) {
        return;
    }
    if (points) {
        *points = m_Tracks[index].get();
    }
    if (count) {
        *count = m_Counts[index];
    }
}

void CCamPosFile::Free()
{
    for (int t = 0; t < 2; ++t) {
        m_Tracks[t].reset();
        m_Counts[t] = 0;
    }
}
