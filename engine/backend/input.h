#pragma once
// The keyboard and mouse as the game sees them: a 256-byte key array indexed by
// PC set-1 scan codes and eight mouse buttons (0 left, 1 right, 2 middle).
#include <array>
#include <cstddef>
#include <cstdint>

namespace backend {

// A press or release of a mouse button, and where the pointer was then.
struct ButtonChange {
    int button = 0;
    bool down = false;
    float x = 0.0f;
    float y = 0.0f;
};

// How many presses and releases of one key or button may wait to be shown;
// more would trail the device by as many frames.
inline constexpr std::size_t MAX_WAITING_CHANGES = 4;
inline constexpr std::size_t KEY_COUNT = 256;
inline constexpr std::size_t BUTTON_COUNT = 8;

// A press or release of a key or a mouse button that no take has shown yet.
struct InputChange {
    bool isButton = false;
    std::uint8_t code = 0;  // the scan code, or the button (0 to 7)
    bool down = false;
    // Where the pointer was, for a button.
    float x = 0.0f;
    float y = 0.0f;
};

// What one poll of the mouse shows.
struct InputSnapshot {
    // 0x80 while held, else 0.
    std::array<std::uint8_t, BUTTON_COUNT> buttons{};
    // Where the pointer is, in window (back-buffer) pixels, once an event has
    // told; until then `pointerKnown` is false. A snapshot that shows a
    // button's press or release, or the move to where the next one was made,
    // has the place of that press or release here, and `atButtonChange` set.
    float cursorX = 0.0f;
    float cursorY = 0.0f;
    bool pointerKnown = false;
    bool atButtonChange = false;
    // The pointer's motion since the previous take, whether a mouse moved it
    // or something (a tablet, a remote desktop) placed it.
    int relativeX = 0;
    int relativeY = 0;
    int wheel = 0;  // notches since the previous take, positive away from the user
};

// The keyboard and mouse as they stand, with what no take has shown yet.
struct InputDeviceState {
    // Bit 7 while held, as it stands now.
    std::array<std::uint8_t, KEY_COUNT> keys{};
    std::array<std::uint8_t, BUTTON_COUNT> buttons{};
    float cursorX = 0.0f;
    float cursorY = 0.0f;
    bool pointerKnown = false;
    // The motion and the wheel's notches since the previous take.
    int relativeX = 0;
    int relativeY = 0;
    int wheel = 0;
    // The presses and releases of keys and buttons that no take has shown
    // yet, oldest first, room for as many as may wait; and whether the
    // TakeKeys since the last TakeInputSnapshot showed one.
    std::array<InputChange, MAX_WAITING_CHANGES*(KEY_COUNT + BUTTON_COUNT)> changes{};
    std::size_t changeCount = 0;
    bool keyChangeTaken = false;
};

// The live state, updated by the window's event pump. Tests write into it
// directly to inject input: a byte of 0x80 or 0 is a key or button held or
// not, with nothing left to show.
InputDeviceState& LiveInput();

// A press or release of key `scanCode` (or of mouse button `button`, 0 to 7,
// where the pointer is now) from the event stream; a repeat of the state
// already held is none.
void NoteKey(std::uint8_t scanCode, bool down);
void NoteButton(int button, bool down);

// The presses and releases of keys and buttons are shown in the order they
// were made, one a poll: a poll is a TakeKeys and then a TakeInputSnapshot,
// and whatever the first of them shows, the second shows nothing new. So a
// press and its release that come in before one poll are shown by a poll
// each, and a frame never sees a key and a click together with the order
// between them lost. Until its turn, a key or button shows the state it had
// before the oldest of its changes waiting.

// The keys as a poll sees them, with the oldest change waiting shown when it
// is a key's. Taken once per keyboard poll, before TakeInputSnapshot.
std::array<std::uint8_t, 256> TakeKeys();

// The oldest press or release of a button that no take has shown yet, in
// `change`; false when none is waiting.
bool OldestButtonChange(ButtonChange& change);

// What a take does with a press or release of a button whose turn it is.
enum class ButtonChangeTake {
    Show,      // shows it, at its place, and it is no longer waiting
    HoldBack,  // shows the pointer at its place with every button as it was
               // before it, and leaves it waiting for the next take
};

// The mouse as a poll sees it: the oldest change waiting when it is a
// button's, at its place (as `take` says), or else the buttons and the
// pointer as they stand; the motion and wheel since the previous take, which
// are then cleared. While any button's change waits, the pointer is shown at
// the place of the oldest one, so that the cursor goes there before the click
// is shown. The keys are left to TakeKeys.
InputSnapshot TakeInputSnapshot(ButtonChangeTake take = ButtonChangeTake::Show);

// Scan codes the engine names.
enum ScanCode : std::uint8_t {
    SCAN_ESCAPE = 0x01,
    SCAN_BACKSPACE = 0x0E,
    SCAN_RETURN = 0x1C,
    SCAN_SPACE = 0x39,
    SCAN_F1 = 0x3B,
    SCAN_NUMPAD_ENTER = 0x9C,
    SCAN_UP = 0xC8,
    SCAN_LEFT = 0xCB,
    SCAN_RIGHT = 0xCD,
    SCAN_DOWN = 0xD0,
};

}  // namespace backend
