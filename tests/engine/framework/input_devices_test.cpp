// Keyboard and mouse polls over the backend's live input, which the tests
// write directly.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/backend/input.h"
#include "engine/platform/geometry.h"
#include "engine/platform/input_devices.h"

namespace {

class InputDevicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        backend::LiveInput() = backend::InputDeviceState{};
        ASSERT_EQ(input.CreateMouse(1024, 768), RESULT_OK);
        ASSERT_EQ(input.CreateKeyboard(), RESULT_OK);
    }
    void TearDown() override { backend::LiveInput() = backend::InputDeviceState{}; }

    void Poll(bool windowed = false, float scale = 1.0f) {
        input.PollKeyboard(0.02f);
        input.PollMouse(windowed, 0.02f, scale, scale);
    }

    CInputDevices input;
};

TEST_F(InputDevicesTest, HeldButtonsAndKeysGiveOneEdgeEachWay) {
    struct Frame {
        std::uint8_t left;
        std::uint8_t middle;
        std::uint8_t escape;
        bool leftDown;
        bool leftUp;
        bool leftHeld;
        bool escapeDown;
    };
    // A key held at the first poll is a press in that frame: the previous
    // state starts all up. The middle button never makes an edge.
    const Frame frames[] = {
        {0x00, 0x80, 0x80, false, false, false, true},
        {0x80, 0x80, 0x80, true, false, true, false},
        {0x80, 0x00, 0x80, false, false, true, false},
        {0x80, 0x80, 0x00, false, false, true, false},
        {0x00, 0x80, 0x80, false, true, false, true},
        {0x00, 0x00, 0x00, false, false, false, false},
    };
    int index = 0;
    for (const Frame& frame : frames) {
        backend::LiveInput().buttons[0] = frame.left;
        backend::LiveInput().buttons[2] = frame.middle;
        backend::LiveInput().keys[backend::SCAN_ESCAPE] = frame.escape;
        Poll();
        const InputState& state = input.GetState();
        EXPECT_EQ(state.ButtonWentDown(0), frame.leftDown) << index;
        EXPECT_EQ(state.ButtonWentUp(0), frame.leftUp) << index;
        EXPECT_EQ(state.IsButtonDown(0), frame.leftHeld) << index;
        EXPECT_EQ(state.KeyWentDown(backend::SCAN_ESCAPE), frame.escapeDown) << index;
        EXPECT_FALSE(state.ButtonWentDown(2)) << index;
        EXPECT_FALSE(state.IsButtonDown(2)) << index;
        EXPECT_FALSE(state.ButtonWentDown(-1)) << index;
        ++index;
    }
}

