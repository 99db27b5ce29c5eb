// The retrieve's rules as the stage runs them, with a lure whose own motion
// the test scripts so that only the stage's rules move it further: where
// the reel step leaves the lure against the bottom, the structures and the
// shore, when it scrapes and puffs sand; the bite test before the strike
// roll and a lure without appeal that the fish give up on; a nibble that
// lets go of the lure.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "stage/play/StagePlayFixture.h"
#include "support/ScriptedRandom.h"

namespace {

constexpr float kDegree = 0.017453292f;
constexpr float kEyeRadius = 0.03f;

// A lure that goes where the test says on each reel tick (its line eye on
// its position) and keeps the appeal it is given.
class ScriptedLure : public CLure {
public:
    void UpdatePhysics(const D3DXVECTOR3&, const D3DXVECTOR3&, CWaterEffects*, CGameSound*, int32_t) override
    {
        m_Transform.m_Position = m_Next;
        m_Next += m_Step;
    }
    D3DXVECTOR3 m_Next{0, 0, 0};
    D3DXVECTOR3 m_Step{0, 0, 0};
};

// Free fishing at spot 1, aiming; the situations that set a retrieve up.
class RetrieveOuting : public AimingOuting {
public:
    ~RetrieveOuting()
    {
        if (m_Replaced && Stage()) {
            Situation().UseLure(nullptr);
        }
    }

    // The scripted lure in the water in place of the set's current one, its
    // eye at the point, retrieving on a slack line.
    ScriptedLure& ScriptedLureAt(const D3DXVECTOR3& eye, int32_t appeal = 0, float slack = 1.0f)
    {
        CStageProbe s = S();
        m_Replaced = true;
        Situation().UseLure(&m_Lure);
        m_Lure.m_EyeRadius = kEyeRadius;
        m_Lure.m_Appeal = appeal;
        m_Lure.m_Next = eye;
        m_Lure.m_Step = D3DXVECTOR3(0, 0, 0);
        const D3DXVECTOR3 toTip = eye - s.m_Rod.m_Tip;
        LureInWater(eye, D3DXVec3Length(&toTip) + slack);
        return m_Lure;
    }

    // An active fish of the school behind the lure, swimming towards it
    // (or, not facing, turned away from it), approaching it however short
    // the line.
    const CFish* FishApproaching(const D3DXVECTOR3& lure, float behind, bool facing)
    {
        const D3DXVECTOR3 away = lure - S().BoatPosition();
        D3DXVECTOR3 out(away.x, 0, away.z);
        D3DXVec3Normalize(&out, &out);
        return Situation().FishApproachFrom(lure + out * behind, facing ? lure : lure + out * (2.0f * behind));
    }

    // The fish starts to nibble at the lure, for the given frames (-1: as
    // the school sets them).
    bool Nibbling(const CFish* fish, int32_t frames = -1)
    {
        if (!Situation().FishNibbles(fish, S().CurrentLure()->m_Transform.m_Position)) {
            return false;
        }
        if (frames >= 0) {
            Situation().EngagedFishNibblesFor(frames);
        }
        Situation().EnterPhase(PHASE_NIBBLE);
        return true;
    }

    // The camera brought out this far from the boat (it follows the lure
    // from there).
    void CameraFrom(const D3DXVECTOR3& offset)
    {
        CStageProbe s = S();
        D3DXVECTOR3 out = offset;
        D3DXVec3Normalize(&out, &out);
        Situation().PlaceCamera(s.BoatPosition() + offset - out * 3.0f, s.m_CameraRig.Target());
    }

    void BiteThreshold(int32_t threshold)
    {
        StagePlayParams params = S().m_Params;
        params.biteThreshold = threshold;
        Situation().SetPlayParams(params);
    }

    // A point in open water ahead of the boat this far under the surface.
    D3DXVECTOR3 OpenWater(float ahead, float depth)
    {
        D3DXVECTOR3 at = BoatPoint(0, 0, ahead);
        at.y = -depth;
        return at;
    }

