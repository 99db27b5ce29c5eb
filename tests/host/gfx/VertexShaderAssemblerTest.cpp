/*
 * Checks the vertex shader code in both directions: text assembled into a token stream, streams
 * parsed back into instructions, and declaration streams turned into element offsets and strides.
 * The assembler returns a bool and fills an error text, while the parsers return a status that is
 * 0 on success and negative on refusal. The parsers get a bare pointer without a length, so every
 * stream has to carry its own end. All cases are built in place except the last, which reads files
 * under TARNWICK_DATA_ROOT.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "host/gfx/VertexShaderAssembler.h"
#include "host/gfx/VertexShaderProgram.h"

namespace {

TEST(VertexShaderAssemblerTest, EncodesOperandsAsTheDeviceReadsThem)
{
    std::vector<uint32_t> t;
    std::string error;
    ASSERT_TRUE(VertexShaderAssemble("vs.1.1\n"
                                     "mad r1.xz, -v2.yyyy, c[a0.x + 7], r0.wzyx // comment\n"
                                     "mov a0.x, v0.x ; comment\n",
                                     &t, &error))
        << error;
    // One version token, five for mad (opcode, destination, three sources), three for mov and the
    // end token make ten; the two text comments add none.
    ASSERT_EQ(t.size(), 10u);
    EXPECT_EQ(t[0], 0xFFFE0101u);
    EXPECT_EQ(t[1], static_cast<uint32_t>(VSOP_MAD));
    // The write mask starts at bit 16 with x as 1 and z as 4, so .xz gives 0x5.
    EXPECT_EQ(t[2], 0x80000000u | (0u << 28) | 1u | (0x5u << 16));
    // A swizzle holds two bits for each component, the first one lowest: .yyyy is 01 four times,
    // 0x55. Bit 24 is the minus sign.
    EXPECT_EQ(t[3], 0x80000000u | (1u << 28) | 2u | (0x55u << 16) | (1u << 24));
    // A source written without a swizzle still gets the identity .xyzw, 0xE4. Bit 0x2000 marks the
    // a0.x index, and the 7 stays in the register number.
    EXPECT_EQ(t[4], 0x80000000u | (2u << 28) | 7u | (0xE4u << 16) | 0x2000u);
    // For .wzyx the selectors are 3, 2, 1, 0 from the lowest bits up: 3 + (2 << 2) + (1 << 4) =
    // 0x1B.
    EXPECT_EQ(t[5], 0x80000000u | 0u | (0x1Bu << 16));
    EXPECT_EQ(t[9], 0x0000FFFFu);
    std::vector<VsInstruction> code;
    ASSERT_EQ(VsParseFunction(t.data(), &code), 0);
    ASSERT_EQ(code.size(), 2u);
    EXPECT_TRUE(code[0].src[0].negate);
    EXPECT_TRUE(code[0].src[1].relative);
    EXPECT_EQ(code[1].dst.type, static_cast<uint32_t>(VSREG_ADDR));
}

TEST(VertexShaderAssemblerTest, RefusesWhatVersionOneOneLacks)
{
    const char* bad[] = {
        "mov r0, v0\n",                 // no version
        "vs.2.0\nmov r0, v0\n",         // another version
        "vs.1.1\nlrp r0, v0, v1, v2\n", // not in the set
        "vs.1.1\nmov r12, v0\n",        // r0..r11 only
        "vs.1.1\nmov r0, c96\n",        // c0..c95 only
        "vs.1.1\nadd r0, v0\n",         // operand count
        "vs.1.1\nmov r0.yx, v0\n",      // mask out of order
        "vs.1.1\nmov v0, r0\n",         // inputs are read-only
        "vs.1.1\nadd a0.x, v0, v0\n",   // a0 is set by mov only
    };
    for (const char* text : bad) {
        std::vector<uint32_t> t;
        std::string error;
        EXPECT_FALSE(VertexShaderAssemble(text, &t, &error)) << text;
        EXPECT_FALSE(error.empty());
    }
}

TEST(VertexShaderAssemblerTest, ParserRefusesMalformedStreams)
{
    const uint32_t mov = 0x80000000u | 0xF0000u; // r0, all components
    const uint32_t src = 0x80000000u | (1u << 28) | (0xE4u << 16);
    // A comment token keeps its length above bit 16: 1 skips the one word after it, while 0x7000
    // claims 28672 words where two follow.
    struct Case {
        std::vector<uint32_t> tokens;
        bool ok;
    } cases[] = {
        {{0xFFFE0101u, 1, mov, src, 0xFFFFu}, true},
        {{0xFFFE0101u, 0xFFFEu | (1u << 16), 0x12345678u, 0xFFFFu}, true}, // a comment is skipped
        {{0xFFFE0101u, 1, mov, src, 0, 0}, false},                         // no end: runs into the padding
        {{0xFFFE0101u, 0xFFFEu | (0x7000u << 16), 0x1u, 0}, false},        // a comment longer than the file
        {{0xFFFE0101u, 1, mov & ~0x80000000u, src, 0xFFFFu}, false},       // not a parameter token
        {{0xFFFE0101u, 1, mov, src | (2u << 24), 0xFFFFu}, false},         // a modifier vs.1.1 lacks
        {{0xFFFE0101u, 18, mov, src, src, src, 0xFFFFu}, false},           // lrp
        {{0xFFFE0200u, 0xFFFFu}, false},
    };
    for (const Case& c : cases) {
        std::vector<VsInstruction> code;
        // Only the sign of the status is compared. The message prints the second token, so a new
        // case needs at least two.
        EXPECT_EQ(VsParseFunction(c.tokens.data(), &code) >= 0, c.ok) << std::hex << c.tokens[1];
    }
}

TEST(VertexShaderAssemblerTest, DeclarationsGiveOffsetsAndStreams)
{
    // 0x20000000 and 0x20000001 select the stream, and the low digits of the other entries are the
    // register. Elements are packed in the order listed: 12 + 12 + 8 bytes give the stride of 32
    // and put register 4 at offset 24.
    const uint32_t morph[] = {0x20000000, 0x40020000, 0x40020002, 0x40010004, 0x20000001,
                              0x40020001, 0x40020003, 0x40010005, 0xFFFFFFFF};
    VsDeclaration d;
    ASSERT_EQ(VsParseDeclaration(morph, &d), 0);
    EXPECT_EQ(d.streamCount, 2u);
    EXPECT_EQ(d.streamStride[0], 32u);
    EXPECT_EQ(d.streamStride[1], 32u);
    ASSERT_EQ(d.elements.size(), 6u);
    EXPECT_EQ(d.elements[2].reg, 4u);
    EXPECT_EQ(d.elements[2].offset, 24u);
    // The element list runs on across streams, so index 3 is the first element of stream 1.
    EXPECT_EQ(d.elements[3].stream, 1u);
    // Register 0 is fed twice.
    const uint32_t twice[] = {0x20000000, 0x40020000, 0x40020000, 0xFFFFFFFF};
    EXPECT_LT(VsParseDeclaration(twice, &d), 0);
    const uint32_t noStream[] = {0x40020000, 0xFFFFFFFF};
    EXPECT_LT(VsParseDeclaration(noStream, &d), 0);
}

TEST(VertexShaderAssemblerTest, GeneratedShaderFilesDecode)
{
    for (const char* name : {"/data/shader/SkyBlend.xvu", "/data/shader/morph.xvu"}) {
        std::ifstream in(std::string(TARNWICK_DATA_ROOT) + name, std::ios::binary);
        // A missing file ends the whole test, so the second name is not tried after the first
        // fails.
        ASSERT_TRUE(in) << name;
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_EQ(bytes.size() % 4, 0u);
        std::vector<uint32_t> tokens(bytes.size() / 4 + 1, 0); // the readers' zero padding
        std::memcpy(tokens.data(), bytes.data(), bytes.size());
        std::vector<VsInstruction> code;
        EXPECT_EQ(VsParseFunction(tokens.data(), &code), 0) << name;
        EXPECT_FALSE(code.empty());
    }
}

} // namespace
