// What the two lures that work on the surface share: the floating minnow
// that walks from side to side and the popper that zigzags and pops. Both
// hold at the water line, face the rod at their own height, carry a sideways
// drift from tick to tick and turn smoothly toward where they move.
#pragma once

#include <cstdint>

#include "world/tackle/HookedLure.h"

class CTopwaterLure : public CHookedLure {
public:
    D3DXVECTOR3 m_PrevDir{0, 0, 1}; // unit horizontal direction to the rod tip last tick
    D3DXVECTOR3 m_Drift{0, 0, 0};
    float m_YawAdj = 0; // radians

protected:
    // The level direction from the lure to the rod tip.
    D3DXVECTOR3 DirectionToTip(const D3DXVECTOR3& rodTip) const;
    // Gravity on the carried motion, the lift back to y = 0, and the facing:
    // at the rod tip while in the air above airHeight (which also clears the
    // turn and drift), else level toward it.
    void HoldAtSurface(const D3DXVECTOR3& rodTip, float airHeight);
    // The side the direction to the tip swung to since last tick: +1, -1 or
    // 0 inside the dead band; side gets the direction turned a right angle.
    int32_t SwingSide(const D3DXVECTOR3& dir, D3DXVECTOR3* side) const;
    // Adds the drift and keeps 95 percent of what moved the lure since A.
    void ApplyDrift(const D3DXVECTOR3& a);
    // Eases yawAdj toward the angle between the nose and the motion since O.
    void SmoothHeading(const D3DXVECTOR3& start);
    // The heading of the nose plus yawAdj, for the wake rings.
    float WakeHeading() const;
};

// v turned about the vertical by the angle.
D3DXVECTOR3 LureTurnY(const D3DXVECTOR3& v, float angle);
