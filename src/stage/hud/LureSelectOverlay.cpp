/*
 * Lets the player pick one of ten lures from a turning 3D ring, with sprite panels sliding in and
 * out around it. Update steps a state machine: bands in, items in, an opening turn, browsing, a
 * closing turn, sliding out. Input is read only while browsing, where HandleInput calls Browse to
 * start a turn and swap the labels, or Close to write the slot to the lure set. The ring counts
 * its own ticks, and the overlay waits on IsIdle before moving on. Init must come first, with the
 * lure set and the factory already given.
 */
#include "stage/hud/LureSelectOverlay.h"

#include <cstring>

#include "engine/app/ScreenMetrics.h"
#include "engine/app/SharedResources.h"
#include "engine/platform/KeyMouseInput.h"
#include "engine/platform/SoundBank.h"
#include "engine/render/MathHelpers.h"
#include "engine/ui/HudCells.h"
#include "engine/ui/MenuCells.h"
#include "host/input/DInputKeys.h"
#include "host/os/HostClock.h"
#include "world/tackle/Lure.h"
#include "world/tackle/LureSet.h"

// Holds each row from 0 to 9 once, so no two categories share a label: category 2 takes row 9,
// category 6 the top row.
const int32_t g_LureLabelRow[10] = {8, 1, 9, 3, 2, 7, 0, 4, 6, 5};

namespace {

constexpr uint32_t kGuardMs = 150;
constexpr D3DCOLOR kArrow = 0xFF4A59A6u, kArrowHover = 0xFF6A79C6u;
// Resting x of cancel, OK, left arrow, label and right arrow, in the order of m_SlideItems;
// PlaceItems relies on the same indices.
constexpr float kItemTargets[5] = {64, 120, 184, 236, 416};

float T(int texels) { return static_cast<float>(texels) / 512.0f; }

// The category labels and the arrows of "pb04.dds". A label is drawn from
// the first 23 texel rows of its cell; the arrow cell points right.
constexpr const MenuCell& kFirstLabel = kMenuCells[CELL_ROW_SPINNERBAIT];
constexpr int32_t kLabelRows = 23;
constexpr const MenuCell& kArrowCell = kMenuCells[CELL_ARROW];
// U of the left and right edges of the arrow that points left: swapping the cell's edges mirrors
// it. The arrow that points right uses the same two the other way round.
constexpr int32_t kArrowLeftU = kArrowCell.x + kArrowCell.w, kArrowRightU = kArrowCell.x;

// Restores a library's folder and pack name when the scope ends.
template <typename Library>
class LibraryPlaces {
public:
    // Copies the names, since later SetFolder and SetPackName calls replace the library's own. A
    // null library is allowed and makes both ends do nothing.
    explicit LibraryPlaces(Library* library) : m_Library(library)
    {
        if (library) {
            std::memcpy(m_Folder, library->m_Folder, sizeof m_Folder);
            std::memcpy(m_Pack, library->m_PackName, sizeof m_Pack);
        }
    }
    ~LibraryPlaces()
    {
        if (m_Library) {
            m_Library->SetFolder(m_Folder);
            m_Library->SetPackName(m_Pack);
        }
    }

private:
    Library* m_Library;
    char m_Folder[sizeof(Library::m_Folder)] = {};
    char m_Pack[sizeof(Library::m_PackName)] = {};
};

} // namespace

// The ring.

