#include "host/gfx/VertexShaderAssembler.h"

#include <cctype>
#include <cstdlib>
#include <map>
#include <sstream>

#include "host/gfx/VertexShaderProgram.h"

namespace {

const std::map<std::string, uint32_t>& Opcodes()
{
    static const std::map<std::string, uint32_t> kOpcodes = {
        {"mov", VSOP_MOV},   {"add", VSOP_ADD},   {"sub", VSOP_SUB},   {"mad", VSOP_MAD},   {"mul", VSOP_MUL},
        {"rcp", VSOP_RCP},   {"rsq", VSOP_RSQ},   {"dp3", VSOP_DP3},   {"dp4", VSOP_DP4},   {"min", VSOP_MIN},
        {"max", VSOP_MAX},   {"slt", VSOP_SLT},   {"sge", VSOP_SGE},   {"exp", VSOP_EXP},   {"log", VSOP_LOG},
        {"lit", VSOP_LIT},   {"dst", VSOP_DST},   {"frc", VSOP_FRC},   {"m4x4", VSOP_M4x4}, {"m4x3", VSOP_M4x3},
        {"m3x4", VSOP_M3x4}, {"m3x3", VSOP_M3x3}, {"m3x2", VSOP_M3x2}, {"expp", VSOP_EXPP}, {"logp", VSOP_LOGP},
    };
    return kOpcodes;
}

std::string Trim(const std::string& s)
{
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

int ComponentIndex(char c)
{
    switch (c) {
    case 'x':
    case 'r':
        return 0;
    case 'y':
    case 'g':
        return 1;
    case 'z':
    case 'b':
        return 2;
    case 'w':
    case 'a':
        return 3;
    default:
        return -1;
    }
}

bool ParseNumber(const std::string& s, uint32_t* out)
{
    if (s.empty() || s.size() > 4) return false;
    for (char c : s) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    *out = static_cast<uint32_t>(std::strtoul(s.c_str(), nullptr, 10));
    return true;
}

// A register name and its index: "r3", "c95", "c[a0.x + 4]", "oPos", "oT1".
bool ParseRegister(std::string name, uint32_t* type, uint32_t* index, bool* relative)
{
    *relative = false;
    std::string lower;
    for (char c : name)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "opos") {
        *type = VSREG_RASTOUT;
        *index = 0;
        return true;
    }
    if (lower == "ofog") {
        *type = VSREG_RASTOUT;
        *index = 1;
        return true;
    }
    if (lower == "opts") {
        *type = VSREG_RASTOUT;
        *index = 2;
        return true;
    }
    if (lower == "a0") {
        *type = VSREG_ADDR;
        *index = 0;
        return true;
    }
    if (lower.rfind("od", 0) == 0) {
        *type = VSREG_ATTROUT;
        return ParseNumber(lower.substr(2), index);
    }
    if (lower.rfind("ot", 0) == 0) {
        *type = VSREG_TEXCRDOUT;
        return ParseNumber(lower.substr(2), index);
    }
    if (lower.rfind("c[", 0) == 0 && lower.back() == ']') {
        std::string inner;
        for (char c : lower.substr(2, lower.size() - 3)) {
            if (c != ' ' && c != '\t') inner += c;
        }
        if (inner.rfind("a0.x", 0) != 0) return false;
        std::string rest = inner.substr(4);
        *type = VSREG_CONST;
        *relative = true;
        if (rest.empty()) {
            *index = 0;
            return true;
        }
        if (rest[0] != '+') return false;
        return ParseNumber(rest.substr(1), index);
    }
    switch (lower[0]) {
    case 'r':
        *type = VSREG_TEMP;
        break;
    case 'v':
        *type = VSREG_INPUT;
        break;
    case 'c':
        *type = VSREG_CONST;
        break;
    default:
        return false;
    }
    return ParseNumber(lower.substr(1), index);
}

bool ParseDest(const std::string& operand, uint32_t* token)
{
    std::string name = operand, mask;
    size_t dot = operand.rfind('.');
    if (dot != std::string::npos && operand.find(']') == std::string::npos) {
        name = operand.substr(0, dot);
        mask = operand.substr(dot + 1);
    } else if (dot != std::string::npos && dot > operand.find(']')) {
        name = operand.substr(0, dot);
        mask = operand.substr(dot + 1);
    }
    uint32_t type, index, bits = 0;
    bool relative;
    if (!ParseRegister(name, &type, &index, &relative) || relative) return false;
    if (mask.empty()) {
        bits = 0xF;
    } else {
        int last = -1;
        for (char c : mask) {
            int i = ComponentIndex(c);
            if (i <= last) return false; // components in order, each once
            bits |= 1u << i;
            last = i;
        }
    }
    *token = kVsParamBit | (type << kVsRegTypeShift) | index | (bits << kVsWriteMaskShift);
    return true;
}

bool ParseSource(std::string operand, uint32_t* token)
{
    bool negate = false;
    if (!operand.empty() && operand[0] == '-') {
        negate = true;
        operand = Trim(operand.substr(1));
    }
    std::string name = operand, swizzle;
    size_t close = operand.find(']');
    size_t dot = operand.rfind('.');
    if (dot != std::string::npos && (close == std::string::npos || dot > close)) {
        name = operand.substr(0, dot);
        swizzle = operand.substr(dot + 1);
    }
    uint32_t type, index;
    bool relative;
    if (!ParseRegister(name, &type, &index, &relative)) return false;
    uint32_t swz = kVsIdentitySwizzle;
    if (!swizzle.empty()) {
        if (swizzle.size() > 4) return false;
        int comps[4];
        for (size_t i = 0; i < 4; ++i) {
            char c = swizzle[std::min(i, swizzle.size() - 1)];
            comps[i] = ComponentIndex(c);
            if (comps[i] < 0) return false;
        }
        swz = static_cast<uint32_t>(comps[0] | (comps[1] << 2) | (comps[2] << 4) | (comps[3] << 6));
    }
    *token = kVsParamBit | (type << kVsRegTypeShift) | index | (swz << kVsSwizzleShift) |
             ((negate ? kVsSrcModNegate : 0u) << kVsSrcModShift) | (relative ? kVsRelativeBit : 0u);
    return true;
}

// Splits operands at commas outside brackets.
std::vector<std::string> SplitOperands(const std::string& s)
{
    std::vector<std::string> out;
    std::string cur;
    int depth = 0;
    for (char c : s) {
        if (c == '[') ++depth;
        if (c == ']') --depth;
        if (c == ',' && depth == 0) {
            out.push_back(Trim(cur));
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!Trim(cur).empty() || !out.empty()) out.push_back(Trim(cur));
    return out;
}

} // namespace

bool VertexShaderAssemble(const std::string& text, std::vector<uint32_t>* tokens, std::string* error)
{
    std::vector<uint32_t> out;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    bool version = false;
    auto fail = [&](const std::string& why) {
        if (error) *error = "line " + std::to_string(number) + ": " + why;
        return false;
    };
    while (std::getline(in, line)) {
        ++number;
        size_t comment = std::min(line.find(';'), line.find("//"));
        if (comment != std::string::npos) line = line.substr(0, comment);
        line = Trim(line);
        if (line.empty()) continue;
        if (!version) {
            if (line != "vs.1.1" && line != "vs_1_1") return fail("the program must start with vs.1.1");
            out.push_back(kVsVersion11);
            version = true;
            continue;
        }
        size_t space = line.find_first_of(" \t");
        std::string mnemonic = line.substr(0, space);
        for (char& c : mnemonic)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        auto it = Opcodes().find(mnemonic);
        if (it == Opcodes().end()) return fail("unknown instruction '" + mnemonic + "'");
        std::vector<std::string> operands =
            space == std::string::npos ? std::vector<std::string>() : SplitOperands(line.substr(space));
        int sources = VsSourceCount(it->second);
        if (static_cast<int>(operands.size()) != sources + 1) return fail("wrong number of operands");
        uint32_t dst;
        if (!ParseDest(operands[0], &dst)) return fail("bad destination '" + operands[0] + "'");
        out.push_back(it->second);
        out.push_back(dst);
        for (int i = 0; i < sources; ++i) {
            uint32_t src;
            if (!ParseSource(operands[static_cast<size_t>(i) + 1], &src)) {
                return fail("bad source '" + operands[static_cast<size_t>(i) + 1] + "'");
            }
            out.push_back(src);
        }
    }
    if (!version) return fail("empty program");
    out.push_back(VSOP_END);
    // What the device would refuse is refused here too.
    std::vector<VsInstruction> decoded;
    if (VsParseFunction(out.data(), &decoded) < 0) return fail("the program uses what vs.1.1 does not have");
    *tokens = std::move(out);
    return true;
}
