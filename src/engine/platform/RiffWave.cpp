/*
 * Keeps a whole WAVE file in memory and hands out its sample bytes in portions. Opening by name or
 * from memory ends in OpenFileBytes, which parses the header and then looks for the samples; the
 * order matters, as the search needs the outer chunk and the format that the header step leaves
 * behind. From then on Read copies from the current position, and another SeekToData winds back to
 * the first sample.
 */
#include "engine/platform/RiffWave.h"

#include <cstring>

#include "host/os/HostFiles.h"

namespace {

// The first character lands in the lowest byte, so a tag compares equal to what U32 gives for the
// same four bytes of a file: "RIFF" is 0x46464952 in both.
constexpr uint32_t FourCC(char a, char b, char c, char d)
{
    return static_cast<uint32_t>(static_cast<uint8_t>(a)) | (static_cast<uint32_t>(static_cast<uint8_t>(b)) << 8) |
           (static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(d)) << 24);
}

constexpr uint32_t kRiff = FourCC('R', 'I', 'F', 'F');
constexpr uint32_t kWave = FourCC('W', 'A', 'V', 'E');
constexpr uint32_t kFmt = FourCC('f', 'm', 't', ' ');
constexpr uint32_t kData = FourCC('d', 'a', 't', 'a');

// The fields up to wBitsPerSample: 2 + 2 + 4 + 4 + 2 + 2 bytes. The count of extra bytes, where
// there is one, starts right behind them.
constexpr uint32_t kPcmFormatBytes = 16;

// Built byte by byte, so p needs no alignment and the host's byte order does not matter. The
// caller makes sure that four bytes are there.
uint32_t U32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

} // namespace

HRESULT CRiffWave::Open(const char* fileName, uint32_t mode)
{
    Close();
    if (!fileName || mode != WAVEFILE_READ) {
        return E_INVALIDARG;
    }
    // A missing file would next be looked up among the program's resources;
    // this program has none, so it fails here.
    if (!HostReadFile(fileName, m_File, HOST_MAX_FILE_BYTES)) {
        return E_FAIL;
    }
    HRESULT hr = OpenFileBytes();
    if (FAILED(hr)) {
        HostNoteFileProblem(fileName, "not a RIFF WAVE file of PCM samples this game reads");
    }
    return hr;
}

HRESULT CRiffWave::OpenMemory(const uint8_t* data, size_t size)
{
    Close();
    if (!data && size != 0) {
        return E_INVALIDARG;
    }
    if (size > HOST_MAX_FILE_BYTES) {
        return E_FAIL;
    }
    m_File.assign(data, data + size);
    return OpenFileBytes();
}

HRESULT CRiffWave::OpenFileBytes()
{
    // Set before parsing, because both steps below refuse to work on a wave that is not open.
    m_Open = true;
    HRESULT hr = ReadHeader();
    if (SUCCEEDED(hr)) {
        hr = SeekToData();
    }
    if (FAILED(hr)) {
        Close();
    }
    return hr;
}

bool CRiffWave::FindChunk(const Chunk& parent, uint32_t skip, uint32_t id, Chunk* found) const
{
    // Sizes are checked in 64 bits: a lying size cannot wrap past the end.
    const uint64_t end = static_cast<uint64_t>(parent.offset) + parent.size;
    uint64_t at = static_cast<uint64_t>(parent.offset) + skip;
    // Each round needs 8 bytes for a chunk's id and size. A chunk at 12 with 5 bytes of data ends
    // at 25, so its pad byte moves the next one to 26.
    while (at + 8 <= end) {
        uint32_t chunkId = U32(&m_File[at]);
        uint32_t chunkSize = U32(&m_File[at + 4]);
        // An overrunning chunk ends the search, even if it is the one wanted. The pad byte is not
        // counted here, so an odd-sized last chunk may lack it.
        if (at + 8 + chunkSize > end) {
            return false;
        }
        if (chunkId == id) {
            found->id = chunkId;
            found->size = chunkSize;
            found->offset = static_cast<uint32_t>(at + 8);
            return true;
        }
        // Chunks start on even offsets.
        at += 8 + static_cast<uint64_t>(chunkSize) + (chunkSize & 1);
    }
    return false;
}

