/*
 * Loads a counted array of points, from a file or from memory, into an array the list owns. Both
 * loaders free the old points first, so pointers from GetPoints die with the next load or Free.
 */
#include "engine/render/PosList.h"

#include <bit>
#include <cstring>
#include <new>
#include <vector>

#include "host/os/HostFiles.h"

// Counts and coordinates are read as they lie in the file.
static_assert(std::endian::native == std::endian::little);

CPosList::~CPosList() { Free(); }

int CPosList::Load(const char* fileName)
{
    Free();
    std::vector<uint8_t> file;
    if (!fileName || !HostReadFile(fileName, file, HOST_MAX_FILE_BYTES)) {
        return 0;
    }
    if (!LoadFromMemory(file.data(), file.size())) {
        HostNoteFileProblem(fileName, "its count of points is more than it holds");
        return 0;
    }
    return 1;
}

int CPosList::LoadFromMemory(const uint8_t* bytes, size_t size)
{
    Free();
    if (!bytes || size < 4) {
        return 0;
    }
    // Two points need 24 bytes after the count: 27 bytes in all are refused, 28 pass, and extra
    // bytes are ignored. The product is taken in 64 bits so that a huge count cannot wrap.
    uint32_t count = 0;
    std::memcpy(&count, bytes, 4);
    // The count is checked against the bytes there before anything is allocated.
    if (static_cast<uint64_t>(count) * 12 > size - 4) {
        return 0;
    }
    // A count of 0 succeeds, with a null array.
    if (count > 0) {
        m_Points = new (std::nothrow) D3DXVECTOR3[count];
        if (!m_Points) {
            return 0;
        }
        for (uint32_t i = 0; i < count; ++i) {
            float v[3];
            std::memcpy(v, bytes + 4 + 12 * static_cast<size_t>(i), 12);
            m_Points[i] = D3DXVECTOR3(v[0], v[1], v[2]);
        }
    }
    m_Count = count;
    return 1;
}

void CPosList::GetPoints(D3DXVECTOR3** points, uint32_t* count) const
{
    if (points) {
        *points = m_Points;
    }
    if (count) {
        *count = m_Count;
    }
}

void CPosList::Free()
{
    delete[] m_Points;
    m_Points = nullptr;
    m_Count = 0;
}