void CLureCarousel::Load(IDirect3DDevice8* device, CModelLibrary* models, CTextureLibrary* textures, int32_t count,
                         LureFactory make)
{
    // Drops an earlier ring, so Load can be called again. A count of zero or less then leaves the
    // ring empty and never reaches the division below.
    Release();
    if (count <= 0) return;
    const LibraryPlaces<CModelLibrary> keepModels(models);
    const LibraryPlaces<CTextureLibrary> keepTextures(textures);
    m_Lures.resize(static_cast<size_t>(count));
    // In radians: ten lures give 36 degrees, about 0.628.
    m_StepAngle = 360.0f / static_cast<float>(count) * 0.017453292f;
    D3DXMATRIX step;
    D3DXMatrixRotationY(&step, m_StepAngle);
    D3DXVECTOR3 eye(0.0f, 0.1f, -0.45f);
    if (models) {
        models->SetFolder("data\\lure\\");
        models->SetPackName("lure.mpk");
    }
    if (textures) textures->SetFolder("data\\lure\\");
    int32_t modelOf[LURE_CATEGORY_COUNT];
    std::memcpy(modelOf, g_LureModelByCategory, sizeof modelOf);
    for (int32_t i = 0; i < count; ++i) {
        m_Lures[i].reset(make ? make(i) : nullptr);
        if (CLure* lure = m_Lures[i].get()) {
            lure->Load(device, i < LURE_CATEGORY_COUNT ? modelOf[i] : 0, models, textures);
            lure->m_Transform.Reset();
            // Places the lure by its line eye instead of its origin: taking off the eye's offset
            // puts the eye itself on the circle.
            lure->m_Transform.m_Position = eye - lure->m_LineEye;
            // Each lure turns by its own angle on the ring plus 45 degrees, so whichever one is
            // brought to the front shows the same side.
            lure->RotateAboutLineEye(static_cast<float>(i) * m_StepAngle + 0.7853982f);
        }
        // Runs for null lures too, so a gap keeps its place and later lures still stand at their
        // index.
        TransformCoord(&eye, eye, step);
    }
    m_TurnState = LURE_TURN_NONE;
    m_LureCount = count;
    m_TurnTicks = 0;
}

// The angle is negative because lure i stands i steps round: index 3 of ten turns the ring by -108
// degrees. It adds to the present pose, so it gives the right front only from the one Load leaves.
void CLureCarousel::SetRotation(int32_t index)
{
    D3DXMATRIX turn;
    D3DXMatrixRotationY(&turn, -static_cast<float>(index) * m_StepAngle);
    for (int32_t i = 0; i < m_LureCount; ++i)
        if (m_Lures[i]) {
            m_Lures[i]->m_Transform.ApplyParent(turn);
            m_Lures[i]->ResetAttachments();
        }
}

// A request during a turn is dropped, not queued, which keeps the ring on whole steps.
void CLureCarousel::TurnToPrevious()
{
    if (m_TurnState == LURE_TURN_NONE) {
        m_TurnState = LURE_TURN_TO_PREVIOUS;
        m_TurnTicks = 0;
    }
}

void CLureCarousel::TurnToNext()
{
    if (m_TurnState == LURE_TURN_NONE) {
        m_TurnState = LURE_TURN_TO_NEXT;
        m_TurnTicks = 0;
    }
}

void CLureCarousel::Update()
{
    if (m_TurnState != LURE_TURN_NONE) {
        D3DXMATRIX turn;
        // With ten lures this is 1.8 degrees a tick, so the 20 ticks counted below add up to one
        // whole step. The next category comes round with a negative angle, as in SetRotation.
        D3DXMatrixRotationY(&turn, (m_TurnState == LURE_TURN_TO_PREVIOUS ? 1.0f : -1.0f) * m_StepAngle * 0.05f);
        for (int32_t i = 0; i < m_LureCount; ++i)
            if (m_Lures[i]) m_Lures[i]->m_Transform.ApplyParent(turn);
        if (++m_TurnTicks >= 20) m_TurnState = LURE_TURN_NONE;
    }
    for (int32_t i = 0; i < m_LureCount; ++i)
        if (m_Lures[i]) {
            m_Lures[i]->UpdateAttachments();
            // A slow spin of each lure about its own eye, kept up during turns as well; a full
            // circle takes about 1571 ticks.
            m_Lures[i]->RotateAboutLineEye(0.004f);
        }
}

