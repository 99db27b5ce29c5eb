#include "host/gfx/VertexShaderProgram.h"

#include "host/gfx/D3D8Types.h"

int VsSourceCount(uint32_t opcode)
{
    switch (opcode) {
    case VSOP_NOP:
        return 0;
    case VSOP_MOV:
    case VSOP_RCP:
    case VSOP_RSQ:
    case VSOP_EXP:
    case VSOP_LOG:
    case VSOP_LIT:
    case VSOP_FRC:
    case VSOP_EXPP:
    case VSOP_LOGP:
        return 1;
    case VSOP_ADD:
    case VSOP_SUB:
    case VSOP_MUL:
    case VSOP_DP3:
    case VSOP_DP4:
    case VSOP_MIN:
    case VSOP_MAX:
    case VSOP_SLT:
    case VSOP_SGE:
    case VSOP_DST:
    case VSOP_M4x4:
    case VSOP_M4x3:
    case VSOP_M3x4:
    case VSOP_M3x3:
    case VSOP_M3x2:
        return 2;
    case VSOP_MAD:
        return 3;
    default:
        return -1;
    }
}

static uint32_t DeclTypeSize(uint32_t type)
{
    switch (type) {
    case D3DVSDT_FLOAT1:
        return 4;
    case D3DVSDT_FLOAT2:
        return 8;
    case D3DVSDT_FLOAT3:
        return 12;
    case D3DVSDT_FLOAT4:
        return 16;
    case D3DVSDT_D3DCOLOR:
        return 4;
    case D3DVSDT_UBYTE4:
        return 4;
    case D3DVSDT_SHORT2:
        return 4;
    case D3DVSDT_SHORT4:
        return 8;
    default:
        return 0;
    }
}

HRESULT VsParseDeclaration(const uint32_t* tokens, VsDeclaration* out)
{
    if (!tokens || !out) {
        return D3DERR_INVALIDCALL;
    }
    VsDeclaration decl;
    int32_t stream = -1;
    uint32_t seenRegs = 0;
    for (uint32_t i = 0; i < 64; ++i) {
        uint32_t t = tokens[i];
        if (t == D3DVSD_END()) {
            if (decl.elements.empty()) {
                return D3DERR_INVALIDCALL;
            }
            *out = decl;
            return D3D_OK;
        }
        uint32_t kind = t >> 29;
        if (t == 0) {
            continue; // nop
        }
        if (kind == 1 && (t & 0x1FFFFFFFu) < 2) {
            stream = static_cast<int32_t>(t & 0x1FFFFFFFu);
            if (static_cast<uint32_t>(stream) + 1 > decl.streamCount) {
                decl.streamCount = static_cast<uint32_t>(stream) + 1;
            }
            continue;
        }
        if (kind == 2 && stream >= 0) {
            bool skip = (t & 0x10000000u) != 0;
            if (skip) {
                uint32_t count = (t >> 16) & 0xF;
                decl.streamStride[stream] += 4 * count;
                continue;
            }
            uint32_t type = (t >> 16) & 0xF;
            uint32_t reg = t & 0x1F;
            uint32_t size = DeclTypeSize(type);
            if ((t & 0x0FF0FFE0u) != 0 || size == 0 || reg >= kVsInputCount || (seenRegs & (1u << reg))) {
                return D3DERR_INVALIDCALL;
            }
            seenRegs |= 1u << reg;
            VsDeclElement e;
            e.stream = static_cast<uint32_t>(stream);
            e.reg = reg;
            e.type = type;
            e.offset = decl.streamStride[stream];
            decl.streamStride[stream] += size;
            decl.elements.push_back(e);
            continue;
        }
        return D3DERR_INVALIDCALL;
    }
    return D3DERR_INVALIDCALL;
}

