/*
 * Takes a name character by character from a grid and hands it to the player profile. Init builds
 * the sprites, row bands, font and canvas; Update then fades in, runs UpdateEntering and fades out
 * before setting m_Done. UpdateEntering turns keys and mouse into calls of Enter, Back and
 * PressButton, which share m_Name, m_Length and m_Full; a confirmed PressButton copies the name
 * out and starts the fade. DrawScene only reads this state. m_GridFocus tells whether the cursor
 * is on the grid or on the two buttons, and m_Name stays zero-terminated at m_Length because it is
 * drawn as a string.
 */
#include "frontend/scenes/NameEntryScene.h"

#include <algorithm>
#include <cstring>

#include "engine/app/ScreenMetrics.h"
#include "engine/app/SharedResources.h"
#include "engine/platform/KeyMouseInput.h"
#include "engine/platform/MusicPlayer.h"
#include "engine/platform/PlayerProfile.h"
#include "engine/platform/SoundBank.h"
#include "engine/ui/BitmapFont.h"
#include "frontend/screens/MenuInput.h"

namespace {

// Eight rows of fourteen characters, each of rows 0 to 6 followed by a line
// feed, so that the text drawn as it stands lines up with the grid's cells.
constexpr char kGrid[] = "ABCDEFGHIJKLMN\n"
                         "OPQRSTUVWXYZ  \n"
                         "abcdefghijklmn\n"
                         "opqrstuvwxyz  \n"
                         "0123456789    \n"
                         "!\"#$%,-./:;<=>\n"
                         "&'()*+        \n"
                         "              ";
// GridChar steps 15 characters per row: fourteen cells and a line feed, with the terminating zero
// in the line feed's place after the last row. A row typed too short or too long stops the build
// here.
static_assert(sizeof(kGrid) == 8 * 15);

constexpr D3DCOLOR kWhite = 0xFFFFFFFFu;
constexpr D3DCOLOR kGrey = 0xFF7F7F7Fu;
constexpr D3DCOLOR kDimLabel = 0x7FFFFFFFu;
// Eight bands of four vertices each.
constexpr uint32_t kBandBytes = 32 * sizeof(SpriteVertex);
constexpr uint32_t kShadowFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE;

// Sprites 1 to 9 and 18 to 26 (the slots, 10 to 17, and the background are made apart).
constexpr PlacedCell kPanel = {CELL_EMBLEM_PANEL_SHORT, 0, 9, kWhite};
constexpr PlacedCell kFieldLeft = {CELL_NAME_FIELD_LEFT, 24, 112, kWhite};
constexpr PlacedCell kFieldMiddle = {CELL_NAME_FIELD_MIDDLE, 63, 112, kWhite};
constexpr PlacedCell kFieldRight = {CELL_NAME_FIELD_RIGHT, 297, 112, kWhite};
// A slot starts grey and turns white once the name reaches it.
constexpr PlacedCell kSlot = {CELL_SLOT, 47, 119, kGrey};
constexpr PlacedCell kCaptionFrame = {CELL_CAPTION_FRAME, 230, 21, kWhite};
constexpr PlacedCell kCaption = {CELL_CAPTION_ENTER_YOUR_NAME, 213, 29, kWhite};
constexpr PlacedCell kBottomStrip = {CELL_BAR, 394, 431, kWhite};
constexpr PlacedCell kButton = {CELL_BUTTON_BASE, 432, 442, kWhite};
constexpr PlacedCell kConfirmLabel = {CELL_BUTTON_OK, 432, 440, kDimLabel};
constexpr PlacedCell kClearLabel = {CELL_BUTTON_CLEAR, 536, 440, kDimLabel};
constexpr PlacedCell kCursor = {CELL_HIGHLIGHT, 140, 180, kWhite};

void SetButtonCell(CSprite2D& s, bool pressed)
{
    SetCellUV(s, MenuCellOf(pressed ? CELL_BUTTON_PRESSED : CELL_BUTTON_BASE));
    s.Upload();
}

// An empty run (length 0) counts as all spaces.
bool AllSpaces(const char* name, int32_t length)
{
    for (int32_t i = 0; i < length; ++i) {
        if (name[i] != ' ') {
            return false;
        }
    }
    return true;
}

} // namespace

