/*
 * Checks the decoding of Direct3D vertex format codes into strides and byte offsets, both through
 * a filled layout and, for rejected codes, through a vertex size of zero.
 */
#include <gtest/gtest.h>

#include "host/gfx/D3D8Types.h"
#include "host/gfx/FvfLayout.h"

namespace {

TEST(FvfLayoutTest, StridesAndOffsetsOfTheFormatsInUse)
{
    // An offset of -1 means the format lacks that part; 0x152 packs position 12, normal 12,
    // diffuse 4 and one texture pair 8, giving 36.
    struct Case {
        uint32_t fvf;
        uint32_t stride;
        int32_t normal, diffuse, tex0;
        uint32_t weights;
    } cases[] = {
        {0x002, 12, -1, -1, -1, 0},
        {0x042, 16, -1, 12, -1, 0},
        {0x044, 20, -1, 16, -1, 0},
        {0x112, 32, 12, -1, 24, 0},
        {0x142, 24, -1, 12, 16, 0},
        {0x144, 28, -1, 16, 20, 0},
        {0x152, 36, 12, 24, 28, 0},
        {D3DFVF_XYZB1 | D3DFVF_NORMAL | D3DFVF_TEX1, 36, 16, -1, 28, 1},
        {D3DFVF_XYZB3 | D3DFVF_LASTBETA_UBYTE4 | D3DFVF_NORMAL | D3DFVF_TEX1, 44, 24, -1, 36, 3},
    };
    for (const Case& c : cases) {
        FvfLayout l;
        ASSERT_TRUE(FvfDecode(c.fvf, &l)) << std::hex << c.fvf;
        EXPECT_EQ(l.stride, c.stride) << std::hex << c.fvf;
        EXPECT_EQ(l.normalOffset, c.normal) << std::hex << c.fvf;
        EXPECT_EQ(l.diffuseOffset, c.diffuse) << std::hex << c.fvf;
        EXPECT_EQ(l.texOffset[0], c.tex0) << std::hex << c.fvf;
        EXPECT_EQ(l.weights, c.weights) << std::hex << c.fvf;
    }
}

TEST(FvfLayoutTest, CodesOutsideTheSetDoNotDecode)
{
    // 0x040 has no position, and 0x902 asks for nine texture sets where eight is the limit.
    for (uint32_t fvf : {0x000u, 0x001u, 0x040u, 0x014u, 0x902u, 0x1002u, 0x10002u}) {
        FvfLayout l;
        EXPECT_FALSE(FvfDecode(fvf, &l)) << std::hex << fvf;
        EXPECT_EQ(FvfVertexSize(fvf), 0u);
    }
}

} // namespace
