/*
 * Runs a dial that hangs before the camera and turns mouse drags into a steering angle. Update
 * places it afresh from the camera's world matrix, then steps the state from opening through open
 * to closing and closed; Draw reads the world matrix and fade that Update left, so Update comes
 * first. A button click or Close sets m_CastFlag at once, while the dial has yet to shrink, and
 * Reset clears it and starts the opening again.
 */
#include "world/tackle/CastDial.h"

#include <cmath>

#include "engine/app/ScreenMetrics.h"
#include "engine/platform/KeyMouseInput.h"
#include "engine/render/MathHelpers.h"
#include "engine/render/Model.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/TextureLibrary.h"

// A row vector (x, y, z) gives u = 0.5x + 0.5z and v = 0.5z - 0.5y, so (0, 0, 1) lands on the
// texture's middle, (0.5, 0.5).
const D3DXMATRIX g_DialTexMatrix(0.5f, 0, 0, 0, 0, -0.5f, 0, 0, 0.5f, 0.5f, 1, 0, 0, 0, 0, 1);

namespace {

constexpr float FADE_STEP = 0.05f;
// Radians per update, about 2.9 degrees.
constexpr float STEER_RETURN = 0.05f;
constexpr float DEGREE = 0.017453292f;
// The pivot of the steering angle in the 640 by 480 layout, and the ring's
// width over its flattened height.
constexpr float PIVOT_X = 320, PIVOT_Y = 412;
constexpr float RING_WIDTH = 72, RING_HEIGHT = 22;

// A transform at the matrix: its rows as orientation, its translation as position.
CTransform FromMatrix(const D3DXMATRIX& m)
{
    CTransform t;
    t.m_Orientation = m;
    t.m_World = m;
    t.m_Orientation._41 = t.m_Orientation._42 = t.m_Orientation._43 = 0;
    t.m_Position = D3DXVECTOR3(m._41, m._42, m._43);
    return t;
}

} // namespace

CCastDial::CCastDial() = default;

CCastDial::~CCastDial() { Release(); }

// The rectangles are in viewport pixels, so they hold only for the size read here and are worked
// out again in RestoreDeviceObjects.
void CCastDial::LayOut(IDirect3DDevice8* device)
{
    const D3DVIEWPORT8 viewport = ViewportOf(device);
    m_DialScaleX = LayoutScaleX(viewport.Width);
    m_DialScaleY = LayoutScaleY(viewport.Height);
    m_DragRect = ScaledRect(232, 380, 410, 448, m_DialScaleX, m_DialScaleY);
    m_ButtonRect = ScaledRect(286, 398, 354, 422, m_DialScaleX, m_DialScaleY);
}

int CCastDial::Load(IDirect3DDevice8* device, CModelLibrary* models, CTextureLibrary* textures)
{
    models->SetFolder("data\\cmn\\");
    textures->SetFolder("data\\cmn\\");
    m_RingModel = models->GetXop(device, "ring.xop", D3DUSAGE_WRITEONLY, D3DPOOL_MANAGED, textures, 1);
    if (m_RingModel == nullptr) {
        return 0;
    }
    m_SpinModel = models->GetXop(device, "cast.xop", D3DUSAGE_WRITEONLY, D3DPOOL_MANAGED, textures, 1);
    if (m_SpinModel == nullptr) {
        return 0;
    }
    if (!m_Ball.LoadFrames(device, "", "ball.dds", textures, 1)) {
        return 0;
    }
    m_ReflectionTexture = textures->GetTexture(device, "ref.dds", 1);
    if (m_ReflectionTexture == nullptr) {
        return 0;
    }
    m_Light.Init();
    LayOut(device);
    m_Placement.Reset();
    Reset();
    return 1;
}

void CCastDial::Reset()
{
    m_Dragging = 0;
    m_SteerAngle = 0;
    m_SpinDeg = 0;
    m_Fade = 0;
    m_DialState = CAST_DIAL_OPENING;
    m_CastFlag = 0;
}

// Works from any state: a half open dial shrinks from the fade it has, and a closed one is closed
// again by the next update.
void CCastDial::Close()
{
    m_DialState = CAST_DIAL_CLOSING;
    m_CastFlag = 1;
}

