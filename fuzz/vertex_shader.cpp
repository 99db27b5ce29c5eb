// Shader files ("data\shader\*.xvu") as the game reads them: the whole file
// plus four zero bytes, handed to the device's vertex-shader parser.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "host/gfx/VertexShaderProgram.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint32_t> tokens(size / 4 + 2, 0);
    std::memcpy(tokens.data(), data, size);
    std::vector<VsInstruction> code;
    VsParseFunction(tokens.data(), &code);
    VsDeclaration declaration;
    if (size >= 64 * 4) VsParseDeclaration(tokens.data(), &declaration);
    return 0;
}