HRESULT CRiffWave::ReadHeader()
{
    // Emptied first: after a failure GetFormat returns null and SeekToData refuses.
    m_Format.clear();
    if (!m_Open || m_File.size() < 12) {
        return E_FAIL;
    }
    m_Riff.id = U32(&m_File[0]);
    m_Riff.size = U32(&m_File[4]);
    m_Riff.offset = 8;
    // The size counts from byte 8 and so includes the four bytes of "WAVE". A file of 44 bytes may
    // state at most 36; bytes beyond the stated size are ignored.
    if (m_Riff.id != kRiff || m_Riff.size < 4 || U32(&m_File[8]) != kWave ||
        static_cast<uint64_t>(m_Riff.size) + 8 > m_File.size()) {
        return E_FAIL;
    }
    Chunk fmt;
    if (!FindChunk(m_Riff, 4, kFmt, &fmt) || fmt.size < kPcmFormatBytes) {
        return E_FAIL;
    }
    const uint8_t* p = &m_File[fmt.offset];
    WAVEFORMATEX format;
    format.wFormatTag = U16(p);
    format.nChannels = U16(p + 2);
    format.nSamplesPerSec = U32(p + 4);
    format.nAvgBytesPerSec = U32(p + 8);
    format.nBlockAlign = U16(p + 12);
    format.wBitsPerSample = U16(p + 14);
    // PCM gets no extra bytes, even when its chunk is longer than 16.
    format.cbSize = 0;
    uint32_t extra = 0;
    if (format.wFormatTag != WAVE_FORMAT_PCM) {
        // Other formats carry a count of extra bytes and the bytes.
        if (fmt.size < kPcmFormatBytes + 2) {
            return E_FAIL;
        }
        format.cbSize = U16(p + 16);
        extra = format.cbSize;
        if (kPcmFormatBytes + 2 + extra > fmt.size) {
            return E_FAIL;
        }
    }
    // One block holds the structure and the extra bytes, so GetFormat can return a plain pointer
    // into it. That pointer lasts until the next ReadHeader or Close.
    m_Format.resize(sizeof(WAVEFORMATEX) + extra);
    std::memcpy(m_Format.data(), &format, sizeof(format));
    if (extra != 0) {
        std::memcpy(m_Format.data() + sizeof(WAVEFORMATEX), p + kPcmFormatBytes + 2, extra);
    }
    return S_OK;
}

// Searches anew and resets the count of bytes left, which makes it the rewind for callers that
// read the samples more than once.
HRESULT CRiffWave::SeekToData()
{
    if (!m_Open || m_Format.empty()) {
        return E_FAIL;
    }
    if (!FindChunk(m_Riff, 4, kData, &m_Data)) {
        return E_FAIL;
    }
    m_DataLeft = m_Data.size;
    m_Size = m_Data.size;
    return S_OK;
}

HRESULT CRiffWave::Read(uint8_t* destination, uint32_t bytes, uint32_t* read)
{
    if (!destination || !read) {
        return E_INVALIDARG;
    }
    *read = 0;
    if (!m_Open || m_Data.id != kData) {
        return E_FAIL;
    }
    uint32_t n = bytes < m_DataLeft ? bytes : m_DataLeft;
    // The position is derived from what is left: with 1000 bytes of samples and 400 left, copying
    // starts 600 bytes in. At the end this reads zero bytes and still succeeds.
    uint32_t from = m_Data.offset + (m_Data.size - m_DataLeft);
    std::memcpy(destination, m_File.data() + from, n);
    m_DataLeft -= n;
    *read = n;
    return S_OK;
}

HRESULT CRiffWave::Close()
{
    m_File.clear();
    // clear alone keeps the allocation; this asks the vector to give it back.
    m_File.shrink_to_fit();
    m_Format.clear();
    m_Open = false;
    m_Data = Chunk{};
    m_DataLeft = 0;
    m_Size = 0;
    return S_OK;
}

const WAVEFORMATEX* CRiffWave::GetFormat() const
{
    return m_Format.empty() ? nullptr : reinterpret_cast<const WAVEFORMATEX*>(m_Format.data());
}
