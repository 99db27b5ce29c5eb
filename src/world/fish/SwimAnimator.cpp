/*
 * Bends a skinned model with a sine wave running along its bones, turns a few bones separately,
 * and derives the skinning matrices. Bind must succeed before Update or TurnBones has any effect.
 * Both write local matrices into one shared pose, but only Update carries it through the frame
 * hierarchy into the skinning matrices, so a turn reaches them at the next Update.
 */
#include "world/fish/SwimAnimator.h"

#include <cmath>

#include "engine/render/ShaderModel.h"

namespace {

constexpr float kDegrees = 0.017453292f;
constexpr float kWaveClamp = 0.6108652f; // 35 degrees
constexpr float kTurnStep = 0.017453292f;

// current moves toward target by at most step.
float StepToward(float current, float target, float step)
{
    float d = target - current;
    if (std::fabs(d) <= step) {
        return target;
    }
    return current + (d > 0 ? step : -step);
}

} // namespace

CSwimAnimator::CSwimAnimator() : m_Speed(1.0f), m_Amplitude(0.0f), m_MaxStep(90.0f), m_PhaseStep(40.0f) {}

CSwimAnimator::~CSwimAnimator() { Release(); }

int CSwimAnimator::Bind(CShaderModel* model)
{
    Release();
    if (model == nullptr || !model->FindSkinnedContainer()) {
        return 0;
    }
    CXMeshPart* part = model->SkinnedPart();
    uint32_t bones = part->m_BoneCount;
    // The lists must be equally long because one bone number indexes them all. TurnBones reaches
    // bone 11, so SWIM_MIN_BONES must not fall below 12.
    if (bones < SWIM_MIN_BONES || part->BoneCombined().size() != bones || part->BoneLocal().size() != bones ||
        part->BoneOffsetMatrices() == nullptr) {
        return 0;
    }
    m_Model = model;
    m_Current.assign(part->BoneCombined().begin(), part->BoneCombined().end());
    m_Rest.assign(part->BoneLocal().begin(), part->BoneLocal().end());
    m_Offsets = part->BoneOffsetMatrices();
    m_Pose.resize(bones);
    m_BoneFrame.assign(bones, nullptr);
    for (uint32_t k = 0; k < bones; ++k) {
        m_Pose[k] = *m_Rest[k];
        for (CXFrame* frame : model->Frames()) {
            // A bone finds its frame by the address of the combined matrix. One without a match
            // keeps null, and its pose is then left out of the composition.
            if (&frame->m_Combined == m_Current[k]) {
                m_BoneFrame[k] = frame;
                break;
            }
        }
    }
    m_Count = bones - 1;
    m_Angles.assign(m_Count, 0.0f);
    m_SkinMatrices.resize(bones);
    m_TurnFront = 0;
    m_TurnBack = 0;
    ComposeFrames();
    return 1;
}

void CSwimAnimator::Configure(float speed, float amplitudeDegrees, float maxStepDegrees, float phaseStep)
{
    m_Speed = speed;
    m_Amplitude = amplitudeDegrees * kDegrees;
    m_MaxStep = maxStepDegrees * kDegrees;
    m_PhaseStep = phaseStep;
}

void CSwimAnimator::ComposeFrames()
{
    // Frames() must list parents before children, since a child multiplies by the combined matrix
    // its parent got in this same pass.
    for (CXFrame* frame : m_Model->Frames()) {
        const D3DXMATRIX* local = &frame->m_Local;
        for (uint32_t k = 0; k < m_BoneFrame.size(); ++k) {
            if (m_BoneFrame[k] == frame) {
                local = &m_Pose[k];
                break;
            }
        }
        if (frame->Parent()) {
            D3DXMatrixMultiply(&frame->m_Combined, local, &frame->Parent()->m_Combined);
        } else {
            frame->m_Combined = *local;
        }
    }
}