void CCastDial::Update(CKeyMouseInput* input, D3DXMATRIX, D3DXMATRIX, D3DXMATRIX cameraWorld)
{
    m_Placement = FromMatrix(cameraWorld);
    m_Placement.MoveForward(3);
    m_Placement.MoveUp(-1);
    m_Placement.Scale(m_Fade);
    // Called for its effect on m_World, which Draw reads. The scale is the fade before this
    // update's step, so the first update after Reset gives size zero.
    m_Placement.GetWorldMatrix();

    switch (m_DialState) {
    case CAST_DIAL_OPENING:
        m_Fade += FADE_STEP;
        if (m_Fade > 1) {
            m_Fade = 1;
            m_DialState = CAST_DIAL_OPEN;
        }
        break;
    case CAST_DIAL_OPEN:
        // The button lies inside the drag area, so it is tested first; otherwise a click on it
        // would start a drag.
        if (input->ClickedIn(m_ButtonRect)) {
            m_DialState = CAST_DIAL_CLOSING;
            m_CastFlag = 1;
            break;
        }
        if (input->ClickedIn(m_DragRect)) {
            m_Dragging = 1;
        } else if (!input->LeftDown()) {
            m_Dragging = 0;
        }
        if (m_Dragging) {
            POINT cursor;
            input->GetCursorClientPos(&cursor);
            // The ring is seen flattened, so the height is stretched by 72 / 22 to measure the
            // angle on a circle, and negated because screen y grows downward. At scale 1, a cursor
            // at (356, 401) gives dx 36 and dy 11 * 72 / 22 = 36, an angle of 0.785, or 45 degrees
            // to the right of straight up.
            float dx = static_cast<float>(cursor.x) - PIVOT_X * m_DialScaleX;
            float dy = -(static_cast<float>(cursor.y) - PIVOT_Y * m_DialScaleY) * (RING_WIDTH * m_DialScaleX) /
                       (RING_HEIGHT * m_DialScaleY);
            m_SteerAngle = std::atan2(dx, dy);
        } else if (m_SteerAngle > 0) {
            // A step past zero is cut to zero, so the angle settles instead of swinging: 0.03
            // becomes -0.02, then 0.
            m_SteerAngle -= STEER_RETURN;
            if (m_SteerAngle < 0) {
                m_SteerAngle = 0;
            }
        } else if (m_SteerAngle < 0) {
            m_SteerAngle += STEER_RETURN;
            if (m_SteerAngle > 0) {
                m_SteerAngle = 0;
            }
        }
        m_SpinDeg += 4;
        break;
    case CAST_DIAL_CLOSING:
        m_Fade -= FADE_STEP;
        if (m_Fade < 0) {
            m_Fade = 0;
            m_DialState = CAST_DIAL_CLOSED;
        }
        break;
    default:
        break;
    }
}

void CCastDial::Draw(IDirect3DDevice8* device)
{
    device->SetRenderState(D3DRS_LIGHTING, 1);
    device->SetLight(0, &m_Light);

    device->SetTexture(1, m_ReflectionTexture);
    device->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_CURRENT);
    device->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_TEXTURE);
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_ADD);
    D3DXMATRIX texture = m_Placement.m_Orientation * g_DialTexMatrix;
    device->SetTransform(D3DTS_TEXTURE1, &texture);
    device->SetTextureStageState(1, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
    device->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);

    const D3DXMATRIX& placed = m_Placement.m_World;
    D3DXMATRIX spin;
    D3DXMatrixRotationY(&spin, static_cast<float>(m_SpinDeg) * DEGREE);
    D3DXMATRIX world = g_FlipZMatrix * spin * placed;
    device->SetTransform(D3DTS_WORLD, &world);
    if (m_SpinModel) {
        m_SpinModel->Draw(device);
    }
    world = g_FlipZMatrix * placed;
    device->SetTransform(D3DTS_WORLD, &world);
    if (m_RingModel) {
        m_RingModel->Draw(device);
    }

    // Stage 1 is put back so that models drawn later do not pick up the reflection.
    device->SetTexture(1, nullptr);
    device->SetTransform(D3DTS_TEXTURE1, &g_IdentityMatrix);
    device->SetTextureStageState(1, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
    device->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    device->SetRenderState(D3DRS_LIGHTING, 0);

    CTransform ball = FromMatrix(placed);
    // Turning before moving forward carries the ball round the dial's centre; the other order
    // would leave it in one place.
    ball.Yaw(m_SteerAngle);
    ball.MoveUp(0.01f);
    ball.MoveForward(0.4f);
    device->SetRenderState(D3DRS_ZENABLE, 0);
    m_Ball.SetStates(device);
    m_Ball.DrawUprightFrame(device, ball.m_Position.x, ball.m_Position.y, ball.m_Position.z, m_Fade * 0.09f, 0);
    device->SetRenderState(D3DRS_ZENABLE, 1);
    device->SetRenderState(D3DRS_LIGHTING, 1);
}

HRESULT CCastDial::RestoreDeviceObjects(IDirect3DDevice8* device)
{
    LayOut(device);
    return 0;
}

void CCastDial::Release() { m_Ball.Release(); }
