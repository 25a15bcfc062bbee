// The framework driven message by message and frame by frame on the headless
// backend: the nestable pause, frames without elapsed time, device loss and
// reset, the framework commands and the close.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/saved_environment.h"
#include "engine/backend/system.h"
#include "engine/backend/video.h"
#include "engine/framework/app_framework.h"
#include "engine/framework/app_test_support.h"
#include "engine/framework/app_timer.h"
#include "engine/framework/framework_test_app.h"
#include "engine/media/fake_render_device.h"
#include "engine/platform/html_log.h"

namespace {

using Calls = std::vector<std::string>;

// Drives a recording application through the framework on the headless backend, with a manual
// clock and a sound output that counts its pauses and resumes, and checks the order of its hooks,
// the pause count, frame timing, device loss and reset, the commands and the close. Most tests
// begin with Start, which creates the app, forgets the start-up calls and settles the frame
// measurement, then move the clock before each frame so every step of time comes from the test.
// The pause count is read through CAppFramework rather than one instance. The exit tests run
// failing or refused start-ups in child processes that report only through their exit codes.
class AppFrameworkTest : public ::testing::Test {
protected:
    void SetUp() override { app_test::PrivateFolder(); }

    void Start() {
        app = std::make_unique<CRecordingApp>();
        ASSERT_EQ(app->Create(), RESULT_OK);
        app->calls.clear();
        // Settle the frame measurement on the test's clock.
        AppTimer(TIMER_GET_ELAPSED_TIME);
    }

    // Moves the manual clock on before the frame, so the frame's step is this advance plus any
    // wait the framework adds itself, as the refresh-period test shows.
    HResult Frame(double seconds) {
        clock.Advance(seconds);
        return app->RenderFrame();
    }

    // Reads the whole log file anew on each call, so it sees everything written up to that moment.
    std::string Log() const { return app_test::ReadFile(HtmlLog().GetLogPath()); }

