/*
 * Runs the title screen as a state machine stepped by Update: fade in, prompt, menu, then a fade
 * out whose end sets m_Done. Init must succeed before Update or Render is called, because it makes
 * the sprites from the tables and sets the sound and music pointers. Render draws the same sprites
 * in every state, and Update shows or hides them by colour alone. m_Item is both the menu's cursor
 * and the scene's answer, so its value when the fade ends is what the caller reads. The states
 * share m_Frames for their lengths and m_LastInput for the key guards.
 */
#include "frontend/scenes/TitleScene.h"

#include "engine/app/ScreenMetrics.h"
#include "engine/app/SharedResources.h"
#include "engine/platform/PlayerProfile.h"
#include "frontend/scenes/SceneMusic.h"
#include "frontend/screens/MenuInput.h"

namespace {

// Milliseconds that must pass since the last stamped input before a decide key counts; mouse
// clicks do not wait for it.
constexpr uint32_t kDecideGuardMs = 200;

// One sprite's size and place in the 640 by 480 layout, then its texture corners. The rows cut
// from the sheet agree on 512 texels a side: an item is 104 wide, and 104 / (0.703125 - 0.5) =
// 512. A row that is not visible still gets a sprite, with alpha 0 until Update colours it.
struct SpriteRow {
    float width, height, x, y;
    float ua, va, ub, vb;
    bool visible;
};

// The picture, the logo, the bar, the four items, the prompt, the bottom line.
constexpr SpriteRow kPicture = {640, 480, 0, 0, 0, 0, 1, 0.9375f, true};
constexpr SpriteRow kLogo = {416, 192, 112, 32, 0, 0.234375f, 0.8125f, 0.609375f, true};
constexpr SpriteRow kBar = {256, 48, 192, 300, 0, 0, 0.5f, 0.09375f, false};
constexpr SpriteRow kItemRows[CTitleScene::kItems] = {
    {104, 40, 268, 236, 0.5f, 0, 0.703125f, 0.078125f, false},
    {104, 40, 268, 276, 0.5f, 0.078125f, 0.703125f, 0.15625f, false},
    {104, 40, 268, 316, 0.5f, 0.15625f, 0.703125f, 0.234375f, false},
    {104, 40, 268, 356, 0.703125f, 0, 0.90625f, 0.078125f, false},
};
constexpr SpriteRow kPrompt = {184, 32, 228, 306, 0, 0.09375f, 0.359375f, 0.15625f, false};
constexpr SpriteRow kBottomLine = {256, 24, 194, 435, 0, 0.15625f, 0.5f, 0.203125f, true};

void Make(CSprite2D& s, IDirect3DDevice8* device, const SpriteRow& row)
{
    s.Create(device, row.width, row.height, row.ua, row.va, row.ub, row.vb);
    s.SetPosition(row.x, row.y, 0.0f, 1);
    s.SetColour(row.visible ? 0xFFFFFFFFu : 0);
    s.Upload();
}

void Colour(CSprite2D& s, D3DCOLOR colour)
{
    s.SetColour(colour);
    s.Upload();
}

} // namespace

CTitleScene::~CTitleScene() { DeleteDeviceObjects(); }

void CTitleScene::CreateSprites(IDirect3DDevice8* device)
{
    Make(m_Picture, device, kPicture);
    Make(m_Logo, device, kLogo);
    Make(m_Bar, device, kBar);
    for (int32_t i = 0; i < kItems; ++i) {
        Make(m_ItemLabels[i], device, kItemRows[i]);
    }
    Make(m_Prompt, device, kPrompt);
    Make(m_BottomLine, device, kBottomLine);
}