// Row 2, column 3 reads index 2 * 15 + 3 = 33, which is 'd'. A position off the grid gives a space
// instead of reading outside the string.
char CNameEntryScene::GridChar(int32_t row, int32_t column)
{
    if (row < 0 || row > 7 || column < 0 || column >= NAME_GRID_COLUMNS) {
        return ' ';
    }
    return kGrid[row * 15 + column];
}

// The virtual call resolves to this class's own version here, so the device objects go even if the
// owner did not delete them first.
CNameEntryScene::~CNameEntryScene() { DeleteDeviceObjects(); }

void CNameEntryScene::Play(int32_t sound) { PlayMenuSound(m_Sounds, sound); }

// Turns the layout positions into viewport pixels with the canvas scale, so it must run again
// whenever that scale changes; Init and RestoreDeviceObjects both call it.
void CNameEntryScene::LayoutHitRects()
{
    m_GridRect = ScaledRect(140, 180, 586, 403, m_Canvas.m_ScaleX, m_Canvas.m_ScaleY);
    for (int32_t i = 0; i < 2; ++i) {
        const float left = 432.0f + 104.0f * float(i);
        m_ButtonRects[i] = ScaledRect(left, 440, left + 96.0f, 480, m_Canvas.m_ScaleX, m_Canvas.m_ScaleY);
    }
}

// Maps a cursor position in pixels to a grid cell. At scale 1 the point (210, 250) is 70 pixels in
// from both edges, and 70 / 32 gives column 2, row 2. The cell size is cut to whole pixels, so at
// other scales the division can run past the end: at 1.3 a cell is 41 pixels wide and the
// rectangle's right edge, 579 pixels in, gives 14, which the clamp brings back to 13.
void CNameEntryScene::CellUnder(int32_t px, int32_t py, int32_t* column, int32_t* row) const
{
    // A zero-sized viewport still gives cells of one pixel.
    const int32_t w = std::max(1, static_cast<int32_t>(32.0f * m_Canvas.m_ScaleX));
    const int32_t h = std::max(1, static_cast<int32_t>(32.0f * m_Canvas.m_ScaleY));
    const int32_t c = (px + static_cast<int32_t>(-140.0f * m_Canvas.m_ScaleX)) / w;
    const int32_t r = (py - static_cast<int32_t>(180.0f * m_Canvas.m_ScaleY)) / h;
    *column = std::clamp(c, 0, NAME_GRID_COLUMNS - 1);
    *row = std::clamp(r, 0, NAME_GRID_ROWS - 1);
}

// Fills one static buffer with the eight strips behind the grid's rows, each 30 units high and
// starting where the one above ends. The managed pool lets the buffer outlive a device reset,
// which is why the invalidate and restore methods do not touch it.
HRESULT CNameEntryScene::CreateRowBands(IDirect3DDevice8* device)
{
    HRESULT hr = device->CreateVertexBuffer(kBandBytes, D3DUSAGE_WRITEONLY, SPRITE_FVF, D3DPOOL_MANAGED, &m_RowBands);
    if (FAILED(hr)) {
        m_RowBands = nullptr;
        return hr;
    }
    uint8_t* data = nullptr;
    // On failure the buffer stays in m_RowBands and is released by DeleteDeviceObjects.
    if (FAILED(m_RowBands->Lock(0, kBandBytes, &data, 0)) || !data) {
        return E_FAIL;
    }
    auto* v = reinterpret_cast<SpriteVertex*>(data);
    for (int32_t i = 0; i < 8; ++i) {
        // The half-unit offsets line texels up with pixels, as Direct3D 8 needs for
        // pre-transformed vertices. Band 0 covers 175.5 to 205.5 and band 7 ends at 445.5 - 30 =
        // 415.5.
        const float top = 175.5f + 30.0f * float(i);
        const float bottom = 205.5f + 30.0f * float(i);
        v[4 * i + 0] = {127.5f, top, 0, 1, kWhite, 0.330078125f, 0};
        v[4 * i + 1] = {607.5f, top, 0, 1, kWhite, 0.3515625f, 0};
        v[4 * i + 2] = {127.5f, bottom, 0, 1, kWhite, 0.330078125f, 0.05859375f};
        v[4 * i + 3] = {607.5f, bottom, 0, 1, kWhite, 0.3515625f, 0.05859375f};
    }
    m_RowBands->Unlock();
    return 0;
}

