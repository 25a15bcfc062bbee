// The window's event pump: SDL events pushed into the queue come out as our
// events, with the live input state kept in step.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <iterator>
#include <vector>

#include "engine/backend/input.h"
#include "engine/backend/sdl_internal.h"
#include "engine/backend/system.h"
#include "engine/backend/video.h"

namespace {

using backend::Event;
using backend::EventType;

// Each test gets a fresh 64 x 64 window from an initialised video system. Events from showing it
// are drained and the live input state is reset, so a test sees only the events it pushes and no
// key or button left down by an earlier test.
class WindowEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(backend::Video().Init());
        backend::WindowDesc desc;
        desc.clientWidth = 64;
        desc.clientHeight = 64;
        window = backend::Video().CreateWindow(desc);
        ASSERT_NE(window, nullptr);
        window->Show();
        // Showing the window can queue events of its own. Taken here, they cannot shift the event
        // counts the tests assert.
        Drain();
        // Reset after the drain, because the drain itself feeds the live input state.
        backend::LiveInput() = backend::InputDeviceState{};
    }

    // Polls until the window reports no more events and returns them in the order they came. The
    // polling is also what updates the state that TakeKeys and TakeInputSnapshot read, so a test
    // must drain before it takes.
    std::vector<Event> Drain() {
        std::vector<Event> events;
        Event event;
        while (window->PollEvent(event)) {
            events.push_back(event);
        }
        return events;
    }

    // Fills in only the event type, the pressed state and the scancode; every other field stays
    // zero.
    static void PushKey(SDL_Scancode scancode, bool down) {
        SDL_Event raw{};
        raw.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        raw.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        raw.key.keysym.scancode = scancode;
        ASSERT_EQ(SDL_PushEvent(&raw), 1);
    }

    // Owned by the fixture and released with it when the test ends.
    std::unique_ptr<backend::IWindow> window;
};

// Every key goes down and then up. A key that also types a character yields a Char event right
// after its KeyDown. While the key is down, the key array holds 0x80 at its set-one code. Keys
// with an extended code carry the 0x80 bit on a base code: keypad Enter is 0x9C, Return's 0x1C
// with that bit, and Up is 0xC8 = 0x80 | 0x48.
TEST_F(WindowEventsTest, KeysArriveAsSetOneScanCodesAndDriveTheKeyArray) {
    struct KeyCase {
        SDL_Scancode sdl;
        std::uint8_t expected;
        std::uint32_t typed;  // character the key also types, 0 for none
    };
    const KeyCase cases[] = {
        {SDL_SCANCODE_ESCAPE, 0x01, 0},    {SDL_SCANCODE_BACKSPACE, 0x0E, 8},
        {SDL_SCANCODE_RETURN, 0x1C, 13},   {SDL_SCANCODE_SPACE, 0x39, 0},
        {SDL_SCANCODE_F1, 0x3B, 0},        {SDL_SCANCODE_F12, 0x58, 0},
        {SDL_SCANCODE_UP, 0xC8, 0},        {SDL_SCANCODE_DOWN, 0xD0, 0},
        {SDL_SCANCODE_LEFT, 0xCB, 0},      {SDL_SCANCODE_RIGHT, 0xCD, 0},
        {SDL_SCANCODE_KP_ENTER, 0x9C, 13}, {SDL_SCANCODE_RCTRL, 0x9D, 0},
        {SDL_SCANCODE_RALT, 0xB8, 0},      {SDL_SCANCODE_A, 0x1E, 0},
        {SDL_SCANCODE_Z, 0x2C, 0},         {SDL_SCANCODE_0, 0x0B, 0},
        {SDL_SCANCODE_LSHIFT, 0x2A, 0},    {SDL_SCANCODE_KP_5, 0x4C, 0},
        {SDL_SCANCODE_DELETE, 0xD3, 0},    {SDL_SCANCODE_PAGEDOWN, 0xD1, 0},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(SDL_GetScancodeName(c.sdl));
        PushKey(c.sdl, true);
        std::vector<Event> events = Drain();
        // Two events only when the key types something, as Backspace (8) and both Enter keys (13)
        // do.
        ASSERT_EQ(events.size(), c.typed != 0 ? 2u : 1u);
        EXPECT_EQ(events[0].type, EventType::KeyDown);
        EXPECT_EQ(events[0].code, c.expected);
        if (c.typed != 0) {
            EXPECT_EQ(events[1].type, EventType::Char);
            EXPECT_EQ(events[1].code, c.typed);
        }
        EXPECT_EQ(backend::TakeKeys()[c.expected], 0x80);

        PushKey(c.sdl, false);
        events = Drain();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].type, EventType::KeyUp);
        EXPECT_EQ(events[0].code, c.expected);
        EXPECT_EQ(backend::TakeKeys()[c.expected], 0x00);
    }
}

