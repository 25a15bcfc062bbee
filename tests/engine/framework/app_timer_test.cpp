/*
 * Tests AppTimer, a process-wide timer driven by commands, against a FakeClock that the test moves
 * by hand, installed through backend::SetClock in SetUp and cleared in TearDown. Checks of the
 * timer's first-use state run in a child process through InFreshProcess, where the check returns
 * failure text that the child prints before exiting with code 1. The other tests call
 * RunningFromZero first, so state left by earlier tests does not matter. Millisecond-clock cases
 * use a 1e-3 tolerance instead of TOLERANCE.
 */
#include "engine/framework/app_timer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "engine/backend/clock.h"

namespace {

// A clock the test moves by hand. With highResolution false it answers 0 to
// Seconds(), as a machine without a high-resolution counter would.
class FakeClock : public backend::IClock {
public:
    // Seconds and milliseconds start at the same instant, 1000 s, and Advance keeps them in step.
    double seconds = 1000.0;
    std::uint64_t milliseconds = 1000000;
    bool highResolution = true;

    double Seconds() override { return highResolution ? seconds : 0.0; }
    std::uint64_t Milliseconds() override { return milliseconds; }
    // Sleep moves the clock instead of waiting, so 20 ms becomes Advance(0.02).
    void Sleep(std::uint32_t ms) override { Advance(ms * 0.001); }

    void Advance(double by) {
        seconds += by;
        // Rounds to the nearest millisecond, so Advance(0.25) adds 250 and Advance(0.0004) adds
        // nothing.
        milliseconds += static_cast<std::uint64_t>(by * 1000.0 + 0.5);
    }
};

constexpr double TOLERANCE = 1e-6;

class AppTimerTest : public ::testing::Test {
protected:
    void SetUp() override { backend::SetClock(&clock); }
    void TearDown() override { backend::SetClock(nullptr); }

    // The timer's state lives for the whole process; a check of how it starts
    // runs in a fresh copy of the test program.
    void InFreshProcess(const std::function<std::string()>& check) {
        // The threadsafe style runs the check in a newly started copy of the test binary, so the
        // timer's static state starts as it would at program start.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        EXPECT_EXIT(
            {
                const std::string failure = check();
                if (!failure.empty()) {
                    std::fprintf(stderr, "%s\n", failure.c_str());
                    // A nonzero exit fails the ExitedWithCode(0) expectation, and the text on
                    // stderr shows which value was off.
                    std::exit(1);
                }
                std::exit(0);
            },
            ::testing::ExitedWithCode(0), "");
    }

    // A running timer whose application time is 0 now, whatever earlier
    // tests left behind (a reset while stopped would read the frozen clock).
    void RunningFromZero() {
        AppTimer(TIMER_START);
        AppTimer(TIMER_RESET);
    }

    FakeClock clock;
};

// Returns an empty string on a match, so results can be concatenated and an empty total means
// every check passed.
std::string Near(const char* what, double actual, double expected, double tolerance) {
    if (std::abs(actual - expected) <= tolerance) {
        return std::string();
    }
    return std::string(what) + ": got " + std::to_string(actual) + ", expected " +
           std::to_string(expected);
}

TEST_F(AppTimerTest, FirstStartBeginsApplicationTimeAtZero) {
    InFreshProcess([this]() -> std::string {
        // Time that passes before the first start must not count as application time.
        clock.Advance(12.5);
        AppTimer(TIMER_START);
        std::string failure =
            Near("app time after start", AppTimer(TIMER_GET_APP_TIME), 0.0, TOLERANCE);
        clock.Advance(0.25);
        failure += Near("elapsed", AppTimer(TIMER_GET_ELAPSED_TIME), 0.25, TOLERANCE);
        failure += Near("app time", AppTimer(TIMER_GET_APP_TIME), 0.25, TOLERANCE);
        // 1000 initial seconds + 12.5 + 0.25 = 1012.75, because the absolute time follows the
        // clock and not the timer.
        failure += Near("absolute", AppTimer(TIMER_GET_ABSOLUTE_TIME), 1012.75, TOLERANCE);
        return failure;
    });
}

TEST_F(AppTimerTest, BeforeAnyStopTheInitialStateReadsTheClockLive) {
    InFreshProcess([this]() -> std::string {
        // The first elapsed read only sets the baseline for the next read.
        AppTimer(TIMER_GET_ELAPSED_TIME);
        clock.Advance(2.0);
        return Near("elapsed while initially stopped", AppTimer(TIMER_GET_ELAPSED_TIME), 2.0,
                    TOLERANCE);
    });
}

TEST_F(AppTimerTest, StoppedTimeCountsNeitherAsApplicationNorAsElapsedTime) {
    RunningFromZero();
    clock.Advance(2.0);
    AppTimer(TIMER_STOP);
    EXPECT_NEAR(AppTimer(TIMER_GET_APP_TIME), 2.0, TOLERANCE);
    clock.Advance(5.0);
    EXPECT_NEAR(AppTimer(TIMER_GET_APP_TIME), 2.0, TOLERANCE) << "frozen while stopped";
    // While stopped, elapsed reads 0 even though the clock moved 5 s.
    EXPECT_NEAR(AppTimer(TIMER_GET_ELAPSED_TIME), 0.0, TOLERANCE);
    EXPECT_NEAR(AppTimer(TIMER_GET_ABSOLUTE_TIME), clock.seconds, TOLERANCE)
        << "the absolute time keeps running";

    AppTimer(TIMER_START);
    clock.Advance(0.5);
    EXPECT_NEAR(AppTimer(TIMER_GET_APP_TIME), 2.5, TOLERANCE);
    EXPECT_NEAR(AppTimer(TIMER_GET_ELAPSED_TIME), 0.5, TOLERANCE);
}

