// The cast flight's contacts with the shore, the structures' mesh and the
// bed, and the retrieve steps that spawn into the water effects.
#include "world/tackle/Lure.h"

#include "engine/platform/GameRandom.h"
#include "engine/render/CollisionMesh.h"
#include "engine/render/MathHelpers.h"
#include "world/environment/LakeBottom.h"
#include "world/environment/WaterEffects.h"

namespace {

const D3DXVECTOR3 kUp(0, 1, 0);

// 50 degrees: a contact normal nearer the vertical than this is a floor.
constexpr float kFloorLimit = 0.8726646f;

} // namespace

// Shifts the whole lure by the distance its line eye has to move, leaving the orientation alone.
// With a radius of 0.03 the eye ends 0.024 off the surface, so its sphere still reaches 0.006 into
// a flat one.
void CLure::OnSegmentHit(const D3DXVECTOR3& hit, const D3DXVECTOR3& normal)
{
    D3DXVECTOR3 eye = LineEyeWorld();
    m_Transform.m_Position += hit + normal * (0.8f * m_EyeRadius) - eye;
    m_Velocity = D3DXVECTOR3(0, 0, 0);
    ClearWobble();
}

void CLure::OnSpherePush(const D3DXVECTOR3& normal, float distance)
{
    // The depth of the sphere in the surface: a radius of 0.03 and a distance of 0.024 give a push
    // of 0.006.
    float push = m_EyeRadius - distance;
    // For a unit normal, y is the cosine of its angle from the vertical. A y of 0.8 is about 37
    // degrees and lifts the lure straight up, so a gentle slope does not shift it sideways; 0.6 is
    // about 53 degrees and pushes it along the normal.
    if (LureAcos(normal.y) < kFloorLimit) {
        m_Transform.m_Position.y += push;
    } else {
        m_Transform.m_Position += normal * push;
    }
    m_Velocity = D3DXVECTOR3(0, 0, 0);
    ClearWobble();
}

// Advances the curve, starts the next hop or ends the flight, places the lure, then resolves
// contacts. A contact is only reported through the result; m_FlightDone is set here solely by the
// end of the last arc.
int32_t CLure::UpdateCastFlight(const CCollisionMesh* obstacles, const CLakeBottom* bottom)
{
    int32_t result = 0;
    m_CurveParam += m_FlightSpeed;
    if (m_CurveParam > 1.0f) {
        int32_t ended = 1;
        if (m_Skipping) {
            m_HopsLeft -= 1;
            D3DXVECTOR3 p = m_CastCurve.Evaluate(1.0f);
            if (m_HopsLeft >= 1) {
                ended = 0;
                D3DXVECTOR3 next = m_CastTarget;
                float raise = 0.05f;
                if (m_HopsLeft >= 2) {
                    // Shares the remaining way among the hops still to come, with a random factor.
                    // If the random fraction is 0.5, f is 1: with 2 hops left the hop covers half
                    // the way to the target, with 3 a quarter. The last hop skips this and lands
                    // on the target itself.
                    float k = 0.5f / static_cast<float>(m_HopsLeft - 1);
                    float f = 0.5f + GameRandFraction();
                    next = p + (m_CastTarget - p) * (f * k);
                    raise = 0.1f;
                }
                CTransform guide;
                guide.m_Position = p;
                guide.LookAt(m_CastTarget, kUp);
                guide.MoveForwardLevel(0.5f * Vec3Length(next - p));
                guide.m_Position.y += raise;
                m_CastCurve.SetPoints(p, guide.m_Position, next);
                m_CurveParam = 0;
                if (m_HopsLeft >= 2) {
                    // The speed is curve parameter per tick, so the shorter arcs take a larger
                    // one. Counting down from 3 hops, a speed v becomes 4v on the second arc and
                    // 5.2v on the last.
                    if (!m_FirstHopDone) {
                        m_FlightSpeed *= 4.0f;
                        m_FirstHopDone = 1;
                    }
                } else {
                    m_FlightSpeed *= 1.3f;
                }
            }
        }
        if (ended) {
            ClearWobble();
            m_FlightDone = 1;
            // Clamped so that the evaluation below puts the lure exactly on the end of the curve.
            m_CurveParam = 1.0f;
        }
    }

    // Taken before the move, so that the segment tests cover the whole path of the eye in this
    // tick and not just its end.
    D3DXVECTOR3 e0 = LineEyeWorld();
    m_Transform.m_Position = m_CastCurve.Evaluate(m_CurveParam);
    m_Velocity += (m_Transform.m_Position - e0) * 0.2f;
    m_Velocity *= 0.7f;
    D3DXVECTOR3 e1 = LineEyeWorld();

    D3DXVECTOR3 point, normal;
    float amount = 0;
    if (obstacles) {
        if (obstacles->HitSegment(e0, e1, &point, &normal, &amount)) {
            OnSegmentHit(point, normal);
            result = 1;
        }
        // The eye is computed afresh for each later test, because the contact before it may have
        // moved the lure.
        if (obstacles->HitSphere(LineEyeWorld(), m_EyeRadius, &point, &normal, &amount)) {
            OnSpherePush(normal, amount);
            result = 1;
        }
    }
    if (bottom) {
        if (bottom->SegmentQuery(e0, LineEyeWorld(), &point, &normal, &amount)) {
            OnSegmentHit(point, normal);
            result = 1;
        }
        if (bottom->SphereQuery(LineEyeWorld(), m_EyeRadius, &point, &normal, &amount)) {
            OnSpherePush(normal, amount);
            return 1;
        }
    }
    return result;
}

// Does nothing once the lure is no longer fresh. The chance is a divisor and must not be 0. The
// random number is drawn even without effects, so a null pointer does not change the random
// sequence. Counting from 0 with a duration of 60, the 61st call ends the freshness.
void CLure::LandingBubbles(CWaterEffects* effects, int32_t chance, int32_t duration, float drop)
{
    if (!m_FreshInWater) {
        return;
    }
    if (GameRand() % chance == 0) {
        D3DXVECTOR3 eye;
        TransformCoord(&eye, m_LineEye, m_Transform.m_Orientation);
        eye += m_Transform.m_Position;
        if (effects) {
            effects->SpawnBubble(eye.x, eye.y - drop, eye.z, 0.01f);
        }
    }
    m_WaterTicks += 1;
    if (m_WaterTicks > duration) {
        m_FreshInWater = 0;
    }
}

void CLure::RisingRing(CWaterEffects* effects, float startY)
{
    const D3DXVECTOR3& p = m_Transform.m_Position;
    // Tests for a crossing, not a depth: a rise from -0.06 to -0.04 makes one ring, while going on
    // from -0.04 makes none. startY must therefore be the height before this tick's move.
    if (startY < -0.05f && p.y >= -0.05f && effects) {
        effects->SpawnRipple(p.x, p.y, p.z, 0);
    }
}