HRESULT CNameEntryScene::Init(IDirect3DDevice8* device, CSoundDevice* sound, CSharedResources* shared,
                              CPlayerProfile* profile)
{
    if (!device || !shared) {
        return E_FAIL;
    }
    // The scale has to be read before the hit rectangles, which are computed from it.
    m_Canvas.ReadScale(device);
    LayoutHitRects();
    m_Profile = profile;
    CTextureLibrary& textures = shared->m_TextureLibrary;
    m_Font = new CBitmapFont(12, 0);
    m_Font->InitDeviceObjects(device, &textures);
    static constexpr const char* kSheets[TEX_COUNT] = {"pb00.dds", "pb01.dds"};
    m_Canvas.Load(device, *shared, kSheets, m_Textures);

    // Every field a later step reads is set before anything can fail.
    m_State = FADING_IN;
    m_Column = m_Row = 0;
    m_GridFocus = 1;
    m_Full = m_Length = m_Button = 0;
    // The answer stays "back" until PressButton accepts a name.
    m_Result = NAME_ENTRY_BACK;
    std::memset(m_Name, 0, sizeof(m_Name));
    m_BlinkFalling = 1;
    m_BlinkAlpha = 255;
    m_Pressed[0] = m_Pressed[1] = m_PressFrames[0] = m_PressFrames[1] = 0;
    m_LastInput = MenuNow();

    MakeMenuBackground(m_Sprites[SPRITE_BACKGROUND], device);
    MakeCellSprite(m_Sprites[SPRITE_PANEL], device, kPanel);
    MakeCellSprite(m_Sprites[2], device, kFieldLeft);
    // Six middle pieces, 39 units apart from x 63, end at 63 + 6 * 39 = 297, exactly where the
    // right end piece stands.
    for (int32_t i = 0; i < 6; ++i) {
        MakeCellSprite(m_Sprites[3 + i], device, kFieldMiddle, 39.0f * float(i));
    }
    MakeCellSprite(m_Sprites[9], device, kFieldRight);
    for (int32_t i = 0; i < NAME_ENTRY_LENGTH; ++i) {
        MakeCellSprite(m_Sprites[SPRITE_FIRST_SLOT + i], device, kSlot, 33.0f * float(i));
    }
    MakeCellSprite(m_Sprites[SPRITE_CAPTION_FRAME], device, kCaptionFrame);
    MakeCellSprite(m_Sprites[SPRITE_CAPTION], device, kCaption);
    HRESULT hr = CreateRowBands(device);
    if (FAILED(hr)) {
        return hr;
    }
    MakeCellSprite(m_Sprites[SPRITE_BOTTOM_STRIP], device, kBottomStrip);
    for (int32_t i = 0; i < 2; ++i) {
        MakeCellSprite(m_Sprites[SPRITE_FIRST_BUTTON + i], device, kButton, 104.0f * float(i));
    }
    MakeCellSprite(m_Sprites[SPRITE_CONFIRM_LABEL], device, kConfirmLabel);
    MakeCellSprite(m_Sprites[SPRITE_CLEAR_LABEL], device, kClearLabel);
    MakeCellSprite(m_Sprites[SPRITE_GRID_CURSOR], device, kCursor);
    MakeCellSprite(m_Sprites[SPRITE_SLOT_CURSOR], device, kCursor);
    // Both cursors are made from the same cell, so this one is moved from the grid's first cell to
    // the first slot.
    PlaceSprite(m_Sprites[SPRITE_SLOT_CURSOR], 47, 119, kWhite);
    m_TitleStrip.Load(device, 0);

    // Two strips of black with falling alpha: the first four vertices run down the right edge of
    // the grid's panel, the last four along its bottom edge.
    static constexpr ShadowVertex kShadow[8] = {
        {608, 184, 0, 1, 0x7F000000u}, {616, 184, 0, 1, 0x5F000000u}, {608, 416, 0, 1, 0x3F000000u},
        {616, 424, 0, 1, 0x1F000000u}, {136, 416, 0, 1, 0x7F000000u}, {608, 416, 0, 1, 0x3F000000u},
        {136, 424, 0, 1, 0x5F000000u}, {616, 424, 0, 1, 0x1F000000u},
    };
    std::memcpy(m_Shadow, kShadow, sizeof(m_Shadow));

    // The screen starts black. Unlike a bare success, a quad, target, fader
    // or music that cannot be made fails the scene, so nothing draws through
    // objects that were never made.
    if (!m_Canvas.m_Fader.Create(device, 0xFF000000u) || FAILED(m_Canvas.CreateTarget(device))) {
        return E_FAIL;
    }

    m_Sounds = &shared->m_SoundBank;
    if (FAILED(m_Sounds->LoadAll(sound, profile))) {
        // PlayMenuSound is then given a null bank.
        m_Sounds = nullptr; // the screen runs silent
    } else {
        m_Sounds->ApplyVolume(profile);
    }
    m_Music = &shared->m_MusicPlayer;
    hr = m_Music->Select(MENU_MUSIC_MENUS);
    if (FAILED(hr)) {
        return hr;
    }
    m_Music->ApplyVolume();
    m_Music->Stop();

    m_Canvas.m_Emblem.Place(device, false);

    // Loading takes time, so the input clock is started afresh.
    m_LastInput = MenuNow();
    m_Music->Play(MUSIC_ONCE);
    // A success code other than S_OK; callers have to test it with SUCCEEDED or FAILED.
    return 1;
}

