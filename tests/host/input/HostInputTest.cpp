#include "host/input/HostInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "host/os/HostWindow.h"

namespace {

class HostInputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        HostInputReset();
        ASSERT_EQ(HostInputCreateDevice(HostInputDeviceKind::Keyboard, &m_Keyboard), DI_OK);
        ASSERT_EQ(HostInputCreateDevice(HostInputDeviceKind::Mouse, &m_Mouse), DI_OK);
        ASSERT_EQ(m_Keyboard->SetCooperativeLevel(nullptr, DISCL_FOREGROUND | DISCL_NONEXCLUSIVE), DI_OK);
        ASSERT_EQ(m_Mouse->SetCooperativeLevel(nullptr, DISCL_FOREGROUND | DISCL_NONEXCLUSIVE), DI_OK);
        ASSERT_EQ(m_Keyboard->Acquire(), DI_OK);
        ASSERT_EQ(m_Mouse->Acquire(), DI_OK);
    }
    void TearDown() override
    {
        m_Keyboard->Release();
        m_Mouse->Release();
        HostInputReset();
    }

    uint8_t Key(uint8_t dik)
    {
        uint8_t keys[256];
        EXPECT_EQ(m_Keyboard->GetDeviceState(sizeof(keys), keys), DI_OK);
        return keys[dik];
    }

    HostInputDevice* m_Keyboard = nullptr;
    HostInputDevice* m_Mouse = nullptr;
};

TEST_F(HostInputTest, ScancodesMapToDirectInputCodes)
{
    struct Case {
        SDL_Scancode scancode;
        uint8_t dik;
    };
    const Case cases[] = {
        {SDL_SCANCODE_ESCAPE, 0x01},    {SDL_SCANCODE_1, 0x02},         {SDL_SCANCODE_0, 0x0B},
        {SDL_SCANCODE_BACKSPACE, 0x0E}, {SDL_SCANCODE_TAB, 0x0F},       {SDL_SCANCODE_Q, 0x10},
        {SDL_SCANCODE_RETURN, 0x1C},    {SDL_SCANCODE_A, 0x1E},         {SDL_SCANCODE_Z, 0x2C},
        {SDL_SCANCODE_M, 0x32},         {SDL_SCANCODE_SPACE, 0x39},     {SDL_SCANCODE_F1, 0x3B},
        {SDL_SCANCODE_F12, 0x58},       {SDL_SCANCODE_KP_7, 0x47},      {SDL_SCANCODE_KP_8, 0x48},
        {SDL_SCANCODE_KP_4, 0x4B},      {SDL_SCANCODE_KP_6, 0x4D},      {SDL_SCANCODE_KP_2, 0x50},
        {SDL_SCANCODE_KP_0, 0x52},      {SDL_SCANCODE_KP_PERIOD, 0x53}, {SDL_SCANCODE_KP_ENTER, 0x9C},
        {SDL_SCANCODE_KP_DIVIDE, 0xB5}, {SDL_SCANCODE_RCTRL, 0x9D},     {SDL_SCANCODE_RALT, 0xB8},
        {SDL_SCANCODE_UP, 0xC8},        {SDL_SCANCODE_LEFT, 0xCB},      {SDL_SCANCODE_RIGHT, 0xCD},
        {SDL_SCANCODE_DOWN, 0xD0},      {SDL_SCANCODE_DELETE, 0xD3},    {SDL_SCANCODE_UNKNOWN, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HostInputDikFromScancode(c.scancode), c.dik) << SDL_GetScancodeName(c.scancode);
    }
}

