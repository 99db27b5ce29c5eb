/*
 * Poses and draws a morphing head whose heading wobbles and whose mouth runs from 0, closed, to 1,
 * open. OpenMouth and CloseMouth only start a movement; each Update carries it on by the rate and
 * builds the world matrix from the wobble and the parent. Draw uses that matrix and passes the
 * mouth value to the morph.
 */
#include "world/fish/FishHead.h"

#include <cmath>

namespace {

// The most the wobble changes in one update: 5 degrees while it is driven, 0.05 degrees while it
// dies away, so 5 degrees take about 100 updates to fade.
constexpr float kWobbleStep = 0.08726647f;
constexpr float kWobbleReturn = 0.00087266f;

} // namespace

CFishHead::CFishHead() { D3DXMatrixIdentity(&m_World); }

CFishHead::~CFishHead() { Release(); }

int CFishHead::Load(IDirect3DDevice8* device, CModelLibrary* models, CTextureLibrary* textures)
{
    if (!m_Morph.Load(device, "head.xop", "head_t.xop", nullptr, models, textures)) {
        return 0;
    }
    m_Transform.Reset();
    m_Code = 0;
    m_MouthState = MOUTH_CLOSED;
    m_MouthMoving = 0;
    m_Mouth = 0;
    m_MouthRate = 0;
    m_Wobble = 0;
    return 1;
}

void CFishHead::Update(const D3DXMATRIX& parent)
{
    m_Transform.Reset();
    if (m_Code == 3) {
        m_WobblePhase = (m_WobblePhase + 1) % 240;
        // The last factor is a full turn over 240, so a speed of 1 gives one swing per phase
        // cycle, and whole-number speeds join smoothly where the phase wraps.
        float target = std::sin(static_cast<float>(m_WobblePhase) * m_WobbleSpeed * 0.02617994f) * m_WobbleAmplitude;
        if (target - m_Wobble > kWobbleStep) {
            target = m_Wobble + kWobbleStep;
        } else if (m_Wobble - target > kWobbleStep) {
            target = m_Wobble - kWobbleStep;
        }
        m_Transform.Yaw(target);
        m_Wobble = target;
    } else {
        // Within one step of 0 the wobble is set to 0; stepping on would make it flip from side to
        // side.
        if (std::fabs(m_Wobble) <= kWobbleReturn) {
            m_Wobble = 0;
        } else {
            m_Wobble += m_Wobble > 0 ? -kWobbleReturn : kWobbleReturn;
        }
        m_Transform.Yaw(m_Wobble);
    }
    // A movement ends when the value passes its limit, not when it equals it: opening from 0 at
    // 0.25 reaches 1 on the fourth update and turns to MOUTH_OPEN on the fifth.
    if (m_MouthMoving) {
        if (m_MouthState == MOUTH_CLOSING) {
            m_Mouth -= m_MouthRate;
            if (m_Mouth < 0) {
                m_Mouth = 0;
                m_MouthState = MOUTH_CLOSED;
                m_MouthMoving = 0;
            }
        } else if (m_MouthState == MOUTH_OPENING) {
            m_Mouth += m_MouthRate;
            if (m_Mouth > 1) {
                m_Mouth = 1;
                m_MouthState = MOUTH_OPEN;
                m_MouthMoving = 0;
            }
        }
    }
    D3DXMatrixMultiply(&m_World, m_Transform.GetWorldMatrix(), &parent);
}

// Starts from the present m_Mouth, so reversing halfway does not jump. The rate must be above 0
// for the movement to end.
void CFishHead::OpenMouth(float rate)
{
    m_MouthMoving = 1;
    m_MouthRate = rate;
    m_MouthState = MOUTH_OPENING;
}

void CFishHead::CloseMouth(float rate)
{
    m_MouthMoving = 1;
    m_MouthRate = rate;
    m_MouthState = MOUTH_CLOSING;
}

void CFishHead::Draw(IDirect3DDevice8* device)
{
    m_Morph.BeginDraw(device);
    device->SetTransform(D3DTS_WORLD, &m_World);
    m_Morph.Draw(device, m_Mouth);
    m_Morph.EndDraw(device);
}

void CFishHead::Release() { m_Morph.Release(); }