    ScriptedLure m_Lure;
    bool m_Replaced = false; // the scripted lure stands in for the set's
};

float Angle(const D3DXVECTOR3& normal) { return std::acos(std::fmin(1.0f, normal.y)) / kDegree; }

float Distance(const D3DXVECTOR3& a, const D3DXVECTOR3& b)
{
    const D3DXVECTOR3 d = a - b;
    return D3DXVec3Length(&d);
}

enum SurfaceKind { BOTTOM, STRUCTURE, SHORE };

// A sphere query against one of the three surfaces the reel step keeps the
// lure out of.
int SphereAgainst(CStageProbe& s, SurfaceKind kind, const D3DXVECTOR3& centre, float radius, D3DXVECTOR3* normal,
                  float* depth)
{
    D3DXVECTOR3 contact;
    switch (kind) {
    case BOTTOM:
        return s.m_LakeBottom.SphereQuery(centre, radius, &contact, normal, depth);
    case STRUCTURE:
        return s.m_Structures.HitSphere(centre, radius, &contact, normal, depth);
    case SHORE:
        return s.m_Collision.HitMesh().HitSphere(centre, radius, &contact, normal, depth);
    }
    return 0;
}

// A flat piece of a surface: a point on it and its normal.
struct Face {
    D3DXVECTOR3 point{0, 0, 0};
    D3DXVECTOR3 normal{0, 1, 0};
    bool found = false;
};

// Whether a sphere of the eye's radius this far out from the face meets
// that face alone: the surface answers with the face's normal and the
// distance, and no other surface is within reach.
bool FaceAlone(CStageProbe& s, SurfaceKind kind, const Face& face)
{
    for (float out : {0.5f, 0.8f, 0.9f}) {
        const D3DXVECTOR3 centre = face.point + face.normal * (out * kEyeRadius);
        D3DXVECTOR3 n;
        float depth = 0;
        if (!SphereAgainst(s, kind, centre, kEyeRadius, &n, &depth) || D3DXVec3Dot(&n, &face.normal) < 0.99999f ||
            std::fabs(depth - out * kEyeRadius) > 1e-4f) {
            return false;
        }
        for (SurfaceKind other : {BOTTOM, STRUCTURE, SHORE}) {
            if (other != kind && SphereAgainst(s, other, centre, 4.0f * kEyeRadius, &n, &depth)) {
                return false;
            }
        }
    }
    return true;
}

// A face of the lake bottom deep under water whose normal leans between lo
// and hi degrees from the vertical.
Face BottomFace(RetrieveOuting& outing, float lo, float hi)
{
    CStageProbe s = outing.S();
    Face face;
    for (float x = -55.0f; x <= 55.0f && !face.found; x += 0.45f) {
        for (float z = -55.0f; z <= 55.0f && !face.found; z += 0.45f) {
            float distance = 0;
            if (!s.m_LakeBottom.SegmentQuery(D3DXVECTOR3(x, 0, z), D3DXVECTOR3(x, -100.0f, z), &face.point,
                                             &face.normal, &distance)) {
                continue;
            }
            const float lean = Angle(face.normal);
            face.found = face.point.y < -1.5f && lean >= lo && lean <= hi && FaceAlone(s, BOTTOM, face);
        }
    }
    return face;
}

// A face of a structure under water, facing up and leaning between lo and
// hi degrees, found from above once the camera has come to the structure
// (only the structures in view answer the queries).
Face StructureFace(RetrieveOuting& outing, float lo, float hi)
{
    Face face;
    for (int32_t kind = 0; kind < STRUCTURE_KIND_COUNT && !face.found; ++kind) {
        if (!STRUCTURE_COLLIDES[kind]) {
            continue;
        }
        for (uint32_t i = 0; i < outing.S().m_Structures.InstanceCount(kind) && !face.found; ++i) {
            const D3DXVECTOR3 at = outing.S().m_Structures.Instances(kind)[i].position;
            outing.ScriptedLureAt(at + D3DXVECTOR3(0, 3.0f, 0));
            outing.CameraFrom(at + D3DXVECTOR3(0, 2.0f, 0) - outing.S().BoatPosition());
            outing.Steps(20);
            CStageProbe s = outing.S();
            for (float dx = -3.0f; dx <= 3.0f && !face.found; dx += 0.15f) {
                for (float dz = -3.0f; dz <= 3.0f && !face.found; dz += 0.15f) {
                    float distance = 0;
                    if (!s.m_Structures.HitSegment(at + D3DXVECTOR3(dx, 6.0f, dz), at + D3DXVECTOR3(dx, -1.0f, dz),
                                                   &face.point, &face.normal, &distance)) {
                        continue;
                    }
                    const float lean = Angle(face.normal);
                    face.found = face.point.y < -0.5f && lean >= lo && lean <= hi && FaceAlone(s, STRUCTURE, face);
                }
            }
        }
    }
    return face;
}

// The shore's wall a little under the water line, straight ahead of the boat.
Face ShoreFace(RetrieveOuting& outing)
{
    CStageProbe s = outing.S();
    Face face;
    for (int turn = 0; turn < 36 && !face.found; ++turn) {
        const float a = static_cast<float>(turn) * 10.0f * kDegree;
        D3DXVECTOR3 from = outing.BoatPoint(0, 0, 0);
        D3DXVECTOR3 to = outing.BoatPoint(200.0f * std::sin(a), 0, 200.0f * std::cos(a));
        from.y = to.y = -0.15f;
        float distance = 0;
        face.found = s.m_Collision.HitMesh().HitSegment(from, to, &face.point, &face.normal, &distance) &&
                     FaceAlone(s, SHORE, face);
    }
    return face;
}

} // namespace

