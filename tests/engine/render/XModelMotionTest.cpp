#include <gtest/gtest.h>

#include <cstring>

#include "engine/render/ShaderModel.h"
#include "engine/render/XModel.h"
#include "sampledata/ByteWrite.h"
#include <string>
#include <vector>

namespace {

// A matrix whose every element is v: blends show as plain numbers.
D3DXMATRIX Filled(float v)
{
    D3DXMATRIX m;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            m.m[r][c] = v;
        }
    }
    return m;
}

CXFrame* AddFrame(CXModel& model, const char* name, CXFrame* parent = nullptr)
{
    auto* f = new CXFrame;
    f->m_Name = name;
    f->SetParent(parent);
    model.AddFrame(f);
    return f;
}

void SetKeys(CXFrame* f, std::initializer_list<std::pair<uint32_t, float>> keys)
{
    f->m_Keys.clear();
    for (const auto& k : keys) {
        f->m_Keys.push_back(MotionKey{k.first, Filled(k.second)});
    }
    f->m_KeyCount = static_cast<uint32_t>(f->m_Keys.size());
}

// An expanded motion file: tracks of (name, keys as (time, value)).
Bytes MotionBytes(const std::vector<std::pair<std::string, std::vector<std::pair<uint32_t, float>>>>& tracks)
{
    Bytes b;
    PutU32(b, static_cast<uint32_t>(tracks.size()));
    for (const auto& t : tracks) {
        PutU32(b, static_cast<uint32_t>(t.first.size() + 1));
        PutString(b, t.first);
        PutU8(b, 0);
        PutU32(b, static_cast<uint32_t>(t.second.size()));
        for (const auto& k : t.second) {
            PutU32(b, k.first);
            for (int i = 0; i < 16; ++i) {
                PutF32(b, k.second);
            }
        }
    }
    return b;
}

} // namespace

TEST(XModelMotionTest, InterpolateKeyAtBetweenAndPastKeys)
{
    CXModel model;
    CXFrame* f = AddFrame(model, "Arm");
    SetKeys(f, {{0, 0.0f}, {10, 10.0f}, {20, 30.0f}});
    struct Case {
        uint32_t time, start;
        float value;
        int32_t lastIndex;
    } cases[] = {
        {15, 0, 20.0f, 2},                    // halfway from 10 to 30
        {10, 0, 10.0f, 1},                    // exactly the key at 10
        {25, 0, 30.0f, 2},                    // past the last key: the last key
        {0, 0, 0.0f, 0},                      // the first key
        {5, 0, 5.0f, 1},   {12, 1, 14.0f, 2}, // a start index past the earlier keys
        {12, 7, 14.0f, 2},                    // a start beyond the keys starts at the last
    };
    for (const Case& c : cases) {
        D3DXMATRIX out;
        model.InterpolateKey(&out, f, c.time, c.start);
        EXPECT_FLOAT_EQ(out._11, c.value) << c.time << " from " << c.start;
        EXPECT_FLOAT_EQ(out._44, c.value);
        EXPECT_EQ(model.m_LastKeyIndex, c.lastIndex);
    }
    // Two keys at one time take the later one instead of dividing by zero.
    SetKeys(f, {{0, 1.0f}, {10, 2.0f}, {10, 4.0f}});
    D3DXMATRIX out;
    model.InterpolateKey(&out, f, 10, 2);
    EXPECT_FLOAT_EQ(out._11, 4.0f);
}

TEST(XModelMotionTest, BuildMotionIndexGivesOneIndexPerMotion)
{
    CXModel model;
    CXFrame* keyed = AddFrame(model, "Keyed");
    CXFrame* plain = AddFrame(model, "Plain");
    SetKeys(keyed, {{0, 0.0f}, {10, 1.0f}, {20, 2.0f}});
    const uint32_t starts[] = {0, 12, 20, 5, 99};
    model.BuildMotionIndex(starts, 5);
    // 99 lies past the last key: it takes the last key rather than leaving
    // the later motions one place off.
    EXPECT_EQ(keyed->m_MotionIndex, (std::vector<int32_t>{0, 1, 2, 0, 2}));
    EXPECT_TRUE(plain->m_MotionIndex.empty());
    model.BuildMotionIndex(starts, 2);
    EXPECT_EQ(keyed->m_MotionIndex, (std::vector<int32_t>{0, 1}));
}

