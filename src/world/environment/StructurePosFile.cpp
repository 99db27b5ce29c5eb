/*
 * Turns the structure placements of a lake spot into one record array per kind. Read fetches the
 * whole file and hands it to ReadFromMemory, which picks the layout, checks the size and then
 * fills the arrays in kind order; GetKind lends out pointers into them. Both readers empty the
 * object first, so a failed read leaves no records from an earlier one, and lent pointers die with
 * the next read or Free.
 */
#include "world/environment/StructurePosFile.h"

#include <bit>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "host/dx/DxMath.h"
#include "host/os/HostFiles.h"

// Counts and floats are copied straight out of the file's bytes, which gives the right values only
// on a little-endian machine.
static_assert(std::endian::native == std::endian::little);

int CStructurePosFile::Read(const char* folder)
{
    Free();
    std::vector<uint8_t> file;
    if (!folder || !HostReadFile(std::string(folder) + "st_pos.dat", file, HOST_MAX_FILE_BYTES)) {
        return 0;
    }
    if (!ReadFromMemory(file.data(), file.size())) {
        HostNoteFileProblem(std::string(folder) + "st_pos.dat", "its counts are more than it holds");
        return 0;
    }
    return 1;
}

int CStructurePosFile::ReadFromMemory(const uint8_t* bytes, size_t size)
{
    Free();
    if (!bytes) {
        return 0;
    }
    const bool magic = size >= 4 && std::memcmp(bytes, "STRC", 4) == 0;
    const size_t countsAt = magic ? 5 : 0;
    const size_t header = magic ? STRUCTURE_HEADER_BYTES : STRUCTURE_YAW_HEADER_BYTES;
    const size_t recordBytes = magic ? STRUCTURE_RECORD_BYTES : STRUCTURE_YAW_RECORD_BYTES;
    if (size < header) {
        return 0;
    }
    uint16_t counts[STRUCTURE_KIND_COUNT];
    // In the magic form the counts start at the odd offset 5, so they are copied out; a uint16_t
    // pointer there would be misaligned.
    std::memcpy(counts, bytes + countsAt, sizeof counts);
    // Fourteen counts of at most 65535 sum to 917490, so the product with the record size below
    // cannot overflow. The header check above keeps size - header from wrapping.
    size_t total = 0;
    for (uint16_t c : counts) {
        total += c;
    }
    // The counts are checked against the bytes there before anything is allocated.
    if (total * recordBytes > size - header) {
        return 0;
    }
    const uint8_t* at = bytes + header;
    for (int32_t kind = 0; kind < STRUCTURE_KIND_COUNT; ++kind) {
        if (counts[kind] == 0) {
            continue;
        }
        m_Records[kind].reset(new (std::nothrow) StructureRecord[counts[kind]]);
        if (!m_Records[kind]) {
            Free();
            return 0;
        }
        for (uint16_t i = 0; i < counts[kind]; ++i, at += recordBytes) {
            StructureRecord& r = m_Records[kind][i];
            if (magic) {
                std::memcpy(&r, at, sizeof r);
                continue;
            }
            // Only the yaw, f[5], turns the structure; f[4] and f[6] are dropped. A yaw of 0
            // becomes the quaternion (0, 0, 0, 1).
            float f[7];
            std::memcpy(f, at, sizeof f);
            D3DXMATRIX turn;
            D3DXMatrixRotationY(&turn, f[5]);
            D3DXQUATERNION q;
            D3DXQuaternionRotationMatrix(&q, &turn);
            r = StructureRecord{f[0], f[1], f[2], f[3], q.x, q.y, q.z, q.w};
        }
        m_Counts[kind] = counts[kind];
    }
    return 1;
}

void CStructurePosFile::GetKind(int32_t kind, const StructureRecord** records, uint16_t* count) const
{
    if (kind < 0 || kind >= STRUCTURE_KIND_COUNT) {
        return;
    }
    if (records) {
        *records = m_Records[kind].get();
    }
    if (count) {
        *count = m_Counts[kind];
    }
}

void CStructurePosFile::Free()
{
    for (int32_t kind = 0; kind < STRUCTURE_KIND_COUNT; ++kind) {
        m_Records[kind].reset();
        m_Counts[kind] = 0;
    }
}