// Each UTF-16 unit comes out as its own Char event. Four characters give five events, because the
// last needs the surrogate pair 0xD83D, 0xDE00.
TEST_F(WindowEventsTest, TypedTextBecomesUtf16Units) {
    SDL_Event raw{};
    raw.type = SDL_TEXTINPUT;
    // "a", e acute, the euro sign and a character outside the basic plane.
    std::strcpy(raw.text.text, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    ASSERT_EQ(SDL_PushEvent(&raw), 1);
    const std::vector<Event> events = Drain();
    const std::vector<std::uint32_t> expected = {0x61, 0xE9, 0x20AC, 0xD83D, 0xDE00};
    ASSERT_EQ(events.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(events[i].type, EventType::Char);
        EXPECT_EQ(events[i].code, expected[i]);
    }
}

TEST_F(WindowEventsTest, MouseButtonsMotionAndWheel) {
    struct ButtonCase {
        Uint8 sdl;
        std::uint32_t ours;
    };
    // Left, right and middle map to our buttons 0, 1 and 2, and the snapshot shows 0x80 while a
    // button is held.
    for (const ButtonCase c : {ButtonCase{SDL_BUTTON_LEFT, 0}, ButtonCase{SDL_BUTTON_RIGHT, 1},
                               ButtonCase{SDL_BUTTON_MIDDLE, 2}}) {
        SDL_Event raw{};
        raw.type = SDL_MOUSEBUTTONDOWN;
        raw.button.button = c.sdl;
        raw.button.state = SDL_PRESSED;
        raw.button.x = 5;
        raw.button.y = 6;
        ASSERT_EQ(SDL_PushEvent(&raw), 1);
        std::vector<Event> events = Drain();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].type, EventType::MouseDown);
        EXPECT_EQ(events[0].code, c.ours);
        EXPECT_EQ(backend::TakeInputSnapshot().buttons[c.ours], 0x80);

        raw.type = SDL_MOUSEBUTTONUP;
        raw.button.state = SDL_RELEASED;
        ASSERT_EQ(SDL_PushEvent(&raw), 1);
        events = Drain();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].type, EventType::MouseUp);
        EXPECT_EQ(backend::TakeInputSnapshot().buttons[c.ours], 0x00);
    }

    // Two moves of +3, -2 each: first to (33, 38), then to (36, 36).
    for (int step = 1; step <= 2; ++step) {
        SDL_Event raw{};
        raw.type = SDL_MOUSEMOTION;
        raw.motion.x = 30 + 3 * step;
        raw.motion.y = 40 - 2 * step;
        raw.motion.xrel = 3;
        raw.motion.yrel = -2;
        ASSERT_EQ(SDL_PushEvent(&raw), 1);
    }
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    ASSERT_EQ(SDL_PushEvent(&wheel), 1);

    const std::vector<Event> events = Drain();
    // One event per motion plus the wheel. events[1] is the second move, at (36, 36).
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1].type, EventType::MouseMoved);
    EXPECT_EQ(events[1].x, 36);
    EXPECT_EQ(events[1].y, 36);
    EXPECT_EQ(events[2].type, EventType::Wheel);
    EXPECT_EQ(events[2].y, 2);

    // The snapshot holds the last position and the summed movement (3 + 3 = 6, -2 - 2 = -4) and
    // the wheel.
    const backend::InputSnapshot first = backend::TakeInputSnapshot();
    EXPECT_EQ(first.cursorX, 36.0f);
    EXPECT_EQ(first.cursorY, 36.0f);
    EXPECT_EQ(first.relativeX, 6);
    EXPECT_EQ(first.relativeY, -4);
    EXPECT_EQ(first.wheel, 2);
    // Taking a snapshot clears the movement and the wheel but keeps the cursor position, so a
    // second take shows zeros at the same place.
    const backend::InputSnapshot second = backend::TakeInputSnapshot();
    EXPECT_EQ(second.cursorX, 36.0f);
    EXPECT_EQ(second.relativeX, 0);
    EXPECT_EQ(second.relativeY, 0);
    EXPECT_EQ(second.wheel, 0);
}