TEST_F(AppTimerTest, RepeatedStopsAndStartsAreIdempotent) {
    RunningFromZero();
    clock.Advance(1.0);
    AppTimer(TIMER_STOP);
    clock.Advance(3.0);
    // If the second stop counted, the app time after restart would read 4.0 instead of 1.0.
    AppTimer(TIMER_STOP);  // ignored: the first stop time stays
    AppTimer(TIMER_START);
    EXPECT_NEAR(AppTimer(TIMER_GET_APP_TIME), 1.0, TOLERANCE);

    clock.Advance(1.0);
    AppTimer(TIMER_START);  // only moves the elapsed measurement to now
    clock.Advance(0.5);
    EXPECT_NEAR(AppTimer(TIMER_GET_ELAPSED_TIME), 0.5, TOLERANCE);
    EXPECT_NEAR(AppTimer(TIMER_GET_APP_TIME), 2.5, TOLERANCE);
}

TEST_F(AppTimerTest, AdvanceStepsAStoppedClockByOneTenth) {
    RunningFromZero();
    clock.Advance(1.0);
    AppTimer(TIMER_STOP);
    AppTimer(TIMER_ADVANCE);
    AppTimer(TIMER_ADVANCE);
    AppTimer(TIMER_ADVANCE);
    // 1.0 of running time plus three steps of 0.1 gives 1.3.
    EXPECT_NEAR(AppTimer(TIMER_GET_APP_TIME), 1.3, TOLERANCE);

    // The framework's single step: one frame of 0.1 s, then nothing.
    AppTimer(TIMER_GET_ELAPSED_TIME);
    AppTimer(TIMER_ADVANCE);
    clock.Advance(7.0);
    EXPECT_NEAR(AppTimer(TIMER_GET_ELAPSED_TIME), 0.1, TOLERANCE);
    // The step was used by the previous read, so the 7 s of clock time still count for nothing and
    // the result is exactly 0.
    EXPECT_EQ(AppTimer(TIMER_GET_ELAPSED_TIME), 0.0);
}

TEST_F(AppTimerTest, UnknownCommandReturnsMinusOneAndChangesNothing) {
    RunningFromZero();
    clock.Advance(1.0);
    AppTimer(TIMER_GET_ELAPSED_TIME);
    clock.Advance(0.5);
    // Each cast value must give exactly -1.0, and the reads after the loop show that the elapsed
    // baseline and app time were left untouched.
    for (int command : {7, -1, 100}) {
        EXPECT_EQ(AppTimer(static_cast<TimerCommand>(command)), -1.0) << command;
    }
    EXPECT_NEAR(AppTimer(TIMER_GET_ELAPSED_TIME), 0.5, TOLERANCE);
    EXPECT_NEAR(AppTimer(TIMER_GET_APP_TIME), 1.5, TOLERANCE);
}

TEST_F(AppTimerTest, MillisecondClockGivesTheSameResults) {
    InFreshProcess([this]() -> std::string {
        // Seconds() now answers 0, so only the millisecond counter carries the advances.
        clock.highResolution = false;
        AppTimer(TIMER_START);
        std::string failure =
            Near("app time after start", AppTimer(TIMER_GET_APP_TIME), 0.0, TOLERANCE);
        clock.Advance(2.0);
        AppTimer(TIMER_STOP);
        clock.Advance(5.0);
        AppTimer(TIMER_START);
        clock.Advance(0.5);
        failure += Near("app time", AppTimer(TIMER_GET_APP_TIME), 2.5, 1e-3);
        failure += Near("elapsed", AppTimer(TIMER_GET_ELAPSED_TIME), 0.5, 1e-3);
        AppTimer(TIMER_STOP);
        AppTimer(TIMER_GET_ELAPSED_TIME);
        AppTimer(TIMER_ADVANCE);
        // After a stop, one advance still yields a single 0.1 s frame, measured in milliseconds.
        failure += Near("single step", AppTimer(TIMER_GET_ELAPSED_TIME), 0.1, 1e-3);
        return failure;
    });
}

TEST_F(AppTimerTest, MillisecondClockDoesNotWrapAfterFortyNineDays) {
    InFreshProcess([this]() -> std::string {
        clock.highResolution = false;
        // 2^32 - 1024 ms; the 2 s advance crosses 2^32, so a 32-bit difference would wrap and give
        // a wrong elapsed time.
        clock.milliseconds = 0xFFFFFC00ull;  // just below 2^32 ms (49.7 days)
        AppTimer(TIMER_START);
        clock.Advance(2.0);
        std::string failure =
            Near("elapsed across 2^32 ms", AppTimer(TIMER_GET_ELAPSED_TIME), 2.0, 1e-3);
        failure += Near("app time across 2^32 ms", AppTimer(TIMER_GET_APP_TIME), 2.0, 1e-3);
        return failure;
    });
}

}  // namespace
