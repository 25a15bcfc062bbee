#pragma once
// Tests that play the game frame by frame on a clock of their own wait for
// what they expect with a limit in game time, so that a game that never gets
// there fails the test instead of hanging it.

namespace play_test {

// Mixed into a player or fixture `Self` whose Frame() runs one frame of the
// game and moves `seconds` on by its length.
template <typename Self>
class FrameRunner {
public:
    float seconds = 0.0f;

    // Runs frames until the condition holds; false when `limit` seconds pass
    // first.
    template <typename Condition>
    bool RunUntil(Condition condition, float limit) {
        const float end = seconds + limit;
        while (!condition() && seconds < end) {
            static_cast<Self&>(*this).Frame();
        }
        return condition();
    }
};

}  // namespace play_test
