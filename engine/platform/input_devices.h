#pragma once
// Keyboard and mouse as the game reads them: polled once at the start of every
// frame into one InputState block, so that every update of the frame sees the
// same keys, buttons and cursor.
#include <array>
#include <cstdint>

#include "engine/platform/geometry.h"
#include "engine/platform/media_result.h"

// One read of the mouse: the movement since the previous read and eight
// buttons (0 left, 1 right, 2 middle).
struct MouseState {
    std::int32_t deltaX = 0;
    std::int32_t deltaY = 0;
    std::int32_t deltaWheel = 0;
    std::array<std::uint8_t, 8> buttons{};
};

struct InputState {
    // Back-buffer pixels. In fullscreen the poll puts them where the system
    // pointer is; in windowed mode the window's mouse-move message writes them.
    float cursorX = 0.0f;
    float cursorY = 0.0f;
    // The summed wheel movement in fullscreen.
    float wheelAccumulator = 0.0f;
    // The movement of the last poll.
    float rawDeltaX = 0.0f;
    float rawDeltaY = 0.0f;
    float rawDeltaWheel = 0.0f;
    // Indexed by PC set-1 scan code.
    std::array<std::uint8_t, 256> previousKeys{};
    std::array<std::uint8_t, 256> currentKeys{};
    MouseState previousMouse;
    MouseState currentMouse;
    // Seconds, counted down by each poll and back at 0 whenever nothing is held.
    float keyRepeatTimer = 0.0f;
    float buttonRepeatTimer = 0.0f;

    // Buttons 0 (left) and 1 (right) only; any other answers false.
    bool ButtonWentDown(int button) const;
    bool ButtonWentUp(int button) const;
    bool IsButtonDown(int button) const;
    bool KeyWentDown(std::uint8_t scanCode) const;
};

// A key or button byte counts as down while its bit 7 is set.
inline bool IsDownByte(std::uint8_t state) {
    return (state & 0x80) != 0;
}

class CInputDevices {
public:
    // Creates both devices; the first failure is returned.
    HResult Init(int backBufferWidth, int backBufferHeight);
    // The first creation puts a cursor lying at the origin in the middle of the
    // back buffer; a later one keeps it where it is.
    HResult CreateMouse(int backBufferWidth, int backBufferHeight);
    HResult CreateKeyboard();

    // The keyboard first, then the mouse, once a frame. The presses and
    // releases of keys and buttons that came in since are shown one a frame,
    // in the order they were made: a press and its release that both came
    // before one poll show as a press at that poll and a release at the next,
    // and a key pressed after a click is shown after it. Without its device a
    // poll fails and shows nothing, but that device's presses and releases
    // still take their turns, so that the other's behind them are shown.
    HResult PollKeyboard(float elapsed);
    // scaleX and scaleY: back-buffer pixels per design unit. A press or
    // release of a button is shown with the cursor where it was made. One
    // made elsewhere than where the cursor stood after the poll before is
    // shown one poll late: that poll brings the cursor to its place with the
    // buttons as they were, and the keys that came after it wait with it.
    HResult PollMouse(bool windowed, float elapsed, float scaleX, float scaleY);

    // Exclusive use of the mouse, or shared use in windowed mode.
    void SetMouseCooperation(bool windowed, bool exclusive);
    bool IsMouseExclusive() const { return m_mouseExclusive; }

    void ReleaseMouse();
    void ReleaseKeyboard();
    bool HasMouse() const { return m_mouseCreated; }
    bool HasKeyboard() const { return m_keyboardCreated; }

    InputState& GetState() { return m_state; }
    const InputState& GetState() const { return m_state; }

private:
    bool m_mouseCreated = false;
    bool m_keyboardCreated = false;
    bool m_mouseExclusive = false;
    // The last mouse poll put the cursor where a button was pressed or let go.
    bool m_cursorAtButtonChange = false;
    // Where the cursor stood after the last mouse poll (or where the mouse's
    // creation put it).
    Vec2 m_shownCursor{};
    InputState m_state;
};

// The keyboard and mouse of the game, polled once per frame. One for the whole game, defined in
// game/globals.cpp.
extern CInputDevices g_inputDevices;
