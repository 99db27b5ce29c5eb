/*
 * Runs the moving and clickable parts of the interface as small state machines. Load fetches
 * sprites and models, Update advances angles, alphas and counters, and Render draws the result.
 * Motion is counted in calls to Update, not in elapsed time, so its speed follows the frame rate.
 * Models are borrowed from the shared library and drawn with depth testing on, after which the
 * render states are set back for the flat sprites. Anything placed in screen pixels depends on the
 * viewport, which is read again on Restore.
 */
#include "stage/hud/HudWidgets.h"

#include <cmath>
#include <cstring>

#include "engine/app/ScreenMetrics.h"
#include "engine/app/SharedResources.h"
#include "engine/platform/GameRandom.h"
#include "engine/platform/KeyMouseInput.h"
#include "engine/platform/SoundBank.h"
#include "engine/render/Light.h"
#include "engine/render/MathHelpers.h"
#include "engine/render/Model.h"
#include "engine/render/ModelLibrary.h"
#include "engine/ui/CellSprite.h"
#include "stage/hud/SpriteGroup.h"

namespace {

constexpr float kHalfPi = 1.5707964f;
constexpr float kDegrees = 0.017453292f;

// White with the given alpha in the top byte, so the texture keeps its own colours: 128 gives
// 0x80FFFFFF.
D3DCOLOR Faded(int32_t alpha) { return (static_cast<uint32_t>(alpha) << 24) | 0xFFFFFFu; }

CModel* HudModel(IDirect3DDevice8* device, CModelLibrary* models, CTextureLibrary* textures, const char* name)
{
    if (!models) return nullptr;
    // The name goes with the folder set on the library beforehand, so callers call SetFolder
    // first. Models are asked for in the managed pool, which outlives a device reset; that is why
    // the Restore methods here leave them alone.
    return models->GetXop(device, name, D3DUSAGE_WRITEONLY, D3DPOOL_MANAGED, textures, 1);
}

// Draws a model authored with the other handedness at a world matrix.
void DrawFlipped(IDirect3DDevice8* device, CModel* model, const D3DXMATRIX& world)
{
    if (!model) return;
    D3DXMATRIX m;
    // Direct3D multiplies row vectors from the left, so the flip acts in the model's own space
    // before the world matrix places it. Mirroring also reverses the winding of the triangles,
    // hence the clockwise culling set by the callers.
    D3DXMatrixMultiply(&m, &g_FlipZMatrix, &world);
    device->SetTransform(D3DTS_WORLD, &m);
    model->Draw(device);
}

} // namespace

// The wind arrow.

CWindArrow::Gusts CWindArrow::GustsOf(int32_t lakeSpot)
{
    static const Gusts kGusts[5] = {{120, 150, 30}, {100, 130, 30}, {100, 150, 50}, {80, 130, 50}, {100, 150, 50}};
    // Spots outside 0 to 4 take the nearest row, so the index stays inside the table.
    return kGusts[lakeSpot < 0 ? 0 : (lakeSpot > 4 ? 4 : lakeSpot)];
}

int CWindArrow::Load(IDirect3DDevice8* device, CSharedResources* shared)
{
    CreateCellSprite(m_Label, device, 75, 27, HudCellUV(HUD_CELL_WIND_TAB));
    CreateCellSprite(m_Dial, device, 83, 83, HudCellUV(HUD_CELL_WIND_DIAL));
    if (!shared) return 0;
    shared->m_ModelLibrary.SetFolder("data\\cmn\\");
    m_Model = HudModel(device, &shared->m_ModelLibrary, &shared->m_TextureLibrary, "arrow.xop");
    // The model alone decides the result; whether the two sprites could be made is not reported.
    return m_Model ? 1 : 0;
}

