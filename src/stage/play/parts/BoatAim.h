// The boat and the aim of the cast: the boat steered by the stick or the
// dial and kept inside the movement area, the cast target moved by the
// stick or dragged with the cursor and kept on the water ahead, and whether
// the aim is blocked (the target outside the band a cast may reach). The
// stage's boat-and-aim and cast-ready steps advance it, handing it the world
// it moves at each call; the cast-ready step asks it whether a cast may go.
#pragma once

#include <cstdint>

#include "engine/platform/GameSound.h"
#include "engine/render/Camera.h"
#include "engine/render/CollisionMesh.h"
#include "stage/play/StageTypes.h"
#include "world/fish/Angler.h"
#include "world/tackle/Boat.h"
#include "world/tackle/CastDial.h"
#include "world/tackle/CastTarget.h"

class CKeyMouseInput;

// What the boat and the aim move and read, handed over at each step.
struct BoatAimWorld {
    CBoat& boat;
    CAngler& angler;
    CCastDial& dial;
    CCastTarget& target;
    CGameSound& sound;
    const CCollisionMesh& moveArea; // where the boat may go
    const CCollisionMesh& shore;    // what the aim may not cross
    const CCamera& camera;
    const StagePlayParams& params;
};

class CBoatAim {
public:
    // The boat's four hull points against the movement area: how many touch
    // it, and the level push out of it.
    static int32_t BoatHitsArea(const CBoat& boat, const CCollisionMesh& area, D3DXVECTOR3* push);
    // Whether the boat's two diagonals cross the movement area's edge.
    static int32_t BoatEdgesHit(const CBoat& boat, const CCollisionMesh& area);

    // One frame's steering: a turn and a move, each taken back when the boat
    // would still touch the area; the engine sounds; the angler's pose.
    void SteerBoat(CKeyMouseInput* input, const BoatAimWorld& world);
    // One frame's aim: the target moved and kept in reach, the blocked flag
    // set, the target and the angler turned toward each other.
    void AimCast(CKeyMouseInput* input, const BoatAimWorld& world);

    int32_t AimBlocked() const { return m_AimBlocked; }

private:
    int32_t m_AimBlocked = 0;
};
