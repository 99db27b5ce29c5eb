// A RIFF WAVE file, read chunk by chunk: the wave format of its "fmt " chunk
// and the samples of its "data" chunk. The whole file is read when it is
// opened, and every chunk size is checked against the bytes it holds, so a
// short or lying file fails to open.
#pragma once

#include <cstdint>
#include <vector>

#include "host/audio/DSound.h"
#include "host/os/HostTypes.h"

constexpr uint32_t WAVEFILE_READ = 1;

class CRiffWave {
public:
    CRiffWave() = default;
    ~CRiffWave() { Close(); }
    CRiffWave(const CRiffWave&) = delete;
    CRiffWave& operator=(const CRiffWave&) = delete;

    // Opens a file ("data\sound\se00.wav") for reading, reads the header and
    // finds the samples. A failure closes the wave.
    HRESULT Open(const char* fileName, uint32_t mode);
    // The same over a copy of bytes in memory.
    HRESULT OpenMemory(const uint8_t* data, size_t size);
    HRESULT ReadHeader();
    HRESULT SeekToData();
    // Reads up to bytes of samples; the count read goes to *read.
    HRESULT Read(uint8_t* destination, uint32_t bytes, uint32_t* read);
    // Frees the file's bytes and forgets the format and the samples.
    HRESULT Close();

    // The format, with its extra bytes following it; null until read and
    // after Close.
    const WAVEFORMATEX* GetFormat() const;
    // The size of the samples in bytes.
    uint32_t GetSize() const { return m_Size; }

private:
    struct Chunk {
        uint32_t id = 0;
        uint32_t size = 0;
        uint32_t offset = 0; // of the chunk's data in the file
    };
    // Reads the header of the bytes in m_File and finds the samples; a
    // failure closes the wave.
    HRESULT OpenFileBytes();
    // Finds a chunk among those inside parent, starting at its data + skip.
    bool FindChunk(const Chunk& parent, uint32_t skip, uint32_t id, Chunk* found) const;

    std::vector<uint8_t> m_Format; // WAVEFORMATEX and its extra bytes
    std::vector<uint8_t> m_File;
    bool m_Open = false;
    Chunk m_Riff;
    Chunk m_Data;
    uint32_t m_DataLeft = 0; // counts down as the samples are read
    uint32_t m_Size = 0;
};
