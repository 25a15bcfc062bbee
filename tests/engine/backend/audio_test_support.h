#pragma once
// The output device of the process audio, stepped by the frames it plays
// rather than by the clock. The backend defines these for the tests alone;
// the game never calls them.
#include <cstdint>

namespace backend {

// The frames the device has taken from the mixer since it opened.
std::uint64_t OutputFrames();
// Lets the device take `frames` more and then holds it, playing silence, until
// the next step; it returns at once, and the device takes whole buffers, so a
// step may run up to one buffer over (0 holds it now). False while no device
// is open, or when the device cannot be told from another open one.
bool StepOutput(std::uint64_t frames);
// Lets the device run freely, as it does after opening.
void ReleaseOutput();

}  // namespace backend