TEST_F(InputDevicesTest, PressesAndReleasesBetweenPollsAreEachSeenOnce) {
    // Events come in between polls: 'D' a press, 'U' a release, '|' a poll.
    // Every press is one press edge and every release one release edge, at
    // the polls listed; a short click is down at one poll and up at the next.
    struct Case {
        const char* name;
        const char* script;
        std::vector<int> downAt;
        std::vector<int> upAt;
    };
    const Case cases[] = {
        {"press and release before one poll", "DU||||", {0}, {1}},
        {"held over polls", "D|||U||", {0}, {3}},
        {"let go and pressed again before one poll", "D||UD|||", {0, 3}, {2}},
        {"double click before one poll", "DUDU|||||", {0, 2}, {1, 3}},
        {"a repeat of the held state is nothing new", "DD|D|U|U|", {0}, {2}},
        // More would trail the device: the clicks between the first and the
        // last are dropped.
        {"four clicks before one poll", "DUDUDUDU|||||", {0, 2}, {1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool keys : {false, true}) {
            SCOPED_TRACE(keys ? "key" : "button");
            backend::LiveInput() = backend::InputDeviceState{};
            input.GetState() = InputState{};
            Poll();  // the cursor shown where the clicks come
            std::vector<int> downAt;
            std::vector<int> upAt;
            int poll = 0;
            for (const char* step = c.script; *step != '\0'; ++step) {
                if (*step != '|') {
                    if (keys) {
                        backend::NoteKey(backend::SCAN_SPACE, *step == 'D');
                    } else {
                        backend::NoteButton(0, *step == 'D');
                    }
                    continue;
                }
                Poll();
                const InputState& state = input.GetState();
                const bool down = keys ? IsDownByte(state.currentKeys[backend::SCAN_SPACE])
                                       : state.IsButtonDown(0);
                const bool wasDown = keys ? IsDownByte(state.previousKeys[backend::SCAN_SPACE])
                                          : IsDownByte(state.previousMouse.buttons[0]);
                if (down && !wasDown) {
                    downAt.push_back(poll);
                }
                if (!down && wasDown) {
                    upAt.push_back(poll);
                }
                // The queries agree with the bytes.
                EXPECT_EQ(keys ? state.KeyWentDown(backend::SCAN_SPACE) : state.ButtonWentDown(0),
                          down && !wasDown);
                if (!keys) {
                    EXPECT_EQ(state.ButtonWentUp(0), !down && wasDown);
                }
                ++poll;
            }
            EXPECT_EQ(downAt, c.downAt);
            EXPECT_EQ(upAt, c.upAt);
        }
    }
}

TEST_F(InputDevicesTest, ClicksBetweenPollsAreShownWhereTheyWereMade) {
    // Two clicks at two places and a move on, all before one poll: each poll
    // shows one press or release with the cursor where it was made, each
    // click's place reached by a poll of its own first, then the cursor goes
    // to where the pointer is now; in a window too, where the window's
    // messages have already moved the cursor to the last place.
    struct Shown {
        bool down;
        float x;
        float y;
    };
    const Shown shown[] = {
        {false, 10.0f, 20.0f},   {true, 10.0f, 20.0f},    {false, 10.0f, 20.0f},
        {false, 300.0f, 200.0f}, {true, 300.0f, 200.0f},  {false, 300.0f, 200.0f},
        {false, 500.0f, 400.0f}, {false, 500.0f, 400.0f},
    };
    for (const bool windowed : {false, true}) {
        SCOPED_TRACE(windowed ? "windowed" : "fullscreen");
        backend::InputDeviceState& live = backend::LiveInput();
        live = backend::InputDeviceState{};
        live.pointerKnown = true;
        for (const auto& [x, y] : {std::pair{10.0f, 20.0f}, std::pair{300.0f, 200.0f}}) {
            live.cursorX = x;
            live.cursorY = y;
            backend::NoteButton(0, true);
            backend::NoteButton(0, false);
        }
        live.cursorX = 500.0f;
        live.cursorY = 400.0f;
        InputState& state = input.GetState();
        int index = 0;
        for (const Shown& expected : shown) {
            SCOPED_TRACE(index++);
            if (windowed) {
                // As the window's mouse-move message leaves it.
                state.cursorX = 500.0f;
                state.cursorY = 400.0f;
            }
            Poll(windowed);
            EXPECT_EQ(state.IsButtonDown(0), expected.down);
            EXPECT_FLOAT_EQ(state.cursorX, expected.x);
            EXPECT_FLOAT_EQ(state.cursorY, expected.y);
        }
    }
}

// The pointer's moves and the left button's presses and releases that come
// in between polls: 'M' a move to (x, y), 'D' a press, 'U' a release where the
// pointer is, '|' a poll.
struct PointerEvent {
    char kind;
    float x = 0.0f;
    float y = 0.0f;
};

// A frame as a poll shows it: the left button and the cursor.
struct ShownFrame {
    bool down;
    float x;
    float y;
};

TEST_F(InputDevicesTest, AClickAwayFromTheCursorIsShownAFrameAfterTheMoveToIt) {
    // A tap moves the pointer and clicks in one burst. The frame that shows
    // its press must already have the cursor at the tap's place a frame
    // before: what is under the cursor is found at some point of each frame,
    // and a part that finds it after it has read the click would otherwise
    // take a click meant for it as one on where the pointer came from. The
    // pointer starts at (100, 100), shown by a poll before each case.
    struct Case {
        const char* name;
        bool fullscreenOnly;
        std::vector<PointerEvent> events;
        std::vector<ShownFrame> shown;
    };
    const Case cases[] = {
        {"a click where the cursor stands is shown at once",
         false,
         {{'D'}, {'U'}, {'|'}, {'|'}, {'|'}},
         {{true, 100, 100}, {false, 100, 100}, {false, 100, 100}}},
        {"a tap: the move, then the press and the release at its place",
         false,
         {{'M', 300, 200}, {'D'}, {'U'}, {'|'}, {'|'}, {'|'}, {'|'}},
         {{false, 300, 200}, {true, 300, 200}, {false, 300, 200}, {false, 300, 200}}},
        {"a tap and the pointer gone on: the tap where it was made, then the pointer",
         false,
         {{'M', 300, 200}, {'D'}, {'U'}, {'M', 500, 400}, {'|'}, {'|'}, {'|'}, {'|'}},
         {{false, 300, 200}, {true, 300, 200}, {false, 300, 200}, {false, 500, 400}}},
        {"a drag let go elsewhere: the release waits for the move",
         false,
         {{'D'}, {'|'}, {'M', 300, 200}, {'U'}, {'|'}, {'|'}, {'|'}},
         {{true, 100, 100}, {true, 300, 200}, {false, 300, 200}, {false, 300, 200}}},
        {"a move a poll before the click: nothing waits",
         false,
         {{'M', 300, 200}, {'|'}, {'D'}, {'U'}, {'|'}, {'|'}},
         {{false, 300, 200}, {true, 300, 200}, {false, 300, 200}}},
        // The cursor stands at the picture's edge already: a click further
        // out is shown at once, where a wait for a cursor that never comes
        // would lose it.
        {"past the picture, with the cursor held at its edge",
         true,
         {{'M', 1100, 100}, {'|'}, {'M', 1200, 100}, {'D'}, {'U'}, {'|'}, {'|'}},
         {{false, 1024, 100}, {true, 1024, 100}, {false, 1024, 100}}},
    };
    for (const bool windowed : {false, true}) {
        SCOPED_TRACE(windowed ? "windowed" : "fullscreen");
        for (const Case& c : cases) {
            if (windowed && c.fullscreenOnly) {
                continue;
            }
            SCOPED_TRACE(c.name);
            backend::InputDeviceState& live = backend::LiveInput();
            live = backend::InputDeviceState{};
            InputState& state = input.GetState();
            state = InputState{};
            // The window's mouse-move message puts the cursor in a window.
            const auto moveTo = [&](float x, float y) {
                live.cursorX = x;
                live.cursorY = y;
                live.pointerKnown = true;
                if (windowed) {
                    state.cursorX = x;
                    state.cursorY = y;
                }
            };
            moveTo(100, 100);
            Poll(windowed);
            std::vector<ShownFrame> shown;
            for (const PointerEvent& event : c.events) {
                switch (event.kind) {
                    case 'M':
                        moveTo(event.x, event.y);
                        break;
                    case 'D':
                    case 'U':
                        backend::NoteButton(0, event.kind == 'D');
                        break;
                    default: {
                        const Vec2 before = {state.cursorX, state.cursorY};
                        Poll(windowed);
                        shown.push_back({state.IsButtonDown(0), state.cursorX, state.cursorY});
                        // Whatever the frame before found under the cursor
                        // is what a press or release of this one lands on.
                        if (state.ButtonWentDown(0) || state.ButtonWentUp(0)) {
                            EXPECT_EQ(before, (Vec2{state.cursorX, state.cursorY}))
                                << "poll " << shown.size() - 1;
                        }
                    }
                }
            }
            ASSERT_EQ(shown.size(), c.shown.size());
            for (std::size_t i = 0; i < shown.size(); ++i) {
                SCOPED_TRACE(i);
                EXPECT_EQ(shown[i].down, c.shown[i].down);
                EXPECT_FLOAT_EQ(shown[i].x, c.shown[i].x);
                EXPECT_FLOAT_EQ(shown[i].y, c.shown[i].y);
            }
        }
    }
}

TEST_F(InputDevicesTest, KeysAndClicksAreShownInTheOrderTheyWereMade) {
    // Events that all come in before one poll: 'M' the pointer moved to
    // (300, 200), away from the cursor at (100, 100); 'D' and 'U' the left
    // button pressed and let go where the pointer is; 'E' and 'e' Esc pressed
    // and let go, 'S' and 's' Space. Each poll shows one of them, in the order
    // they were made ('.' for a poll that shows none): Esc and a tap in one
    // slow frame must not open the pause page first and put the tap on it.
    struct Case {
        const char* name;
        const char* events;
        const char* shown;
    };
    const Case cases[] = {
        {"a tap, then Esc", "MDUEe", ". D U E e"},
        {"Esc, then a tap", "EeMDU", "E e D U"},
        {"a click where the cursor stands, then Esc", "DUEe", "D U E e"},
        {"Esc, then a click where the cursor stands", "EeDU", "E e D U"},
        {"Esc held across a tap", "EMDUe", "E D U e"},
        {"a press held across a key stroke", "DEeU", "D E e U"},
        {"two key strokes", "SsEe", "S s E e"},
        {"two keys held together, let go the other way round", "SEse", "S E s e"},
    };
    constexpr float AWAY_X = 300.0f;
    constexpr float AWAY_Y = 200.0f;
    for (const bool windowed : {false, true}) {
        SCOPED_TRACE(windowed ? "windowed" : "fullscreen");
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            backend::InputDeviceState& live = backend::LiveInput();
            live = backend::InputDeviceState{};
            InputState& state = input.GetState();
            state = InputState{};
            live.pointerKnown = true;
            live.cursorX = state.cursorX = 100.0f;
            live.cursorY = state.cursorY = 100.0f;
            Poll(windowed);
            Vec2 clickPlace{100.0f, 100.0f};
            for (const char* event = c.events; *event != '\0'; ++event) {
                switch (*event) {
                    case 'M':
                        // In a window the window's mouse-move message has
                        // moved the cursor too.
                        live.cursorX = AWAY_X;
                        live.cursorY = AWAY_Y;
                        if (windowed) {
                            state.cursorX = AWAY_X;
                            state.cursorY = AWAY_Y;
                        }
                        clickPlace = {AWAY_X, AWAY_Y};
                        break;
                    case 'D':
                    case 'U':
                        backend::NoteButton(0, *event == 'D');
                        break;
                    default:
                        backend::NoteKey(*event == 'E' || *event == 'e' ? backend::SCAN_ESCAPE
                                                                        : backend::SCAN_SPACE,
                                         *event == 'E' || *event == 'S');
                }
            }
            const auto keyWentUp = [&](std::uint8_t key) {
                return IsDownByte(state.previousKeys[key]) && !IsDownByte(state.currentKeys[key]);
            };
            std::string shown;
            std::size_t lastShown = 0;
            for (int poll = 0; poll < 8; ++poll) {
                Poll(windowed);
                std::string edges;
                edges += state.ButtonWentDown(0) ? "D" : "";
                edges += state.ButtonWentUp(0) ? "U" : "";
                edges += state.KeyWentDown(backend::SCAN_ESCAPE) ? "E" : "";
                edges += keyWentUp(backend::SCAN_ESCAPE) ? "e" : "";
                edges += state.KeyWentDown(backend::SCAN_SPACE) ? "S" : "";
                edges += keyWentUp(backend::SCAN_SPACE) ? "s" : "";
                if (state.ButtonWentDown(0) || state.ButtonWentUp(0)) {
                    EXPECT_EQ((Vec2{state.cursorX, state.cursorY}), clickPlace) << "poll " << poll;
                }
                shown += (shown.empty() ? "" : " ") + (edges.empty() ? "." : edges);
                if (!edges.empty()) {
                    lastShown = shown.size();
                }
            }
            EXPECT_EQ(shown.substr(0, lastShown), c.shown);
        }
    }
}

