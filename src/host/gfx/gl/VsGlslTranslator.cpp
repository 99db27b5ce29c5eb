/*
 * Builds the text of a GLSL vertex shader from decoded instructions, in one pass of string
 * appends. VsTranslateToGlsl writes the header, the inputs and the helper functions, opens main
 * with the registers as local variables, adds the line Instruction returns for each instruction,
 * then copies the output registers to the varyings and closes main. Instruction makes its operands
 * with Source or Scalar, and both name registers through Register, so the names given there must
 * match those declared in the generated text.
 */
#include "host/gfx/gl/VsGlslTranslator.h"

// GCC 12 warns falsely about string concatenation with literals (-Wrestrict).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wrestrict"
#endif

#include "host/gfx/gl/GlShaderSource.h"

namespace {

const char* kComponents = "xyzw";

// Only constants heed `relative`: the index is added to a0 and clamped to the bounds of the c
// array, so index 5 with a0 at 100 reads c[95] rather than past the end.
std::string Register(uint32_t type, uint32_t index, bool relative)
{
    switch (type) {
    case VSREG_TEMP:
        return "r" + std::to_string(index);
    case VSREG_INPUT:
        return "v" + std::to_string(index);
    case VSREG_CONST:
        if (relative) return "c[clamp(a0 + " + std::to_string(index) + ", 0, 95)]";
        return "c[" + std::to_string(index) + "]";
    case VSREG_ADDR:
        return "a0";
    case VSREG_RASTOUT:
        return index == 0 ? "oPos" : index == 1 ? "oFog" : "oPts";
    case VSREG_ATTROUT:
        return "oD" + std::to_string(index);
    case VSREG_TEXCRDOUT:
        return "oT" + std::to_string(index);
    default:
        return "r0";
    }
}

// The brackets keep the minus with its operand, so a caller can put an operator before it or a
// further .xyz after it.
std::string Negated(const std::string& value)
{
    std::string out("(-");
    out.append(value);
    out.push_back(')');
    return out;
}

// The operand as a four-component expression: register, swizzle, then sign. `offset` moves the
// register index on, which lets the matrix instructions read consecutive registers. Register r2
// with swizzle 0, 0, 0, 3 and negate set gives (-r2.xxxw).
std::string Source(const VsSource& s, uint32_t offset = 0)
{
    std::string out = Register(s.type, s.index + offset, s.relative) + ".";
    for (int i = 0; i < 4; ++i)
        out += kComponents[s.swizzle[i]];
    return s.negate ? Negated(out) : out;
}

// The component a scalar instruction reads: the last one its swizzle names.
std::string Scalar(const VsSource& s)
{
    std::string out = Register(s.type, s.index, s.relative) + "." + kComponents[s.swizzle[3]];
    return s.negate ? Negated(out) : out;
}

// The switch builds a vec4 expression in `value` and the shared tail stores it through the
// destination mask; scalar results are widened with vec4() so that any mask can pick from them. A
// NOP or an opcode not listed gives an empty string and adds nothing to the shader.
std::string Instruction(const VsInstruction& ins)
{
    const VsSource* src = ins.src;
    std::string value;
    switch (ins.opcode) {
    case VSOP_NOP:
        return "";
    case VSOP_MOV:
        value = Source(src[0]);
        break;
    case VSOP_ADD:
        value = Source(src[0]) + " + " + Source(src[1]);
        break;
    case VSOP_SUB:
        value = Source(src[0]) + " - " + Source(src[1]);
        break;
    case VSOP_MUL:
        value = Source(src[0]) + " * " + Source(src[1]);
        break;
    case VSOP_MAD:
        value = Source(src[0]) + " * " + Source(src[1]) + " + " + Source(src[2]);
        break;
    case VSOP_MIN:
        value = "min(" + Source(src[0]) + ", " + Source(src[1]) + ")";
        break;
    case VSOP_MAX:
        value = "max(" + Source(src[0]) + ", " + Source(src[1]) + ")";
        break;
    case VSOP_SLT:
        // lessThan yields booleans, which the vec4 constructor turns into 1.0 and 0.0.
        value = "vec4(lessThan(" + Source(src[0]) + ", " + Source(src[1]) + "))";
        break;
    case VSOP_SGE:
        value = "vec4(greaterThanEqual(" + Source(src[0]) + ", " + Source(src[1]) + "))";
        break;
    case VSOP_RCP:
        value = "vec4(Rcp(" + Scalar(src[0]) + "))";
        break;
    case VSOP_RSQ:
        value = "vec4(Rcp(sqrt(abs(" + Scalar(src[0]) + "))))";
        break;
    case VSOP_DP3:
        value = "vec4(dot(" + Source(src[0]) + ".xyz, " + Source(src[1]) + ".xyz))";
        break;
    case VSOP_DP4:
        value = "vec4(dot(" + Source(src[0]) + ", " + Source(src[1]) + "))";
        break;
    case VSOP_EXP:
        value = "vec4(exp2(" + Scalar(src[0]) + "))";
        break;
    case VSOP_LOG:
        value = "vec4(Log2(" + Scalar(src[0]) + "))";
        break;
    case VSOP_EXPP:
        value = "ExpP(" + Scalar(src[0]) + ")";
        break;
    case VSOP_LOGP:
        value = "vec4(Log2(" + Scalar(src[0]) + "))";
        break;
    case VSOP_FRC:
        value = "fract(" + Source(src[0]) + ")";
        break;
    case VSOP_LIT:
        value = "Lit(" + Source(src[0]) + ")";
        break;
    case VSOP_DST:
        value = "Dst(" + Source(src[0]) + ", " + Source(src[1]) + ")";
        break;
    case VSOP_M4x4:
    case VSOP_M4x3:
    case VSOP_M3x4:
    case VSOP_M3x3:
    case VSOP_M3x2: {
        // `rows` is the number of dot products and `four` tells whether they include w. M4x3 with
        // src[1] at c4 takes c4, c5 and c6 and puts 0.0 in the last component, which is stored
        // only if the mask names it.
        int rows = ins.opcode == VSOP_M4x4 || ins.opcode == VSOP_M3x4 ? 4 : ins.opcode == VSOP_M3x2 ? 2 : 3;
        bool four = ins.opcode == VSOP_M4x4 || ins.opcode == VSOP_M4x3;
        value = "vec4(";
        for (int i = 0; i < 4; ++i) {
            if (i) value += ", ";
            if (i >= rows) {
                value += "0.0";
                continue;
            }
            if (four) {
                value += "dot(" + Source(src[0]) + ", " + Source(src[1], i) + ")";
            } else {
                value += "dot(" + Source(src[0]) + ".xyz, " + Source(src[1], i) + ".xyz)";
            }
        }
        value += ")";
        break;
    }
    default:
        return "";
    }
    // a0 is declared as an int, so it takes one component and no mask. The floor matters below
    // zero: -1.5 becomes -2, where int() alone would give -1.
    if (ins.dst.type == VSREG_ADDR) {
        return "    a0 = int(floor((" + value + ").x));\n";
    }
    std::string mask;
    for (int i = 0; i < 4; ++i) {
        if (ins.dst.mask & (1u << i)) mask += kComponents[i];
    }
    std::string dst = Register(ins.dst.type, ins.dst.index, false);
    // The result is complete in t before anything is stored, so an instruction may read the
    // register it writes. The braces let each line declare its own t. Mask bits 0 and 3 give "xw",
    // which leaves y and z of the register as they were.
    return "    { vec4 t = " + value + "; " + dst + "." + mask + " = t." + mask + "; }\n";
}

// The attribute location is the register number, so vertex data has to be bound by register and
// not by its place in the declaration.
std::string DeclInput(const VsDeclElement& e)
{
    return "layout(location = " + std::to_string(e.reg) + ") in vec4 v" + std::to_string(e.reg) + ";\n";
}

} // namespace