void CWindArrow::Start(int32_t lakeSpot)
{
    m_LakeSpot = lakeSpot;
    m_Label.SetPosition(24, 72, 0, 1);
    m_Label.Upload();
    m_Dial.SetPosition(20, 76, 0, 1);
    m_Dial.Upload();
    D3DXMATRIX tilt, lean, place;
    // Tilts the arrow back by 30 degrees.
    D3DXMatrixRotationX(&tilt, -0.5235988f);
    // 0.0433018 is 0.032 / 0.739, the height over the depth of the placement below. The lean thus
    // equals the angle at which that point rises from the origin, and the two should change
    // together.
    D3DXMatrixRotationX(&lean, -std::atan(0.0433018f));
    D3DXMatrixTranslation(&place, -0.07f, 0.032f, 0.739f);
    D3DXMatrixMultiply(&m_Base, &tilt, &lean);
    D3DXMatrixMultiply(&m_Base, &m_Base, &place);
    m_Turning = 0;
    m_SwayPhase = 0;
    m_Frames = 0;
    // A draw of 0 gives -1 radian and 32767 gives 1. Wind and target start equal, so there is no
    // turn to finish.
    m_Wind = m_Target = static_cast<float>(GameRand()) / 16383.5f - 1.0f;
    D3DXMATRIX turn;
    D3DXMatrixRotationY(&turn, m_Wind - m_Heading);
    // The turn comes first in the product, so the arrow spins about its own upright axis and is
    // tilted and placed afterwards. Swapping the operands would swing it around the origin
    // instead.
    D3DXMatrixMultiply(&m_World, &turn, &m_Base);
}

void CWindArrow::Update()
{
    if (!m_Turning) {
        // The sway adds up a sine that advances 6 degrees a call. Over 30 calls the wind drifts by
        // about 0.19 radians, and over the next 30 it comes back, so the sway leaves no lasting
        // change.
        m_Wind += std::sin(static_cast<float>(m_SwayPhase) * kDegrees) * 0.01f;
        m_SwayPhase += 6;
        const Gusts g = GustsOf(m_LakeSpot);
        // No turn can start until the minimum wait has passed. After that each call has one chance
        // in g.chance, and passing the maximum forces the turn.
        if (m_Frames > g.minimum && (GameRand() % g.chance == 0 || m_Frames > g.maximum)) {
            m_Turning = 1;
            m_Frames = 0;
            // The new target lies up to 2 radians either side of the old target, not of the swayed
            // wind.
            m_Target += static_cast<float>(GameRand()) / 8192.0f - 2.0f;
        } else {
            ++m_Frames;
        }
    } else {
        const float distance = m_Target - m_Wind;
        // Covers a twentieth of the remaining distance per call, fast at first and then slower.
        // That alone would never arrive, so a distance of 0.01 or less snaps to the target;
        // starting 1 radian away takes about 90 calls.
        m_Wind += distance * 0.05f;
        if (std::fabs(distance) <= 0.01f) {
            m_Wind = m_Target;
            // Phase 0 makes the first sway step zero, so the sway resumes without a jump.
            m_SwayPhase = 0;
            m_Turning = 0;
        }
    }
    D3DXMATRIX turn;
    D3DXMatrixRotationY(&turn, m_Wind - m_Heading);
    D3DXMatrixMultiply(&m_World, &turn, &m_Base);
}

void CWindArrow::Render(IDirect3DDevice8* device, IDirect3DTexture8* texture)
{
    if (!device) return;
    CLight light;
    light.Init();
    light.SetDiffuse(1, 1, 1, 1);
    light.SetAmbient(1, 1, 1, 1);
    light.SetDirection(0, -1, 0);
    device->SetLight(0, &light);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    device->SetRenderState(D3DRS_LIGHTING, 1);
    device->SetRenderState(D3DRS_ZENABLE, 1);
    DrawFlipped(device, m_Model, m_World);
    // The sprites below need the usual culling, no lighting and no depth test. The texture is
    // bound again because drawing the model may have set its own.
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    device->SetRenderState(D3DRS_LIGHTING, 0);
    device->SetRenderState(D3DRS_ZENABLE, 0);
    device->SetTexture(0, texture);
    m_Dial.Draw(device);
    m_Label.Draw(device);
}

HRESULT CWindArrow::Restore(IDirect3DDevice8* device) { return RestoreSprites(device, {&m_Label, &m_Dial}); }

HRESULT CWindArrow::Invalidate()
{
    InvalidateSprites({&m_Label, &m_Dial});
    return 0;
}

void CWindArrow::Release() { ReleaseSprites({&m_Label, &m_Dial}); }

// The menu button.

int CHudButton::Load(IDirect3DDevice8* device)
{
    CreateCellSprite(m_Sprite, device, 120, 120, HudCellUV(HUD_CELL_MENU_BUTTON));
    m_Sprite.SetColour(0x7FFFFFFFu);
    m_Sprite.SetPosition(512, 344, 0, 1);
    m_Sprite.Upload();
    m_Alpha = 128;
    m_Clicked = 0;
    TakeViewport(device);
    return 1;
}

