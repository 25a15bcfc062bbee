/*
 * Keeps one process-wide timer state and answers each command from it through one of two readers,
 * chosen once on the first valid call: whole ticks scaled from the backend's high-resolution
 * seconds, or the backend's millisecond count turned into seconds. Both readers follow the same
 * rules on their own fields. Application time is measured from a base, and each start pushes that
 * base forward by the time spent stopped. Elapsed time is measured from the last elapsed query,
 * start or stop. While a stop time is held, the reading is frozen until a start or an advance
 * changes it.
 */
#include "engine/framework/app_timer.h"

#include <cmath>
#include <cstdint>

#include "engine/backend/clock.h"

namespace {

// The high-resolution source counts whole ticks so that the single step is an
// exact tick count, as with a hardware counter.
constexpr std::int64_t TICKS_PER_SECOND = 1000000000;

// Both readers share stopped. The tick fields are used only when usesTicks is set, and the seconds
// fields otherwise.
struct TimerState {
    bool initialised = false;
    bool usesTicks = false;
    std::int64_t frequency = 0;
    // Tick source; a stop time of 0 means "not stopped" when reading the clock.
    std::int64_t baseTicks = 0;
    std::int64_t lastTicks = 0;
    std::int64_t stopTicks = 0;
    // Millisecond source, in seconds.
    double baseSeconds = 0.0;
    double lastSeconds = 0.0;
    double stopSeconds = 0.0;
    bool stopped = true;
};

// Starts as stopped but with no stop time held.
TimerState g_timer;

double TicksCommand(TimerCommand command) {
    std::int64_t now;
    // A start must read the live clock to measure the stopped span, and absolute time always
    // reports the source. So these two commands never take the frozen reading.
    if (g_timer.stopTicks != 0 && command != TIMER_START && command != TIMER_GET_ABSOLUTE_TIME) {
        now = g_timer.stopTicks;
    } else {
        // At 1e9 ticks per second, a reading of 1.5 s becomes 1500000000 ticks.
        now = std::llround(backend::Clock().Seconds() * static_cast<double>(g_timer.frequency));
    }
    const double frequency = static_cast<double>(g_timer.frequency);
    switch (command) {
        case TIMER_RESET:
            g_timer.baseTicks = now;
            g_timer.lastTicks = now;
            g_timer.stopTicks = 0;
            g_timer.stopped = false;
            return 0.0;
        case TIMER_START:
            if (g_timer.stopped) {
                // Stopped at tick 10e9 and started at 13e9, the base moves on by 3e9, so
                // application time resumes where it stopped. On the first start the base is 0 and
                // no stop time is held, so the base becomes now and application time begins at 0.
                g_timer.baseTicks += now - g_timer.stopTicks;
            }
            g_timer.stopTicks = 0;
            g_timer.lastTicks = now;
            g_timer.stopped = false;
            return 0.0;
        case TIMER_STOP:
            // A repeated stop keeps the first stop time.
            if (!g_timer.stopped) {
                g_timer.stopTicks = now;
                g_timer.lastTicks = now;
                g_timer.stopped = true;
            }
            return 0.0;
        case TIMER_ADVANCE:
            // Moves the frozen reading on by 0.1 s, which is 100000000 ticks. Application time and
            // elapsed time then grow by exactly that.
            g_timer.stopTicks += std::llround(TIMER_SINGLE_STEP * frequency);
            return 0.0;
        case TIMER_GET_ABSOLUTE_TIME:
            return static_cast<double>(now) / frequency;
        case TIMER_GET_APP_TIME:
            return static_cast<double>(now - g_timer.baseTicks) / frequency;
        case TIMER_GET_ELAPSED_TIME: {
            const double elapsed = static_cast<double>(now - g_timer.lastTicks) / frequency;
            // Each elapsed query restarts the interval, so two queries in a row give the time
            // between them.
            g_timer.lastTicks = now;
            return elapsed;
        }
    }
    // Reached only for values outside the enumerators, which AppTimer has already turned away.
    return -1.0;
}

// Follows the same rules as TicksCommand, kept in seconds with a resolution of 0.001 s.
double SecondsCommand(TimerCommand command) {
    double now;
    if (g_timer.stopSeconds != 0.0 && command != TIMER_START &&
        command != TIMER_GET_ABSOLUTE_TIME) {
        now = g_timer.stopSeconds;
    } else {
        // The 64-bit count never wraps in a run.
        now = static_cast<double>(backend::Clock().Milliseconds()) * 0.001;
    }
    switch (command) {
        case TIMER_RESET:
            g_timer.baseSeconds = now;
            g_timer.lastSeconds = now;
            g_timer.stopSeconds = 0.0;
            g_timer.stopped = false;
            return 0.0;
        case TIMER_START:
            if (g_timer.stopped) {
                g_timer.baseSeconds += now - g_timer.stopSeconds;
            }
            g_timer.stopSeconds = 0.0;
            g_timer.lastSeconds = now;
            g_timer.stopped = false;
            return 0.0;
        case TIMER_STOP:
            if (!g_timer.stopped) {
                g_timer.stopSeconds = now;
                g_timer.lastSeconds = now;
                g_timer.stopped = true;
            }
            return 0.0;
        case TIMER_ADVANCE:
            g_timer.stopSeconds += TIMER_SINGLE_STEP;
            return 0.0;
        case TIMER_GET_ABSOLUTE_TIME:
            return now;
        case TIMER_GET_APP_TIME:
            return now - g_timer.baseSeconds;
        case TIMER_GET_ELAPSED_TIME: {
            const double elapsed = now - g_timer.lastSeconds;
            g_timer.lastSeconds = now;
            return elapsed;
        }
    }
    return -1.0;
}

}  // namespace

double AppTimer(TimerCommand command) {
    // Checked before the probe, so an invalid command changes no state.
    if (command < TIMER_RESET || command > TIMER_GET_ELAPSED_TIME) {
        return -1.0;
    }
    if (!g_timer.initialised) {
        // A clock without a high-resolution reading answers 0 here; the
        // millisecond count then serves for the rest of the run.
        g_timer.initialised = true;
        const double probe = backend::Clock().Seconds();
        // A non-finite or non-positive reading selects the millisecond path. The choice lasts for
        // the run, because initialised is never cleared.
        g_timer.usesTicks = std::isfinite(probe) && probe > 0.0;
        g_timer.frequency = TICKS_PER_SECOND;
    }
    return g_timer.usesTicks ? TicksCommand(command) : SecondsCommand(command);
}