// Hit areas in screen pixels. The prompt's area is the bar's first place and size; the items'
// areas are 40 high and touch, so item 2 takes y 310 to 350 with no gap to its neighbours.
void CTitleScene::LayOutRects()
{
    const float sx = LayoutScaleX(g_ScreenViewport.Width);
    const float sy = LayoutScaleY(g_ScreenViewport.Height);
    m_PromptRect = ScaledRect(192, 300, 448, 348, sx, sy);
    for (int32_t i = 0; i < kItems; ++i) {
        m_ItemRects[i] = ScaledRect(192, 230.0f + 40.0f * float(i), 448, 270.0f + 40.0f * float(i), sx, sy);
    }
}

HRESULT CTitleScene::Init(IDirect3DDevice8* device, CSoundDevice* sound, CSharedResources* shared,
                          CPlayerProfile* profile)
{
    CTextureLibrary& library = shared->m_TextureLibrary;
    library.SetFolder("data\\shuhen\\");
    library.SetPackName("tl.tpk");
    m_Textures.picture = library.GetTexture(device, "tl00.dds", 1);
    m_Textures.sheet = library.GetTexture(device, "tl01.dds", 1);
    library.SetPackName("");
    CreateSprites(device);
    m_Fader.Create(device, 0xFF000000u);
    LayOutRects();
    m_Sounds = &shared->m_SoundBank;
    m_Music = &shared->m_MusicPlayer;
    m_Profile = profile;
    // A failure here or in Select returns with the sprites already made; DeleteDeviceObjects,
    // which the destructor also runs, releases them.
    HRESULT hr = m_Sounds->LoadAll(sound, profile);
    if (FAILED(hr)) {
        return hr;
    }
    m_Sounds->ApplyVolume(profile);
    hr = m_Music->Select(MENU_MUSIC_TITLE);
    if (FAILED(hr)) {
        return hr;
    }
    m_Music->ApplyVolume();
    m_Music->Stop();
    m_State = FADE_IN;
    m_FadedFrames = m_Item = m_ItemsLevel = m_PromptLevel = m_Pulse = m_PulseDown = m_Frames = m_Idle = 0;
    m_LastInput = MenuNow();
    return 1;
}

void CTitleScene::Play(int32_t sound) { m_Sounds->Play(sound, 0); }

void CTitleScene::MoveBar(float x, float y)
{
    m_Bar.SetPosition(x, y, 0.0f, 1);
    m_Bar.Upload();
}

// Up by 6 a frame to 224, then down by 6 to 32, and so on.
void CTitleScene::Pulse()
{
    // The first rise, from 0, takes 38 updates: 37 x 6 = 222, then 228 is held at 224. After that
    // each way between 32 and 224 takes 32 updates.
    if (m_PulseDown) {
        m_Pulse -= 6;
        if (m_Pulse <= 32) {
            m_Pulse = 32;
            m_PulseDown = 0;
        }
    } else {
        m_Pulse += 6;
        if (m_Pulse >= 224) {
            m_Pulse = 224;
            m_PulseDown = 1;
        }
    }
    Colour(m_Bar, FadeWhite(m_Pulse));
}

// The common end for keys and clicks. m_Item must already hold the choice, since GetResult returns
// it. The fader is cleared so that LEAVING darkens from nothing, and the music stops at once
// instead of sinking as in TIMED_OUT.
void CTitleScene::Decide()
{
    m_Fader.SetColor(0);
    m_Music->Stop();
    Play(BANK_SOUND_DECIDED);
    m_LastInput = MenuNow();
    m_State = LEAVING;
}