void CHudButton::TakeViewport(IDirect3DDevice8* device)
{
    const D3DVIEWPORT8 vp = ViewportOf(device);
    const int32_t w = static_cast<int32_t>(vp.Width), h = static_cast<int32_t>(vp.Height);
    // The clickable area is smaller than the 120 by 120 sprite, leaving its rim dead. It is
    // converted to the viewport's size because the cursor is compared with it in client pixels.
    m_Hot = FrameRectIn(w, h, 530, 368, 610, 452);
}

int CHudButton::Update(CKeyMouseInput* input)
{
    // Cleared first, so a click lasts one update and a null input reports none.
    m_Clicked = 0;
    if (!input) return 0;
    POINT cursor{};
    input->GetCursorClientPos(&cursor);
    if (m_Hot.Contains(cursor.x, cursor.y)) {
        // Hovering brightens by 16 a call, about eight calls from rest to full; leaving dims by 8
        // and takes about twice as long. Once either end is reached the sprite is no longer
        // uploaded.
        if (m_Alpha < 255) {
            m_Sprite.SetColour(Faded(m_Alpha));
            m_Sprite.Upload();
            m_Alpha += 16;
        } else {
            m_Alpha = 255;
        }
    } else if (m_Alpha > 128) {
        m_Sprite.SetColour(Faded(m_Alpha));
        m_Sprite.Upload();
        m_Alpha -= 8;
    } else {
        m_Alpha = 128;
    }
    m_Clicked = input->ClickedIn(m_Hot);
    return m_Clicked;
}

HRESULT CHudButton::Restore(IDirect3DDevice8* device)
{
    TakeViewport(device);
    return m_Sprite.RestoreDeviceObjects(device, 1);
}

// The rod and reel.

int CRodReelWidget::Load(IDirect3DDevice8* device, CModelLibrary* models, CTextureLibrary* textures)
{
    ReadScale(device);
    if (models) models->SetFolder("data\\cmn\\");
    m_RodModel = HudModel(device, models, textures, "m_rd.xop");
    m_ReelingModel = HudModel(device, models, textures, "m_rd_t.xop");
    m_HandleModel = HudModel(device, models, textures, "kuru.xop");
    m_Angle = m_PreviousAngle = 0;
    m_HandleAngle = 0;
    m_Reeling = 0;
    // One missing model makes the load report 0. Those that were found stay set, and drawing skips
    // a null one.
    return m_RodModel && m_ReelingModel && m_HandleModel ? 1 : 0;
}

void CRodReelWidget::ReadScale(IDirect3DDevice8* device)
{
    const D3DVIEWPORT8 vp = ViewportOf(device);
    m_ScaleX = LayoutScaleX(vp.Width);
    m_ScaleY = LayoutScaleY(vp.Height);
}

void CRodReelWidget::Update(CKeyMouseInput* input)
{
    if (!input) return;
    // Keeps the angle of the last update, which IsSwinging compares with the new one.
    m_PreviousAngle = m_Angle;
    if (input->MouseMoved()) {
        POINT cursor{};
        input->GetCursorClientPos(&cursor);
        // The cursor in back-buffer pixels over an unscaled half-width: on a
        // larger window the swing reaches its end sooner.
        float t = (static_cast<float>(cursor.x) - 320.0f * m_ScaleX) / 240.0f;
        t = t < -1.0f ? -1.0f : (t > 1.0f ? 1.0f : t);
        // The arcsine makes the sideways reach of the rod, not its angle, follow the cursor. At
        // scale 1 a cursor at 440 gives t = 0.5 and an angle of -30 degrees; 560 and beyond give
        // -90. The clamp above keeps t where the arcsine is defined.
        m_Angle = -std::asin(t);
    } else {
        // The stick adds to the angle where the mouse sets it, so a reading of 0 holds the rod
        // where it is. The limits match the mouse's quarter turn either way.
        m_Angle -= 0.2f * input->PadStickX(0);
        m_Angle = m_Angle < -kHalfPi ? -kHalfPi : (m_Angle > kHalfPi ? kHalfPi : m_Angle);
    }
    for (CTransform* t : {&m_Rod, &m_Handle}) {
        // Both transforms are rebuilt from the stored angles on each update, so rounding errors do
        // not pile up. Rod and handle share one mounting point.
        t->Reset();
        t->MoveForward(1.55f);
        t->MoveUp(-0.5f);
    }
    m_Rod.Roll(m_Angle);
    m_Handle.YawWorld(kHalfPi);
    // Uses the total before this update's 16 degrees are added below, so a turn of the handle
    // shows one update later.
    m_Handle.Pitch(static_cast<float>(m_HandleAngle) * kDegrees);
    m_Reeling = 0;
    if (input->PadButtonV(0) || input->LeftDown()) {
        m_Reeling = 1;
        m_HandleAngle += 16;
    }
}