void CLureCarousel::DrawAll(IDirect3DDevice8* device)
{
    for (int32_t i = 0; i < m_LureCount; ++i)
        if (m_Lures[i]) m_Lures[i]->Draw(device);
}

void CLureCarousel::DrawOne(IDirect3DDevice8* device, int32_t index)
{
    if (index >= 0 && index < m_LureCount && m_Lures[index]) m_Lures[index]->Draw(device);
}

HRESULT CLureCarousel::RestoreDeviceObjects(IDirect3DDevice8* device)
{
    for (int32_t i = 0; i < m_LureCount; ++i)
        if (m_Lures[i]) {
            HRESULT hr = m_Lures[i]->RestoreDeviceObjects(device);
            if (FAILED(hr)) return hr;
        }
    return 0;
}

HRESULT CLureCarousel::InvalidateDeviceObjects()
{
    for (int32_t i = 0; i < m_LureCount; ++i)
        if (m_Lures[i]) m_Lures[i]->InvalidateDeviceObjects();
    return 0;
}

CLureCarousel::~CLureCarousel() { Release(); }

const CLure* CLureCarousel::LureAt(int32_t index) const
{
    return index >= 0 && index < m_LureCount ? m_Lures[index].get() : nullptr;
}

// An empty ring returns at once, so Load, the overlay and the destructor can each call this
// whatever ran before.
int CLureCarousel::Release()
{
    if (m_Lures.empty()) return 0;
    for (int32_t i = 0; i < m_LureCount; ++i)
        if (m_Lures[i]) {
            m_Lures[i]->Release();
            m_Lures[i].reset();
        }
    m_Lures.clear();
    m_LureCount = 0;
    return 0;
}

// The overlay.

CLureSelectOverlay::~CLureSelectOverlay() { DeleteDeviceObjects(); }

// A category outside 0 to 9 is clamped before it indexes the table. Category 6 has row 0 and so
// gets the first label's cell.
void CLureSelectOverlay::LabelCell(int32_t category, float* v0, float* v1)
{
    const int32_t row = g_LureLabelRow[category < 0 ? 0 : (category > 9 ? 9 : category)];
    const MenuCell& c = MenuCellOf(CELL_ROW_SPINNERBAIT, row);
    *v0 = T(c.y);
    *v1 = T(c.y + kLabelRows);
}

// The labels share the first one's columns, so only V differs. An Upload must follow: Init gets it
// through Place, Browse through the fade in the next Update.
void CLureSelectOverlay::ShowLabel(Sprite sprite, int32_t category)
{
    float v0, v1;
    LabelCell(category, &v0, &v1);
    m_Sprites[sprite].SetUV(T(kFirstLabel.x), v0, T(kFirstLabel.x + kFirstLabel.w), v1);
}

void CLureSelectOverlay::Place(Sprite sprite, float x, float y)
{
    m_Sprites[sprite].SetPosition(x, y, 0, 1);
    m_Sprites[sprite].Upload();
}

// The mouse areas must cover the sprites at rest: the cancel button is 48 by 48 at (64, 332),
// hence 64 to 112 and 332 to 380. Change these together with kItemTargets and the heights in
// PlaceItems.
void CLureSelectOverlay::TakeViewport(IDirect3DDevice8* device)
{
    const D3DVIEWPORT8 vp = ViewportOf(device);
    const float sx = LayoutScaleX(vp.Width), sy = LayoutScaleY(vp.Height);
    auto rect = [&](float l, float t, float r, float b) { return ScaledRect(l, t, r, b, sx, sy); };
    m_CancelRect = rect(64, 332, 112, 380);
    m_OkRect = rect(120, 332, 168, 380);
    m_LeftRect = rect(184, 340, 224, 372);
    m_RightRect = rect(416, 340, 456, 372);
}

void CLureSelectOverlay::Play(int id)
{
    if (m_Sounds) m_Sounds->Play(id, 0);
}