// Appends one character. The caller must make sure that m_Length is below NAME_ENTRY_LENGTH, as
// nothing here stops a write past the eighth slot. Both cursors are set back to full brightness so
// that the move to the next slot is seen at once.
void CNameEntryScene::Enter(char c)
{
    m_Name[m_Length] = c;
    ++m_Length;
    m_BlinkFalling = 1;
    m_BlinkAlpha = 255;
    if (m_Length >= NAME_ENTRY_LENGTH) {
        if (AllSpaces(m_Name, NAME_ENTRY_LENGTH)) {
            // The last space is taken back; the cursor stays on the grid.
            m_Length = NAME_ENTRY_LENGTH - 1;
            m_Name[m_Length] = 0;
        } else {
            // The eighth character moves the cursor to the confirm button, so the next decide key
            // confirms. While m_Full is set, neither keys nor mouse can lead back to the grid.
            m_Full = 1;
            m_Row = 7;
            m_Button = 0;
            m_GridFocus = 0;
        }
    }
    Play(BANK_SOUND_DECISION);
}

// Removes the last character. From a full name the length goes from 8 to 7 and the eighth slot
// keeps its white colour, since it is the next to be filled again. The focus is left alone, so
// after a full name the cursor is still on the buttons.
void CNameEntryScene::Back()
{
    if (m_Full) {
        m_Name[8] = 0;
        m_Length = 7;
        m_Name[7] = 0;
        m_Full = 0;
    } else {
        // With "ABC" the waiting slot 3 turns grey, then the length drops to 2 and the 'C' is
        // wiped. On an empty name the length stays 0 and UpdateEntering turns slot 0 white again
        // in the same pass.
        if (m_Length < NAME_ENTRY_LENGTH) {
            ColourSprite(m_Sprites[SPRITE_FIRST_SLOT + m_Length], kGrey);
        }
        m_Name[m_Length] = 0;
        m_Length = std::max(0, m_Length - 1);
        m_Name[m_Length] = 0;
    }
    m_BlinkFalling = 1;
    m_BlinkAlpha = 255;
    m_Button = 0;
    Play(BANK_SOUND_DECISION);
}