TEST_F(WindowEventsTest, AClickAndAKeyStrokeBetweenTwoPollsAreShownOneAPollInOrder) {
    // Pressed and let go before the next poll (the keys taken, then the
    // mouse), as a click sent in one go or a tap arrives, and a key stroke
    // after it: each poll shows one of them, the click first.
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_RIGHT;
    press.button.state = SDL_PRESSED;
    press.button.x = 17;
    press.button.y = 23;
    SDL_Event release = press;
    release.type = SDL_MOUSEBUTTONUP;
    release.button.state = SDL_RELEASED;
    ASSERT_EQ(SDL_PushEvent(&press), 1);
    ASSERT_EQ(SDL_PushEvent(&release), 1);
    PushKey(SDL_SCANCODE_RETURN, true);
    PushKey(SDL_SCANCODE_RETURN, false);
    // All four events are handled in one drain, yet what the polls see is spread out over the
    // takes below.
    Drain();

    struct Poll {
        std::uint8_t button;
        std::uint8_t key;
    };
    // Poll 0 shows the click's button down, poll 1 shows it up, poll 2 shows Return down and poll
    // 3 shows it up. A press let go before any poll is still seen down for exactly one take.
    const Poll polls[] = {{0x80, 0x00}, {0x00, 0x00}, {0x00, 0x80}, {0x00, 0x00}};
    for (std::size_t i = 0; i < std::size(polls); ++i) {
        SCOPED_TRACE(i);
        // Keys are taken before the mouse in each poll, in the order the comment above gives.
        EXPECT_EQ(backend::TakeKeys()[backend::SCAN_RETURN], polls[i].key);
        const backend::InputSnapshot mouse = backend::TakeInputSnapshot();
        EXPECT_EQ(mouse.buttons[1], polls[i].button);
        // The click's place is the pointer's.
        EXPECT_TRUE(mouse.pointerKnown);
        EXPECT_EQ(mouse.cursorX, 17.0f);
        EXPECT_EQ(mouse.cursorY, 23.0f);
    }
}

// Each SDL window event is pushed and drained alone, so it must map to exactly one of our events.
TEST_F(WindowEventsTest, WindowStateChangesAndQuitBecomeOurEvents) {
    struct WindowCase {
        Uint8 sdl;
        EventType ours;
    };
    const WindowCase cases[] = {
        {SDL_WINDOWEVENT_FOCUS_LOST, EventType::FocusLost},
        {SDL_WINDOWEVENT_FOCUS_GAINED, EventType::FocusGained},
        {SDL_WINDOWEVENT_MINIMIZED, EventType::Minimised},
        {SDL_WINDOWEVENT_RESTORED, EventType::Restored},
        {SDL_WINDOWEVENT_EXPOSED, EventType::Exposed},
        {SDL_WINDOWEVENT_CLOSE, EventType::Close},
    };
    for (const WindowCase& c : cases) {
        SDL_Event raw{};
        raw.type = SDL_WINDOWEVENT;
        raw.window.event = c.sdl;
        ASSERT_EQ(SDL_PushEvent(&raw), 1);
        const std::vector<Event> events = Drain();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].type, c.ours);
    }

    // What SIGINT and SIGTERM turn into.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    const std::vector<Event> events = Drain();
    ASSERT_EQ(events.size(), 1u);
    // A quit also sets the close flag that CloseRequested reports, on top of queueing Close.
    EXPECT_EQ(events[0].type, EventType::Close);
    EXPECT_TRUE(backend::CloseRequested());
}