HRESULT CLureSelectOverlay::Init(IDirect3DDevice8* device, CSoundDevice*, CSharedResources* shared, CPlayerProfile*)
{
    m_Sounds = shared ? &shared->m_SoundBank : nullptr;
    m_OpenSlot = m_BrowsedSlot = m_LureSet ? m_LureSet->CurrentSlot() : 0;
    m_Carousel.Load(device, shared ? &shared->m_ModelLibrary : nullptr, shared ? &shared->m_TextureLibrary : nullptr,
                    LURE_CATEGORY_COUNT, m_MakeLure);
    // One step short of the current slot, because the opening turn adds the last one: slot 4
    // starts from 3, slot 0 from 9.
    m_Carousel.SetRotation(m_BrowsedSlot - 1 < 0 ? 9 : m_BrowsedSlot - 1);

    m_PanelLibrary.SetFolder("data\\shuhen\\");
    m_PanelLibrary.SetPackName("pbm.tpk");
    m_PanelTextures[0] = m_PanelLibrary.GetTexture(device, "pb04.dds", 1);
    m_PanelLibrary.SetPackName("pt.tpk");
    m_PanelTextures[1] = m_PanelLibrary.GetTexture(device, "pt01.dds", 1);
    m_PanelLibrary.SetPackName("");

    m_Camera.Reset();
    // The camera stands inside the ring, 0.25 from the front lure's eye. An eye one step aside
    // lies about 58 degrees off the view axis, beyond the 50-degree view, so a turn carries a lure
    // into or out of sight.
    SetVec3(&m_Camera.m_Position, 0.0f, 0.1f, -0.2f);
    m_Camera.LookAt(D3DXVECTOR3(0.0f, 0.1f, -1.0f), D3DXVECTOR3(0.0f, 1.0f, 0.0f));
    m_Camera.SetViewFromWorld();
    m_Camera.SetProjection(640, 480, 0.872665f);
    m_Light.Init();
    m_Light.SetDiffuse(1, 1, 1, 1);
    m_Light.SetAmbient(0.6f, 0.6f, 0.6f, 1);
    m_Light.SetDirection(0, 1, -0.5f);
    if (device) device->SetLight(0, &m_Light);

    struct Shape {
        float w, h;
        int u0, v0, u1, v1;
        D3DCOLOR colour;
    };
    const MenuCell& L = kFirstLabel;
    const MenuCell& A = kArrowCell;
    // On "pt01.dds": the bands (the upper one mirrored), the title a texel
    // short of its cell's bottom, the buttons and their marks.
    const HudCell& R = HudCellOf(HUD_CELL_RIBBON);
    const HudCell& title = HudCellOf(HUD_CELL_SELECT_A_LURE);
    const HudCell& button = HudCellOf(HUD_CELL_SQUARE_BUTTON);
    const HudCell& cancel = HudCellOf(HUD_CELL_CANCEL_MARK);
    const HudCell& ok = HudCellOf(HUD_CELL_OK_MARK);
    // The rows must keep the order of the Sprite enum, as the loop below indexes by it. Colour 0
    // makes the old label and the flash start fully transparent; the dimmer is half-opaque black.
    const Shape shapes[SPRITE_COUNT] = {
        {504, 56, R.x + R.w, R.y, R.x, R.y + R.h, 0xFFFFFFFFu},
        {504, 56, R.x, R.y, R.x + R.w, R.y + R.h, 0xFFFFFFFFu},
        {272, 40, title.x, title.y, title.x + title.w, title.y + title.h - 1, 0xFFFFFFFFu},
        {168, 24, L.x, L.y, L.x + L.w, L.y + kLabelRows, 0xFFFFFFFFu},
        {168, 24, L.x, L.y, L.x + L.w, L.y + kLabelRows, 0},
        {40, 32, kArrowLeftU, A.y, kArrowRightU, A.y + A.h, kArrow},
        {40, 32, kArrowRightU, A.y, kArrowLeftU, A.y + A.h, kArrow},
        {40, 32, kArrowRightU, A.y, kArrowLeftU, A.y + A.h, 0},
        {48, 48, button.x, button.y, button.x + button.w, button.y + button.h, 0xFFFFFFFFu},
        {48, 48, cancel.x, cancel.y, cancel.x + cancel.w, cancel.y + cancel.h, 0xFFFFFFFFu},
        {48, 48, button.x, button.y, button.x + button.w, button.y + button.h, 0xFFFFFFFFu},
        {48, 48, ok.x, ok.y, ok.x + ok.w, ok.y + ok.h, 0xFFFFFFFFu},
        {640, 480, 0, 0, 0, 0, 0x7F000000u},
    };
    for (int i = 0; i < SPRITE_COUNT; ++i) {
        const Shape& s = shapes[i];
        m_Sprites[i].Create(device, s.w, s.h, T(s.u0), T(s.v0), T(s.u1), T(s.v1));
        m_Sprites[i].SetColour(s.colour);
    }
    ShowLabel(LABEL_NEW, m_BrowsedSlot);
    ShowLabel(LABEL_OLD, m_BrowsedSlot);
    // Parked above the screen until a later state moves them: a band 56 high at y -64 is out of
    // sight. LABEL_OLD goes straight to its resting place, since PlaceItems never moves it.
    for (Sprite s : {UPPER_BAND, LOWER_BAND, LEFT_ARROW, RIGHT_ARROW, CANCEL_BUTTON, CANCEL_MARK, OK_BUTTON, OK_MARK})
        Place(s, 0, -64);
    Place(TITLE_PANEL, 0, -128);
    Place(LABEL_NEW, 0, -32);
    Place(LABEL_OLD, 236, 344);
    m_Sprites[ARROW_FLASH].Upload();
    Place(DIMMER, 0, 0);

    TakeViewport(device);
    m_FadeAlpha = 0;
    m_OverlayState = LURE_OVERLAY_BANDS_IN;
    m_SlideCount = 0;
    // The bands are 504 wide, so the upper one starts at 136 + 504 = 640 and the lower one at
    // -504, each just past its edge of the screen.
    m_SlideX = 504;
    // The starts are 500 apart, so the right arrow has the shortest way and settles first, and
    // cancel settles last.
    const float items[5] = {-2504, -2004, -1504, -1004, -504};
    std::memcpy(m_SlideItems, items, sizeof items);
    m_FlashScale = 1;
    m_KeyTime = HostGetMilliseconds();
    m_Done = 0;
    return 1;
}