// Acts on the button in m_Button: 0 confirms, 1 clears. A confirm with an empty or blank name does
// nothing beyond showing the button pressed.
void CNameEntryScene::PressButton()
{
    if (m_Button == 0) {
        if (m_Length > 0 && !AllSpaces(m_Name, m_Length)) {
            Play(BANK_SOUND_DECIDED);
            if (m_Profile) {
                // The profile's name is zeroed first so that a shorter name leaves no rest of an
                // older one behind. Without a profile the scene still ends as done.
                std::memset(m_Profile->m_Name, 0, sizeof(m_Profile->m_Name));
                std::memcpy(m_Profile->m_Name, m_Name, static_cast<size_t>(std::min(m_Length, NAME_ENTRY_LENGTH)));
            }
            m_Result = NAME_ENTRY_DONE;
            m_State = FADING_OUT;
        }
    } else {
        std::memset(m_Name, 0, sizeof(m_Name));
        m_Full = 0;
        m_Length = 0;
        // UpdateEntering turns the first slot white again as the one to fill.
        for (int32_t i = 0; i < NAME_ENTRY_LENGTH; ++i) {
            ColourSprite(m_Sprites[SPRITE_FIRST_SLOT + i], kGrey);
        }
        Play(BANK_SOUND_DECISION);
        m_BlinkFalling = 1;
        m_BlinkAlpha = 255;
    }
    m_Pressed[m_Button] = 1;
    // UpdateEntering counts these frames and lets the button up. It no longer runs once the fade
    // out has begun, so after a confirm the button stays pressed to the end.
    m_PressFrames[m_Button] = 0;
    SetButtonCell(m_Sprites[SPRITE_FIRST_BUTTON + m_Button], true);
}

HRESULT CNameEntryScene::Update(CKeyMouseInput* input)
{
    switch (m_State) {
    case FADING_IN:
        if (m_Canvas.FadeIn()) {
            m_State = ENTERING;
            // The guard time runs from the end of the fade, not from a key used before it.
            m_LastInput = MenuNow();
        }
        break;
    case ENTERING:
        if (input) {
            UpdateEntering(input);
        }
        break;
    default:
        if (m_Canvas.FadeOut()) {
            m_Done = 1;
        }
        break;
    }
    return 1;
}