    // The test's own time source; nothing advances it but Advance and the framework's waits.
    app_test::CManualClock clock;
    // Counts how often the sound output is paused and resumed; Create already leaves both at 1.
    app_test::CCountingAudio audio;
    // Made by Start, or directly by a test that needs to see the state before Create.
    std::unique_ptr<CRecordingApp> app;
};

// Before Create the constructor's pause holds the count at 1 and the app inactive; the end of
// Create brings it to 0.
TEST_F(AppFrameworkTest, StartsFullscreenAtTheDefaultModeAndActive) {
    app = std::make_unique<CRecordingApp>();
    EXPECT_EQ(CAppFramework::GetPauseCount(), 1);
    EXPECT_FALSE(app->IsActive());
    ASSERT_EQ(app->Create(), RESULT_OK);

    // Only the start-up hooks have run, in this order, since this test does not go through Start
    // and its clear.
    EXPECT_EQ(app->calls, (Calls{"OnInitOnce", "OnDeviceCreated", "OnDeviceReset"}));
    EXPECT_EQ(CAppFramework::GetPauseCount(), 0);
    EXPECT_TRUE(app->IsActive());
    EXPECT_FALSE(app->IsWindowed());
    EXPECT_EQ(app->GetBackBufferWidth(), 1024);
    EXPECT_EQ(app->GetBackBufferHeight(), 768);
    EXPECT_EQ(app->GetPresentParameters().backBufferFormat, FORMAT_X8R8G8B8);
    // The constructor's pause reached the sound output, and Create's end let it go.
    EXPECT_EQ(audio.pauses, 1);
    EXPECT_EQ(audio.resumes, 1);

    const std::string log = Log();
    const char* const inOrder[] = {"Desktop resolution:",
                                   "1024x768<BR>",
                                   "Available display modes:",
                                   "1024x768x22 <BR>",
                                   "Creating window",
                                   "Creating Direct3D device",
                                   "Complete (VPT 128)",
                                   "Renderer: software, video driver: dummy",
                                   "The Direct3D device draws in software, with no GL"};
    // Each line is searched from where the previous one was found, so the lines must appear in
    // this order; at is not moved past the match, so two entries may match at the same place.
    std::size_t at = 0;
    for (const char* line : inOrder) {
        const std::size_t found = log.find(line, at);
        ASSERT_NE(found, std::string::npos) << line;
        at = found;
    }
}

TEST(GraphicsPathLineTest, SaysWhatTheDeviceToldAndNoMore) {
    // Every test device draws in software, so the GL lines are shown here
    // from what a device may tell.
    struct Case {
        backend::GraphicsPath graphics;
        const char* line;
    };
    // The first flag false gives the "does not tell" line whatever the rest holds; with it true,
    // an empty name means software with no GL, an empty context name gives the "neither GLX nor
    // EGL" clause, the last flag adds the software-rasterising clause, and a name such as vulkan
    // gets neither clause.
    const Case cases[] = {
        {{}, "The Direct3D device does not tell what it draws with"},
        {{false, "OpenGL", "GLX", false}, "The Direct3D device does not tell what it draws with"},
        {{true, "", "", false}, "The Direct3D device draws in software, with no GL"},
        {{true, "OpenGL", "GLX", false}, "The Direct3D device draws with OpenGL through GLX"},
        {{true, "OpenGL ES 2", "EGL", true},
         "The Direct3D device draws with OpenGL ES 2 through EGL, a GL that rasterises in "
         "software"},
        {{true, "OpenGL", "", false},
         "The Direct3D device draws with OpenGL; neither GLX nor EGL holds its context"},
        {{true, "OpenGL", "", true},
         "The Direct3D device draws with OpenGL, a GL that rasterises in software; neither GLX "
         "nor EGL holds its context"},
        {{true, "vulkan", "", false}, "The Direct3D device draws with vulkan"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GraphicsPathLine(c.graphics), c.line);
    }
}

TEST(GraphicsPathLineTest, ADeviceThatDoesNotTellIsNotCalledSoftware) {
    // The fake device's Graphics, left as it is, gives the same line as the empty first case
    // above.
    const media_test::CFakeRenderDevice device;
    EXPECT_EQ(GraphicsPathLine(device.Graphics()),
              "The Direct3D device does not tell what it draws with");
}

TEST_F(AppFrameworkTest, PauseCounterFollowsFocusMinimiseAndUnpairedMessages) {
    Start();
    struct Step {
        const char* what;
        std::uint32_t message;
        std::uintptr_t wParam;
        int count;
        int pauses;
        int resumes;
    };
    // Counts of the sound output start at 1 and 1 from Create.
    const Step steps[] = {
        {"focus lost", WM_ACTIVATEAPP, 0, 1, 2, 1},
        {"focus lost again (already inactive)", WM_ACTIVATE, 0, 1, 2, 1},
        {"minimised", WM_SIZE, SIZE_MINIMIZED, 2, 2, 1},
        {"restored", WM_SIZE, SIZE_RESTORED, 1, 2, 1},
        {"focus back", WM_ACTIVATEAPP, 1, 0, 2, 2},
        {"focus back again (already active)", WM_ACTIVATE, 2, 0, 2, 2},
        {"restore without minimise", WM_SIZE, SIZE_RESTORED, 0, 2, 2},
        {"menu loop left, never entered", WM_EXITMENULOOP, 0, -1, 2, 2},
        {"size loop entered", WM_ENTERSIZEMOVE, 0, 0, 2, 3},
        {"size loop entered", WM_ENTERSIZEMOVE, 0, 1, 3, 3},
        {"size loop left", WM_EXITSIZEMOVE, 0, 0, 3, 4},
    };
    for (const Step& step : steps) {
        app->SendMessage(step.message, step.wParam);
        EXPECT_EQ(CAppFramework::GetPauseCount(), step.count) << step.what;
        // The app counts as active exactly when the count is 0, so -1 is inactive too.
        EXPECT_EQ(app->IsActive(), step.count == 0) << step.what;
        EXPECT_EQ(audio.pauses, step.pauses) << step.what;
        EXPECT_EQ(audio.resumes, step.resumes) << step.what;
    }
}

TEST_F(AppFrameworkTest, PausedTimeNeverReachesTheGame) {
    Start();
    ASSERT_EQ(Frame(0.5), RESULT_OK);
    const float before = app->GetAppTime();
    // The five seconds pass while focus is away; neither the frame's step nor the app time may
    // include them.
    app->SendMessage(WM_ACTIVATEAPP, 0);
    clock.Advance(5.0);
    app->SendMessage(WM_ACTIVATEAPP, 1);
    ASSERT_EQ(Frame(0.25), RESULT_OK);
    EXPECT_NEAR(app->GetElapsedTime(), 0.25f, 1e-4f);
    EXPECT_NEAR(app->GetAppTime() - before, 0.25f, 1e-4f);
}

TEST_F(AppFrameworkTest, FrameWithoutElapsedTimeDoesNothing) {
    Start();
    // No clock advance since Start, so this frame has no elapsed time and updates, renders and
    // presents nothing.
    ASSERT_EQ(app->RenderFrame(), RESULT_OK);
    EXPECT_EQ(app->updates, 0);
    EXPECT_EQ(app->renders, 0);
    EXPECT_EQ(app->presents, 0);

    ASSERT_EQ(Frame(0.02), RESULT_OK);
    EXPECT_EQ(app->updates, 1);
    EXPECT_EQ(app->renders, 1);
    EXPECT_EQ(app->presents, 1);
    EXPECT_NEAR(app->GetElapsedTime(), 0.02f, 1e-5f);
}

TEST_F(AppFrameworkTest, FramesThatPresentEarlyWaitOutTheRefreshPeriod) {
    // The dummy display gives no refresh rate: 60 Hz is assumed. Each frame
    // here takes 1 ms of work, so the loop would spin without the wait.
    constexpr double PERIOD = 1.0 / 60.0;
    Start();
    // A first frame to prime the loop; its own step is not checked.
    ASSERT_EQ(Frame(0.001), RESULT_OK);
    const double start = clock.Seconds();
    constexpr int FRAMES = 30;
    for (int i = 0; i < FRAMES; ++i) {
        ASSERT_EQ(Frame(0.001), RESULT_OK);
        if (i > 0) {
            // The wait after the previous frame is part of this one's step.
            EXPECT_NEAR(app->GetElapsedTime(), PERIOD, 0.0015) << "frame " << i;
        }
    }
    // Slept in whole milliseconds, yet not a frame too many over the run.
    EXPECT_NEAR(clock.Seconds() - start, FRAMES * PERIOD, 0.0015);
    // Thirty-one presents: the thirty in the loop plus the priming frame.
    EXPECT_EQ(app->presents, FRAMES + 1);

    // A frame slower than the period is not held up further.
    const double before = clock.Seconds();
    ASSERT_EQ(Frame(0.05), RESULT_OK);
    // 50 ms is longer than the 16.7 ms period, so the clock moves by exactly the frame's own time.
    EXPECT_NEAR(clock.Seconds() - before, 0.05, 1e-9);
}

TEST_F(AppFrameworkTest, FrameMovingOffDrawsWithoutUpdatesExceptSingleSteps) {
    Start();
    app->SendMessage(WM_COMMAND, COMMAND_TOGGLE_FRAME_MOVING);
    EXPECT_FALSE(app->IsFrameMoving());
    // With frame moving off the frame still draws, but no update runs however much time passed.
    ASSERT_EQ(Frame(0.5), RESULT_OK);
    EXPECT_EQ(app->updates, 0);
    EXPECT_EQ(app->renders, 1);

    // A single step moves the stopped clock on by a tenth of a second.
    app->SendMessage(WM_COMMAND, COMMAND_SINGLE_STEP);
    ASSERT_EQ(Frame(0.5), RESULT_OK);
    EXPECT_EQ(app->updates, 1);
    // The step is the fixed 0.1 s, not the 0.5 s the clock moved.
    EXPECT_NEAR(app->GetElapsedTime(), 0.1f, 1e-5f);
    ASSERT_EQ(Frame(0.5), RESULT_OK);
    // The single step is used up by one frame; the next frame is stopped again.
    EXPECT_EQ(app->updates, 1);

    app->SendMessage(WM_COMMAND, COMMAND_TOGGLE_FRAME_MOVING);
    ASSERT_EQ(Frame(0.25), RESULT_OK);
    EXPECT_EQ(app->updates, 2);
    // Only the time since turning moving back on counts: 0.25 s, not the seconds that passed while
    // stopped.
    EXPECT_NEAR(app->GetElapsedTime(), 0.25f, 1e-5f);
}

TEST_F(AppFrameworkTest, SingleStepWhileMovingStopsTheClock) {
    Start();
    // Single step while moving turns frame moving off as well, so the update it lets through has a
    // step of 0, unlike the 0.1 s when already stopped.
    app->SendMessage(WM_COMMAND, COMMAND_SINGLE_STEP);
    EXPECT_FALSE(app->IsFrameMoving());
    EXPECT_TRUE(app->IsSingleStep());
    ASSERT_EQ(Frame(1.0), RESULT_OK);
    EXPECT_EQ(app->updates, 1);
    EXPECT_FLOAT_EQ(app->GetElapsedTime(), 0.0f);
    EXPECT_FALSE(app->IsSingleStep());
}

TEST_F(AppFrameworkTest, LostDeviceSkipsFramesUntilItCanBeReset) {
    Start();
    app->GetDevice()->SimulateStatus(backend::DeviceStatus::Lost);
    // This frame's update ran before the present found the device lost.
    ASSERT_EQ(Frame(0.1), RESULT_OK);  // the present finds the device lost
    EXPECT_TRUE(app->IsDeviceLost());
    EXPECT_EQ(app->updates, 1);

    ASSERT_EQ(Frame(0.1), RESULT_OK);
    EXPECT_EQ(app->updates, 1);
    EXPECT_EQ(app->renders, 1);
    // While lost, frames neither update, render nor call any device hook.
    EXPECT_TRUE(app->calls.empty());

    // Ready for a reset: this frame only resets.
    app->GetDevice()->SimulateStatus(backend::DeviceStatus::NeedsReset);
    ASSERT_EQ(Frame(0.1), RESULT_OK);
    // The frame that resets calls OnDeviceLost before OnDeviceReset and draws nothing itself.
    EXPECT_EQ(app->calls, (Calls{"OnDeviceLost", "OnDeviceReset"}));
    EXPECT_EQ(app->updates, 1);
    EXPECT_EQ(app->renders, 1);

    ASSERT_EQ(Frame(0.1), RESULT_OK);
    EXPECT_FALSE(app->IsDeviceLost());
    EXPECT_EQ(app->updates, 2);
    EXPECT_EQ(app->renders, 2);
}

TEST_F(AppFrameworkTest, FailedResetClosesTheProgramFromTheLoop) {
    Start();
    app->GetDevice()->SimulateStatus(backend::DeviceStatus::Lost);
    ASSERT_EQ(Frame(0.1), RESULT_OK);
    // With the extra argument the coming reset fails: the calls below hold no OnDeviceReset.
    app->GetDevice()->SimulateStatus(backend::DeviceStatus::NeedsReset, true);
    // The clock must move, or Run's first frame would have no elapsed time and would do nothing.
    clock.Advance(0.1);

    // Run ends with 0 even though the reset failed; the close comes from inside the loop.
    EXPECT_EQ(app->Run(), 0);
    EXPECT_EQ(app->calls, (Calls{"OnDeviceLost", "OnDeviceDestroyed", "OnShutdown"}));
    EXPECT_EQ(app->GetWindow(), nullptr);
    EXPECT_EQ(app->GetDevice(), nullptr);
}

TEST_F(AppFrameworkTest, UpdateFailureClosesTheProgramFromTheLoop) {
    Start();
    // OnUpdate reports failure, so the frame stops before rendering and the program closes.
    app->failures["OnUpdate"] = RESULT_FAIL;
    clock.Advance(0.1);
    EXPECT_EQ(app->Run(), 0);
    EXPECT_EQ(app->updates, 1);
    EXPECT_EQ(app->renders, 0);
    EXPECT_EQ(app->calls, (Calls{"OnDeviceLost", "OnDeviceDestroyed", "OnShutdown"}));
}

TEST_F(AppFrameworkTest, ResetAndDisplayCommandsResetTheDeviceAndLeaveThePauseBalanced) {
    Start();
    struct Case {
        const char* what;
        std::uint32_t command;
        bool preferWindowed;
        bool windowed;
        int width;
        int height;
    };
    // Windowed modes are 800x600 and fullscreen ones 1024x768; preferWindowed is set before every
    // command, and the cases show it deciding the mode for the apply-settings command while the
    // toggle flips the current mode.
    const Case cases[] = {
        {"reset device", COMMAND_RESET_DEVICE, false, false, 1024, 768},
        {"toggle to windowed", COMMAND_TOGGLE_FULLSCREEN, false, true, 800, 600},
        {"toggle to fullscreen", COMMAND_TOGGLE_FULLSCREEN, false, false, 1024, 768},
        {"new settings: windowed", COMMAND_APPLY_SETTINGS, true, true, 800, 600},
        {"reset device in a window", COMMAND_RESET_DEVICE, true, true, 800, 600},
        {"new settings: fullscreen", COMMAND_APPLY_SETTINGS, false, false, 1024, 768},
    };
    for (const Case& c : cases) {
        app->calls.clear();
        app->GetSettings().preferWindowed = c.preferWindowed;
        EXPECT_EQ(app->SendMessage(WM_COMMAND, c.command), 0) << c.what;
        // Every one of these commands goes through exactly one lost-and-reset pair, and leaves the
        // pause count at 0.
        EXPECT_EQ(app->calls, (Calls{"OnDeviceLost", "OnDeviceReset"})) << c.what;
        EXPECT_EQ(app->IsWindowed(), c.windowed) << c.what;
        EXPECT_EQ(app->GetWindow()->IsFullscreen(), !c.windowed) << c.what;
        EXPECT_EQ(app->GetBackBufferWidth(), c.width) << c.what;
        EXPECT_EQ(app->GetBackBufferHeight(), c.height) << c.what;
        EXPECT_EQ(app->GetPresentParameters().backBufferWidth, c.width) << c.what;
        EXPECT_EQ(CAppFramework::GetPauseCount(), 0) << c.what;
        EXPECT_TRUE(app->IsActive()) << c.what;
        EXPECT_FALSE(app->IsClosing()) << c.what;
    }
}

TEST_F(AppFrameworkTest, ResetWithFrameMovingOffLetsOneFrameThrough) {
    Start();
    app->SendMessage(WM_COMMAND, COMMAND_TOGGLE_FRAME_MOVING);
    app->SendMessage(WM_COMMAND, COMMAND_RESET_DEVICE);
    // A reset while frame moving is off sets single step, so exactly one update follows.
    EXPECT_TRUE(app->IsSingleStep());
    ASSERT_EQ(Frame(0.3), RESULT_OK);
    EXPECT_EQ(app->updates, 1);
    ASSERT_EQ(Frame(0.3), RESULT_OK);
    EXPECT_EQ(app->updates, 1);
}

TEST_F(AppFrameworkTest, PaintRedrawsOnlyAPausedWindow) {
    Start();
    app->SendMessage(WM_ACTIVATEAPP, 0);
    // Focus is away, but a fullscreen app draws nothing on paint.
    app->SendMessage(WM_PAINT);
    EXPECT_EQ(app->renders, 0) << "fullscreen";

    app->SendMessage(WM_COMMAND, COMMAND_TOGGLE_FULLSCREEN);
    ASSERT_TRUE(app->IsWindowed());
    // Still paused from the focus loss, now in a window: paint draws without an update.
    app->SendMessage(WM_PAINT);
    EXPECT_EQ(app->renders, 1) << "paused window";
    EXPECT_EQ(app->updates, 0);

    app->SendMessage(WM_ACTIVATEAPP, 1);
    app->SendMessage(WM_PAINT);
    // Once active again, paint draws nothing more; the frames do the drawing.
    EXPECT_EQ(app->renders, 1) << "active window";
}

TEST_F(AppFrameworkTest, CloseCommandShutsDownOnceAndEndsTheLoop) {
    Start();
    // The app asks to close once more from inside its own shutdown.
    app->closeAgainInShutdown = true;
    EXPECT_EQ(app->SendMessage(WM_COMMAND, COMMAND_CLOSE), 0);
    // The close command and then a window close: only one shutdown sequence may come of the two.
    EXPECT_EQ(app->SendMessage(WM_CLOSE), 0);

    EXPECT_EQ(app->calls, (Calls{"OnDeviceLost", "OnDeviceDestroyed", "OnShutdown"}));
    EXPECT_TRUE(app->IsClosing());
    EXPECT_EQ(app->GetWindow(), nullptr);
    EXPECT_EQ(app->GetDevice(), nullptr);
    EXPECT_EQ(app->Run(), 0);

    const std::string log = Log();
    // The finishing line is written once, and comes after the last "Complete" line.
    EXPECT_EQ(app_test::CountOf(log, "<BR>Log is finished<BR>"), 1u);
    const std::string tail = log.substr(log.rfind("Complete<BR>"));
    EXPECT_NE(tail.find("Log is finished"), std::string::npos);
}

TEST_F(AppFrameworkTest, SystemMessagesAreSwallowedOnlyForTheirExactValues) {
    Start();
    struct Case {
        const char* what;
        std::uint32_t message;
        std::uintptr_t wParam;
        std::intptr_t fullscreen;  // result while fullscreen and active
        std::intptr_t windowed;    // result in an active window
    };
    // 0 is the default processing; the whole wParam is compared.
    const Case cases[] = {
        {"move", WM_SYSCOMMAND, SC_MOVE, MSG_TRUE, MSG_TRUE},
        {"caption drag", WM_SYSCOMMAND, SC_MOVE | 2, 0, 0},
        {"size", WM_SYSCOMMAND, SC_SIZE, MSG_TRUE, MSG_TRUE},
        {"maximise", WM_SYSCOMMAND, SC_MAXIMIZE, MSG_TRUE, MSG_TRUE},
        {"key menu", WM_SYSCOMMAND, SC_KEYMENU, MSG_TRUE, MSG_TRUE},
        {"monitor power", WM_SYSCOMMAND, SC_MONITORPOWER, MSG_TRUE, MSG_TRUE},
        {"close command", WM_SYSCOMMAND, 0xF060, 0, 0},
        {"suspend query", WM_POWERBROADCAST, PBT_APMQUERYSUSPEND, MSG_TRUE, MSG_TRUE},
        {"resume", WM_POWERBROADCAST, PBT_APMRESUMESUSPEND, MSG_TRUE, MSG_TRUE},
        {"other power event", WM_POWERBROADCAST, 4, 0, 0},
        {"hit test", WM_NCHITTEST, 0, HTCLIENT, 0},
        {"cursor", WM_SETCURSOR, 0, MSG_TRUE, 0},
    };
    // The fullscreen pass runs first; one toggle switches to a window for the second pass.
    for (const bool windowed : {false, true}) {
        if (windowed) {
            app->SendMessage(WM_COMMAND, COMMAND_TOGGLE_FULLSCREEN);
            ASSERT_TRUE(app->IsWindowed());
        }
        for (const Case& c : cases) {
            EXPECT_EQ(app->SendMessage(c.message, c.wParam), windowed ? c.windowed : c.fullscreen)
                << c.what << (windowed ? " (windowed)" : " (fullscreen)");
        }
    }
    // None of these messages closes the app or leaves the pause unbalanced.
    EXPECT_FALSE(app->IsClosing());
    EXPECT_EQ(CAppFramework::GetPauseCount(), 0);
}

// Each of these shows the one must-exit box of its process, so each runs in
// a process of its own and reports through its exit code.
[[noreturn]] void ExitWithResultOfFailedHook(const std::string& hook, const Calls& expected) {
    // std::exit does not destroy this local, so the checks read the state Create left behind.
    CRecordingApp failing;
    failing.failures[hook] = RESULT_FAIL;
    const HResult result = failing.Create();
    const std::string log = app_test::ReadFile(HtmlLog().GetLogPath());
    // Create must report the failure, run exactly the expected hooks, leave no window or device,
    // be closing, and finish the log just once.
    const bool ok = result == RESULT_FAIL && failing.calls == expected &&
                    failing.GetWindow() == nullptr && failing.GetDevice() == nullptr &&
                    failing.IsClosing() && app_test::CountOf(log, "Log is finished") == 1;
    std::exit(ok ? 0 : 1);
}

[[noreturn]] void ExitWithResultOfSecondInstance() {
    // Both apps use the same instance name, so the second meets the first one's claim on it.
    const std::string name = app_test::UniqueInstanceName();
    CRecordingApp first;
    first.UseInstanceName(name);
    const bool started = first.Create() == RESULT_OK;
    const std::string before = app_test::ReadFile(HtmlLog().GetLogPath());

    CRecordingApp second;
    second.UseInstanceName(name);
    const HResult refused = second.Create();
    const std::string after = app_test::ReadFile(HtmlLog().GetLogPath());
    // The refused app runs no hook and writes nothing to the log, and the first app keeps its
    // window.
    const bool ok = started && refused == APPERR_ALREADY_STARTED && before == after &&
                    second.calls.empty() && first.GetWindow() != nullptr;
    std::exit(ok ? 0 : 1);
}

[[noreturn]] void ExitWithLogOfStartWithoutDisplay() {
    // The help address goes nowhere.
    backend::SetUrlOpener([](const std::string&) { return true; });
    CRecordingApp refused;
    const HResult result = refused.Create();
    const std::string log = app_test::ReadFile(HtmlLog().GetLogPath());
    // The explanation is searched for only after the failure line, so it must follow it.
    const std::size_t failed = log.find("Couldn't create Direct3D<BR>");
    const bool ok =
        result == APPERR_NODIRECT3D && refused.calls.empty() && failed != std::string::npos &&
        log.find("No display reached: SDL fell back to its offscreen video driver", failed) !=
            std::string::npos;
    std::exit(ok ? 0 : 1);
}

class AppFrameworkExitTest : public AppFrameworkTest {
protected:
    // The threadsafe style runs each exit test in a freshly started copy of the test program.
    void SetUp() override {
        AppFrameworkTest::SetUp();
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }
};

TEST_F(AppFrameworkExitTest, FailedStartUpHookEndsStartUpThroughOneClose) {
    struct Case {
        const char* hook;
        Calls expected;
    };
    // A failed creation hook is followed by its counterpart before the device
    // goes; a failed reset also takes the created objects down.
    const Case cases[] = {
        {"OnInitOnce", {"OnInitOnce", "OnShutdown"}},
        {"OnDeviceCreated", {"OnInitOnce", "OnDeviceCreated", "OnDeviceDestroyed", "OnShutdown"}},
        {"OnDeviceReset",
         {"OnInitOnce", "OnDeviceCreated", "OnDeviceReset", "OnDeviceLost", "OnDeviceDestroyed",
          "OnShutdown"}},
    };
    for (const Case& c : cases) {
        // Each case runs in its own child; the given text must appear in that child's standard
        // error.
        EXPECT_EXIT(ExitWithResultOfFailedHook(c.hook, c.expected), ::testing::ExitedWithCode(0),
                    "Generic application error")
            << c.hook;
    }
}

TEST_F(AppFrameworkExitTest, SecondInstanceIsRefusedAndLeavesTheLogAlone) {
    // The child must exit with 0 and print the already-started message to standard error.
    EXPECT_EXIT(ExitWithResultOfSecondInstance(), ::testing::ExitedWithCode(0),
                "Game is already started");
}

// A start that reaches no display ends before its window; the log says why
// after its own line, for a player who only has the log to go by.
TEST_F(AppFrameworkExitTest, AStartThatReachesNoDisplaySaysWhyInTheLog) {
    // Video is shut down first, so the probe below starts it again under the no-display setting.
    backend::Video().Quit();
    const backend_test::CNoDisplay noDisplay;
    // The refusal goes to standard error too; the child's is what is matched.
    ::testing::internal::CaptureStderr();
    // The probe shows whether SDL still finds a display of its own; its standard error is captured
    // and thrown away.
    const bool reached = backend::Video().Init();
    ::testing::internal::GetCapturedStderr();
    // If a display was reached, the no-display start cannot be shown here, so video is shut down
    // again and the test is skipped.
    if (reached) {
        const std::string driver = backend::Video().DriverName();
        backend::Video().Quit();
        GTEST_SKIP() << "SDL reached a display of its own here: " << driver;
    }
    // The child must print the Direct3D failure message to standard error and exit with 0.
    EXPECT_EXIT(ExitWithLogOfStartWithoutDisplay(), ::testing::ExitedWithCode(0),
                "Could not initialize Direct3D");
}

}  // namespace