void CLureSelectOverlay::PlaceItems()
{
    Place(LABEL_NEW, m_SlideItems[3], 344);
    Place(LEFT_ARROW, m_SlideItems[2], 340);
    Place(RIGHT_ARROW, m_SlideItems[4], 340);
    Place(CANCEL_BUTTON, m_SlideItems[0], 332);
    Place(CANCEL_MARK, m_SlideItems[0], 332);
    Place(OK_BUTTON, m_SlideItems[1], 332);
    Place(OK_MARK, m_SlideItems[1], 332);
}

HRESULT CLureSelectOverlay::Update(CKeyMouseInput* input)
{
    switch (m_OverlayState) {
    case LURE_OVERLAY_BANDS_IN:
        Place(UPPER_BAND, m_SlideX + 136, 84);
        Place(LOWER_BAND, -m_SlideX, 328);
        // Loses a fifth each update, falling from 504 to below 1 in 28 updates. The cut-off is
        // needed because the shrinking alone ends no slide in good time.
        m_SlideX *= 0.8f;
        if (m_SlideX < 1.0f) {
            // Now the title's x: it starts 504 to the right of its resting place at 192.
            m_SlideX = 696;
            Place(UPPER_BAND, 136, 84);
            Place(LOWER_BAND, 0, 328);
            m_OverlayState = LURE_OVERLAY_ITEMS_IN;
        }
        break;
    case LURE_OVERLAY_ITEMS_IN:
        Place(TITLE_PANEL, m_SlideX, 92);
        PlaceItems();
        m_SlideX += (192.0f - m_SlideX) * 0.2f;
        // Snapping to the exact target makes each slide count once: from then on the gap is 0 and
        // the second test fails.
        if (m_SlideX < 192.5f && m_SlideX != 192.0f) {
            m_SlideX = 192.0f;
            ++m_SlideCount;
        }
        for (int i = 0; i < 5; ++i) {
            m_SlideItems[i] += (kItemTargets[i] - m_SlideItems[i]) * 0.2f;
            if (m_SlideItems[i] > kItemTargets[i] - 0.5f && m_SlideItems[i] != kItemTargets[i]) {
                m_SlideItems[i] = kItemTargets[i];
                ++m_SlideCount;
            }
        }
        // Six slides: the title and the five items. m_SlideX becomes 0 because the slide out uses
        // it as an offset, and the sprites are placed again because the calls above used the
        // positions before this last step.
        if (m_SlideCount >= 6) {
            m_OverlayState = LURE_OVERLAY_OPENING_TURN;
            m_SlideX = 0;
            Place(TITLE_PANEL, 192, 92);
            PlaceItems();
            m_Carousel.TurnToNext();
        }
        break;
    case LURE_OVERLAY_OPENING_TURN:
        if (m_Carousel.IsIdle()) m_OverlayState = LURE_OVERLAY_BROWSING;
        m_Carousel.Update();
        break;
    case LURE_OVERLAY_BROWSING:
        // The first pass after Browse shows fade 0 and the 17th shows 255. The turn lasts 20
        // passes, so the old label and the flash are gone before the ring stops.
        if (!m_Carousel.IsIdle()) {
            const uint32_t fade = static_cast<uint32_t>(m_FadeAlpha);
            m_Sprites[LABEL_NEW].SetColour((fade << 24) | 0xFFFFFFu);
            m_Sprites[LABEL_NEW].Upload();
            m_Sprites[LABEL_OLD].SetColour(((255u - fade) << 24) | 0xFFFFFFu);
            m_Sprites[LABEL_OLD].Upload();
            m_Sprites[ARROW_FLASH].SetColour(((255u - fade) << 24) | 0x8A99E6u);
            m_Sprites[ARROW_FLASH].SetScale(m_FlashScale, m_FlashScale, 0.5f, 0.5f, 1);
            m_Sprites[ARROW_FLASH].Upload();
            m_FlashScale += 0.1f;
            // Without the cap the value after 240 would be 256, which shifts out of the alpha byte
            // and reads as 0.
            m_FadeAlpha = m_FadeAlpha + 16 > 255 ? 255 : m_FadeAlpha + 16;
        }
        HandleInput(input);
        break;
    case LURE_OVERLAY_CLOSING_TURN:
        if (m_Carousel.IsIdle()) m_OverlayState = LURE_OVERLAY_SLIDING_OUT;
        m_Carousel.Update();
        break;
    case LURE_OVERLAY_SLIDING_OUT:
    default:
        Place(UPPER_BAND, m_SlideX + 136, 84);
        Place(LOWER_BAND, -m_SlideX, 328);
        Place(TITLE_PANEL, m_SlideX + 192, 92);
        PlaceItems();
        m_SlideX += 32;
        for (float& x : m_SlideItems)
            x -= 32;
        // Reached on the 17th update, whose sprites were placed at offset 512. By then they are
        // past the edges: the lower band's right end is at -8.
        if (m_SlideX > 512) m_Done = 1;
        break;
    }
    return 0;
}