// Handles one frame of input in a fixed order: decide or back, mouse clicks, the four directions,
// then mouse movement. The cursors are placed last so that they show where all of that has left
// them.
void CNameEntryScene::UpdateEntering(CKeyMouseInput* input)
{
    // Keys are accepted only when the guard time since m_LastInput has passed, and each accepted
    // key restarts it, which keeps a held key from racing. Mouse clicks and movement are not held
    // to it.
    auto counts = [this] { return MenuGuardPassed(m_LastInput, MENU_GUARD_MS); };
    const bool back = input->PadButtonCancel(0) || MenuBackspace(input) || input->RightDown();
    if (MenuDecide(input) && counts()) {
        if (m_GridFocus) {
            // Enter relies on this check.
            if (m_Length < NAME_ENTRY_LENGTH) {
                Enter(GridChar(m_Row, m_Column));
            }
        } else {
            PressButton();
        }
        m_LastInput = MenuNow();
    } else if (back && counts()) {
        Back();
        m_LastInput = MenuNow();
    }
    // Only the waiting slot needs colouring: the filled ones turned white when their turn came.
    if (m_Length < NAME_ENTRY_LENGTH) {
        ColourSprite(m_Sprites[SPRITE_FIRST_SLOT + m_Length], kWhite);
    }

    // A click enters the cell under the pointer directly, wherever the cursor stood before. With a
    // full name the grid takes no clicks and the buttons are tested instead.
    if (m_Length < NAME_ENTRY_LENGTH && input->ClickedIn(m_GridRect)) {
        POINT p{};
        input->GetCursorClientPos(&p);
        CellUnder(p.x, p.y, &m_Column, &m_Row);
        Enter(GridChar(m_Row, m_Column));
    } else {
        for (int32_t i = 0; i < 2; ++i) {
            if (input->ClickedIn(m_ButtonRects[i])) {
                // The column is kept a grid column so that, back on the
                // grid, only the grid's characters can be entered.
                m_GridFocus = 0;
                m_Column = NAME_GRID_COLUMNS - 1;
                m_Button = i;
                PressButton();
            }
        }
    }

    if (MenuLeft(input) && counts()) {
        Play(BANK_SOUND_MOVE);
        if (m_GridFocus) {
            // Columns wrap within the row, from 0 to 13 here and from 13 to 0 on the way right;
            // the two buttons wrap likewise.
            m_Column = m_Column > 0 ? m_Column - 1 : NAME_GRID_COLUMNS - 1;
        } else {
            m_Button = m_Button > 0 ? m_Button - 1 : 1;
        }
        m_LastInput = MenuNow();
    }
    if (MenuRight(input) && counts()) {
        Play(BANK_SOUND_MOVE);
        if (m_GridFocus) {
            m_Column = (m_Column + 1) % NAME_GRID_COLUMNS;
        } else {
            m_Button = (m_Button + 1) % 2;
        }
        m_LastInput = MenuNow();
    }
    if (MenuUp(input) && counts()) {
        if (m_GridFocus) {
            // Grid and buttons form one vertical ring: up from row 0 leads to the buttons, and up
            // from there to row 6. Row 7 stands for the buttons' place below the grid.
            if (--m_Row < 0) {
                m_Row = 7;
                m_Button = 0;
                m_GridFocus = 0;
            }
        } else if (!m_Full) {
            m_Row = NAME_GRID_ROWS - 1;
            m_Name[m_Length] = 0;
            m_GridFocus = 1;
        }
        Play(BANK_SOUND_MOVE);
        m_LastInput = MenuNow();
    }
    if (MenuDown(input) && counts()) {
        if (m_GridFocus) {
            // Down from row 6 leads to the confirm button, and from the buttons to row 0, unless
            // the name is full.
            if (++m_Row > NAME_GRID_ROWS - 1) {
                m_Row = 7;
                m_Button = 0;
                m_GridFocus = 0;
            }
        } else if (!m_Full) {
            m_Row = 0;
            m_Name[m_Length] = 0;
            m_GridFocus = 1;
        }
        Play(BANK_SOUND_MOVE);
        m_LastInput = MenuNow();
    }

    // The pointer takes the cursor only while it moves, so a resting mouse does not undo what the
    // keys did.
    if (input->MouseMoved()) {
        POINT p{};
        input->GetCursorClientPos(&p);
        if (m_GridRect.Contains(p.x, p.y) && !m_Full) {
            if (!m_GridFocus) {
                m_Name[m_Length] = 0;
            }
            // The new cell is compared before it is stored so that the sound plays only on a
            // change. Coming from the buttons with m_Row at 7, the row differs from any grid row
            // and is set here.
            int32_t column = 0, row = 0;
            CellUnder(p.x, p.y, &column, &row);
            if (column != m_Column) {
                m_Column = column;
                Play(BANK_SOUND_MOVE);
            }
            if (row != m_Row) {
                m_Row = row;
                Play(BANK_SOUND_MOVE);
            }
            m_GridFocus = 1;
        } else {
            for (int32_t i = 0; i < 2; ++i) {
                if (m_ButtonRects[i].Contains(p.x, p.y)) {
                    m_GridFocus = 0;
                    if (m_Button != i) {
                        Play(BANK_SOUND_MOVE);
                    }
                    m_Button = i;
                }
            }
        }
    }

    for (int32_t i = 0; i < 2; ++i) {
        // The pass that pressed the button counts as 1, so the button comes up in the ninth.
        if (m_Pressed[i] && ++m_PressFrames[i] > 8) {
            SetButtonCell(m_Sprites[SPRITE_FIRST_BUTTON + i], false);
            m_Pressed[i] = 0;
        }
    }
    ColourSprite(m_Sprites[SPRITE_CONFIRM_LABEL], !m_GridFocus && m_Button == 0 ? kWhite : kDimLabel);
    ColourSprite(m_Sprites[SPRITE_CLEAR_LABEL], !m_GridFocus && m_Button == 1 ? kWhite : kDimLabel);

    // The alpha swings between 32 and 224 in steps of 8. After an entry it starts at 255: 28 steps
    // down give 31, which is held at 32 and turns the swing upwards.
    if (!m_BlinkFalling) {
        m_BlinkAlpha += 8;
        if (m_BlinkAlpha > 224) {
            m_BlinkAlpha = 224;
            m_BlinkFalling = 1;
        }
    } else {
        m_BlinkAlpha -= 8;
        if (m_BlinkAlpha < 32) {
            m_BlinkAlpha = 32;
            m_BlinkFalling = 0;
        }
    }
    // With the focus on the buttons, or with a full name, these positions can lie outside the grid
    // or the slots; DrawScene then leaves that cursor out.
    PlaceSprite(m_Sprites[SPRITE_GRID_CURSOR], 140.0f + 32.0f * float(m_Column), 180.0f + 32.0f * float(m_Row),
                FadeWhite(m_BlinkAlpha));
    PlaceSprite(m_Sprites[SPRITE_SLOT_CURSOR], 47.0f + 33.0f * float(m_Length), 119, FadeWhite(m_BlinkAlpha));

    m_TitleStrip.Update();
    m_Canvas.m_Emblem.Turn();
}