HRESULT CTitleScene::Update(CKeyMouseInput* input)
{
    switch (m_State) {
    case FADE_IN:
        m_Fader.FadeIn(8);
        if (m_Fader.m_Done) {
            // The state lasts two updates after the fader is done; the test for 0 lets only the
            // first of them start the music.
            if (m_FadedFrames == 0 && m_Profile && m_Profile->m_MusicSwitch) {
                m_Music->Play(MUSIC_LOOPED);
            }
            if (++m_FadedFrames >= 2) {
                m_State = PROMPT;
                m_Frames = 0;
            }
        }
        break;
    case PROMPT:
        Colour(m_Prompt, FadeWhite(m_PromptLevel));
        m_PromptLevel = LevelUp(m_PromptLevel, 16);
        // The state lasts 21 updates, more than the 16 steps of 16 that make 256.
        if (++m_Frames > 20) {
            m_State = WAITING;
            m_Frames = 0;
        }
        break;
    case WAITING:
        if ((MenuDecide(input) && MenuGuardPassed(m_LastInput, kDecideGuardMs)) || input->ClickedIn(m_PromptRect)) {
            // Set before ITEMS_APPEAR, which lights the label of m_Item and keeps the others dim.
            // The bar is hidden and its pulse restarted, so it rises from 0 once MENU begins.
            m_Item = 0;
            Colour(m_Prompt, 0);
            m_Bar.SetPosition(192, 276, 0.0f, 1);
            Colour(m_Bar, 0);
            m_Pulse = m_PulseDown = 0;
            Play(BANK_SOUND_DECISION);
            m_State = ITEMS_APPEAR;
            m_Frames = 0;
        } else {
            Pulse();
        }
        break;
    case ITEMS_APPEAR:
        m_ItemsLevel = LevelUp(m_ItemsLevel, 16);
        for (int32_t i = 0; i < kItems; ++i) {
            // The other labels get a third of the alpha over grey. At level 255 that is 85, or
            // 0x55, the same colour MENU gives them, so nothing jumps between the two states.
            Colour(m_ItemLabels[i], i == m_Item ? FadeWhite(m_ItemsLevel)
                                                : ((static_cast<uint32_t>(m_ItemsLevel / 3) << 24) | 0x7F7F7Fu));
        }
        if (++m_Frames > 20) {
            // The bar is 48 high and starts 6 above its label: for item 1 the bar is at 270 and
            // the label at 276.
            MoveBar(192, 230.0f + 40.0f * float(m_Item));
            m_LastInput = MenuNow();
            m_State = MENU;
            m_Frames = 0;
        }
        break;
    case MENU: {
        if (MenuDown(input) && MenuGuardPassed(m_LastInput, MENU_GUARD_MS)) {
            m_Item = (m_Item + 1) % kItems;
            MoveBar(192, 230.0f + 40.0f * float(m_Item));
            Play(BANK_SOUND_MOVE);
            m_LastInput = MenuNow();
        }
        if (MenuUp(input) && MenuGuardPassed(m_LastInput, MENU_GUARD_MS)) {
            // Adding kItems keeps the value from going negative: from item 0, (0 + 4 - 1) % 4 = 3.
            m_Item = (m_Item + kItems - 1) % kItems;
            MoveBar(192, 230.0f + 40.0f * float(m_Item));
            Play(BANK_SOUND_MOVE);
            m_LastInput = MenuNow();
        }
        // Checked only when the mouse moves, so a cursor resting on one item does not undo a
        // choice made with the keys.
        if (input->MouseMoved()) {
            for (int32_t i = 0; i < kItems; ++i) {
                if (MenuCursorIn(input, m_ItemRects[i])) {
                    if (i != m_Item) {
                        Play(BANK_SOUND_MOVE);
                    }
                    m_Item = i;
                    MoveBar(192, 230.0f + 40.0f * float(m_Item));
                    break;
                }
            }
        }
        if (MenuDecide(input) && MenuGuardPassed(m_LastInput, kDecideGuardMs)) {
            Decide();
            break;
        }
        for (int32_t i = 0; i < kItems; ++i) {
            if (input->ClickedIn(m_ItemRects[i])) {
                m_Item = i;
                Decide();
                // Leaves only this loop: the labels and the bar are still coloured below for the
                // clicked item, though the state is already LEAVING.
                break;
            }
        }
        for (int32_t i = 0; i < kItems; ++i) {
            Colour(m_ItemLabels[i], i == m_Item ? 0xFFFFFFFFu : 0x557F7F7Fu);
        }
        Pulse();
        break;
    }
    case LEAVING:
        m_Fader.FadeOut(8);
        if (m_Fader.m_Done) {
            m_Done = 1;
        }
        break;
    case TIMED_OUT:
        // Steps of 4, against 8 in LEAVING, make this fade slower. The music sinks with it, down
        // to -5000 hundredths of a decibel at alpha 255, and is then stopped.
        m_Fader.FadeOut(4);
        LowerMusicWithFade(m_Music, m_Fader.Alpha());
        Pulse();
        if (m_Fader.m_Done) {
            m_Music->Stop();
            // Replaces the menu's choice so that GetResult answers the time-out. The value 4 is
            // past the end of the item arrays, so m_Item is no index from here on.
            m_Item = TITLE_TIMED_OUT;
            m_Done = 1;
        }
        break;
    }
    // Relies on the order of State: the states that can time out run up to MENU, the leaving ones
    // come after. m_Idle is zeroed in Init and grows by one an update; the update that finds 3601
    // starts the time-out.
    if (m_State <= MENU) {
        if (m_Idle > kIdleLimit) {
            m_Fader.SetColor(0);
            m_State = TIMED_OUT;
        } else {
            ++m_Idle;
        }
    }
    return 0;
}