// Opened on slot 2 with slot 5 in front, OK selects 5 and cancel selects 2 again. Browsing itself
// never touches the lure set, so the choice takes effect here.
void CLureSelectOverlay::Close(bool ok)
{
    const int32_t slot = ok ? m_BrowsedSlot : m_OpenSlot;
    if (m_LureSet) {
        m_LureSet->SelectSlot(slot);
    }
    m_Carousel.TurnToNext();
    const Sprite button = ok ? OK_BUTTON : CANCEL_BUTTON, mark = ok ? OK_MARK : CANCEL_MARK;
    const HudUV pressed = HudCellUV(HUD_CELL_SQUARE_BUTTON_PRESSED);
    m_Sprites[button].SetUV(pressed.u0, pressed.v0, pressed.u1, pressed.v1);
    m_Sprites[button].Upload();
    // Stays black until the end, because HandleInput, which recolours the marks, no longer runs
    // after this.
    m_Sprites[mark].SetColour(0xFF000000u);
    m_Sprites[mark].Upload();
    m_OverlayState = LURE_OVERLAY_CLOSING_TURN;
    Play(ok ? BANK_SOUND_DECIDED : BANK_SOUND_DECISION);
}

void CLureSelectOverlay::Browse(int direction)
{
    // Must come before m_BrowsedSlot changes, so that the fading label still shows the category
    // being left.
    ShowLabel(LABEL_OLD, m_BrowsedSlot);
    // Adding 10 keeps the remainder from going negative: from 0, direction -1 gives 9; from 9,
    // direction 1 gives 0.
    m_BrowsedSlot = (m_BrowsedSlot + direction + 10) % 10;
    ShowLabel(LABEL_NEW, m_BrowsedSlot);
    m_FadeAlpha = 0;
    m_FlashScale = 1;
    CSprite2D& flash = m_Sprites[ARROW_FLASH];
    flash.SetColour(0);
    if (direction > 0) {
        flash.SetUV(T(kArrowLeftU), T(kArrowCell.y), T(kArrowRightU), T(kArrowCell.y + kArrowCell.h));
        flash.SetPosition(184, 340, 0, 1);
        m_Carousel.TurnToNext();
    } else {
        flash.SetUV(T(kArrowRightU), T(kArrowCell.y), T(kArrowLeftU), T(kArrowCell.y + kArrowCell.h));
        flash.SetPosition(416, 340, 0, 1);
        m_Carousel.TurnToPrevious();
    }
    flash.Upload();
    Play(BANK_SOUND_DECISION);
}