TEST(XModelMotionTest, AnimateAndBlendPoses)
{
    CXModel model;
    CXFrame* root = AddFrame(model, "Root");
    CXFrame* child = AddFrame(model, "Child", root);
    D3DXMatrixTranslation(&root->m_Local, 0, 1, 0);
    D3DXMatrixTranslation(&child->m_Local, 0, 0, 2);
    D3DXMATRIX k0, k1;
    D3DXMatrixTranslation(&k0, 4, 0, 0);
    D3DXMatrixTranslation(&k1, 8, 0, 0);
    child->m_Keys = {MotionKey{0, k0}, MotionKey{100, k1}};
    child->m_KeyCount = 2;
    const uint32_t starts[] = {0};
    model.BuildMotionIndex(starts, 1);

    model.m_KeyTime = 50;
    model.Animate(0);
    // The root has no keys and keeps its local matrix; the child takes the
    // blend of its keys under its parent.
    EXPECT_FLOAT_EQ(root->m_Combined._42, 1.0f);
    EXPECT_FLOAT_EQ(child->m_Animated._41, 6.0f);
    EXPECT_FLOAT_EQ(child->m_Combined._41, 6.0f);
    EXPECT_FLOAT_EQ(child->m_Combined._42, 1.0f);

    // Weight 1 keeps the current pose; only the combined matrices follow.
    model.m_KeyTime = 100;
    D3DXMatrixTranslation(&root->m_Local, 0, 3, 0);
    model.BlendPoses(0, 1.0f);
    EXPECT_FLOAT_EQ(child->m_Animated._41, 6.0f);
    EXPECT_FLOAT_EQ(child->m_Combined._42, 1.0f); // root's animated matrix kept too
    // Weight 0.5 goes halfway to the new pose.
    model.BlendPoses(0, 0.5f);
    EXPECT_FLOAT_EQ(child->m_Animated._41, 7.0f);
    EXPECT_FLOAT_EQ(root->m_Animated._42, 2.0f);
    // Weight 0 is the plain pose.
    model.BlendPoses(0, 0.0f);
    D3DXMATRIX blended = child->m_Combined;
    model.Animate(0);
    EXPECT_EQ(blended, child->m_Combined);
    EXPECT_FLOAT_EQ(child->m_Combined._41, 8.0f);
    EXPECT_FLOAT_EQ(child->m_Combined._42, 3.0f);
}

TEST(XModelMotionTest, MotionTracksAttachByNameAndSkipTheRest)
{
    CXModel model;
    CXFrame* a = AddFrame(model, "Arm");
    CXFrame* b = AddFrame(model, "Leg");
    Bytes bytes = MotionBytes({{"ARM", {{0, 1.0f}, {10, 2.0f}}},
                               {"Tail", {{0, 7.0f}, {5, 8.0f}, {9, 9.0f}}}, // no such frame
                               {"leg", {{3, 4.0f}}}});
    ASSERT_EQ(model.ReadMotionData(bytes.data(), static_cast<uint32_t>(bytes.size())), 1);
    EXPECT_EQ(a->m_KeyCount, 2u);
    ASSERT_EQ(a->m_Keys.size(), 2u);
    EXPECT_EQ(a->m_Keys[1].time, 10u);
    EXPECT_FLOAT_EQ(a->m_Keys[1].matrix._43, 2.0f);
    EXPECT_EQ(b->m_KeyCount, 1u);
    EXPECT_EQ(b->m_Keys[0].time, 3u);

    // A second track for a frame replaces the first: count and keys agree.
    bytes = MotionBytes({{"Arm", {{0, 1.0f}, {10, 2.0f}}}, {"Arm", {{5, 3.0f}}}});
    ASSERT_EQ(model.ReadMotionData(bytes.data(), static_cast<uint32_t>(bytes.size())), 1);
    EXPECT_EQ(a->m_KeyCount, 1u);
    EXPECT_EQ(a->m_Keys.size(), 1u);
}

TEST(XModelMotionTest, BrokenMotionDataAttachesNothing)
{
    Bytes good = MotionBytes({{"Arm", {{0, 1.0f}, {10, 2.0f}}}, {"Leg", {{0, 1.0f}}}});
    auto patched = [&](size_t at, uint32_t v) {
        Bytes b = good;
        std::memcpy(b.data() + at, &v, 4);
        return b;
    };
    struct Case {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"short track count", Bytes(good.begin(), good.begin() + 3)},
        {"more tracks than there are", patched(0, 3)},
        {"name longer than the file", patched(4, 0x7FFFFFFF)},
        {"empty name length", patched(4, 0)},
        {"more keys than there are", patched(12, 3)},
        {"key count wrapping the size", patched(12, 0x40000000)},
        {"cut inside a key", Bytes(good.begin(), good.end() - 10)},
    };
    for (const Case& c : cases) {
        CXModel model;
        CXFrame* a = AddFrame(model, "Arm");
        EXPECT_EQ(model.ReadMotionData(c.bytes.data(), static_cast<uint32_t>(c.bytes.size())), 0) << c.name;
        EXPECT_TRUE(a->m_Keys.empty()) << c.name;
        EXPECT_EQ(a->m_KeyCount, 0u) << c.name;
    }
    // A name without its NUL inside its length is cut at the length.
    Bytes b;
    PutU32(b, 1);
    PutU32(b, 3);
    PutString(b, "Arm");
    PutU32(b, 0);
    CXModel model;
    CXFrame* a = AddFrame(model, "Arm");
    SetKeys(a, {{0, 1.0f}});
    EXPECT_EQ(model.ReadMotionData(b.data(), static_cast<uint32_t>(b.size())), 1);
    EXPECT_EQ(a->m_KeyCount, 0u);
}

TEST(XModelMotionTest, ShaderModelKeepsTheFirstSkinnedPart)
{
    CShaderModel model;
    CXFrame* other = AddFrame(model, "Other");
    CXFrame* first = AddFrame(model, "First");
    first->AddPart(new CXMeshPart);
    ASSERT_EQ(model.FindSkinnedContainer(), 1);
    other->AddPart(new CXMeshPart); // now the first frame with a part
    EXPECT_EQ(model.FindSkinnedContainer(), 1);
    EXPECT_EQ(model.SkinnedPart(), first->Parts()[0]);
}
