/*
 * Checks the camera flight that moves an eye and a target along two independent point tracks,
 * first from arrays in memory and then from the cam_pos.dat file that holds both. A path is given
 * its tracks, stepped with Advance, and then asked for the eye, the target and m_Done. The
 * expected points between knots come from CCubicSegment itself, so these cases test how steps map
 * to segments, not the curve formula. The file cases build their bytes with CamFile and cut,
 * stretch or falsify them to pin what the reader refuses.
 */
#include "world/environment/CameraPath.h"

#include <gtest/gtest.h>

#include <vector>

#include "sampledata/ByteWrite.h"
#include "support/ScopedWorkDir.h"
#include "world/environment/CamPosFile.h"

namespace {

constexpr float kEps = 1e-3f;

void ExpectPoint(const D3DXVECTOR3& a, const D3DXVECTOR3& b, float eps = kEps)
{
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Both counts come first, then all the eye points, then all the target points, at 12 bytes a
// point. Two eye points and one target point make 4 + 3 x 12 = 40 bytes.
Bytes CamFile(const std::vector<D3DXVECTOR3>& eye, const std::vector<D3DXVECTOR3>& target)
{
    Bytes b;
    PutU16(b, static_cast<uint32_t>(eye.size()));
    PutU16(b, static_cast<uint32_t>(target.size()));
    for (const auto* track : {&eye, &target}) {
        for (const D3DXVECTOR3& p : *track) {
            PutF32(b, p.x);
            PutF32(b, p.y);
            PutF32(b, p.z);
        }
    }
    return b;
}

} // namespace

// Eye and target along their tracks: where they are at the start, after a
// number of steps, and when the path reports done.
TEST(CameraPathTest, TracksRunThroughTheirPointsInThreeHundredSteps)
{
    const std::vector<D3DXVECTOR3> four = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 5, 10}};
    const std::vector<D3DXVECTOR3> two = {{1, 1, 1}, {3, 1, 5}};
    const std::vector<D3DXVECTOR3> one = {{7, 8, 9}};
    const std::vector<D3DXVECTOR3> none;
    // Where a Catmull-Rom segment from b to c lies at t.
    auto curve = [](const D3DXVECTOR3& a, const D3DXVECTOR3& b, const D3DXVECTOR3& c, const D3DXVECTOR3& d, float t) {
        CCubicSegment s;
        s.SetPoints(a, b, c, d);
        return s.Evaluate(t);
    };
    // A two-point track has one segment for all 300 steps, so step 100 lies at t = 1/3. With no
    // neighbours beyond its ends, each end point stands in for its own missing neighbour.
    const D3DXVECTOR3 twoThird = curve(two[0], two[0], two[1], two[1], 1.0f / 3);
    // Four points make three segments of 100 steps, so step 150 is the middle of the second one,
    // between points 1 and 2.
    const D3DXVECTOR3 fourMid = curve(four[0], four[1], four[2], four[3], 0.5f);
    struct Case {
        const char* name;
        // The cases hold references, so the vectors above, the empty one included, must be named
        // locals that outlive the table.
        const std::vector<D3DXVECTOR3>& eye;
        const std::vector<D3DXVECTOR3>& target;
        int steps;
        D3DXVECTOR3 eyeAt, targetAt;
        int done;
    };
    // The end is tested at 302 steps, a little past 300, so rounding in the summed step cannot
    // decide the result. An empty track neither moves nor holds back the other one, but with two
    // empty tracks nothing can ever set done.
    const Case cases[] = {
        {"four points at the start", four, two, 0, {0, 0, 0}, {1, 1, 1}, 0},
        {"four points, one segment each 100 steps", four, two, 100, {10, 0, 0}, twoThird, 0},
        {"two points, halfway", two, four, 150, {2, 1, 3}, fourMid, 0},
        {"both at their last points", four, two, 302, {0, 5, 10}, {3, 1, 5}, 1},
        {"rests on the last points", four, two, 400, {0, 5, 10}, {3, 1, 5}, 1},
        {"an empty target stays at the origin", four, none, 150, fourMid, {0, 0, 0}, 0},
        {"an empty target: done by the eye alone", four, none, 302, {0, 5, 10}, {0, 0, 0}, 1},
        {"one point is done at the first step", one, one, 1, {7, 8, 9}, {7, 8, 9}, 1},
        {"two empty tracks never end", none, none, 500, {0, 0, 0}, {0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCameraPath path;
        path.SetTracks(c.eye.data(), static_cast<uint32_t>(c.eye.size()), c.target.data(),
                       static_cast<uint32_t>(c.target.size()));
        for (int i = 0; i < c.steps; ++i)
            path.Advance();
        D3DXVECTOR3 eye, target;
        path.GetEye(&eye);
        path.GetTarget(&target);
        // The tolerance is wider than kEps but still catches a slip of one step at a knot: at (10,
        // 0, 0) the curve's tangent is (5, 0, 5) per segment, so one step in 100 moves x by about
        // 0.05.
        ExpectPoint(eye, c.eyeAt, 0.02f);
        ExpectPoint(target, c.targetAt, 0.02f);
        EXPECT_EQ(path.m_Done, c.done);
    }
}

TEST(CameraPathTest, RewindGoesBackToTheStart)
{
    const std::vector<D3DXVECTOR3> eye = {{0, 0, 0}, {4, 0, 0}, {4, 0, 4}};
    CCameraPath path;
    path.SetTracks(eye.data(), 3, eye.data(), 3);
    for (int i = 0; i < 302; ++i)
        path.Advance();
    ASSERT_EQ(path.m_Done, 1);
    path.Rewind();
    EXPECT_EQ(path.m_Done, 0);
    D3DXVECTOR3 p;
    path.GetEye(&p);
    ExpectPoint(p, {0, 0, 0});
}

// The file: counts against length, an empty file, bytes after the points.
TEST(CameraPathTest, ReadsTheFileAndRefusesShortOnes)
{
    const std::vector<D3DXVECTOR3> eye = {{1, 2, 3}, {4, 5, 6}};
    const std::vector<D3DXVECTOR3> target = {{7, 8, 9}};
    Bytes good = CamFile(eye, target);
    Bytes longer = good;
    longer.push_back(0xAB);
    Bytes shortByOne(good.begin(), good.end() - 1);
    Bytes lying = good;
    // The low byte of the eye count comes first. The file now claims 255 + 1 points, or 3076
    // bytes, but holds 40.
    lying[0] = 0xFF; // 255 eye points announced
    struct Case {
        const char* name;
        Bytes bytes;
        int ok;
        uint16_t eyeCount, targetCount;
    };
    const Case cases[] = {
        {"two and one points", good, 1, 2, 1},
        {"bytes after the points are ignored", longer, 1, 2, 1},
        {"an empty file holds two empty tracks", {}, 1, 0, 0},
        {"one byte short", shortByOne, 0, 0, 0},
        {"counts that promise more than the file holds", lying, 0, 0, 0},
        {"shorter than the counts", {1, 0, 0}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCamPosFile file;
        EXPECT_EQ(file.ReadFromMemory(c.bytes.data(), c.bytes.size()), c.ok);
        const D3DXVECTOR3* points = nullptr;
        // 99 is a marker that no case expects, so a count of 0 after a refused read shows that
        // GetTrack really wrote it.
        uint16_t count = 99;
        file.GetTrack(0, &points, &count);
        EXPECT_EQ(count, c.eyeCount);
        if (c.eyeCount > 0) ExpectPoint(points[1], eye[1]);
        file.GetTrack(1, &points, &count);
        EXPECT_EQ(count, c.targetCount);
        // Only tracks 0 and 1 exist; any other index must leave the caller's count as it was.
        count = 77;
        file.GetTrack(2, &points, &count);
        EXPECT_EQ(count, 77);
    }
}

TEST(CameraPathTest, LoadsFromTheSpotFolderAndKeepsTracksOnFailure)
{
    ScopedWorkDir cwd;
    ASSERT_TRUE(cwd.Ok());
    const std::vector<D3DXVECTOR3> eye = {{0, 10, 0}, {0, 2, -2}};
    ASSERT_TRUE(ScopedWorkDir::Write("data/Point2/cam_pos.dat", CamFile(eye, eye)));
    // Announces five eye points and then ends, so this load fails on content, while Point4 below
    // fails because there is no file.
    ASSERT_TRUE(ScopedWorkDir::Write("data/Point3/cam_pos.dat", {5, 0, 0, 0}));
    CCameraPath path;
    ASSERT_EQ(path.Load("Data\\Point2\\"), 1);
    for (int i = 0; i < 300; ++i)
        path.Advance();
    // A failed load must keep both the old tracks and the position reached: the eye still rests on
    // its last point after 300 steps, not back at the first.
    EXPECT_EQ(path.Load("Data\\Point3\\"), 0);
    EXPECT_EQ(path.Load("Data\\Point4\\"), 0);
    D3DXVECTOR3 p;
    path.GetEye(&p);
    ExpectPoint(p, {0, 2, -2});
}
