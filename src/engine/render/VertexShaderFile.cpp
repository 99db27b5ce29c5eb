#include "engine/render/VertexShaderFile.h"

#include <cstring>
#include <vector>

#include "host/os/HostFiles.h"

namespace {

// A shader of vs.1.1 has at most 128 instructions of a few tokens each;
// anything far larger is no shader.
constexpr size_t kMaxShaderFileBytes = 64 * 1024;

} // namespace

HRESULT CreateVertexShaderFromFile(IDirect3DDevice8* device, const char* fileName, const uint32_t* declaration,
                                   uint32_t usage, uint32_t* handle)
{
    if (!device || !fileName || !handle) return E_FAIL;
    std::vector<uint8_t> bytes;
    if (!HostReadFile(fileName, bytes, kMaxShaderFileBytes) || bytes.empty()) return E_FAIL;
    // The tokens, then at least four zero bytes: the parser stops at a zero
    // token, so a stream without its end token never reads past the buffer.
    std::vector<uint32_t> tokens(bytes.size() / 4 + 2, 0u);
    std::memcpy(tokens.data(), bytes.data(), bytes.size());
    return device->CreateVertexShader(declaration, tokens.data(), handle, usage);
}