TEST_F(WindowEventsTest, HangupClosesAsTerminationDoes) {
    struct sigaction hangup {};
    struct sigaction termination {};
    ASSERT_EQ(sigaction(SIGHUP, nullptr, &hangup), 0);
    ASSERT_EQ(sigaction(SIGTERM, nullptr, &termination), 0);
    // The test depends on the SIGTERM and SIGHUP handlers being in place. If they were turned off,
    // or SIGHUP is ignored, there is nothing to check.
    if (hangup.sa_handler == SIG_IGN || termination.sa_handler == SIG_DFL) {
        GTEST_SKIP() << "SIGHUP ignored or SDL's signal handlers turned off";
    }
    ASSERT_NE(hangup.sa_handler, SIG_DFL) << "SIGHUP would end the process without a close";
    // raise runs the handler before it returns, so the close is already queued by the time the
    // drain begins.
    ASSERT_EQ(raise(SIGHUP), 0);
    const std::vector<Event> events = Drain();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, EventType::Close);
    EXPECT_TRUE(backend::CloseRequested());
}

// Each event is pushed and drained alone. The focus gain still comes out after the restore, so the
// pump holds a gain that arrives while minimised until the window is restored.
TEST_F(WindowEventsTest, FocusGainedWhileMinimisedFollowsTheRestore) {
    // The framework resumes on a focus gain only when the window is not
    // minimised; a gain reported before the restore would leave it paused.
    std::vector<EventType> seen;
    for (const Uint8 sdl : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED,
                            SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_RESTORED}) {
        SDL_Event raw{};
        raw.type = SDL_WINDOWEVENT;
        raw.window.event = sdl;
        ASSERT_EQ(SDL_PushEvent(&raw), 1);
        for (const Event& event : Drain()) {
            seen.push_back(event.type);
        }
    }
    EXPECT_EQ(seen, (std::vector<EventType>{EventType::FocusLost, EventType::Minimised,
                                            EventType::Restored, EventType::FocusGained}));
}

// The one SDL window the fixture made.
SDL_Window* SdlWindow() {
    // Window IDs are not assumed to start again at 1 for each test's window, so the first ID with
    // a window is taken. This yields null if none is found below 4096.
    for (Uint32 id = 1; id < 4096; ++id) {
        if (SDL_Window* found = SDL_GetWindowFromID(id)) {
            return found;
        }
    }
    return nullptr;
}

TEST_F(WindowEventsTest, ConfinementEndsWithFullscreenAndTheDesktopsModeStaysOnFocusLoss) {
    SDL_Window* sdlWindow = SdlWindow();
    ASSERT_NE(sdlWindow, nullptr);
    // 1024 x 768 is the dummy display's desktop mode, which is why the minimise hint is expected
    // to be "0".
    ASSERT_TRUE(window->SetFullscreen({1024, 768, 0, backend::FORMAT_X8R8G8B8}));
    // The dummy display's one mode is its desktop's: nothing to give back on
    // a focus loss, so no minimise.
    const char* minimise = SDL_GetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS);
    ASSERT_NE(minimise, nullptr);
    EXPECT_STREQ(minimise, "0");
    EXPECT_EQ(SDL_GetWindowMouseRect(sdlWindow), nullptr) << "confined before it was asked";

    // Confinement covers the whole fullscreen window, 0, 0, 1024 x 768.
    window->ConfineCursor(true);
    const SDL_Rect* confined = SDL_GetWindowMouseRect(sdlWindow);
    ASSERT_NE(confined, nullptr);
    EXPECT_EQ(confined->x, 0);
    EXPECT_EQ(confined->y, 0);
    EXPECT_EQ(confined->w, 1024);
    EXPECT_EQ(confined->h, 768);

    // Confined across a change of fullscreen mode; freed by the way back to
    // a window, before anyone asks.
    ASSERT_TRUE(window->SetFullscreen({1024, 768, 0, backend::FORMAT_R5G6B5}));
    EXPECT_NE(SDL_GetWindowMouseRect(sdlWindow), nullptr);
    EXPECT_NE(SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_MOUSE_GRABBED, 0u);
    // Going back to a window clears the rectangle, the grab and the confined flag, without
    // ConfineCursor(false) being called.
    ASSERT_TRUE(window->SetWindowed(400, 300));
    EXPECT_EQ(SDL_GetWindowMouseRect(sdlWindow), nullptr);
    EXPECT_FALSE(window->IsCursorConfined());
    EXPECT_EQ(SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_MOUSE_GRABBED, 0u);

    // Back to fullscreen, unconfined until asked again.
    ASSERT_TRUE(window->SetFullscreen({1024, 768, 0, backend::FORMAT_X8R8G8B8}));
    EXPECT_EQ(SDL_GetWindowMouseRect(sdlWindow), nullptr);
    // The hint is global to SDL. Resetting it keeps this test's value out of later tests.
    SDL_ResetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS);
}