void CLureSelectOverlay::HandleInput(CKeyMouseInput* input)
{
    // Ahead of the null test, so the ring keeps turning without an input device.
    m_Carousel.Update();
    if (!input) return;
    POINT cursor{};
    input->GetCursorClientPos(&cursor);
    auto hover = [&](Sprite s, const CIntRect& r, D3DCOLOR on, D3DCOLOR off) {
        m_Sprites[s].SetColour(r.Contains(cursor.x, cursor.y) ? on : off);
        m_Sprites[s].Upload();
    };
    hover(CANCEL_MARK, m_CancelRect, 0xFF000000u, 0xFFFFFFFFu);
    hover(OK_MARK, m_OkRect, 0xFF000000u, 0xFFFFFFFFu);
    hover(LEFT_ARROW, m_LeftRect, kArrowHover, kArrow);
    hover(RIGHT_ARROW, m_RightRect, kArrowHover, kArrow);

    if (input->ClickedIn(m_CancelRect)) {
        Close(false);
        return;
    }
    if (input->ClickedIn(m_OkRect)) {
        Close(true);
        return;
    }
    if (input->ClickedIn(m_LeftRect)) {
        // Browse during a turn would change the slot while the ring dropped the request, and label
        // and lure would no longer agree.
        if (m_Carousel.IsIdle()) Browse(1);
    } else if (input->ClickedIn(m_RightRect)) {
        if (m_Carousel.IsIdle()) Browse(-1);
    }

    const uint32_t now = HostGetMilliseconds();
    // The unsigned difference stays right when the clock wraps: 5 - 0xFFFFFFF0 is 21. Only a turn
    // made by key renews m_KeyTime after Init.
    const bool guard = now - m_KeyTime > kGuardMs;
    // The pad's cancel and Backspace act at once; the right mouse button has to wait out the
    // guard.
    if (input->PadButtonCancel(0) || (input->m_KeyState[DIK_BACK] & 0x80) || (input->RightDown() && guard)) {
        Close(false);
        return;
    }
    if ((input->PadButtonZ(0) || input->PadButtonEnter(0)) && guard) {
        Close(true);
        return;
    }
    // Keypad 4 and the Right arrow turn like the right arrow button, keypad 6
    // and the Left arrow like the left one.
    if ((input->PadNumLeft(0) || input->PadAxisX(0) > 20000) && guard && m_Carousel.IsIdle()) {
        Browse(-1);
        m_KeyTime = now;
    } else if ((input->PadNumRight(0) || input->PadAxisX(0) < -20000) && guard && m_Carousel.IsIdle()) {
        Browse(1);
        m_KeyTime = now;
    }
}