TEST_F(HostInputTest, SdlEventsFeedTheState)
{
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_KP_8;
    HostInputFeedSdlEvent(&e);
    EXPECT_EQ(Key(DIK_NUMPAD8), 0x80);
    e.type = SDL_KEYUP;
    HostInputFeedSdlEvent(&e);
    EXPECT_EQ(Key(DIK_NUMPAD8), 0);

    e = SDL_Event{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 40;
    e.motion.y = 50;
    e.motion.xrel = 4;
    e.motion.yrel = -2;
    HostInputFeedSdlEvent(&e);
    e = SDL_Event{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    HostInputFeedSdlEvent(&e);
    e = SDL_Event{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = -2;
    HostInputFeedSdlEvent(&e);

    DIMOUSESTATE m;
    ASSERT_EQ(m_Mouse->GetDeviceState(sizeof(m), &m), DI_OK);
    EXPECT_EQ(m.lX, 4);
    EXPECT_EQ(m.lY, -2);
    EXPECT_EQ(m.lZ, -240);
    EXPECT_EQ(m.rgbButtons[0], 0);
    EXPECT_EQ(m.rgbButtons[1], 0x80);
    EXPECT_EQ(HostInputGetCursor().x, 40);
    EXPECT_EQ(HostInputGetCursor().y, 50);
    // Read once: the motion is gone, the button stays.
    ASSERT_EQ(m_Mouse->GetDeviceState(sizeof(m), &m), DI_OK);
    EXPECT_EQ(m.lX, 0);
    EXPECT_EQ(m.rgbButtons[1], 0x80);
}

TEST_F(HostInputTest, DeviceReadsFollowTheForeground)
{
    uint8_t keys[256];
    DIMOUSESTATE m;
    EXPECT_EQ(m_Keyboard->GetDeviceState(10, keys), DIERR_INVALIDPARAM);
    EXPECT_EQ(m_Mouse->GetDeviceState(sizeof(keys), keys), DIERR_INVALIDPARAM);

    HostInputSetKey(DIK_C, true);
    HostInputSetForeground(false);
    EXPECT_EQ(m_Keyboard->GetDeviceState(sizeof(keys), keys), DIERR_INPUTLOST);
    EXPECT_EQ(m_Mouse->GetDeviceState(sizeof(m), &m), DIERR_INPUTLOST);
    EXPECT_EQ(m_Keyboard->Acquire(), DIERR_OTHERAPPHASPRIO);

    HostInputSetForeground(true);
    EXPECT_EQ(m_Keyboard->Acquire(), DI_OK);
    EXPECT_EQ(m_Keyboard->Acquire(), DI_NOEFFECT);
    EXPECT_EQ(Key(DIK_C), 0); // released when the window went to the background

    EXPECT_EQ(m_Mouse->Unacquire(), DI_NOEFFECT);
    EXPECT_EQ(m_Mouse->Acquire(), DI_OK);
    EXPECT_EQ(m_Mouse->Unacquire(), DI_OK);
    EXPECT_EQ(m_Mouse->GetDeviceState(sizeof(m), &m), DIERR_NOTACQUIRED);
}

TEST_F(HostInputTest, AKeyTappedBetweenTwoPollsShowsDownInTheNextOnce)
{
    EXPECT_EQ(Key(DIK_Z), 0);
    HostInputSetKey(DIK_Z, true);
    HostInputSetKey(DIK_Z, false);
    EXPECT_EQ(Key(DIK_Z), 0x80); // the tap
    EXPECT_EQ(Key(DIK_Z), 0);    // and only once

    // A key held across polls stays down, and up once released.
    HostInputSetKey(DIK_X, true);
    EXPECT_EQ(Key(DIK_X), 0x80);
    EXPECT_EQ(Key(DIK_X), 0x80);
    HostInputSetKey(DIK_X, false);
    EXPECT_EQ(Key(DIK_X), 0);

    // A tap while the window is in the background is forgotten.
    HostInputSetKey(DIK_C, true);
    HostInputSetKey(DIK_C, false);
    HostInputSetForeground(false);
    HostInputSetForeground(true);
    ASSERT_EQ(m_Keyboard->Acquire(), DI_OK);
    EXPECT_EQ(Key(DIK_C), 0);
}

TEST_F(HostInputTest, AButtonClickedBetweenTwoPollsShowsDownInTheNextOnce)
{
    auto button = [this](int index) {
        DIMOUSESTATE m;
        EXPECT_EQ(m_Mouse->GetDeviceState(sizeof(m), &m), DI_OK);
        return m.rgbButtons[index];
    };
    // A click quicker than a frame: the press and the release both come
    // before the next read.
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    HostInputFeedSdlEvent(&e);
    e.type = SDL_MOUSEBUTTONUP;
    HostInputFeedSdlEvent(&e);
    EXPECT_EQ(button(0), 0x80); // the click
    EXPECT_EQ(button(0), 0);    // and only once
    EXPECT_EQ(button(1), 0);

    // A button held across reads stays down, and up once released.
    HostInputSetButton(1, true);
    EXPECT_EQ(button(1), 0x80);
    EXPECT_EQ(button(1), 0x80);
    HostInputSetButton(1, false);
    EXPECT_EQ(button(1), 0);

    // A click while the window is in the background is forgotten.
    HostInputSetButton(0, true);
    HostInputSetButton(0, false);
    HostInputSetForeground(false);
    HostInputSetForeground(true);
    ASSERT_EQ(m_Mouse->Acquire(), DI_OK);
    EXPECT_EQ(button(0), 0);
}

TEST_F(HostInputTest, CooperativeLevelNeedsOneOfEachPair)
{
    EXPECT_EQ(m_Mouse->SetCooperativeLevel(nullptr, DISCL_FOREGROUND), DIERR_INVALIDPARAM);
    EXPECT_EQ(m_Mouse->SetCooperativeLevel(nullptr, DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE | DISCL_FOREGROUND),
              DIERR_INVALIDPARAM);
    EXPECT_EQ(m_Mouse->SetCooperativeLevel(nullptr, DISCL_BACKGROUND | DISCL_NONEXCLUSIVE), DI_OK);
}

TEST_F(HostInputTest, MovingTheCursorIsNoMouseMotion)
{
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* sdl = SDL_CreateWindow("input", 0, 0, 320, 240, SDL_WINDOW_HIDDEN);
    ASSERT_NE(sdl, nullptr) << SDL_GetError();
    HostWindow window;
    window.sdl = sdl;

    HostInputMoveCursorTo(&window, 100, 50);
    EXPECT_EQ(HostInputGetCursor().x, 100);
    EXPECT_EQ(HostInputGetCursor().y, 50);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {}
    // The window reports the warp as motion from where the pointer was.
    e = SDL_Event{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 100;
    e.motion.y = 50;
    e.motion.xrel = 90;
    e.motion.yrel = 40;
    HostInputFeedSdlEvent(&e);
    DIMOUSESTATE m;
    ASSERT_EQ(m_Mouse->GetDeviceState(sizeof(m), &m), DI_OK);
    EXPECT_EQ(m.lX, 0);
    EXPECT_EQ(m.lY, 0);

    // The player's own motion afterwards counts.
    e = SDL_Event{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 104;
    e.motion.y = 50;
    e.motion.xrel = 4;
    HostInputFeedSdlEvent(&e);
    ASSERT_EQ(m_Mouse->GetDeviceState(sizeof(m), &m), DI_OK);
    EXPECT_EQ(m.lX, 4);

    SDL_DestroyWindow(sdl);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Full screen scales the back buffer into a larger window with bars at the
// sides: the game must see back-buffer pixels, kept inside the picture.
TEST_F(HostInputTest, CursorIsMappedFromWindowToBackBufferPixels)
{
    HostPresentMapping map;
    map.scale = 2.25f; // 640 by 480 shown at 1440 by 1080 in a 1920 by 1080 window
    map.offsetX = 240.0f;
    map.bufferWidth = 640;
    map.bufferHeight = 480;
    HostSetPresentMapping(map);
    struct Case {
        int32_t windowX, windowY, x, y;
    };
    const Case cases[] = {
        {240, 0, 0, 0},         // the picture's top left corner
        {960, 540, 320, 240},   // the centre
        {1679, 1079, 639, 479}, // the last pixel
        {100, 540, 0, 240},     // in the left bar: kept at the edge
        {1900, 2000, 639, 479}, // beyond the right bar and the bottom
    };
    for (const Case& c : cases) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = c.windowX;
        e.motion.y = c.windowY;
        HostInputFeedSdlEvent(&e);
        EXPECT_EQ(HostInputGetCursor().x, c.x) << c.windowX << "," << c.windowY;
        EXPECT_EQ(HostInputGetCursor().y, c.y) << c.windowX << "," << c.windowY;
    }
    HostSetPresentMapping(HostPresentMapping{});
}

} // namespace