void CRodReelWidget::Render(IDirect3DDevice8* device)
{
    if (!device) return;
    device->SetRenderState(D3DRS_ZENABLE, 1);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    DrawFlipped(device, m_Reeling ? m_ReelingModel : m_RodModel, *m_Rod.GetWorldMatrix());
    // The handle is drawn from both sides, so its faces stay visible at any point of the spin.
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    DrawFlipped(device, m_HandleModel, *m_Handle.GetWorldMatrix());
    device->SetRenderState(D3DRS_ZENABLE, 0);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
}

void CRodReelWidget::CenterCursor(CKeyMouseInput* input)
{
    // Clearing both angles keeps the jump to the centre from counting as a swing. The cursor is
    // moved to the matching place so that the next mouse reading gives an angle near 0 as well.
    m_Angle = m_PreviousAngle = 0;
    if (input) input->MoveCursorTo(static_cast<int32_t>(320.0f * m_ScaleX), static_cast<int32_t>(406.0f * m_ScaleY));
}

// True when the angle changed by between 30 and 150 degrees in one update, where the sine exceeds
// one half.
bool CRodReelWidget::IsSwinging() const { return std::sin(std::fabs(m_Angle - m_PreviousAngle)) > 0.5f; }

HRESULT CRodReelWidget::Restore(IDirect3DDevice8* device)
{
    ReadScale(device);
    return 0;
}

// The pointers are dropped without freeing anything, since the models came from the library.
void CRodReelWidget::Release() { m_RodModel = m_ReelingModel = m_HandleModel = nullptr; }

// The alert.

int CHudAlert::Load(IDirect3DDevice8* device, CSoundBank* sounds)
{
    m_Sounds = sounds;
    CreateCellSprite(m_Sign, device, 112, 80, HudCellUV(HUD_CELL_ALERT_SIGN));
    CreateCellSprite(m_Glow, device, 112, 80, HudCellUV(HUD_CELL_ALERT_GLOW));
    for (CSprite2D* s : {&m_Sign, &m_Glow}) {
        s->SetPosition(472, 400, 0, 1);
        s->Upload();
    }
    Restart();
    return 1;
}

void CHudAlert::Restart()
{
    // The first rise starts fully transparent; later ones start from 16.
    m_Alpha = 0;
    m_Falling = 0;
}

void CHudAlert::Update()
{
    if (!m_Falling) {
        m_Alpha += 12;
        // After a restart the 17th update passes 192, turns the fade round and plays the sound.
        // From then on a fall and a rise take 15 updates each, so the sound repeats every 30
        // updates, at the brightest point.
        if (m_Alpha > 192) {
            m_Alpha = 192;
            m_Falling = 1;
            if (m_Sounds) m_Sounds->Play(BANK_SOUND_ALERT, 0);
        }
    } else {
        m_Alpha -= 12;
        if (m_Alpha < 16) {
            m_Alpha = 16;
            m_Falling = 0;
        }
    }
    m_Glow.SetColour(Faded(m_Alpha));
    m_Glow.Upload();
}

void CHudAlert::Render(IDirect3DDevice8* device)
{
    // The pulsing glow goes underneath and the steady sign on top.
    m_Glow.Draw(device);
    m_Sign.Draw(device);
}

HRESULT CHudAlert::Restore(IDirect3DDevice8* device) { return RestoreSprites(device, {&m_Sign, &m_Glow}); }

HRESULT CHudAlert::Invalidate()
{
    InvalidateSprites({&m_Sign, &m_Glow});
    return 0;
}

void CHudAlert::Release() { ReleaseSprites({&m_Sign, &m_Glow}); }

// The wipe bar.

