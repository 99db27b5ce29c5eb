// Vertex shaders of version 1.1: the declaration (streams and input
// registers) and the token stream decoded into instructions. Decoding checks
// everything the instruction set allows, so a malformed stream or one that
// uses what version 1.1 lacks fails here, before any backend sees it.
#pragma once

#include <cstdint>
#include <vector>

#include "host/os/HostTypes.h"

enum VsOpcode : uint32_t {
    VSOP_NOP = 0,
    VSOP_MOV = 1,
    VSOP_ADD = 2,
    VSOP_SUB = 3,
    VSOP_MAD = 4,
    VSOP_MUL = 5,
    VSOP_RCP = 6,
    VSOP_RSQ = 7,
    VSOP_DP3 = 8,
    VSOP_DP4 = 9,
    VSOP_MIN = 10,
    VSOP_MAX = 11,
    VSOP_SLT = 12,
    VSOP_SGE = 13,
    VSOP_EXP = 14,
    VSOP_LOG = 15,
    VSOP_LIT = 16,
    VSOP_DST = 17,
    VSOP_FRC = 19,
    VSOP_M4x4 = 20,
    VSOP_M4x3 = 21,
    VSOP_M3x4 = 22,
    VSOP_M3x3 = 23,
    VSOP_M3x2 = 24,
    VSOP_EXPP = 78,
    VSOP_LOGP = 79,
    VSOP_COMMENT = 0xFFFE,
    VSOP_END = 0xFFFF,
};

enum VsRegisterType : uint32_t {
    VSREG_TEMP = 0,      // r0..r11
    VSREG_INPUT = 1,     // v0..v15
    VSREG_CONST = 2,     // c0..c95
    VSREG_ADDR = 3,      // a0
    VSREG_RASTOUT = 4,   // oPos, oFog, oPts
    VSREG_ATTROUT = 5,   // oD0, oD1
    VSREG_TEXCRDOUT = 6, // oT0..oT7
};

constexpr uint32_t kVsVersion11 = 0xFFFE0101u;
constexpr uint32_t kVsVersion10 = 0xFFFE0100u;
constexpr uint32_t kVsTempCount = 12;
constexpr uint32_t kVsInputCount = 16;
constexpr uint32_t kVsConstCount = 96;
constexpr uint32_t kVsMaxInstructions = 128;
constexpr uint32_t kVsMaxTokens = 16384;

// Token fields.
constexpr uint32_t kVsParamBit = 0x80000000u;
constexpr uint32_t kVsRegNumMask = 0x000007FFu;
constexpr uint32_t kVsRegTypeShift = 28;
constexpr uint32_t kVsRegTypeMask = 0x70000000u;
constexpr uint32_t kVsRelativeBit = 0x00002000u;
constexpr uint32_t kVsWriteMaskShift = 16;
constexpr uint32_t kVsSwizzleShift = 16;
constexpr uint32_t kVsSrcModShift = 24;
constexpr uint32_t kVsSrcModNegate = 1;
constexpr uint32_t kVsIdentitySwizzle = 0xE4;

struct VsDest {
    uint32_t type = 0;
    uint32_t index = 0;
    uint32_t mask = 0xF; // bit 0 x .. bit 3 w
};

struct VsSource {
    uint32_t type = 0;
    uint32_t index = 0;
    uint8_t swizzle[4] = {0, 1, 2, 3};
    bool negate = false;
    bool relative = false; // c[a0.x + index]
};

struct VsInstruction {
    uint32_t opcode = VSOP_NOP;
    VsDest dst;
    VsSource src[3];
    uint32_t srcCount = 0;
};

struct VsDeclElement {
    uint32_t stream = 0;
    uint32_t reg = 0;
    uint32_t type = 0;   // D3DVSDT_*
    uint32_t offset = 0; // bytes into the stream's vertex
};

struct VsDeclaration {
    std::vector<VsDeclElement> elements;
    uint32_t streamCount = 0;
    uint32_t streamStride[2] = {}; // the bytes the declaration covers per vertex
};

// Number of source operands of an instruction, -1 when not in the set.
int VsSourceCount(uint32_t opcode);

HRESULT VsParseDeclaration(const uint32_t* tokens, VsDeclaration* out);
// The stream has no length: it ends at its end token. Readers of shader
// files append a zero token, and the parser fails at any zero token (there
// is no nop in the streams the device takes), so a truncated or lying file
// never leads it past its buffer.
HRESULT VsParseFunction(const uint32_t* tokens, std::vector<VsInstruction>* out);
