#include "engine/platform/input_devices.h"

#include <algorithm>

#include "engine/backend/input.h"
#include "engine/platform/html_log.h"

namespace {

// Each notch of the wheel counts this much in the summed wheel movement.
constexpr float WHEEL_STEP = 1.2f;
constexpr float DESIGN_WIDTH = 1024.0f;
constexpr float DESIGN_HEIGHT = 768.0f;

bool ValidButton(int button) {
    return button == 0 || button == 1;
}

enum class ScreenMode { Windowed, Fullscreen };

// Where the cursor stands for the pointer at window pixel (x, y): in
// fullscreen held to the picture where the screen is larger.
Vec2 CursorAt(ScreenMode mode, float x, float y, float scaleX, float scaleY) {
    if (mode == ScreenMode::Windowed) {
        return {x, y};
    }
    return {std::clamp(x, 0.0f, DESIGN_WIDTH * scaleX),
            std::clamp(y, 0.0f, DESIGN_HEIGHT * scaleY)};
}

}  // namespace

bool InputState::ButtonWentDown(int button) const {
    return ValidButton(button) && !IsDownByte(previousMouse.buttons[button]) &&
           IsDownByte(currentMouse.buttons[button]);
}

bool InputState::ButtonWentUp(int button) const {
    return ValidButton(button) && IsDownByte(previousMouse.buttons[button]) &&
           !IsDownByte(currentMouse.buttons[button]);
}

bool InputState::IsButtonDown(int button) const {
    return ValidButton(button) && IsDownByte(currentMouse.buttons[button]);
}

bool InputState::KeyWentDown(std::uint8_t scanCode) const {
    return IsDownByte(currentKeys[scanCode]) && !IsDownByte(previousKeys[scanCode]);
}

HResult CInputDevices::Init(int backBufferWidth, int backBufferHeight) {
    CHtmlLog& log = HtmlLog();
    log.Write("Blue", "Initializing DirectInput8 devices");
    HResult result = CreateMouse(backBufferWidth, backBufferHeight);
    if (Failed(result)) {
        return result;
    }
    result = CreateKeyboard();
    if (Failed(result)) {
        return result;
    }
    log.Write("Green", "Complete");
    return RESULT_OK;
}

HResult CInputDevices::CreateMouse(int backBufferWidth, int backBufferHeight) {
    ReleaseMouse();
    m_mouseCreated = true;
    m_mouseExclusive = false;
    InputState& state = m_state;
    if (state.cursorX * state.cursorX + state.cursorY * state.cursorY < 0.001f) {
        state.cursorX = static_cast<float>(backBufferWidth / 2);
        state.cursorY = static_cast<float>(backBufferHeight / 2);
    }
    m_shownCursor = {state.cursorX, state.cursorY};
    return RESULT_OK;
}

HResult CInputDevices::CreateKeyboard() {
    ReleaseKeyboard();
    m_keyboardCreated = true;
    return RESULT_OK;
}

HResult CInputDevices::PollKeyboard(float elapsed) {
    m_state.previousKeys = m_state.currentKeys;
    if (!m_keyboardCreated) {
        // Nobody reads the keys, but their presses and releases still take
        // their turns, so that the mouse's that came after them are shown.
        backend::TakeKeys();
        return RESULT_FAIL;
    }
    // The backend's keyboard cannot be taken away by another program, so a
    // read never fails and there is nothing to acquire again.
    m_state.currentKeys = backend::TakeKeys();
    m_state.keyRepeatTimer -= elapsed;
    if (std::none_of(m_state.currentKeys.begin(), m_state.currentKeys.end(), IsDownByte)) {
        m_state.keyRepeatTimer = 0.0f;
    }
    return RESULT_OK;
}

HResult CInputDevices::PollMouse(bool windowed, float elapsed, float scaleX, float scaleY) {
    InputState& state = m_state;
    state.previousMouse = state.currentMouse;
    if (!m_mouseCreated) {
        // Nobody reads the buttons, but their presses and releases still
        // take their turns, so that the keys' that came after them are shown.
        backend::TakeInputSnapshot();
        return RESULT_FAIL;
    }
    // A press or release made away from the cursor the last frame showed
    // (a tap, or a move and a click that came in one poll) waits a frame:
    // this one brings the cursor to its place, so that whatever the frame's
    // updates find under it, early or late in the frame, is already what the
    // click lands on.
    const ScreenMode mode = windowed ? ScreenMode::Windowed : ScreenMode::Fullscreen;
    backend::ButtonChange waiting;
    const bool moveFirst = backend::OldestButtonChange(waiting) &&
                           CursorAt(mode, waiting.x, waiting.y, scaleX, scaleY) != m_shownCursor;
    const backend::InputSnapshot snapshot = backend::TakeInputSnapshot(
        moveFirst ? backend::ButtonChangeTake::HoldBack : backend::ButtonChangeTake::Show);
    MouseState& mouse = state.currentMouse;
    mouse.deltaX = snapshot.relativeX;
    mouse.deltaY = snapshot.relativeY;
    mouse.deltaWheel = snapshot.wheel;
    mouse.buttons = snapshot.buttons;

    if (!windowed) {
        // The cursor stands where the system pointer is, whatever moved or
        // placed it, held to the picture where the screen is larger; until
        // the pointer has been seen it stays where it was put.
        if (snapshot.pointerKnown) {
            const Vec2 cursor = CursorAt(ScreenMode::Fullscreen, snapshot.cursorX, snapshot.cursorY,
                                         scaleX, scaleY);
            state.cursorX = cursor.x;
            state.cursorY = cursor.y;
        }
        state.wheelAccumulator += static_cast<float>(mouse.deltaWheel) * WHEEL_STEP;
    } else if (snapshot.atButtonChange || m_cursorAtButtonChange) {
        // The window's messages have already moved the cursor to where the
        // pointer is now; a click that came before one frame is shown where
        // it was made, and the frame after it puts the cursor back.
        state.cursorX = snapshot.cursorX;
        state.cursorY = snapshot.cursorY;
    }
    m_cursorAtButtonChange = snapshot.atButtonChange;
    m_shownCursor = {state.cursorX, state.cursorY};
    state.rawDeltaX = static_cast<float>(mouse.deltaX);
    state.rawDeltaY = static_cast<float>(mouse.deltaY);
    state.rawDeltaWheel = static_cast<float>(mouse.deltaWheel);

    state.buttonRepeatTimer -= elapsed;
    if (!IsDownByte(mouse.buttons[0]) && !IsDownByte(mouse.buttons[1])) {
        state.buttonRepeatTimer = 0.0f;
    }
    return RESULT_OK;
}

void CInputDevices::SetMouseCooperation(bool windowed, bool exclusive) {
    if (!m_mouseCreated) {
        return;
    }
    if (exclusive) {
        m_mouseExclusive = true;
    } else if (windowed) {
        m_mouseExclusive = false;
    }
}

void CInputDevices::ReleaseMouse() {
    m_mouseCreated = false;
}

void CInputDevices::ReleaseKeyboard() {
    m_keyboardCreated = false;
}