static bool DecodeDest(uint32_t t, VsDest* d)
{
    if (!(t & kVsParamBit) || (t & 0x0F00F800u)) {
        return false;
    }
    d->type = (t & kVsRegTypeMask) >> kVsRegTypeShift;
    d->index = t & kVsRegNumMask;
    d->mask = (t >> kVsWriteMaskShift) & 0xF;
    if (d->mask == 0) {
        return false;
    }
    switch (d->type) {
    case VSREG_TEMP:
        return d->index < kVsTempCount;
    case VSREG_ADDR:
        return d->index == 0 && d->mask == 1;
    case VSREG_RASTOUT:
        return d->index < 3;
    case VSREG_ATTROUT:
        return d->index < 2;
    case VSREG_TEXCRDOUT:
        return d->index < 8;
    default:
        return false;
    }
}

static bool DecodeSource(uint32_t t, VsSource* s)
{
    if (!(t & kVsParamBit) || (t & 0x0000D800u)) {
        return false;
    }
    s->type = (t & kVsRegTypeMask) >> kVsRegTypeShift;
    s->index = t & kVsRegNumMask;
    uint32_t swz = (t >> kVsSwizzleShift) & 0xFF;
    for (int i = 0; i < 4; ++i) {
        s->swizzle[i] = static_cast<uint8_t>((swz >> (2 * i)) & 3);
    }
    uint32_t mod = (t >> kVsSrcModShift) & 0xF;
    if (mod > kVsSrcModNegate) {
        return false;
    }
    s->negate = mod == kVsSrcModNegate;
    s->relative = (t & kVsRelativeBit) != 0;
    if (s->relative && s->type != VSREG_CONST) {
        return false;
    }
    switch (s->type) {
    case VSREG_TEMP:
        return s->index < kVsTempCount;
    case VSREG_INPUT:
        return s->index < kVsInputCount;
    case VSREG_CONST:
        return s->relative || s->index < kVsConstCount;
    default:
        return false;
    }
}

HRESULT VsParseFunction(const uint32_t* tokens, std::vector<VsInstruction>* out)
{
    if (!tokens || !out) {
        return D3DERR_INVALIDCALL;
    }
    if (tokens[0] != kVsVersion11 && tokens[0] != kVsVersion10) {
        return D3DERR_INVALIDCALL;
    }
    std::vector<VsInstruction> code;
    uint32_t i = 1;
    while (i < kVsMaxTokens) {
        uint32_t t = tokens[i];
        uint32_t op = t & 0xFFFF;
        if (t == VSOP_END) {
            *out = std::move(code);
            return D3D_OK;
        }
        if (op == VSOP_COMMENT) {
            // Walked token by token: a body running into the zero padding
            // of a truncated file stops there instead of jumping past it.
            uint32_t length = (t >> 16) & 0x7FFF;
            ++i;
            for (uint32_t k = 0; k < length; ++k, ++i) {
                if (i >= kVsMaxTokens || tokens[i] == 0) {
                    return D3DERR_INVALIDCALL;
                }
            }
            continue;
        }
        // A zero token is where a stream without an end token ran into the
        // reader's zero padding: a truncated program.
        if (t == 0 || (t & 0xFFFF0000u) != 0) {
            return D3DERR_INVALIDCALL;
        }
        int count = VsSourceCount(op);
        if (count < 0 || code.size() >= kVsMaxInstructions) {
            return D3DERR_INVALIDCALL;
        }
        VsInstruction ins;
        ins.opcode = op;
        ins.srcCount = static_cast<uint32_t>(count);
        ++i;
        if (op != VSOP_NOP) {
            if (!DecodeDest(tokens[i], &ins.dst)) {
                return D3DERR_INVALIDCALL;
            }
            ++i;
            if (ins.dst.type == VSREG_ADDR && op != VSOP_MOV) {
                return D3DERR_INVALIDCALL;
            }
        }
        for (int s = 0; s < count; ++s) {
            if (!DecodeSource(tokens[i], &ins.src[s])) {
                return D3DERR_INVALIDCALL;
            }
            ++i;
        }
        code.push_back(ins);
    }
    return D3DERR_INVALIDCALL;
}
