/*
 * Turns a swim code into yaw and roll angles for a pair of fins and draws the pair with the world
 * matrices built from them. Update advances a phase, eases the angles toward a sine or a folded
 * pose and places both fins under the parent matrix. Draw and DrawFaded use the matrices the last
 * Update left, so Update has to come first in a frame. The back fins share loading, placing and
 * drawing and replace only the motion.
 */
#include "world/fish/FishFins.h"

#include <cmath>

#include "engine/render/Model.h"
#include "engine/render/ModelLibrary.h"

namespace {

// Moves by at most step and lands exactly on the target once within it, so the angle never
// overshoots: from 0 toward 0.1 by 0.08 it gives 0.08, then 0.1.
float StepToward(float current, float target, float step)
{
    float d = target - current;
    if (std::fabs(d) <= step) {
        return target;
    }
    return current + (d > 0 ? step : -step);
}

// A code in neither this set nor Folded, such as 5, leaves the angles as they are; the fins still
// follow the parent.
bool Flapping(int32_t code) { return code == 0 || code == 11 || code == 16; }

bool Folded(int32_t code) { return code == 3 || code == 4 || code == 6 || code == 10 || code == 12 || code == 13; }

void PlaceFin(CTransform& t, D3DXMATRIX& world, const D3DXVECTOR3& hinge, float yaw, float roll,
              const D3DXMATRIX& parent)
{
    t.Reset();
    // The hinge is brought to the origin so that both rotations turn the fin about it, yaw before
    // roll; the offset is put back before the parent is applied.
    t.m_Position = -hinge;
    D3DXMATRIX r;
    D3DXMatrixRotationY(&r, yaw);
    t.ApplyParent(r);
    D3DXMatrixRotationZ(&r, roll);
    t.ApplyParent(r);
    t.m_Position += hinge;
    D3DXMatrixMultiply(&world, t.GetWorldMatrix(), &parent);
}

} // namespace

CFishFins::CFishFins() : CFishFins("fin_l.xop", "fin_r.xop", D3DXVECTOR3(0.6f, 0.18f, 0.0f)) {}

// The right hinge is the left one mirrored in x. The names are kept as pointers, so the strings
// must outlive the object, as literals do.
CFishFins::CFishFins(const char* left, const char* right, const D3DXVECTOR3& leftHinge)
    : m_LeftHinge(leftHinge), m_RightHinge(-leftHinge.x, leftHinge.y, leftHinge.z), m_LeftName(left), m_RightName(right)
{
    D3DXMatrixIdentity(&m_LeftWorld);
    D3DXMatrixIdentity(&m_RightWorld);
}

int CFishFins::LoadPair(IDirect3DDevice8* device, CModelLibrary* models, CTextureLibrary* textures)
{
    if (models == nullptr) {
        return 0;
    }
    m_Left = models->GetXop(device, m_LeftName, 8, D3DPOOL_MANAGED, textures, 1);
    m_Right = models->GetXop(device, m_RightName, 8, D3DPOOL_MANAGED, textures, 1);
    // One missing model fails the pair. The pointer that was found stays set, which is why the
    // draw methods test both.
    if (m_Left == nullptr || m_Right == nullptr) {
        return 0;
    }
    m_LeftTransform.Reset();
    m_RightTransform.Reset();
    m_Code = 0;
    m_YawLeft = m_YawRight = m_RollLeft = m_RollRight = 0;
    return 1;
}

int CFishFins::Load(IDirect3DDevice8* device, CModelLibrary* models, CTextureLibrary* textures)
{
    return LoadPair(device, models, textures);
}

void CFishFins::PlaceFins(const D3DXMATRIX& parent)
{
    PlaceFin(m_LeftTransform, m_LeftWorld, m_LeftHinge, m_YawLeft, m_RollLeft, parent);
    PlaceFin(m_RightTransform, m_RightWorld, m_RightHinge, m_YawRight, m_RollRight, parent);
}