HRESULT CNameEntryScene::Render(IDirect3DDevice8* device)
{
    return m_Canvas.Render(device, m_Sprites[SPRITE_BACKGROUND], [this](IDirect3DDevice8* d) { DrawScene(d); });
}

// Draws back to front, since later sprites cover earlier ones, and groups them by texture sheet.
void CNameEntryScene::DrawScene(IDirect3DDevice8* device)
{
    device->SetTexture(0, m_Textures[TEX_PB00]);
    for (int32_t i = SPRITE_PANEL; i <= SPRITE_CAPTION_FRAME; ++i) {
        m_Sprites[i].Draw(device);
    }
    device->SetTexture(0, m_Textures[TEX_PB01]);
    m_Sprites[SPRITE_CAPTION].Draw(device);
    m_TitleStrip.Render(device);

    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    // The caption used the other sheet, so this one is bound again for the bands.
    device->SetTexture(0, m_Textures[TEX_PB00]);
    if (m_RowBands) {
        device->SetVertexShader(SPRITE_FVF);
        device->SetStreamSource(0, m_RowBands, sizeof(SpriteVertex));
        for (uint32_t i = 0; i < 8; ++i) {
            // Each band is its own strip of two triangles: band 3 starts at vertex 12 and uses 12
            // to 15.
            device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 4 * i, 2);
        }
    }
    device->SetVertexShader(kShadowFvf);
    // The shadow vertices carry no texture coordinates, so their colour alone must be drawn.
    // DrawPrimitiveUP also leaves stream 0 unset, so the bands have to come before it.
    device->SetTexture(0, nullptr);
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, &m_Shadow[0], sizeof(ShadowVertex));
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, &m_Shadow[4], sizeof(ShadowVertex));

    device->SetTexture(0, m_Textures[TEX_PB00]);
    m_Sprites[SPRITE_BOTTOM_STRIP].Draw(device);
    m_Sprites[SPRITE_FIRST_BUTTON].Draw(device);
    m_Sprites[SPRITE_CONFIRM_LABEL].Draw(device);
    m_Sprites[SPRITE_FIRST_BUTTON + 1].Draw(device);
    m_Sprites[SPRITE_CLEAR_LABEL].Draw(device);
    // A full name has no slot waiting, so both cursors vanish.
    if (m_Length < NAME_ENTRY_LENGTH) {
        m_Sprites[SPRITE_SLOT_CURSOR].Draw(device);
        if (m_GridFocus) {
            m_Sprites[SPRITE_GRID_CURSOR].Draw(device);
        }
    }

    if (m_Font) {
        // Text stands 6 units inside its cell: 146 for the grid's 140, 53 for the slots' 47. The
        // advances of 32 and 33 match the spacing of cells and slots.
        m_Font->DrawText(146, 186, 0xFF000000u, kGrid, 32, 0);
        m_Font->DrawText(53, 125, 0xFF000000u, m_Name, 33, 0);
        if (m_Length < NAME_ENTRY_LENGTH && m_GridFocus) {
            // The character under the cursor is shown in the waiting slot before it is entered:
            // with two letters typed it appears at 53 + 2 * 33 = 119.
            const char preview[2] = {GridChar(m_Row, m_Column), 0};
            m_Font->DrawText(53.0f + 33.0f * float(m_Length), 125, 0xFF000000u, preview, 33, 0);
        }
    }
}