HRESULT CTitleScene::Render(IDirect3DDevice8* device)
{
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, D3DCOLOR_XRGB(0, 0, 0), 1.0f, 0);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    // The sprites fade through their alpha, so blending is on, and the alpha test is off because
    // it could drop faint pixels.
    device->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    device->SetRenderState(D3DRS_FOGENABLE, 0);
    device->SetTexture(0, m_Textures.picture);
    m_Picture.Draw(device);
    device->SetTexture(0, m_Textures.sheet);
    m_Logo.Draw(device);
    m_Bar.Draw(device);
    for (CSprite2D& item : m_ItemLabels) {
        item.Draw(device);
    }
    m_Prompt.Draw(device);
    m_BottomLine.Draw(device);
    // The fader is a plain colour over everything, so the sheet must not be bound when it is
    // drawn.
    device->SetTexture(0, nullptr);
    m_Fader.Draw(device);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    return 0;
}

HRESULT CTitleScene::DeleteDeviceObjects()
{
    // The pointers are cleared without a release, because the textures belong to the shared
    // library.
    m_Textures = Textures{};
    for (CSprite2D* s : {&m_Picture, &m_Logo, &m_Bar, &m_Prompt, &m_BottomLine}) {
        s->Release();
    }
    for (CSprite2D& item : m_ItemLabels) {
        item.Release();
    }
    m_Fader.Release();
    return 0;
}

// Goes on after a failure so that every sprite gets its try, and returns the first error. The hit
// areas are laid out again because the viewport may have another size after a reset.
HRESULT CTitleScene::RestoreDeviceObjects(IDirect3DDevice8* device)
{
    HRESULT first = 0;
    auto restore = [&](CSprite2D& s) {
        HRESULT hr = s.RestoreDeviceObjects(device, 1);
        if (FAILED(hr) && first == 0) {
            first = hr;
        }
    };
    for (CSprite2D* s : {&m_Picture, &m_Logo, &m_Bar, &m_Prompt, &m_BottomLine}) {
        restore(*s);
    }
    for (CSprite2D& item : m_ItemLabels) {
        restore(item);
    }
    HRESULT hr = m_Fader.RestoreDeviceObjects(device);
    if (FAILED(hr) && first == 0) {
        first = hr;
    }
    LayOutRects();
    return first;
}

HRESULT CTitleScene::InvalidateDeviceObjects()
{
    for (CSprite2D* s : {&m_Picture, &m_Logo, &m_Bar, &m_Prompt, &m_BottomLine}) {
        s->InvalidateDeviceObjects();
    }
    for (CSprite2D& item : m_ItemLabels) {
        item.InvalidateDeviceObjects();
    }
    m_Fader.InvalidateDeviceObjects();
    return 0;
}
