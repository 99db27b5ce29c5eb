// The lure base class and the hooks that hang from hard baits. One object of
// a kind derived from CLure stands in each slot of the lure set; the play
// phases drive the current one: it hangs below the rod tip while aiming,
// flies along a curve when cast, moves through the water under the reel's
// pull, and comes back. The base holds the placement, the cast flight with
// its obstacle and ground tests, the hanging motion, the turn about the line
// eye, the appeal counting the bite test reads, and the reflection draw.
// Every per-tick number is per fixed step; the water is the plane y = 0.
#pragma once

#include <cstdint>

#include "engine/render/QuadCurve.h"
#include "engine/render/Transform.h"
#include "host/dx/DxMath.h"
#include "host/gfx/D3D8.h"

class CCollisionMesh;
class CGameSound;
class CLakeBottom;
class CModel;
class CModelLibrary;
class CStructureSet;
class CTextureLibrary;
class CWaterEffects;

// The cast types StartCast takes (the values are the ones passed).
constexpr int32_t CAST_SKIP = 15;        // lands short and skips on in 2 or 3 hops
constexpr int32_t CAST_OVERHEAD = 16;    // one arc, its control point raised 0.4
constexpr int32_t CAST_CURVE_LEFT = 17;  // one arc bent 1 to the left of the aim line
constexpr int32_t CAST_CURVE_RIGHT = 18; // the same to the right

// Maps camera-space reflection vectors onto "ref.dds"; the lures and the cast
// dial draw their shine with it.
extern const D3DXMATRIX g_LureTexMatrix;

// How a hanging end swings: its distance from the attach point, the fall per
// tick above and below the water, whether its motion carries on under water,
// and the share of that motion kept.
struct LureSwing {
    float length;
    float gravityAir;
    float gravityWater;
    int32_t carryInWater;
    float keepAir;
    float keepWater;
};

// A hook: 0.01 long, falling 0.001 in the air and 0.0005 under water,
// keeping 99.9 and 85 percent of its motion.
extern const LureSwing g_HookSwing;

// A hook hanging from an attach point of the lure (and the spinner's clevis,
// which swings the same way on other numbers).
class CLureHook {
public:
    // The end hangs length below the attach point.
    void Init(float x, float y, float z, float length = 0.01f);
    // Hangs the end straight below the attach point carried by the lure's world matrix.
    void Reset(const D3DXMATRIX& lureWorld, float length = 0.01f);
    // One tick of swinging under gravity after the lure moved.
    void Update(const D3DXMATRIX& lureWorld) { Swing(lureWorld, g_HookSwing); }
    void Swing(const D3DXMATRIX& lureWorld, const LureSwing& swing);

    CTransform m_Transform;             // at the attach point, tilted toward the end, turned to the heading
    D3DXVECTOR3 m_AttachPoint{0, 0, 0}; // model space
    D3DXVECTOR3 m_EndPoint{0, 0, 0};    // world space
    D3DXVECTOR3 m_PrevEndPoint{0, 0, 0};
    D3DXVECTOR3 m_EndVelocity{0, 0, 0};
};

// The orientation of a part hanging from its attach point along toAttach
// (from the hanging end to the attach point): tilted from straight down
// toward the end, identity when it hangs straight.
void LureHangingTilt(const D3DXVECTOR3& toAttach, D3DXMATRIX* orientation);
// The heading a hanging part turns to from the lure's forward row.
float LureHeadingOfWorld(const D3DXMATRIX& lureWorld);

class CLure {
public:
    CLure();
    virtual ~CLure() = default;
    CLure(const CLure&) = delete;
    CLure& operator=(const CLure&) = delete;

    // ---- the twelve operations, in slot order after the destructor ----
    // Models, attachments and per-model constants; 1 or 0. The base loads nothing.
    virtual int Load(IDirect3DDevice8* device, int32_t model, CModelLibrary* models, CTextureLibrary* textures);
    // Swings hooks, strands or blades after the lure moved.
    virtual void UpdateAttachments();
    // The same in the water, where the soft lure's body collides.
    virtual void UpdateAttachmentsInScene(const CCollisionMesh* obstacles, const CLakeBottom* bottom,
                                          const CStructureSet* structures);
    // One reel tick in the water. pull: the displacement the reeled line
    // imposes this tick (its length the retrieve speed); approaching:
    // nonzero while a fish of the school approaches the lure. The effects
    // and the sound may be null (nothing is spawned or played).
    virtual void UpdatePhysics(const D3DXVECTOR3& pull, const D3DXVECTOR3& rodTip, CWaterEffects* effects,
                               CGameSound* sound, int32_t approaching);
    virtual void Draw(IDirect3DDevice8* device);
    virtual void DrawFaded(IDirect3DDevice8* device, float alpha);
    virtual HRESULT RestoreDeviceObjects(IDirect3DDevice8* device);
    virtual HRESULT InvalidateDeviceObjects();
    // Frees hooks, strands and buffers; the models stay in the library.
    virtual void Release();
    // Puts hooks or strands back to their rest places.
    virtual void ResetAttachments();
    virtual void SetGroundContact(int32_t flag);

