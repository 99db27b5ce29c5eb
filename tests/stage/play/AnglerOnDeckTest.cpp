// The angler as the fight, the landing and the catch show him: his figure
// stands on the boat (no part of it below the deck or floor he is placed
// on) and the camera's eye never comes inside him.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/render/KeyframeModel.h"
#include "stage/play/StagePlayFixture.h"

namespace {

// The drawn figure's vertices as skinned for the current pose, in the frame
// the stage places the angler in (his feet's ground at y = 0).
std::vector<D3DXVECTOR3> FigureInOwnFrame(CStageProbe& s)
{
    std::vector<D3DXVECTOR3> out;
    const CKeyframeModel* figure = s.m_Angler.Figure();
    for (const CXFrame* frame : figure->Frames())
        for (const CXMeshPart* part : frame->Parts()) {
            const ID3DXMesh* mesh = part->DrawMesh();
            const uint8_t* bytes = nullptr;
            if (!mesh || FAILED(mesh->LockVertexBuffer(&bytes))) continue;
            const uint32_t stride = mesh->GetNumBytesPerVertex();
            for (uint32_t v = 0; v < mesh->GetNumVertices(); ++v)
                out.push_back(*reinterpret_cast<const D3DXVECTOR3*>(bytes + size_t(v) * stride));
            mesh->UnlockVertexBuffer();
        }
    return out;
}

struct Checked {
    float lowest = 1e9f; // the figure's lowest point over the frames
    int eyeInside = 0;   // frames whose camera eye stood within the figure's reach
    int frames = 0;
    float nearest = 1e9f; // the eye's least distance to the figure
};

// One frame: the lowest vertex, and whether the camera's eye lies inside the
// box round the figure grown by the near plane's distance.
void Check(CStageProbe& s, Checked* c)
{
    const std::vector<D3DXVECTOR3> figure = FigureInOwnFrame(s);
    ASSERT_FALSE(figure.empty());
    D3DXVECTOR3 lo(1e9f, 1e9f, 1e9f), hi(-1e9f, -1e9f, -1e9f);
    for (const D3DXVECTOR3& v : figure) {
        lo = D3DXVECTOR3(std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z));
        hi = D3DXVECTOR3(std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z));
    }
    c->lowest = std::min(c->lowest, lo.y);
    D3DXVECTOR3 eye;
    TransformToLocal(&eye, s.m_CameraRig.Camera().m_Position, s.m_Angler.m_Transform.WorldMatrix());
    float nearest = 1e9f;
    for (const D3DXVECTOR3& v : figure) {
        const D3DXVECTOR3 d = v - eye;
        nearest = std::min(nearest, D3DXVec3Length(&d));
    }
    c->nearest = std::min(c->nearest, nearest);
    const float nearPlane = 0.1f;
    c->eyeInside += eye.x > lo.x && eye.x < hi.x && eye.y > lo.y && eye.y < hi.y && eye.z > lo.z && eye.z < hi.z &&
                    nearest < nearPlane;
    ++c->frames;
}

} // namespace

// On the casting deck, and on either side's seat through the landing and the
// catch held up: the figure's boots stand on what he is placed on, however
// he crouches, and the camera never looks from inside him.
TEST(AnglerOnDeck, FeetOnTheBoatAndTheEyeOutside)
{
    const float sides[] = {1.0f, -1.0f};
    for (float side : sides) {
        SCOPED_TRACE(side);
        AimingOuting outing;
        ASSERT_TRUE(outing.StartAiming());
        CStageProbe s = outing.S();
        Checked deck;
        for (int i = 0; i < 60; ++i) {
            ASSERT_NO_FATAL_FAILURE(Check(s, &deck));
            outing.Step();
        }
        EXPECT_GE(deck.lowest, -0.001f) << "below the casting deck";
        ASSERT_NE(outing.IntoTheFight(1500, 0.045f), nullptr);
        // The fish comes in from 8 to the boat's side: the near camera takes
        // over and glides in behind the angler.
        Checked fight;
        for (float line = 8.0f; line > 1.3f && s.m_PlayPhase == PHASE_FIGHT; line -= 0.02f) {
            outing.Situation().PutEngagedFishAt(outing.BoatPoint(side * 1.2f, -0.4f, line));
            outing.Situation().ReelLineTo(line);
            outing.Step();
            ASSERT_NO_FATAL_FAILURE(Check(s, &fight));
        }
        // A fish that runs round the boat close in on a long line: the far
        // camera follows it from just beside it.
        for (float a = 0; a < 6.2832f && s.m_PlayPhase == PHASE_FIGHT; a += 0.01f) {
            const float r = 0.6f + 1.4f * a / 6.2832f;
            outing.Situation().PutEngagedFishAt(
                outing.BoatPoint(side * r * std::sin(a), -0.3f, 1.8f + r * std::cos(a)));
            outing.Situation().ReelLineTo(a < 3.0f ? 6.0f : 5.2f);
            outing.Step();
            ASSERT_NO_FATAL_FAILURE(Check(s, &fight));
        }
        ASSERT_EQ(s.m_PlayPhase, PHASE_FIGHT);
        EXPECT_EQ(fight.eyeInside, 0) << "the fight's camera inside the angler";
        outing.BringToTheBoat(side);
        outing.Step();
        ASSERT_EQ(s.m_PlayPhase, PHASE_LANDING);
        Checked landing;
        for (int i = 0; i < 900 && s.m_PlayPhase >= PHASE_LANDING; ++i) {
            ASSERT_NO_FATAL_FAILURE(Check(s, &landing));
            outing.Step();
        }
        EXPECT_GT(landing.frames, 300);
        EXPECT_GE(landing.lowest, -0.001f) << "below the seat's floor";
        EXPECT_EQ(landing.eyeInside, 0) << "the camera inside the angler";
    }
}
