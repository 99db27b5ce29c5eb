// The state cache against a GL that only counts what it is sent.
#include <gtest/gtest.h>

#include "host/gfx/gl/GlStateCache.h"

namespace {

// A global, since GL entry points are plain functions with no object to count in; SetUp zeroes it
// for each test.
int g_Sent = 0; // calls that reached GL

void APIENTRY CountEnable(GLenum) { ++g_Sent; }
void APIENTRY CountBlendFunc(GLenum, GLenum) { ++g_Sent; }
void APIENTRY CountViewport(GLint, GLint, GLsizei, GLsizei) { ++g_Sent; }
void APIENTRY CountUseProgram(GLuint) { ++g_Sent; }
void APIENTRY CountAttribArray(GLuint) { ++g_Sent; }
void APIENTRY CountAttrib4f(GLuint, GLfloat, GLfloat, GLfloat, GLfloat) { ++g_Sent; }
void APIENTRY CountSamplerParameter(GLuint, GLenum, GLint) { ++g_Sent; }

class GlStateCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_Sent = 0;
        // Disable shares the counter of Enable, so switching a state off counts as a call as well.
        m_Api.Enable = m_Api.Disable = CountEnable;
        m_Api.BlendFunc = CountBlendFunc;
        m_Api.Viewport = CountViewport;
        m_Api.UseProgram = CountUseProgram;
        m_Api.EnableVertexAttribArray = m_Api.DisableVertexAttribArray = CountAttribArray;
        m_Api.VertexAttrib4f = CountAttrib4f;
        m_Api.SamplerParameteri = CountSamplerParameter;
    }
    // The calls one step sends.
    template <typename Step>
    int Sent(Step step)
    {
        int before = g_Sent;
        step();
        return g_Sent - before;
    }

    GlApi m_Api;
};

TEST_F(GlStateCacheTest, SendsWhatChangedAndEverythingAfterInvalidate)
{
    GlStateCache cache(m_Api);
    auto frame = [&] {
        cache.Enable(GL_BLEND, true);
        // Sent the first time although it is off: the cache must start with unknown values, not
        // assume that a state is off.
        cache.Enable(GL_CLIP_DISTANCE0 + 5, false);
        cache.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        cache.Viewport(0, 0, 64, 48);
        cache.UseProgram(7);
    };
    EXPECT_EQ(Sent(frame), 5) << "nothing is known at first";
    EXPECT_EQ(Sent(frame), 0) << "the same states again";
    EXPECT_EQ(Sent([&] { cache.Enable(GL_BLEND, false); }), 1);
    EXPECT_EQ(Sent([&] { cache.Enable(GL_CLIP_DISTANCE0 + 4, false); }), 1) << "each clip distance on its own";
    EXPECT_EQ(Sent([&] { cache.Viewport(0, 0, 64, 49); }), 1);
    EXPECT_EQ(Sent([&] { cache.BlendFunc(GL_SRC_ALPHA, GL_ONE); }), 1);
    // Clip distance 5 and program 7 still match the frame here, so without the invalidate only 3
    // of the 5 calls would go.
    cache.Invalidate();
    EXPECT_EQ(Sent(frame), 5) << "after an invalidate everything goes again";
}

TEST_F(GlStateCacheTest, AttributesAndSamplersSendOnlyTheDifference)
{
    GlStateCache cache(m_Api);
    // Two of the 16 arrays go on and 14 off; the next mask, 0x5, differs from 0x3 in bits 1 and 2
    // only.
    EXPECT_EQ(Sent([&] { cache.AttribArrays(0x3); }), 16) << "every array is set once";
    EXPECT_EQ(Sent([&] { cache.AttribArrays(0x5); }), 2) << "one enabled, one disabled";
    EXPECT_EQ(Sent([&] { cache.AttribConstant(1, 1, 1, 1, 1); }), 1);
    EXPECT_EQ(Sent([&] { cache.AttribConstant(1, 1, 1, 1, 1); }), 0);
    EXPECT_EQ(Sent([&] { cache.AttribConstant(1, 0, 0, 0, 1); }), 1);
    // The constant set below equals the last one sent, so comparing values alone would skip it;
    // the array use in between has to make it unknown.
    cache.AttribArrays(0x2); // a draw reads attribute 1 from an array
    cache.AttribArrays(0x5);
    EXPECT_EQ(Sent([&] { cache.AttribConstant(1, 0, 0, 0, 1); }), 1)
        << "a draw from an array leaves the attribute's value undefined";
    // One GL call per parameter: four at first, then one for the single filter that differs.
    EXPECT_EQ(Sent([&] { cache.SamplerParameters(3, 0, GL_LINEAR, GL_LINEAR, GL_REPEAT, GL_REPEAT); }), 4);
    EXPECT_EQ(Sent([&] { cache.SamplerParameters(3, 0, GL_LINEAR, GL_NEAREST, GL_REPEAT, GL_REPEAT); }), 1);
    // The same four values as the call before, but for another sampler and stage.
    EXPECT_EQ(Sent([&] { cache.SamplerParameters(4, 1, GL_LINEAR, GL_NEAREST, GL_REPEAT, GL_REPEAT); }), 4)
        << "each stage has its own sampler";
}

} // namespace