int CSwimAnimator::Update(uint32_t ticks)
{
    if (m_Model == nullptr) {
        return -1;
    }
    m_Phase = (m_Phase + ticks) % 240;
    float t = static_cast<float>(m_Phase);
    // The wave covers bones 1 to m_Count - 7: 20 bones give m_Count 19, so bones 1 to 12 swing.
    // The signed comparison keeps a small count from wrapping round.
    for (uint32_t i = 1; static_cast<int64_t>(i) < static_cast<int64_t>(m_Count) - 6; ++i) {
        // The factor is a full circle over 240, so at speed 1 a cycle lasts 240 ticks.
        float target = std::sin(t * m_Speed * 0.02617994f) * m_Amplitude;
        if (std::fabs(target - m_Angles[i]) > m_MaxStep) {
            target = m_Angles[i] + (target > m_Angles[i] ? m_MaxStep : -m_MaxStep);
        }
        if (target > kWaveClamp) {
            target = kWaveClamp;
        } else if (target < -kWaveClamp) {
            target = -kWaveClamp;
        }
        D3DXMATRIX turn;
        D3DXMatrixRotationY(&turn, target);
        // Turning from the rest matrix each time, not from the last pose, keeps rounding errors
        // from building up.
        D3DXMatrixMultiply(&m_Pose[i], &turn, m_Rest[i]);
        m_Angles[i] = target;
        t += m_PhaseStep;
        if (t > 240.0f) {
            t -= 240.0f;
        }
    }
    // The frames come first, because the skin matrices read the combined matrices through
    // m_Current.
    ComposeFrames();
    ComputeSkinMatrices();

    float f = static_cast<float>(m_Phase) * 0.004166667f * m_Speed;
    while (f > 1.0f) {
        f -= 1.0f;
    }
    int q = f < 0.25f ? 0 : f < 0.5f ? 1 : f < 0.75f ? 2 : f < 1.0f ? 3 : -1;
    // A quarter is reported only on entering it: at speed 1, phase 150 gives 0.625 and returns 2
    // once, then -1 until the quarter changes.
    if (q < 0 || q == m_Quarter) {
        return -1;
    }
    m_Quarter = q;
    return q;
}

void CSwimAnimator::TurnBones(float sway, float turnTarget)
{
    if (m_Model == nullptr) {
        return;
    }
    for (uint32_t k = 6; k <= 10; k += 2) {
        const D3DXMATRIX& rest = *m_Rest[k];
        D3DXMATRIX r;
        if (k == 6) {
            // The turn closes in by one degree a call, so 10 degrees take 10 calls.
            m_TurnFront = StepToward(m_TurnFront, turnTarget, kTurnStep);
            D3DXMatrixRotationX(&r, -m_TurnFront);
        } else if (k == 10) {
            m_TurnBack = StepToward(m_TurnBack, turnTarget, kTurnStep);
            D3DXMatrixRotationX(&r, m_TurnBack);
        } else {
            D3DXMatrixIdentity(&r);
        }
        D3DXMATRIX to, back, swayTurn;
        D3DXMatrixTranslation(&to, rest._41, rest._42, rest._43);
        D3DXMatrixTranslation(&back, -rest._41, -rest._42, -rest._43);
        D3DXMatrixRotationY(&swayTurn, sway);
        // With row vectors the leftmost matrix acts first: the point at minus the rest translation
        // moves to the origin, is turned there and moves back, which makes it the pivot.
        m_Pose[k] = to * r * swayTurn * back * rest;
        m_Pose[k + 1] = *m_Rest[k + 1];
        // The sway alternates and grows along the bones: 0.1 becomes -0.15 at bone 8 and 0.225 at
        // bone 10.
        sway *= -1.5f;
    }
}

void CSwimAnimator::ComputeSkinMatrices()
{
    for (size_t i = 0; i < m_SkinMatrices.size(); ++i) {
        // The offset takes a vertex from mesh space into the bone's space, and the combined matrix
        // then places it.
        D3DXMatrixMultiply(&m_SkinMatrices[i], &m_Offsets[i], m_Current[i]);
    }
}

void CSwimAnimator::Release()
{
    // These pointers lead into the model's own data, so Release must come before the model is
    // destroyed. The phase and wave settings are kept for the next Bind.
    m_Model = nullptr;
    m_Current.clear();
    m_Rest.clear();
    m_Offsets = nullptr;
    m_Pose.clear();
    m_BoneFrame.clear();
    m_Angles.clear();
    m_SkinMatrices.clear();
    m_Count = 0;
}