// Runs after a device reset and stops at the first failure. The sprites are handed to
// RestoreTarget and not restored one by one here.
HRESULT CNameEntryScene::RestoreDeviceObjects(IDirect3DDevice8* device)
{
    if (m_Font) {
        HRESULT hr = m_Font->RestoreDeviceObjects();
        if (FAILED(hr)) {
            return hr;
        }
    }
    HRESULT hr = m_Canvas.m_Fader.RestoreDeviceObjects(device);
    if (FAILED(hr)) {
        return hr;
    }
    hr = m_Canvas.RestoreTarget(device, m_Sprites);
    if (FAILED(hr)) {
        return hr;
    }
    hr = m_Canvas.RestoreView(device);
    if (FAILED(hr)) {
        return hr;
    }
    // Comes last so that the mouse areas follow the scale the canvas now has.
    LayoutHitRects();
    return 0;
}

// Direct3D 8 refuses a reset while default-pool objects such as the render target exist, so these
// are let go first.
HRESULT CNameEntryScene::InvalidateDeviceObjects()
{
    if (m_Font) {
        m_Font->InvalidateDeviceObjects();
    }
    for (CSprite2D& s : m_Sprites) {
        s.InvalidateDeviceObjects();
    }
    m_Canvas.m_Fader.InvalidateDeviceObjects();
    m_Canvas.m_RenderTarget.Release();
    m_Canvas.m_ScreenQuad.Release();
    return 0;
}

HRESULT CNameEntryScene::DeleteDeviceObjects()
{
    if (m_Font) {
        m_Font->DeleteDeviceObjects();
        m_Font->DetachDevice();
        delete m_Font;
        m_Font = nullptr;
    }
    // The textures belong to the shared library, so the pointers are dropped without a release.
    for (IDirect3DTexture8*& t : m_Textures) {
        t = nullptr;
    }
    m_Canvas.m_Background = nullptr;
    for (CSprite2D& s : m_Sprites) {
        s.Release();
    }
    SafeRelease(m_RowBands);
    m_Canvas.m_ScreenQuad.Release();
    m_Canvas.m_Fader.Release();
    m_Canvas.m_RenderTarget.Release();
    return 0;
}
