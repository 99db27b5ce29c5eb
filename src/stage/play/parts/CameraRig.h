// The play camera and its moves, one per situation (behind the boat, the
// glides to the boat and to the aim, the cast and the lure followed, the far
// and the near fight, the lost fish, the landing, the catch on show), the
// point it looks at, the view above or under water, the reflection camera
// the spots mirror from it, and the two flags the steps ask (the aim camera
// settled, the near fight view taken). The stage's steps and CFishFight move
// it, handing it the boat, angler, lure and the lake it keeps clear of at
// each call.
#pragma once

#include <cstdint>

#include "engine/render/Camera.h"
#include "engine/render/CollisionMesh.h"
#include "host/gfx/D3D8.h"
#include "world/environment/LakeBottom.h"
#include "world/environment/StructureSet.h"
#include "world/fish/Angler.h"
#include "world/fish/Fish.h"
#include "world/tackle/Boat.h"
#include "world/tackle/CastTarget.h"
#include "world/tackle/FishingRod.h"

class CCatchDisplay;
class CLure;

// What the camera follows and keeps clear of, handed over at each move.
struct CameraRigWorld {
    CBoat& boat;
    D3DXVECTOR3 deck; // the boat's deck, where the angler stands
    CAngler& angler;
    const CFishingRod& rod;
    const CCastTarget& target;
    CLakeBottom& bottom;
    CStructureSet& structures;
    const CCollisionMesh& shore; // what the camera keeps on its side above water
    const CLure* lure;           // null while the lures are not loaded
    const CFish* engagedFish;    // null while no fish is on the lure
};

class CStageCameraRig {
public:
    // ---- placing the camera outright ----
    // The projection over the play screen, handed to the device (when there is one).
    void SetProjection(IDirect3DDevice8* device, float fovY, float farZ);
    // The placement cleared to its start.
    void Reset() { m_Camera.Reset(); }
    // The camera at an eye looking at a target.
    void PlaceAt(const D3DXVECTOR3& eye, const D3DXVECTOR3& target);
    // The camera at an eye looking toward a target, the point it looks at one
    // step ahead along its view.
    void LookAlong(const D3DXVECTOR3& eye, const D3DXVECTOR3& target);
    // The camera level at a place, pitched, its view made.
    void PlacePitched(const D3DXVECTOR3& at, float pitch);
    // The view made from the placement.
    void SetViewFromWorld() { m_Camera.SetViewFromWorld(); }
    // The placement's world matrix, made afresh.
    const D3DXMATRIX& WorldMatrix() { return *m_Camera.GetWorldMatrix(); }
    // The view switched above or under water by the camera's height, the far
    // plane with it; true when the camera is under water.
    bool UpdateView(IDirect3DDevice8* device);
    // The day starts with the view above water.
    void StartAboveWater() { m_ViewFlag = 0; }
    // The reflection camera's projection over its texture.
    void ResetReflectionCamera();
    // The reflection camera mirrored below the surface from the camera,
    // looking at the mirrored target (the screen's projection with it when
    // asked); its view made.
    const CCamera& MirrorReflectionCamera(bool screenProjection);

    // ---- the moves ----
    void PlaceBehindBoat(const CameraRigWorld& world);
    // One step toward the place behind the boat; how far the camera moved.
    float GlideToBoat(const CameraRigWorld& world);
    // One step toward the aim view beside the boat; the settled flag set.
    void GlideToAim(const CameraRigWorld& world);
    void PlaceLanding(const CameraRigWorld& world);
    void FollowCast(const CameraRigWorld& world);
    // The lure followed under water, or, landed off the water, from above.
    void FollowLure(const CameraRigWorld& world, bool landedOff);
    // The fight seen near from the angler once the line is short, else far at the lure.
    void FightView(const CameraRigWorld& world, float lineLength);
    void FarFight(const CameraRigWorld& world);
    void NearFight(const CameraRigWorld& world);
    void LostFish(const CameraRigWorld& world);
    // The camera looking at the loose line's end.
    void LookAtLooseLine(const D3DXVECTOR3& looseEnd);
    void Landing(const CameraRigWorld& world);
    // The swing round the fish held at the hand.
    void ShowFish(const CameraRigWorld& world, CCatchDisplay& display, const D3DXVECTOR3& hold);
    // The zoom toward the fish held at the hand.
    void ShowFishZoom(IDirect3DDevice8* device, const D3DXVECTOR3& hold);
    // The aim camera to settle again.
    void UnsettleAim() { m_AimCameraSettled = 0; }

    // A goal moved out of the structures, the bottom and the shore (above
    // the water), each as asked.
    void CorrectGoal(const CameraRigWorld& world, D3DXVECTOR3* goal, int32_t structures, int32_t bottom,
                     int32_t shore) const;

    const CCamera& Camera() const { return m_Camera; }
    const D3DXVECTOR3& Target() const { return m_CameraTarget; }
    const CCamera& ReflectionCamera() const { return m_ReflectionCamera; }
    int32_t UnderWater() const { return m_ViewFlag; }
    int32_t NearFightView() const { return m_NearFightCamera; }
    int32_t AimSettled() const { return m_AimCameraSettled; }

private:
    void LookAtTarget();

    CCamera m_Camera;
    D3DXVECTOR3 m_CameraTarget{0, 0, 1};
    CCamera m_ReflectionCamera;
    int32_t m_ViewFlag = 0; // 1 while the camera is under water
    int32_t m_NearFightCamera = 0;
    int32_t m_AimCameraSettled = 0;
};
