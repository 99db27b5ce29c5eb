/*
 * Shows where the lure will be cast and reports the mouse taking hold of the marker and letting it
 * go. Update works from the position m_Placement has at the call: it stretches the range strip to
 * the marker, projects the marker to the screen and compares it with the cursor. Draw then uses
 * the strip matrix and spin counter left by Update. Dragging only sets a flag here; the position
 * is not changed.
 */
#include "world/tackle/CastTarget.h"

#include <cmath>

#include "engine/app/ScreenMetrics.h"
#include "engine/platform/KeyMouseInput.h"
#include "engine/render/MathHelpers.h"
#include "engine/render/Model.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/TextureLibrary.h"

namespace {

constexpr float DEGREE = 0.017453292f;
// The range strip's model is 25 long: 0.04 of it per unit of distance.
constexpr float RANGE_PER_UNIT = 0.04f;
// How near, in 640 by 480 layout pixels, the cursor must be to take hold.
constexpr float GRAB_RADIUS = 16;

} // namespace

CCastTarget::CCastTarget() { D3DXMatrixIdentity(&m_RangeMatrix); }

int CCastTarget::Load(IDirect3DDevice8* device, CModelLibrary* models, CTextureLibrary* textures)
{
    models->SetFolder("data\\cmn\\");
    textures->SetFolder("data\\cmn\\");
    CModel** slots[3] = {&m_MarkModel, &m_RangeModel, &m_PointModel};
    const char* names[3] = {"mark.xop", "range.xop", "point.xop"};
    for (int i = 0; i < 3; ++i) {
        *slots[i] = models->GetXop(device, names[i], D3DUSAGE_WRITEONLY, D3DPOOL_MANAGED, textures, 1);
        if (*slots[i] == nullptr) {
            return 0;
        }
    }
    m_LitLight.Init();
    m_DimLight.Init();
    m_DimLight.SetDiffuse(0.25f, 0.25f, 0.25f, 1);
    m_DimLight.SetAmbient(0.25f, 0.25f, 0.25f, 1);
    m_Blocked = 0;
    m_Dragging = 0;
    m_SpinDeg = 0;
    return 1;
}

void CCastTarget::Update(CKeyMouseInput* input, const D3DXMATRIX& frame, CCamera camera)
{
    camera.GetWorldMatrix();
    camera.SetViewFromWorld();
    // Raised for one update only; the caller has to read it before the next.
    m_ReleaseRequest = 0;
    m_SpinDeg += 8;

    D3DXVECTOR3 local;
    TransformToLocal(&local, m_Placement.m_Position, frame);
    D3DXMATRIX scale, yaw;
    // A marker 10 away gives a scale of 0.4, which makes the 25 long strip 10 long. Scaling comes
    // first, along the model's own z, before the strip is turned and put in the frame.
    D3DXMatrixScaling(&scale, 1, 1, RANGE_PER_UNIT * Vec3Length(local));
    D3DXMatrixRotationY(&yaw, std::atan2(local.x, local.z));
    m_RangeMatrix = scale * yaw * frame;

    D3DXVECTOR3 screen;
    D3DXVec3Project(&screen, &m_Placement.m_Position, &g_ScreenViewport, &camera.m_Projection, &camera.m_View,
                    &g_IdentityMatrix);
    POINT cursor;
    input->GetCursorClientPos(&cursor);
    // Dividing by the screen scale makes the grab radius the same in layout pixels at any
    // resolution: at scale 2, 24 pixels count as 12.
    float dx = (static_cast<float>(cursor.x) - screen.x) / g_ScreenScaleX;
    float dy = (static_cast<float>(cursor.y) - screen.y) / g_ScreenScaleY;
    float d = std::sqrt(dx * dx + dy * dy);

    if (d < GRAB_RADIUS && !m_Dragging && !m_Blocked && input->LeftDown() && input->MouseMoved()) {
        m_Dragging = 1;
    } else if (!input->LeftDown() && (m_Dragging || input->LeftWasDown())) {
        // A left button let go without a drag, even away from the marker or while blocked, also
        // raises the request.
        m_Dragging = 0;
        m_ReleaseRequest = 1;
    }
    if (input->RightDown()) {
        m_Dragging = 0;
    }
}

void CCastTarget::Draw(IDirect3DDevice8* device)
{
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    device->SetLight(0, m_Blocked ? &m_DimLight : &m_LitLight);
    const D3DXMATRIX placed = *m_Placement.GetWorldMatrix();

    D3DXMATRIX world = g_FlipZMatrix * m_RangeMatrix;
    device->SetTransform(D3DTS_WORLD, &world);
    if (m_RangeModel) {
        m_RangeModel->Draw(device);
    }
    if (!m_Blocked) {
        device->SetRenderState(D3DRS_LIGHTING, 0);
    }
    D3DXMATRIX spin;
    D3DXMatrixRotationY(&spin, static_cast<float>(m_SpinDeg) * DEGREE * -0.5f);
    world = g_FlipZMatrix * spin * placed;
    device->SetTransform(D3DTS_WORLD, &world);
    if (m_MarkModel) {
        m_MarkModel->Draw(device);
    }

    CTransform point;
    point.CopyFrom(m_Placement);
    // Swings between 0 and 0.25, so the point never dips below the placement; at 8 degrees an
    // update, a full swing takes 45 updates.
    float bob = std::sin(static_cast<float>(m_SpinDeg) * DEGREE) * 0.125f + 0.125f;
    point.MoveRight(bob);
    point.MoveUp(bob);
    point.Scale(0.5f);
    world = g_FlipZMatrix * *point.GetWorldMatrix();
    device->SetTransform(D3DTS_WORLD, &world);
    if (m_PointModel) {
        m_PointModel->Draw(device);
    }
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    device->SetRenderState(D3DRS_LIGHTING, 1);
}