TEST_F(InputDevicesTest, ADeviceMissingLetsTheOthersChangesBehindItsOwnBeShown) {
    // With one device gone, its presses and releases still take their turns,
    // and what the other device made after them is shown after those turns,
    // not held back for good.
    struct Case {
        const char* name;
        bool keyboard;
        bool mouse;
        const char* events;  // 'E' and 'e' Esc pressed and let go, 'D' and 'U' the left button
        const char* shown;   // per poll: 'E' Esc's press, 'D' the button's, '-' neither
    };
    const Case cases[] = {
        {"no keyboard: a key stroke, then a click", false, true, "EeDU", "--D--"},
        {"no mouse: a click, then a key stroke", true, false, "DUEe", "--E--"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backend::InputDeviceState& live = backend::LiveInput();
        live = backend::InputDeviceState{};
        input.GetState() = InputState{};
        ASSERT_EQ(input.CreateMouse(1024, 768), RESULT_OK);
        ASSERT_EQ(input.CreateKeyboard(), RESULT_OK);
        live.pointerKnown = true;
        live.cursorX = 512.0f;
        live.cursorY = 384.0f;
        Poll();
        if (!c.keyboard) {
            input.ReleaseKeyboard();
        }
        if (!c.mouse) {
            input.ReleaseMouse();
        }
        for (const char* event = c.events; *event != '\0'; ++event) {
            if (*event == 'E' || *event == 'e') {
                backend::NoteKey(backend::SCAN_ESCAPE, *event == 'E');
            } else {
                backend::NoteButton(0, *event == 'D');
            }
        }
        std::string shown;
        for (int poll = 0; poll < 5; ++poll) {
            Poll();
            const InputState& state = input.GetState();
            shown += state.KeyWentDown(backend::SCAN_ESCAPE) ? 'E'
                     : state.ButtonWentDown(0)               ? 'D'
                                                             : '-';
        }
        EXPECT_EQ(shown, c.shown);
    }
}

TEST_F(InputDevicesTest, AFloodOfKeysBeforeOnePollIsShownWholeAndInOrder) {
    // Many keys pressed, and every other one let go, all before one poll:
    // every press and release is shown, one a poll, in the order made.
    constexpr std::uint8_t FIRST_KEY = 0x02;
    constexpr int KEYS = 60;
    std::vector<std::pair<int, bool>> made;
    for (int i = 0; i < KEYS; ++i) {
        made.emplace_back(FIRST_KEY + i, true);
    }
    for (int i = 0; i < KEYS; i += 2) {
        made.emplace_back(FIRST_KEY + i, false);
    }
    for (const auto& [key, down] : made) {
        backend::NoteKey(static_cast<std::uint8_t>(key), down);
    }
    const InputState& state = input.GetState();
    std::vector<std::pair<int, bool>> shown;
    for (std::size_t poll = 0; poll < made.size() + 2; ++poll) {
        Poll();
        for (std::size_t key = 0; key < state.currentKeys.size(); ++key) {
            if (state.currentKeys[key] != state.previousKeys[key]) {
                shown.emplace_back(static_cast<int>(key), IsDownByte(state.currentKeys[key]));
            }
        }
        EXPECT_LE(shown.size(), poll + 1);
    }
    EXPECT_EQ(shown, made);
}

TEST_F(InputDevicesTest, WindowedCursorGoesBackToThePointerAfterAClick) {
    // A click, and the pointer moved on before the same poll: the window's
    // message has put the cursor at the new place, the click is shown where
    // it was made, and after it the cursor stands where the pointer is, with
    // no further message to put it there.
    backend::InputDeviceState& live = backend::LiveInput();
    InputState& state = input.GetState();
    live.pointerKnown = true;
    live.cursorX = state.cursorX = 100.0f;
    live.cursorY = state.cursorY = 100.0f;
    Poll(true);
    backend::NoteButton(0, true);
    backend::NoteButton(0, false);
    live.cursorX = state.cursorX = 300.0f;
    live.cursorY = state.cursorY = 200.0f;
    const ShownFrame expected[] = {
        {true, 100, 100}, {false, 100, 100}, {false, 300, 200}, {false, 300, 200}};
    for (const ShownFrame& frame : expected) {
        Poll(true);
        EXPECT_EQ(state.IsButtonDown(0), frame.down);
        EXPECT_FLOAT_EQ(state.cursorX, frame.x);
        EXPECT_FLOAT_EQ(state.cursorY, frame.y);
    }
}

TEST_F(InputDevicesTest, AButtonWithChangesWaitingKeepsItsStateWhileAnotherIsShown) {
    // Presses and releases of the left (L, l) and right (R, r) buttons, all
    // before one poll where the cursor stands. Each poll shows one of them, in
    // the order they came; a button whose own changes still wait shows the
    // state it had before them, even when it is held by now: a left click and
    // a right press in one frame never show both buttons down at once.
    struct Case {
        const char* name;
        const char* script;
        const char* left;  // per poll: 'd' down, '-' up
        const char* right;
    };
    const Case cases[] = {
        {"a left click, then the right button pressed", "LlR", "d---", "--dd"},
        {"a right click, then the left button pressed", "RrL", "--dd", "d---"},
        {"a left and a right click", "LlRr", "d----", "--d--"},
        {"the right button held across a left click", "RLlr", "-d---", "ddd--"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backend::InputDeviceState& live = backend::LiveInput();
        live = backend::InputDeviceState{};
        live.pointerKnown = true;
        live.cursorX = 512.0f;
        live.cursorY = 384.0f;
        input.GetState() = InputState{};
        Poll();
        for (const char* step = c.script; *step != '\0'; ++step) {
            const int button = (*step == 'L' || *step == 'l') ? 0 : 1;
            backend::NoteButton(button, *step == 'L' || *step == 'R');
        }
        std::string left;
        std::string right;
        for (std::size_t i = 0; c.left[i] != '\0'; ++i) {
            Poll();
            left += input.GetState().IsButtonDown(0) ? 'd' : '-';
            right += input.GetState().IsButtonDown(1) ? 'd' : '-';
        }
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(right, c.right);
    }
}

TEST_F(InputDevicesTest, FullscreenCursorIsWhereThePointerIsWithinThePicture) {
    const InputState& state = input.GetState();
    // No event has told where the pointer is: the cursor stays in the middle.
    backend::LiveInput().relativeX = 40;
    Poll();
    EXPECT_FLOAT_EQ(state.cursorX, 512.0f);
    EXPECT_FLOAT_EQ(state.cursorY, 384.0f);
    EXPECT_FLOAT_EQ(state.rawDeltaX, 40.0f);

    // The pointer in window pixels; the picture is 1024 x 768 design units
    // times the scale, and the cursor is held to it.
    struct Place {
        const char* mode;
        float scaleX;
        float scaleY;
        float pointerX;
        float pointerY;
        float cursorX;
        float cursorY;
    };
    const float small = 800.0f / 1024.0f;
    const float narrowX = 1280.0f / 1024.0f;
    const float narrowY = 1024.0f / 768.0f;
    const Place places[] = {
        {"1024 x 768", 1.0f, 1.0f, 300.0f, 200.0f, 300.0f, 200.0f},
        {"1024 x 768, far corner", 1.0f, 1.0f, 1023.0f, 767.0f, 1023.0f, 767.0f},
        {"800 x 600", small, small, 611.0f, 37.0f, 611.0f, 37.0f},
        {"800 x 600, past the picture", small, small, 900.0f, 700.0f, 800.0f, 600.0f},
        {"5:4 1280 x 1024", narrowX, narrowY, 1279.0f, 1000.0f, 1279.0f, 1000.0f},
        {"5:4, picture in a larger screen", narrowX, narrowY, 1400.0f, 1100.0f, 1280.0f, 1024.0f},
        {"outside to the top left", 1.0f, 1.0f, -20.0f, -5.0f, 0.0f, 0.0f},
    };
    for (const Place& place : places) {
        SCOPED_TRACE(place.mode);
        backend::LiveInput().cursorX = place.pointerX;
        backend::LiveInput().cursorY = place.pointerY;
        backend::LiveInput().pointerKnown = true;
        backend::LiveInput().relativeX = 7;
        input.PollKeyboard(0.02f);
        input.PollMouse(false, 0.02f, place.scaleX, place.scaleY);
        EXPECT_FLOAT_EQ(state.cursorX, place.cursorX);
        EXPECT_FLOAT_EQ(state.cursorY, place.cursorY);
        // The motion still reaches the raw deltas, taken once by the poll.
        EXPECT_FLOAT_EQ(state.rawDeltaX, 7.0f);
        EXPECT_EQ(backend::LiveInput().relativeX, 0);
    }
}

TEST_F(InputDevicesTest, WindowedPollLeavesTheCursorToTheWindow) {
    InputState& state = input.GetState();
    state.cursorX = 10.0f;
    state.cursorY = 20.0f;
    backend::LiveInput().relativeX = 30;
    backend::LiveInput().buttons[1] = 0x80;
    Poll(true);
    EXPECT_FLOAT_EQ(state.cursorX, 10.0f);
    EXPECT_FLOAT_EQ(state.cursorY, 20.0f);
    EXPECT_FLOAT_EQ(state.rawDeltaX, 30.0f);
    EXPECT_TRUE(state.ButtonWentDown(1));
}

TEST_F(InputDevicesTest, OnlyACursorAtTheOriginIsCentredByANewMouse) {
    InputState& state = input.GetState();
    state.cursorX = 100.0f;
    state.cursorY = 50.0f;
    ASSERT_EQ(input.CreateMouse(800, 600), RESULT_OK);
    EXPECT_FLOAT_EQ(state.cursorX, 100.0f);
    EXPECT_FLOAT_EQ(state.cursorY, 50.0f);

    state.cursorX = 0.0f;
    state.cursorY = 0.0f;
    ASSERT_EQ(input.CreateMouse(800, 600), RESULT_OK);
    EXPECT_FLOAT_EQ(state.cursorX, 400.0f);
    EXPECT_FLOAT_EQ(state.cursorY, 300.0f);
}

TEST_F(InputDevicesTest, PollsWithoutDevicesFailAndReportNoEdges) {
    backend::LiveInput().buttons[0] = 0x80;
    backend::LiveInput().keys[backend::SCAN_SPACE] = 0x80;
    Poll();
    ASSERT_TRUE(input.GetState().ButtonWentDown(0));
    input.ReleaseKeyboard();
    input.ReleaseMouse();
    backend::LiveInput().buttons[0] = 0x00;

    EXPECT_LT(input.PollKeyboard(0.02f), 0);
    EXPECT_LT(input.PollMouse(false, 0.02f, 1.0f, 1.0f), 0);
    const InputState& state = input.GetState();
    EXPECT_FALSE(state.ButtonWentDown(0));
    EXPECT_FALSE(state.ButtonWentUp(0));
    EXPECT_TRUE(state.IsButtonDown(0));
    EXPECT_FALSE(state.KeyWentDown(backend::SCAN_SPACE));
}

TEST_F(InputDevicesTest, RepeatTimersRunDownWhileHeldAndResetWhenReleased) {
    InputState& state = input.GetState();
    state.keyRepeatTimer = 0.5f;
    state.buttonRepeatTimer = 0.5f;
    backend::LiveInput().keys[backend::SCAN_LEFT] = 0x80;
    backend::LiveInput().buttons[1] = 0x80;
    Poll();
    EXPECT_FLOAT_EQ(state.keyRepeatTimer, 0.48f);
    EXPECT_FLOAT_EQ(state.buttonRepeatTimer, 0.48f);
    backend::LiveInput().keys[backend::SCAN_LEFT] = 0x00;
    backend::LiveInput().buttons[1] = 0x00;
    backend::LiveInput().buttons[2] = 0x80;  // the middle button does not hold the timer
    Poll();
    EXPECT_FLOAT_EQ(state.keyRepeatTimer, 0.0f);
    EXPECT_FLOAT_EQ(state.buttonRepeatTimer, 0.0f);
}

}  // namespace