// One reel step against the bottom, a structure or the shore. A lure that
// presses into a surface is pushed straight up while the surface leans less
// than 30 degrees (a structure) or 50 degrees (the bottom and the shore),
// else out along the surface's normal; one whose step crosses a surface is
// put back out of it, 0.5 eye radii off the bottom and 0.8 off a structure or
// the shore, and pushed from there. Moving along the bottom scrapes and
// plays the scrape sound; resting on it does neither; scraping a structure
// is silent. A scrape puffs sand on one draw in eight.
TEST(StageReelStep, TheLureIsKeptOutOfTheBottomTheStructuresAndTheShore)
{
    enum Move { PRESSED, CROSSING, RESTING, SLIDING };
    struct Row {
        const char* what;
        SurfaceKind surface;
        float lo, hi; // the face's lean from the vertical, degrees
        Move move;
        float offset; // CROSSING: out from the crossing point, in eye radii
        bool straightUp;
        int draw; // every random draw of the step
        bool scrapeSound, sandPuff;
    } rows[] = {
        {"bottom, gentle, pressed", BOTTOM, 5, 25, PRESSED, 0, true, 1, true, false},
        {"bottom, 40 degrees, pressed", BOTTOM, 35, 45, PRESSED, 0, true, 1, true, false},
        {"bottom, past 50 degrees, pressed", BOTTOM, 50.5f, 80, PRESSED, 0, false, 1, true, false},
        {"bottom, 40 degrees, crossed", BOTTOM, 35, 45, CROSSING, 0.5f, true, 1, true, false},
        {"bottom, resting", BOTTOM, 5, 25, RESTING, 0, true, 0, false, false},
        {"bottom, sliding, draw 0", BOTTOM, 5, 25, SLIDING, 0, true, 0, true, true},
        {"bottom, sliding, draw 4", BOTTOM, 5, 25, SLIDING, 0, true, 4, true, false},
        {"bottom, sliding, draw 8", BOTTOM, 5, 25, SLIDING, 0, true, 8, true, true},
        {"structure, gentle, pressed", STRUCTURE, 5, 25, PRESSED, 0, true, 1, false, false},
        {"structure, 40 degrees, pressed", STRUCTURE, 35, 45, PRESSED, 0, false, 1, false, false},
        {"structure, gentle, crossed", STRUCTURE, 5, 25, CROSSING, 0.8f, true, 1, false, false},
        {"structure, sliding, draw 0", STRUCTURE, 5, 25, SLIDING, 0, true, 0, false, true},
        {"shore wall, pressed", SHORE, 89, 91, PRESSED, 0, false, 1, false, false},
        {"shore wall, crossed", SHORE, 89, 91, CROSSING, 0.8f, false, 1, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        RetrieveOuting outing;
        ASSERT_TRUE(outing.StartAiming());
        const Face face = row.surface == BOTTOM      ? BottomFace(outing, row.lo, row.hi)
                          : row.surface == STRUCTURE ? StructureFace(outing, row.lo, row.hi)
                                                     : ShoreFace(outing);
        ASSERT_TRUE(face.found) << "no such face at this spot";
        ASSERT_GE(Angle(face.normal), row.lo);
        ASSERT_LE(Angle(face.normal), row.hi);
        CStageProbe s = outing.S();
        const float R = kEyeRadius;
        const D3DXVECTOR3& p = face.point;
        const D3DXVECTOR3& n = face.normal;
        D3DXVECTOR3 along;
        const D3DXVECTOR3 up(0, 1, 0);
        D3DXVec3Cross(&along, &n, &up);
        D3DXVec3Normalize(&along, &along);
        D3DXVECTOR3 from, to;
        switch (row.move) {
        case PRESSED:
            from = p + n * (0.8f * R), to = p + n * (0.5f * R);
            break;
        case CROSSING:
            from = p + n * (2.0f * R), to = p - n * (2.0f * R);
            break;
        case RESTING:
            from = to = p + n * (0.95f * R);
            break;
        case SLIDING:
            from = p + n * (0.9f * R), to = from + along * 0.01f;
            break;
        }
        // Where the rules put the eye: out of a crossed face first, then off
        // the face the sphere presses into, straight up or along its normal.
        D3DXVECTOR3 want = row.move == CROSSING ? p + n * (row.offset * R) : to;
        D3DXVECTOR3 m;
        float depth = 0;
        ASSERT_TRUE(SphereAgainst(s, row.surface, want, R, &m, &depth));
        want += row.straightUp ? D3DXVECTOR3(0, (R - depth) * m.y, 0) : m * (R - depth);

        ScriptedLure& lure = outing.ScriptedLureAt(from);
        lure.m_Next = to;
        outing.Situation().StopSound(GAME_SOUND_SCRAPE);
        auto puffsAtEye = [&] {
            int puffs = 0;
            for (const SplashRecord& r : s.m_WaterEffects.SandPuffs().Records()) {
                puffs += r.live && Distance(D3DXVECTOR3(r.x, r.y, r.z), want) < 0.01f ? 1 : 0;
            }
            return puffs;
        };
        const int puffsBefore = puffsAtEye();
        {
            ScriptedRandom draws({row.draw});
            outing.Step();
        }
        ASSERT_EQ(s.m_PlayPhase, PHASE_RETRIEVE);
        const D3DXVECTOR3 eye = lure.LineEyeWorld();
        EXPECT_NEAR(eye.x, want.x, 1e-4f);
        EXPECT_NEAR(eye.y, want.y, 1e-4f);
        EXPECT_NEAR(eye.z, want.z, 1e-4f);
        EXPECT_EQ(outing.Playing(GAME_SOUND_SCRAPE), row.scrapeSound);
        EXPECT_EQ(puffsAtEye() - puffsBefore, row.sandPuff ? 1 : 0);
    }
}

// The bite test as the retrieve runs it: with more than 5.2 of line out, an
// appeal above the day's threshold and the lure under the surface, the
// school's strike roll picks the nearest approaching fish facing the lure
// and, on a draw its mask lets through, the nibble begins; with any of the
// three missing, no fish is picked at all. A lure without appeal that an
// approaching fish follows loses it after 240 frames more: the fish give up.
TEST(StageBite, TheBiteTestRollsTheStrikeAndALureWithoutAppealLosesItsFish)
{
    struct Row {
        const char* what;
        float line;
        int32_t appeal, threshold;
        float lureY;
        bool facing;
        int draw;   // every random draw of the first step (-1: not scripted)
        int frames; // steps run
        int32_t phase;
        bool picked;    // the school's engaged fish is the approaching one
        bool following; // it still approaches the lure
    } rows[] = {
        {"every condition, a strike draw", 5.3f, 800, 500, -1.0f, true, 0, 1, PHASE_NIBBLE, true, true},
        {"every condition, no strike draw", 5.3f, 800, 500, -1.0f, true, 1, 1, PHASE_RETRIEVE, true, true},
        {"the fish turned away", 5.3f, 800, 500, -1.0f, false, 0, 1, PHASE_RETRIEVE, false, true},
        {"5.2 of line out", 5.2f, 800, 500, -1.0f, true, 0, 1, PHASE_RETRIEVE, false, true},
        {"appeal under the threshold", 5.3f, 800, 900, -1.0f, true, 0, 1, PHASE_RETRIEVE, false, true},
        {"the lure at the surface", 5.3f, 800, 500, 0.01f, true, 0, 1, PHASE_RETRIEVE, false, true},
        {"no appeal for 240 frames", 5.3f, 0, 500, -1.0f, true, -1, 240, PHASE_RETRIEVE, false, true},
        {"no appeal for 241 frames", 5.3f, 0, 500, -1.0f, true, -1, 241, PHASE_RETRIEVE, false, false},
        {"some appeal for 241 frames", 5.0f, 300, 500, -1.0f, true, -1, 241, PHASE_RETRIEVE, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        RetrieveOuting outing;
        ASSERT_TRUE(outing.StartAiming());
        CStageProbe s = outing.S();
        // Within 5 of the rod tip, so that every line of the table is slack.
        D3DXVECTOR3 at = outing.BoatPoint(0, 0, 4.0f);
        at.y = row.lureY;
        ASSERT_LT(Distance(at, s.m_Rod.m_Tip), 5.0f);
        ASSERT_LT(outing.BottomY(at.x, at.z), -2.0f);
        outing.ScriptedLureAt(at, row.appeal);
        outing.Situation().ReelLineTo(row.line);
        outing.BiteThreshold(row.threshold);
        const CFish* fish = outing.FishApproaching(at, 0.6f, row.facing);
        ASSERT_NE(fish, nullptr);
        ASSERT_EQ(s.m_FishSchool.m_Engaged, -1);
        for (int i = 0; i < row.frames; ++i) {
            if (row.draw >= 0 && i == 0) {
                ScriptedRandom draws({row.draw});
                outing.Step();
            } else {
                outing.Step();
            }
            ASSERT_EQ(s.m_PlayPhase, i + 1 < row.frames ? PHASE_RETRIEVE : row.phase) << "step " << i;
        }
        EXPECT_EQ(s.m_FishSchool.EngagedFish() == fish, row.picked);
        if (row.phase == PHASE_NIBBLE) {
            EXPECT_EQ(fish->m_LureState, FISH_NIBBLING);
        } else {
            EXPECT_EQ(fish->m_LureState == FISH_APPROACHING && fish->m_Interested != 0, row.following);
        }
    }
}

// A nibble ends in the strike window when the fish bites; when the fish
// lets go instead (the lure came out of the water, or its nibble ran out
// before it reached the lure) the school lets every fish go and the
// retrieve goes on with the no-appeal count started afresh.
TEST(StageNibble, AFishThatLetsGoLeavesTheLureToTheRetrieve)
{
    struct Row {
        const char* what;
        bool rising;       // the lure comes up out of the water
        int32_t countdown; // the nibble's frames (-1: as the school sets them)
        int32_t phase;     // where the nibble ends
        int minFrames, maxFrames;
    } rows[] = {
        {"the lure out of the water", true, -1, PHASE_RETRIEVE, 1, 1},
        {"the nibble run out", false, 5, PHASE_RETRIEVE, 6, 6},
        {"the fish reaches the lure", false, -1, PHASE_STRIKE_WINDOW, 2, 180},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        RetrieveOuting outing;
        ASSERT_TRUE(outing.StartAiming());
        CStageProbe s = outing.S();
        const D3DXVECTOR3 at = outing.OpenWater(9.0f, 1.0f);
        ASSERT_LT(outing.BottomY(at.x, at.z), -2.5f);
        ScriptedLure& lure = outing.ScriptedLureAt(at);
        const CFish* fish = outing.FishApproaching(at, 3.0f, true);
        ASSERT_NE(fish, nullptr);
        ASSERT_TRUE(outing.Nibbling(fish, row.countdown));
        if (row.rising) {
            lure.m_Next.y = 0.02f;
        }
        int frames = 0;
        while (s.m_PlayPhase == PHASE_NIBBLE && frames < 400) {
            outing.Step();
            ++frames;
        }
        EXPECT_EQ(s.m_PlayPhase, row.phase);
        EXPECT_GE(frames, row.minFrames);
        EXPECT_LE(frames, row.maxFrames);
        if (row.phase == PHASE_RETRIEVE) {
            EXPECT_EQ(s.m_FishSchool.m_Engaged, -1);
            EXPECT_EQ(fish->m_LureState, FISH_UNAWARE);
            EXPECT_EQ(s.m_Retrieve.NoAppealCounter(), 0);
        } else {
            EXPECT_EQ(s.m_FishSchool.EngagedFish(), fish);
            EXPECT_EQ(fish->m_LureState, FISH_HOLDING);
        }
    }
}

// The lure comes home the same way whichever phase sends it: the angler's
// reel-home motion and the line set to 4.2 from the retrieve (lengthened
// from a short line, or taken in on a cancel), to the line there is and 0.7
// more from a lure that landed off the water. Once the motion is over the
// cast is ready again: the casting pose, no fish engaged, no strain, the aim
// camera to settle anew.
TEST(StageLureHome, TheLureComesHomeOnItsLineAndTheCastIsReadyAgain)
{
    enum Start { RETRIEVE_CANCEL, RETRIEVE_SHORT, LANDED_OFF_SHORT };
    struct Case {
        const char* what;
        Start start;
        float line;
        float homeLine;
    } cases[] = {
        {"retrieve, cancelled", RETRIEVE_CANCEL, 9.5f, 4.2f},
        {"retrieve, short line", RETRIEVE_SHORT, 3.0f, 4.2f},
        {"landed off the water, short line", LANDED_OFF_SHORT, 3.45f, 4.15f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AimingOuting outing;
        ASSERT_TRUE(outing.StartAiming());
        CStageProbe s = outing.S();
        const D3DXVECTOR3 tip = s.m_Rod.m_Tip;
        if (c.start == LANDED_OFF_SHORT) {
            const D3DXVECTOR3 at(tip.x, tip.y - 1.0f, tip.z);
            ASSERT_TRUE(outing.Situation().PutLureAt(at, c.line, false));
            outing.Situation().EnterPhase(PHASE_LANDED_OFF_WATER);
        } else {
            const float ahead = c.start == RETRIEVE_CANCEL ? 9.0f : 2.0f;
            ASSERT_NE(outing.LureInWater(outing.BoatPoint(0, -1.0f, ahead), c.line), nullptr);
        }
        outing.Situation().StrainLine(0.5f);
        outing.PhaseStartedAgo(1000);
        outing.Key(DIK_X, c.start == RETRIEVE_CANCEL);
        outing.Step();
        outing.Key(DIK_X, false);
        ASSERT_EQ(s.m_PlayPhase, PHASE_LURE_HOME);
        EXPECT_EQ(s.m_Angler.m_Motion, ANGLER_MOTION_LURE_HOME);
        EXPECT_NEAR(s.m_Line.m_LineLength, c.homeLine, 1e-5f);

        ASSERT_TRUE(outing.StepUntil([](CStageProbe& st) { return st.m_PlayPhase != PHASE_LURE_HOME; }, 600));
        EXPECT_EQ(s.m_PlayPhase, PHASE_CAST_READY);
        EXPECT_EQ(s.m_Angler.m_Motion, ANGLER_MOTION_CAST_POSE);
        EXPECT_EQ(s.m_FishSchool.m_Engaged, -1);
        EXPECT_EQ(s.m_Line.m_Strain, 0.0f);
        EXPECT_EQ(s.m_CameraRig.AimSettled(), 0);
    }
}