// Sets its own light, view and projection on each call and leaves them set, so later 3D drawing
// needs its own set again.
HRESULT CLureSelectOverlay::Render(IDirect3DDevice8* device)
{
    if (!device) return 0;
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    device->SetLight(0, &m_Light);
    device->SetTransform(D3DTS_VIEW, &m_Camera.m_View);
    device->SetTransform(D3DTS_PROJECTION, &m_Camera.m_Projection);
    // With depth off the dimmer darkens the whole picture whatever the depth buffer holds; with no
    // texture it is plain colour. Depth comes back on for the lures.
    device->SetRenderState(D3DRS_ZENABLE, 0);
    device->SetTexture(0, nullptr);
    m_Sprites[DIMMER].Draw(device);
    device->SetRenderState(D3DRS_ZENABLE, 1);
    // A turn while browsing shows one lure leaving and another arriving, so the whole ring is
    // drawn. The opening and closing turns show the browsed lure alone.
    if (m_OverlayState == LURE_OVERLAY_BROWSING)
        m_Carousel.DrawAll(device);
    else
        m_Carousel.DrawOne(device, m_BrowsedSlot);
    // The sprites use the texture bound here, so they are grouped by sheet. Within a group the
    // order matters: bands first, each mark after its button.
    device->SetTexture(0, m_PanelTextures[1]);
    for (Sprite s : {UPPER_BAND, LOWER_BAND, TITLE_PANEL, CANCEL_BUTTON, CANCEL_MARK, OK_BUTTON, OK_MARK})
        m_Sprites[s].Draw(device);
    device->SetTexture(0, m_PanelTextures[0]);
    for (Sprite s : {LABEL_NEW, LABEL_OLD, LEFT_ARROW, RIGHT_ARROW, ARROW_FLASH})
        m_Sprites[s].Draw(device);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    return 0;
}

// Stops at the first failure and leaves the rest unrestored. The mouse areas are worked out again
// because the viewport may have changed size.
HRESULT CLureSelectOverlay::RestoreDeviceObjects(IDirect3DDevice8* device)
{
    HRESULT hr = m_Carousel.RestoreDeviceObjects(device);
    if (FAILED(hr)) return hr;
    for (CSprite2D& s : m_Sprites) {
        hr = s.RestoreDeviceObjects(device, 1);
        if (FAILED(hr)) return hr;
    }
    TakeViewport(device);
    return 0;
}

HRESULT CLureSelectOverlay::InvalidateDeviceObjects()
{
    m_Carousel.InvalidateDeviceObjects();
    for (CSprite2D& s : m_Sprites)
        s.InvalidateDeviceObjects();
    return 0;
}

// The textures belong to the panel library, so their pointers are only cleared once it has let
// them go. The destructor calls this too, so it has to bear a second run.
HRESULT CLureSelectOverlay::DeleteDeviceObjects()
{
    m_Carousel.Release();
    m_PanelLibrary.ReleaseAll();
    m_PanelTextures[0] = m_PanelTextures[1] = nullptr;
    for (CSprite2D& s : m_Sprites)
        s.Release();
    return 0;
}
