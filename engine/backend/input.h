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

struct InputSnapshot {
    // Bit 7 while held. In the live state the low bits of a key count the
    // presses and releases that have come in and that no take has shown yet;
    // a snapshot's bytes are 0x80 or 0.
    std::array<std::uint8_t, 256> keys{};
    std::array<std::uint8_t, 8> buttons{};
    // Where the pointer is, in window (back-buffer) pixels, once an event has
    // told; until then `pointerKnown` is false. A snapshot that shows a
    // button's press or release, or the move to where the next one was made,
    // has the place of that press or release here, and `atButtonChange` set.
    float cursorX = 0.0f;
    float cursorY = 0.0f;
    bool pointerKnown = false;
    bool atButtonChange = false;
    // The pointer's motion since the previous TakeInputSnapshot, whether a
    // mouse moved it or something (a tablet, a remote desktop) placed it.
    int relativeX = 0;
    int relativeY = 0;
    int wheel = 0;  // notches since the previous TakeInputSnapshot, positive away from the user
    // Live state only: the presses and releases of the buttons that no take
    // has shown yet, oldest first.
    std::array<ButtonChange, 4> buttonChanges{};
    std::size_t buttonChangeCount = 0;
};

// The live state, updated by the window's event pump. Tests write into it
// directly to inject input: a byte of 0x80 or 0 is a key or button held or
// not, with nothing left to show.
InputSnapshot& LiveInput();

// A press or release of key `scanCode` (or of mouse button `button`, 0 to 7,
// where the pointer is now) from the event stream. A press and its release
// that both come in before the next take are each shown by a take of their
// own; a repeat of the state already held is none.
void NoteKey(std::uint8_t scanCode, bool down);
void NoteButton(int button, bool down);

// The keys as a poll sees them: each key shows the oldest press or release
// no take has shown yet, or else its state as it stands. Taken once per
// keyboard poll.
std::array<std::uint8_t, 256> TakeKeys();

// The oldest press or release of a button that no take has shown yet, in
// `change`; false when none is waiting.
bool OldestButtonChange(ButtonChange& change);

// What a take does with the oldest press or release of a button waiting.
enum class ButtonChangeTake {
    Show,      // shows it, at its place, and it is no longer waiting
    HoldBack,  // shows the pointer at its place with every button as it was
               // before it, and leaves it waiting for the next take
};

// The mouse as a poll sees it: the oldest press or release of a button no
// take has shown yet, at its place (as `take` says), or else the buttons and
// the pointer as they stand; the motion and wheel since the previous take,
// which are then cleared. The keys are left to TakeKeys.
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