TEST_F(WindowEventsTest, WhereNoWindowSystemIsAskedThePointersPlaceIsTheWindowsOwn) {
    // The dummy driver answers as Wayland does: SDL knows the pointer only
    // in the window's pixels, and the window's place on the screen is no
    // part of it.
    SDL_Window* sdlWindow = SdlWindow();
    ASSERT_NE(sdlWindow, nullptr);
    SDL_SetWindowPosition(sdlWindow, 300, 200);
    // The pointer is warped in window pixels, and the window's screen position (300, 200) must not
    // be added to it.
    SDL_WarpMouseInWindow(sdlWindow, 10, 20);
    Drain();
    int x = -1;
    int y = -1;
    ASSERT_TRUE(backend::sdl::QueryPointerInWindow(sdlWindow, x, y));
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20);
}

TEST_F(WindowEventsTest, ThePointerIsHeldStillByBarriersOrPutBackWhereThereAreNone) {
    using backend::sdl::PointerHold;
    struct HoldCase {
        bool onX11;
        bool barriers;
        PointerHold hold;
    };
    // On X11, barriers hold the pointer if there are any and it is put back otherwise. Off X11 it
    // is never moved, whatever the barrier flag says.
    for (const HoldCase c :
         {HoldCase{true, true, PointerHold::Barrier}, HoldCase{true, false, PointerHold::PutBack},
          HoldCase{false, false, PointerHold::NotMoved},
          HoldCase{false, true, PointerHold::NotMoved}}) {
        SCOPED_TRACE(testing::Message() << "X11 " << c.onX11 << ", barriers " << c.barriers);
        EXPECT_EQ(backend::sdl::PointerHoldFor(c.onX11, c.barriers), c.hold);
    }
    SDL_Window* sdlWindow = SdlWindow();
    ASSERT_NE(sdlWindow, nullptr);
    // The dummy driver counts as not X11, so this window's pointer is never moved.
    EXPECT_EQ(backend::sdl::PointerHoldOf(sdlWindow), PointerHold::NotMoved);
    // Nothing to put back where the window system tells no place.
    EXPECT_FALSE(backend::sdl::PointerOnScreen(sdlWindow).known);
    ASSERT_TRUE(window->SetFullscreen({1024, 768, 0, backend::FORMAT_X8R8G8B8}));
    // A round trip through fullscreen must leave no notice for the caller to show.
    ASSERT_TRUE(window->SetWindowed(64, 64));
    EXPECT_EQ(window->TakeNotice(), "");
    SDL_ResetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS);
}

// Two displays side by side: display 0 (the dummy driver's own, 1024 x 768)
// and display 1 right of it, whose desktop is 800 x 600 and which also
// offers 1024 x 768. The window stands on display 1. Every display a query
// names is kept.
std::vector<int> g_displaysAsked;

// Places every window on display 1.
int WindowOnSecondDisplay(SDL_Window*) {
    return 1;
}