    // ---- cast flight and hanging ----
    void StartCast(const D3DXVECTOR3& start, const D3DXVECTOR3& target, float speed, int32_t castType);
    // One tick of flight; 1 when the lure touched the obstacle mesh or the
    // bottom (either may be null) this tick.
    int32_t UpdateCastFlight(const CCollisionMesh* obstacles, const CLakeBottom* bottom);
    // One tick of hanging on a line of the length below the rod tip.
    void FollowRodTip(const D3DXVECTOR3& tip, float length);
    // Turns the lure about the vertical axis through its line eye.
    void RotateAboutLineEye(float angle);

    // The line eye in world space, by the world matrix of the position and
    // orientation as they are now.
    D3DXVECTOR3 LineEyeWorld() const;
    // Carried to a point as it stands; come down there at the end of its
    // flight, in the water or not.
    void MoveTo(const D3DXVECTOR3& at) { m_Transform.m_Position = at; }
    void ComeDownAt(const D3DXVECTOR3& at, bool inWater);
    // The appeal a fish answers, 0 to 1000.
    void SetAppeal(int32_t appeal) { m_Appeal = appeal; }

    CTransform m_Transform;
    CQuadCurve m_CastCurve;
    float m_CurveParam = 0;
    float m_FlightSpeed = 0;
    int32_t m_FlightDone = 0;
    int32_t m_Skipping = 0;
    int32_t m_FirstHopDone = 0;
    int32_t m_HopsLeft = 0;
    D3DXVECTOR3 m_CastTarget{0, 0, 0};
    D3DXVECTOR3 m_LineEye{0, 0, 0};
    D3DXVECTOR3 m_Velocity{0, 0, 0};
    int32_t m_WaterTicks = 0;
    int32_t m_FreshInWater = 0;
    float m_WobblePhase[3] = {0, 0, 0};
    int32_t m_MovingTicks = 0;
    int32_t m_StillTicks = 0;
    int32_t m_Appeal = 0; // 0 to 1000
    float m_EyeRadius = 0.03f;
    int32_t m_InWater = 0; // kept by the play phases

protected:
    // ---- the common steps of the kinds' retrieve ticks ----
    // y -= 0.001 with ground contact, else 0.02, when above the water.
    void AirFall(int32_t groundContact);
    // While fresh in the water: a bubble with chance 1 in chance, for
    // duration ticks; drop lowers the bubble below the line eye.
    void LandingBubbles(CWaterEffects* effects, int32_t chance, int32_t duration, float drop = 0.05f);
    // A ring when the lure came up through y = -0.05 this tick.
    void RisingRing(CWaterEffects* effects, float startY);
    // movingLimit 0: none.
    void CountAppeal(int32_t approaching, float measure, float threshold, int32_t increment, int32_t movingLimit,
                     int32_t stillLimit);
    // Rebuilds the world matrix from M and takes position and orientation from it.
    void SetFromMatrix(const D3DXMATRIX& m);
    void ClearWobble();

    // The reflection draw's stage-1 states, and their reset.
    static void BeginReflection(IDirect3DDevice8* device, IDirect3DTexture8* reflection);
    static void EndReflection(IDirect3DDevice8* device, uint32_t texCoordIndex);

private:
    // Puts the line eye on a contact: segment hit (eye to H + 0.8 r n) or
    // sphere push (straight up for a floor flatter than 50 degrees, else
    // along the normal).
    void OnSegmentHit(const D3DXVECTOR3& hit, const D3DXVECTOR3& normal);
    void OnSpherePush(const D3DXVECTOR3& normal, float distance);
};

// The heading of a horizontal direction (x, z), for turning ripple rings:
// atan2(-x, -z), finite for the zero direction.
float LureHeadingOf(float x, float z);

// Small vector helpers of the lure code: the zero vector normalises to zero.
D3DXVECTOR3 LureNormalize(const D3DXVECTOR3& v);
// acos with the argument clamped to -1 .. 1.
float LureAcos(float c);