std::string VsTranslateToGlsl(const GfxVertexShader& shader, uint32_t clipMask)
{
    std::string s = "#version 330 core\n";
    // The varyings, uClipPlanes and ToGl used further down are not declared in the text written
    // here, so GlVertexCommon has to supply them.
    s += GlVertexCommon(false);
    s += "uniform vec4 c[96];\n";
    uint32_t declared = 0;
    for (const auto& e : shader.declaration.elements) {
        s += DeclInput(e);
        declared |= 1u << e.reg;
    }
    // Rcp and Log2 answer zero with a huge finite value in place of an infinity. The output
    // registers get starting values, so a shader that leaves one unwritten still passes on
    // something defined.
    s += R"(
float Rcp(float x) { return x == 0.0 ? 3.402823466e38 : 1.0 / x; }
float Log2(float x) { float a = abs(x); return a == 0.0 ? -3.402823466e38 : log2(a); }
vec4 ExpP(float x) { float f = floor(x); return vec4(exp2(f), x - f, exp2(x), 1.0); }
vec4 Lit(vec4 s)
{
    vec4 d = vec4(1.0, 0.0, 0.0, 1.0);
    if (s.x > 0.0) {
        d.y = s.x;
        if (s.y > 0.0) d.z = pow(s.y, clamp(s.w, -128.0, 128.0));
    }
    return d;
}
vec4 Dst(vec4 a, vec4 b) { return vec4(1.0, a.y * b.y, a.z, b.w); }
void main()
{
    int a0 = 0;
    vec4 oPos = vec4(0.0, 0.0, 0.0, 1.0);
    vec4 oFog = vec4(1.0);
    vec4 oPts = vec4(1.0);
    vec4 oD0 = vec4(1.0);
    vec4 oD1 = vec4(0.0);
)";
    for (int i = 0; i < 8; ++i)
        s += "    vec4 oT" + std::to_string(i) + " = vec4(0.0, 0.0, 0.0, 1.0);\n";
    for (uint32_t i = 0; i < kVsTempCount; ++i)
        s += "    vec4 r" + std::to_string(i) + " = vec4(0.0);\n";
    // Registers without a declared input become locals, so the code can read any v register; those
    // with one are skipped, since a local would hide the input.
    for (uint32_t i = 0; i < kVsInputCount; ++i) {
        if (!(declared & (1u << i))) s += "    vec4 v" + std::to_string(i) + " = vec4(0.0, 0.0, 0.0, 1.0);\n";
    }
    for (const auto& ins : shader.code)
        s += Instruction(ins);
    s += R"(
    vDiffuse = clamp(oD0, 0.0, 1.0);
    vSpecular = clamp(oD1, 0.0, 1.0);
    vTex0 = oT0;
    vTex1 = oT1;
    vFog = clamp(oFog.x, 0.0, 1.0);
    vDepth = oPos.w;
)";
    // Bit i of the mask turns on plane i: 5 writes distances 0 and 2. The planes are tested
    // against oPos before ToGl changes it.
    for (int i = 0; i < 6; ++i) {
        if (clipMask & (1u << i)) {
            s +=
                "    gl_ClipDistance[" + std::to_string(i) + "] = dot(uClipPlanes[" + std::to_string(i) + "], oPos);\n";
        }
    }
    s += "    gl_Position = ToGl(oPos);\n}\n";
    return s;
}