void CFishFins::Update(const D3DXMATRIX& parent)
{
    // p runs from 0 to 239/240. The sine factors are 6 and 4 full turns, so the motion joins
    // smoothly when the phase wraps; a roll beat takes 40 updates and a yaw beat 60.
    m_Phase = (m_Phase + 1) % 240;
    float p = static_cast<float>(m_Phase) * 0.004166667f;
    if (Flapping(m_Code)) {
        float b = std::sin(p * 37.699112f) * 0.13962634f;
        m_RollLeft = StepToward(m_RollLeft, b, 0.08726647f);
        m_RollRight = StepToward(m_RollRight, b, 0.08726647f);
        float f = std::sin(p * 25.13274f) * 0.34906587f;
        // Both fins get the same swing around rest yaws of -30 and +30 degrees: at its 20 degree
        // peak the targets are -10 and +50. The 3 degree step is larger than the swing's fastest
        // change, about 2.1 degrees an update, so it only limits the fin while it catches up after
        // a change of code.
        m_YawLeft = StepToward(m_YawLeft, f - 0.5235988f, 0.05235988f);
        m_YawRight = StepToward(m_YawRight, f + 0.5235988f, 0.05235988f);
    } else if (Folded(m_Code)) {
        // The roll fades by a tenth an update while the yaw steps to 5 degrees on the left and -5
        // on the right.
        m_RollLeft *= 0.9f;
        m_RollRight *= 0.9f;
        m_YawLeft = StepToward(m_YawLeft, 0.08726647f, 0.08726647f);
        m_YawRight = StepToward(m_YawRight, -0.08726647f, 0.08726647f);
    }
    PlaceFins(parent);
}

void CFishFins::Draw(IDirect3DDevice8* device)
{
    if (m_Left == nullptr || m_Right == nullptr) {
        return;
    }
    // The fish's scale rides in the world matrix: normals are renormalised.
    device->SetRenderState(D3DRS_NORMALIZENORMALS, 1);
    device->SetTransform(D3DTS_WORLD, &m_LeftWorld);
    m_Left->Draw(device);
    device->SetTransform(D3DTS_WORLD, &m_RightWorld);
    m_Right->Draw(device);
    device->SetRenderState(D3DRS_NORMALIZENORMALS, 0);
}

void CFishFins::DrawFaded(IDirect3DDevice8* device, float alpha)
{
    if (m_Left == nullptr || m_Right == nullptr) {
        return;
    }
    device->SetRenderState(D3DRS_NORMALIZENORMALS, 1);
    device->SetTransform(D3DTS_WORLD, &m_LeftWorld);
    m_Left->DrawFaded(device, alpha);
    device->SetTransform(D3DTS_WORLD, &m_RightWorld);
    m_Right->DrawFaded(device, alpha);
    device->SetRenderState(D3DRS_NORMALIZENORMALS, 0);
}

CFishBackFins::CFishBackFins() : CFishFins("bfin_l.xop", "bfin_r.xop", D3DXVECTOR3(0.45f, -0.85f, 0.0f)) {}

int CFishBackFins::Load(IDirect3DDevice8* device, CModelLibrary* models, CTextureLibrary* textures)
{
    return LoadPair(device, models, textures);
}

// Not virtual: called through a CFishFins pointer or reference, the base motion would run instead.
void CFishBackFins::Update(const D3DXMATRIX& parent)
{
    m_Phase = (m_Phase + 1) % 240;
    float p = static_cast<float>(m_Phase) * 0.004166667f;
    if (Flapping(m_Code)) {
        float b = std::sin(p * 25.13274f) * 0.05235988f;
        m_RollLeft = StepToward(m_RollLeft, b, 0.08726647f);
        m_RollRight = StepToward(m_RollRight, b, 0.08726647f);
        float f = std::sin(p * 37.699112f) * 0.08726647f;
        // Opposite signs make this pair beat as mirror images around 0, unlike the front pair,
        // whose swing goes the same way on both sides.
        m_YawLeft = StepToward(m_YawLeft, f, 0.05235988f);
        m_YawRight = StepToward(m_YawRight, -f, 0.05235988f);
    } else if (Folded(m_Code)) {
        m_RollLeft *= 0.95f;
        m_RollRight *= 0.95f;
        m_YawLeft *= 0.95f;
        m_YawRight *= 0.95f;
    }
    PlaceFins(parent);
}