int CWipeBar::Load(IDirect3DDevice8* device)
{
    // The message's left half, to half a texel short of its middle, and its top 39 rows.
    const HudCell& message = HudCellOf(HUD_CELL_CONGRATULATIONS);
    const HudUV rows = HudCellPartUV(message.id, 0, 0, message.w, 39);
    // The half texel is taken off so that filtering at the right edge does not pick up the other
    // half.
    const float halfWidth = (static_cast<float>(message.w) / 2.0f - 0.5f) * kHudTexel;
    for (int i = 0; i < kColumns; ++i) {
        const float x = 171.5f + 5.9f * static_cast<float>(i);
        const float u = rows.u0 + halfWidth * static_cast<float>(i) / 50.0f;
        // A column is a bottom and a top vertex 39 units apart, one per sampled row. Both start
        // with zero alpha, so the bar is invisible until Update raises it.
        m_Vertices[2 * i] = SpriteVertex{x, 254.5f, 0, 1.0f, 0x00FFFFFFu, u, rows.v1};
        m_Vertices[2 * i + 1] = SpriteVertex{x, 215.5f, 0, 1.0f, 0x00FFFFFFu, u, rows.v0};
        m_Alpha[i] = 0;
    }
    CreateBuffer(device);
    Upload();
    m_Running = 0;
    m_Done = 0;
    return 1;
}

HRESULT CWipeBar::CreateBuffer(IDirect3DDevice8* device)
{
    // Frees an earlier buffer first, so loading or restoring twice does not leak one.
    SafeRelease(m_VertexBuffer);
    if (!device) return E_FAIL;
    // A buffer in the default pool must be released before the device is reset, so Invalidate
    // frees it and Restore makes a new one.
    HRESULT hr = device->CreateVertexBuffer(sizeof m_Vertices, D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC, SPRITE_FVF,
                                            D3DPOOL_DEFAULT, &m_VertexBuffer);
    if (FAILED(hr)) m_VertexBuffer = nullptr;
    return hr;
}

void CWipeBar::Upload()
{
    if (!m_VertexBuffer) return;
    uint8_t* data = nullptr;
    // Discarding is allowed because the whole array is rewritten, and it spares waiting for a draw
    // that still uses the old contents.
    if (FAILED(m_VertexBuffer->Lock(0, sizeof m_Vertices, &data, D3DLOCK_DISCARD)) || !data) return;
    std::memcpy(data, m_Vertices, sizeof m_Vertices);
    m_VertexBuffer->Unlock();
}

void CWipeBar::Start()
{
    m_Done = 0;
    m_Running = 1;
    m_Started = 1;
    // The number of updates the finished message stays before m_Done is set.
    m_Hold = 150;
}

void CWipeBar::Update()
{
    if (!m_Running) return;
    // One more column joins per update and gains 8 each time, so neighbours differ by 8 and a soft
    // edge about 32 columns wide sweeps to the right.
    for (int i = 0; i < m_Started; ++i)
        m_Alpha[i] = m_Alpha[i] + 8 > 255 ? 255 : m_Alpha[i] + 8;
    if (m_Started < kColumns) ++m_Started;
    // The hold starts once the last column is opaque. With 51 columns that is update 82, and
    // m_Done follows at update 231. m_Running stays set, so the message remains on screen
    // afterwards.
    if (m_Alpha[kColumns - 1] == 255 && --m_Hold == 0) m_Done = 1;
    for (int i = 0; i < kColumns; ++i)
        m_Vertices[2 * i].colour = m_Vertices[2 * i + 1].colour = Faded(m_Alpha[i]);
    Upload();
}

void CWipeBar::Render(IDirect3DDevice8* device)
{
    if (!m_Running || !m_VertexBuffer || !device) return;
    device->SetVertexShader(SPRITE_FVF);
    device->SetStreamSource(0, m_VertexBuffer, sizeof(SpriteVertex));
    // A strip of 100 triangles uses 102 vertices, or 51 columns of two; the divisor 50 in Load and
    // this count must change together with the number of columns.
    device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 100);
}

HRESULT CWipeBar::Restore(IDirect3DDevice8* device)
{
    HRESULT hr = CreateBuffer(device);
    if (FAILED(hr)) return hr;
    // A new buffer has no defined contents. The vertices are kept in memory, so a wipe under way
    // continues from where it stood.
    Upload();
    return 0;
}

HRESULT CWipeBar::Invalidate()
{
    SafeRelease(m_VertexBuffer);
    return 0;
}

void CWipeBar::Release() { SafeRelease(m_VertexBuffer); }