// Records the display asked for and answers with its desktop size: 800 x 600 on display 1,
// otherwise 1024 x 768. All other mode fields are zero.
int TwoDisplaysDesktop(int display, SDL_DisplayMode* mode) {
    g_displaysAsked.push_back(display);
    *mode = SDL_DisplayMode{};
    mode->w = display == 1 ? 800 : 1024;
    mode->h = display == 1 ? 600 : 768;
    return 0;
}

// On display 1, a wanted width up to 800 gives 800 x 600. Anything else gives 1024 x 768, so 1024
// x 768 wanted on display 1 comes back as 1024 x 768.
SDL_DisplayMode* TwoDisplaysClosest(int display, const SDL_DisplayMode* wanted,
                                    SDL_DisplayMode* closest) {
    g_displaysAsked.push_back(display);
    *closest = SDL_DisplayMode{};
    const bool small = display == 1 && wanted->w <= 800;
    closest->w = small ? 800 : 1024;
    closest->h = small ? 600 : 768;
    return closest;
}

// Display 1 begins at x = 1024, right of display 0.
int TwoDisplaysBounds(int display, SDL_Rect* rect) {
    g_displaysAsked.push_back(display);
    *rect = display == 1 ? SDL_Rect{1024, 0, 800, 600} : SDL_Rect{0, 0, 1024, 768};
    return 0;
}

TEST_F(WindowEventsTest, FullscreenTakesTheModeOfTheWindowsOwnDisplay) {
    // SDL's own queries come back however the test ends.
    struct Restored {
        backend::sdl::DisplayQueries saved = backend::sdl::Displays();
        ~Restored() { backend::sdl::Displays() = saved; }
    } const restored;
    backend::sdl::DisplayQueries& displays = backend::sdl::Displays();
    displays.windowDisplay = WindowOnSecondDisplay;
    displays.desktopMode = TwoDisplaysDesktop;
    displays.closestMode = TwoDisplaysClosest;
    displays.bounds = TwoDisplaysBounds;

    // Display 1's desktop mode gives nothing back on a focus loss; another
    // mode there does, though it is display 0's desktop mode.
    struct ModeCase {
        int width;
        int height;
        const char* minimise;
    };
    // 800 x 600 matches display 1's desktop, which gives "0". 1024 x 768 differs from display 1's
    // desktop, which gives "1", even though it equals display 0's.
    for (const ModeCase c : {ModeCase{800, 600, "0"}, ModeCase{1024, 768, "1"}}) {
        SCOPED_TRACE(c.width);
        g_displaysAsked.clear();
        ASSERT_TRUE(window->SetFullscreen({c.width, c.height, 0, backend::FORMAT_X8R8G8B8}));
        const char* minimise = SDL_GetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS);
        ASSERT_NE(minimise, nullptr);
        EXPECT_STREQ(minimise, c.minimise);
        // All three recorded queries name the window's display, 1, and none names display 0.
        EXPECT_EQ(g_displaysAsked, (std::vector<int>{1, 1, 1}));
    }
    ASSERT_TRUE(window->SetWindowed(64, 64));
    SDL_ResetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS);
}

TEST_F(WindowEventsTest, WaitEventReturnsAQueuedEventOrTimesOut) {
    Event event;
    const Uint64 before = SDL_GetTicks64();
    // The 25 ms floor leaves a little slack below the 30 ms timeout for the tick count.
    EXPECT_FALSE(window->WaitEvent(event, 30));
    EXPECT_GE(SDL_GetTicks64() - before, 25u);

    PushKey(SDL_SCANCODE_SPACE, true);
    // An event already queued is returned by WaitEvent well within the 1000 ms limit.
    ASSERT_TRUE(window->WaitEvent(event, 1000));
    EXPECT_EQ(event.type, EventType::KeyDown);
    EXPECT_EQ(event.code, backend::SCAN_SPACE);
    PushKey(SDL_SCANCODE_SPACE, false);
    // The release is queued and drained so the test ends with the queue empty and the key up.
    Drain();
}

}  // namespace
