/*
 * Runs the application's life on top of the backend. Create takes the single-instance lock, starts
 * the log, the video system and the window, runs the subclass's one-time setup and builds the
 * render device, in that order, then unpauses. Run turns each backend event into a window-style
 * message, which SendMessage hands straight to MsgProc, and renders one frame whenever no event is
 * waiting and the application is active. A process-wide pause count stops the timer and sound on
 * the first pause while frames are moving, and restarts them when the count returns to zero.
 * Closing from the window, a signal, COMMAND_CLOSE or a must-exit error (while a window exists)
 * goes through WM_CLOSE, which releases device, subclass state, window and video system in that
 * order and ends Run.
 */
#include "engine/framework/app_framework.h"

#include <cstdio>

#include "engine/backend/clock.h"
#include "engine/backend/system.h"
#include "engine/framework/app_timer.h"
#include "engine/media/resource_manager.h"
#include "engine/platform/html_log.h"

// The one live application; the destructor clears it only when it still points at the object being
// destroyed.
CAppFramework* CAppFramework::s_application = nullptr;
// Shared by every Pause call: the application is active only while this is zero. The constructor
// raises it to 1 and the end of a successful Create brings it back to 0.
int CAppFramework::s_pauseCount = 0;
// Lets at most one error box appear per process. Every later ShowError, and the start-up failures
// in Create, then return their code without a box.
bool CAppFramework::s_errorBoxShown = false;

namespace {

const char* const EXIT_SENTENCE = "\n\nThis application will now exit.";
// Opened when the video system cannot start; the request is only recorded.
const char* const VIDEO_HELP_ADDRESS = "https://www.libsdl.org/";

// While the device is lost, each pass of Run sleeps this long first, so polling the device status
// does not spin a processor.
constexpr std::uint32_t LOST_DEVICE_SLEEP_MS = 100;
// While paused the loop sleeps in the window's event wait; a close request
// (SIGTERM included) wakes it at once, so the bound of one wait hardly matters.
constexpr int PAUSED_WAIT_MS = 250;
// m_frameStats is cut to this many characters after each update.
constexpr std::size_t MAX_FRAME_STATS = 89;
// Assumed when the display mode gives no refresh rate.
constexpr int DEFAULT_REFRESH_RATE = 60;

// Frame-rate statistics of the process.
int g_statsFrames = 0;
// Absolute time of the last frame-rate update. UpdateFrameStats compares the timer against it.
double g_statsLastTime = 0.0;

// Maps a result code to the text of its error box. Any code not listed gets the generic line. The
// 0x82... group holds the application's own codes; the others pass through from the system and the
// driver.
const char* ErrorText(HResult code) {
    switch (static_cast<std::uint32_t>(code)) {
        case 0x82000001u:
            return "Could not initialize Direct3D. Please make sure\nDirectX9 has been correctly "
                   "installed on your system.\nYou can download the latest version of DirectX "
                   "from\nthe official Microsoft web site.";
        case 0x82000002u:
            return "Could not create window.\n";
        case 0x82000003u:
            return "Could not find any compatible Direct3D devices.\n";
        case 0x82000004u:
            return "This application cannot run in a desktop\nwindow with the current display "
                   "settings.\nPlease change your desktop settings to a\n16- or 32-bit display "
                   "mode and re-run.";
        case 0x82000005u:
            return "No hardware-accelerated Direct3D devices were found.";
        case 0x82000006u:
            return "This application requires functionality that is\nnot available on your "
                   "Direct3D hardware accelerator.";
        case 0x82000007u:
            return "Your Direct3D hardware accelerator cannot\nrender into a window.\n";
        case 0x82000008u:
            return "Your Direct3D hardware accelerator cannot\nrender into a window with the "
                   "current\ndesktop display settings.\n";
        case 0x82000009u:
            return "This application requires functionality that is\nnot available on your "
                   "Direct3D hardware accelerator\nwith the current desktop display settings.\n";
        case 0x8200000Au:
            return "A D3D object has a non-zero reference\ncount (meaning things were not "
                   "properly\ncleaned up).";
        case 0x8200000Bu:
            return "Could not load required media.";
        case 0x8200000Cu:
            return "Could not reset the Direct3D device.";
        case 0x8200000Du:
            return "Warning: Nothing will be rendered.\nThe reference rendering device was "
                   "selected, but your\ncomputer only has a reduced-functionality reference "
                   "device\ninstalled.  Install the DirectX SDK to get the full\nreference "
                   "device.\n";
        case 0x8200000Eu:
            return "Game is already started.";
        case 0x8007000Eu:
            return "Not enough memory.";
        case 0x80070002u:
            return "Could not load required media.";
        case 0x8876017Cu:
            return "Not enough video memory.";
        case 0x88760827u:
            return "A serious problem occured inside the display driver.";
        default:
            return "Generic application error.";
    }
}

// A failed reset is reported as such, unless video memory ran out.
HResult ResetFailureCode(HResult code) {
    return code == E_OUT_OF_VIDEO_MEMORY ? code : APPERR_RESETFAILED;
}

}  // namespace

CAppFramework::CAppFramework() {
    // The enumeration asks this callback about each device combination. It turns the vertex
    // processing type into a behaviour flag and lets CheckDeviceCaps decide; the base version
    // accepts all of them.
    m_enumeration.SetCapsCallback([this](const DeviceCaps& caps, VertexProcessingType type,
                                         std::uint32_t adapterFormat,
                                         std::uint32_t backBufferFormat) {
        const std::uint32_t behaviour = type == VERTEX_PROCESSING_SOFTWARE
                                            ? BEHAVIOUR_SOFTWARE_VERTEX_PROCESSING
                                            : BEHAVIOUR_MIXED_VERTEX_PROCESSING;
        return Succeeded(CheckDeviceCaps(caps, behaviour, adapterFormat, backBufferFormat));
    });
    s_application = this;
    // Paused until Create has finished; this first pause also brings the
    // resource manager, with its sound manager, into being.
    Pause(true);
}

CAppFramework::~CAppFramework() {
    // Normally WM_CLOSE has released everything; after a start-up that failed
    // without closing the window, what is left goes here, without the hooks of
    // an application that no longer exists.
    m_device.reset();
    DestroyWindow();
    m_enumeration.Cleanup();
    if (s_application == this) {
        s_application = nullptr;
    }
}

HResult CAppFramework::AdjustWindowForMode() {
    // On this platform the window's mode is its style and its display mode at
    // once: windowed it gets its client size back, centred; fullscreen it
    // takes the chosen display mode. The device picks the new size up when it
    // is created or reset.
    if (!m_window) {
        // Without a window there is nothing to resize. Create makes the window before any mode is
        // applied.
        return RESULT_OK;
    }
    if (m_windowed) {
        m_window->SetWindowed(m_clientWidth, m_clientHeight);
        m_clientRectWidth = m_clientWidth;
        m_clientRectHeight = m_clientHeight;
    } else {
        m_window->SetFullscreen(m_settings.fullscreenHalf.displayMode);
        // Fullscreen, the client size follows from the display mode, so it is read back from the
        // window rather than set.
        m_window->ClientSize(m_clientRectWidth, m_clientRectHeight);
    }
    // The window hands out each notice once, so it is logged here in red and then gone.
    const std::string notice = m_window->TakeNotice();
    if (!notice.empty()) {
        HtmlLog().Write("Red", "%s", notice.c_str());
    }
    return RESULT_OK;
}

// Counts every frame, but recomputes the rate only once more than a second has passed. For
// example, 120 frames over 1.5 s gives 80 fps, and then the count restarts from this moment.
void CAppFramework::UpdateFrameStats() {
    ++g_statsFrames;
    const double now = AppTimer(TIMER_GET_ABSOLUTE_TIME);
    const double interval = now - g_statsLastTime;
    if (interval <= 1.0) {
        return;
    }
    m_framesPerSecond = static_cast<float>(g_statsFrames / interval);
    g_statsLastTime = now;
    g_statsFrames = 0;
    // No multisampling on this platform, so its label stays empty.
    char text[128];
    // The three trailing %s fields are filled with empty strings, so the text is only the rate and
    // the back-buffer size, such as "80.00 fps (800x600), ".
    std::snprintf(text, sizeof(text), "%.02f fps (%dx%d), %s%s%s",
                  static_cast<double>(m_framesPerSecond), m_backBufferWidth, m_backBufferHeight, "",
                  "", "");
    m_frameStats.assign(text);
    if (m_frameStats.size() > MAX_FRAME_STATS) {
        m_frameStats.resize(MAX_FRAME_STATS);
    }
}

// Accepts every device combination. It is the hook the caps callback from the constructor goes
// through.
HResult CAppFramework::CheckDeviceCaps(const DeviceCaps&, std::uint32_t, std::uint32_t,
                                       std::uint32_t) {
    return RESULT_OK;
}

// Each failure after the log has started is written to the log. Each failure returns its code and
// leaves the application paused, since only the last step unpauses it.
HResult CAppFramework::Create() {
    CHtmlLog& log = HtmlLog();

    // A refused second start must leave the running game's log alone, so the
    // log only starts once the guard has let this process through.
    if (!backend::AcquireSingleInstance(m_instanceName)) {
        return ShowError(APPERR_ALREADY_STARTED, true);
    }
    log.Start();

    if (!backend::Video().Init()) {
        log.Write("Red", "Couldn't create Direct3D");
        log.Write("Red", "%s", backend::Video().Refusal().c_str());
        if (!s_errorBoxShown) {
            // The help address is handed to ShellOpen before the blocking box is shown.
            // s_errorBoxShown keeps both from repeating on a later Create.
            backend::ShellOpen(VIDEO_HELP_ADDRESS);
            s_errorBoxShown = true;
            backend::ShowErrorBox(m_title,
                                  std::string(ErrorText(APPERR_NODIRECT3D)) + EXIT_SENTENCE);
        }
        return APPERR_NODIRECT3D;
    }
    // Marks the video system as started, so that ReleaseDirect3D knows there is something to quit.
    m_direct3D = true;

    backend::DisplayMode desktop;
    // The result is not checked: an unknown desktop leaves the 0x0 defaults, which are logged as
    // they are.
    backend::Video().DesktopMode(desktop);
    m_desktopWidth = desktop.width;
    m_desktopHeight = desktop.height;
    log.Write("Black", "Desktop resolution:");
    log.Write("Gray", "%ix%i", m_desktopWidth, m_desktopHeight);

    HResult result = m_enumeration.Enumerate();
    if (Failed(result)) {
        log.Write("Red", "Enumeration error: %x", result);
        return FailStartup(result);
    }

    log.WriteEx("", false, false, "");
    log.Write("Blue", "Creating window");
    // A window that already exists is kept and reused.
    if (!m_window) {
        backend::WindowDesc desc;
        desc.title = m_title;
        desc.clientWidth = m_clientWidth;
        desc.clientHeight = m_clientHeight;
        m_window = backend::Video().CreateWindow(desc);
        if (!m_window) {
            log.Write("Red", "Couldn't create window");
            // With no window yet, this call quits the video system at once.
            ReleaseDirect3D();
            if (!s_errorBoxShown) {
                s_errorBoxShown = true;
                backend::ShowErrorBox(m_title,
                                      std::string(ErrorText(APPERR_NOWINDOW)) + EXIT_SENTENCE);
            }
            return APPERR_NOWINDOW;
        }
    }
    // The backend hides the system cursor for every window: the game draws its own.
    m_window->ClientSize(m_clientRectWidth, m_clientRectHeight);
    log.Write("Green", "Complete");

    result = OnInitOnce();
    if (Failed(result)) {
        return FailStartup(result);
    }
    result = ChooseInitialSettings();
    if (Failed(result)) {
        return FailStartup(result);
    }
    // The timer starts before the device is built. It stays stopped to the frame code until
    // Pause(false) below takes the pause count to zero.
    AppTimer(TIMER_START);
    result = InitializeDevice();
    if (Failed(result)) {
        return FailStartup(result);
    }
    Pause(false);
    return RESULT_OK;
}

// ReleaseDirect3D does nothing while the window exists. ShowError's WM_CLOSE then destroys the
// window, and DestroyWindow quits the video system. Without a window, the first call quits it
// directly.
HResult CAppFramework::FailStartup(HResult code) {
    ReleaseDirect3D();
    return ShowError(code, true);
}

// Events come first: while active, the queue is drained without blocking, and a frame is rendered
// only when it is empty. While paused, the loop sleeps in WaitEvent for up to 250 ms and renders
// nothing when that times out.
int CAppFramework::Run() {
    while (!m_quitPosted && m_window) {
        backend::Event event;
        const bool taken =
            m_active ? m_window->PollEvent(event) : m_window->WaitEvent(event, PAUSED_WAIT_MS);
        if (taken) {
            DispatchEvent(event);
            continue;
        }
        if (m_deviceLost) {
            backend::Clock().Sleep(LOST_DEVICE_SLEEP_MS);
        }
        if (m_active && Failed(RenderFrame())) {
            // A failed frame closes the program. WM_CLOSE sets m_quitPosted, which ends this loop.
            SendMessage(WM_CLOSE);
        }
    }
    return m_exitCode;
}

void CAppFramework::DispatchEvent(const backend::Event& event) {
    switch (event.type) {
        case backend::EventType::Close:
            SendMessage(WM_CLOSE);
            break;
        case backend::EventType::FocusLost:
            SendMessage(WM_ACTIVATEAPP, 0);
            break;
        case backend::EventType::FocusGained:
            SendMessage(WM_ACTIVATEAPP, 1);
            break;
        case backend::EventType::Minimised:
            SendMessage(WM_SIZE, SIZE_MINIMIZED);
            break;
        case backend::EventType::Restored:
            SendMessage(WM_SIZE, SIZE_RESTORED);
            break;
        case backend::EventType::Exposed:
            SendMessage(WM_PAINT);
            break;
        case backend::EventType::MouseMoved:
            SendMessage(WM_MOUSEMOVE, 0, PointLParam(event.x, event.y));
            break;
        case backend::EventType::Char:
            SendMessage(WM_CHAR, event.code);
            break;
        case backend::EventType::KeyDown:
            SendMessage(WM_KEYDOWN, event.code);
            break;
        case backend::EventType::KeyUp:
            SendMessage(WM_KEYUP, event.code);
            break;
        case backend::EventType::Wheel:
            // A negative step count becomes its modular unsigned value, so -1 becomes the largest
            // uintptr_t; the receiver reads it back as signed.
            SendMessage(WM_MOUSEWHEEL, static_cast<std::uintptr_t>(event.y));
            break;
        default:
            // Buttons have no message of their own: the backend has already
            // put them into the input state the polls read.
            break;
    }
}

// There is no queue: the message is handled before this returns, so state such as m_quitPosted has
// already changed for the caller.
std::intptr_t CAppFramework::SendMessage(std::uint32_t message, std::uintptr_t wParam,
                                         std::intptr_t lParam) {
    return MsgProc(message, wParam, lParam);
}

HResult CAppFramework::RenderFrame() {
    if (!m_device) {
        return RESULT_FAIL;
    }
    if (m_deviceLost) {
        // A lost device is only asked about, never drawn to. While it reports Lost the frame ends
        // quietly, and once it needs a reset that frame is spent on the reset.
        switch (m_device->Status()) {
            case backend::DeviceStatus::Ok:
                m_deviceLost = false;
                break;
            case backend::DeviceStatus::Lost:
                return RESULT_OK;
            case backend::DeviceStatus::NeedsReset:
                // Windowed, the desktop may have changed format while the device was lost. The
                // back buffer takes the desktop's current format before the reset.
                if (m_windowed) {
                    backend::DisplayMode desktop;
                    if (backend::Video().DesktopMode(desktop)) {
                        m_enumeration.SetDesktopMode(desktop);
                        m_settings.windowedHalf.displayMode = desktop;
                        m_presentParameters.backBufferFormat = desktop.format;
                    }
                }
                return ResetDevice();
        }
    }

    const double appTime = AppTimer(TIMER_GET_APP_TIME);
    const double elapsed = AppTimer(TIMER_GET_ELAPSED_TIME);
    // While frames are moving, a frame with no elapsed time is skipped whole, with no update or
    // present.
    if (m_frameMoving && elapsed == 0.0) {
        return RESULT_OK;
    }
    if (m_frameMoving || m_singleStep) {
        m_appTime = static_cast<float>(appTime);
        m_elapsedTime = static_cast<float>(elapsed);
        const HResult result = OnUpdate();
        if (Failed(result)) {
            return result;
        }
        // A single step runs exactly one update and is then cleared, so later frames only draw
        // until frame moving is turned back on.
        m_singleStep = false;
    }
    // An update may close the program (a must-exit error from a command sent
    // inside it); there is nothing left to draw on then.
    if (!m_device) {
        return RESULT_OK;
    }
    const HResult result = OnRender();
    if (Failed(result)) {
        return result;
    }
    UpdateFrameStats();
    // Vsync is set on each frame, so it comes back after anything that turned it off, such as the
    // loading screen.
    m_device->SetVSync(true);
    if (!m_device->Present()) {
        // Only a device that then reports a status other than Ok is marked lost. Any other failed
        // present is ignored.
        m_deviceLost = m_device->Status() != backend::DeviceStatus::Ok;
    }
    PaceFrame();
    return RESULT_OK;
}

// Uses the refresh rate of the current mode, then the windowed mode's, then 60 Hz when neither
// gives a rate. For example, rates of 0 and 0 give 1/60 s.
double CAppFramework::RefreshPeriod() const {
    int rate = m_settings.Current().displayMode.refreshRate;
    if (rate <= 0) {
        rate = m_settings.windowedHalf.displayMode.refreshRate;
    }
    return rate > 0 ? 1.0 / rate : 1.0 / DEFAULT_REFRESH_RATE;
}

void CAppFramework::PaceFrame() {
    backend::IClock& clock = backend::Clock();
    const double period = RefreshPeriod();
    const double now = clock.Seconds();
    // Worked example: at 60 Hz the period is 0.016667 s. With the last due time 10.000 and now
    // 10.005, due is 10.016667, so the loop sleeps 11 ms (11.667 ms truncated) and the next frame
    // counts from 10.016667.
    const double due = m_presentDue + period;
    if (m_presentDue <= 0.0 || now >= due || due - now > period) {
        // The first frame, a frame that took longer than a period, or a clock
        // that jumped: pacing starts again from here.
        m_presentDue = now;
        return;
    }
    // Counting from when the present was due rather than from when the sleep
    // ended keeps whole milliseconds from adding up to a slower rate.
    const auto milliseconds = static_cast<std::uint32_t>((due - now) * 1000.0);
    if (milliseconds > 0) {
        clock.Sleep(milliseconds);
    }
    m_presentDue = due;
}

// Every Pause(true) must be matched by one Pause(false). The first pause stops the timer and
// sound, and only the return to zero restarts them; both happen only while frames are moving.
void CAppFramework::Pause(bool pause) {
    s_pauseCount += pause ? 1 : -1;
    const bool wasActive = m_active;
    m_active = s_pauseCount == 0;
    if (m_active && !wasActive) {
        // The cursor clip is taken up again only on the change from paused to active, not on each
        // call.
        RetakeCursorClip();
    }
    if (pause && s_pauseCount == 1 && m_frameMoving) {
        AppTimer(TIMER_STOP);
        ResourceManager::Instance().GetSoundManager().PauseOutput();
    }
    if (s_pauseCount == 0 && m_frameMoving) {
        ResourceManager::Instance().GetSoundManager().ResumeOutput();
        AppTimer(TIMER_START);
    }
}

// Only a must-exit error or an internal driver error shows a box; any other code is just returned.
// Once a box has been shown, nothing more is shown or closed.
HResult CAppFramework::ShowError(HResult code, bool mustExit) {
    if (s_errorBoxShown) {
        return code;
    }
    if (mustExit || code == E_DRIVER_INTERNAL_ERROR) {
        s_errorBoxShown = true;
        backend::ShowErrorBox(m_title, std::string(ErrorText(code)) + EXIT_SENTENCE);
        if (m_window) {
            SendMessage(WM_CLOSE);
        }
    }
    return code;
}

// Each flag is cleared before its hook runs, so a nested cleanup does not call the hook twice.
// Lost comes before destroyed, matching the order in which the objects were restored after being
// created.
void CAppFramework::CleanupDevice() {
    if (!m_device) {
        return;
    }
    if (m_deviceObjectsRestored) {
        m_deviceObjectsRestored = false;
        OnDeviceLost();
    }
    if (m_deviceObjectsCreated) {
        m_deviceObjectsCreated = false;
        OnDeviceDestroyed();
    }
    m_device.reset();
}

void CAppFramework::ReleaseDirect3D() {
    // The video system owns the window: it is shut only once the window is
    // gone, which WM_CLOSE (or, failing that, the destructor) sees to.
    if (!m_direct3D || m_window) {
        return;
    }
    m_direct3D = false;
    backend::Video().Quit();
}

void CAppFramework::DestroyWindow() {
    m_window.reset();
    ReleaseDirect3D();
}

void CAppFramework::ApplyCursorClip() {
    if (!m_window) {
        return;
    }
    // Fullscreen with clipping turned off leaves the confinement as it was.
    if (!m_windowed && m_clipCursorWhenFullscreen) {
        m_window->ConfineCursor(true);
    } else if (m_windowed) {
        m_window->ConfineCursor(false);
    }
}

void CAppFramework::RetakeCursorClip() {
    // A minimise released the clip and nothing resets the device on the way
    // back, so it is taken up again here.
    if (m_window && !m_windowed && m_active && m_clipCursorWhenFullscreen) {
        m_window->ConfineCursor(true);
    }
}

// Does nothing while a fullscreen switch is under way or when the size has not changed. Otherwise
// it stores the new size, sets the back buffer to it and resets the device with the timer and
// sound paused.
HResult CAppFramework::HandleSizeChange() {
    if (m_ignoreSizeChanges || !m_window) {
        return RESULT_OK;
    }
    int width = 0;
    int height = 0;
    m_window->ClientSize(width, height);
    if (width == m_clientRectWidth && height == m_clientRectHeight) {
        return RESULT_OK;
    }
    m_clientRectWidth = width;
    m_clientRectHeight = height;
    Pause(true);
    m_presentParameters.backBufferWidth = width;
    m_presentParameters.backBufferHeight = height;
    HResult result = RESULT_OK;
    if (m_device) {
        result = ResetDevice();
        if (Failed(result)) {
            result = ShowError(ResetFailureCode(result), true);
        }
    }
    Pause(false);
    return result;
}

HResult CAppFramework::SwitchFullscreen() {
    // Both halves of the settings need a device combo before anything changes. Checking first
    // leaves the window and device untouched on refusal.
    const DeviceCombo* before = m_settings.Current().combo;
    const DeviceCombo* target =
        m_windowed ? m_settings.fullscreenHalf.combo : m_settings.windowedHalf.combo;
    if (before == nullptr || target == nullptr) {
        // Nothing was found for the other mode: switching would leave the
        // device without settings.
        return APPERR_RESETFAILED;
    }
    Pause(true);
    // Set while the window changes mode, so that size messages caused by the change do not reset
    // the device a second time.
    m_ignoreSizeChanges = true;
    m_windowed = !m_windowed;
    m_settings.windowed = m_windowed;
    AdjustWindowForMode();

    HResult result = RESULT_OK;
    // On the same adapter with the same device type, a reset is enough. Otherwise the device is
    // destroyed and built again for the new combo.
    if (target->adapterOrdinal == before->adapterOrdinal &&
        target->deviceType == before->deviceType) {
        FillPresentParameters();
        result = ResetDevice();
    } else {
        CleanupDevice();
        result = InitializeDevice();
    }
    if (Failed(result)) {
        result = ResetFailureCode(result);
        m_ignoreSizeChanges = false;
        // A failed switch to fullscreen puts the window back in windowed mode before the error
        // closes the program.
        if (!m_windowed) {
            m_windowed = true;
            m_settings.windowed = true;
            AdjustWindowForMode();
        }
        return ShowError(result, true);
    }
    m_ignoreSizeChanges = false;
    Pause(false);
    return RESULT_OK;
}

HResult CAppFramework::ApplyNewSettings() {
    const HResult result = ChooseInitialSettings();
    if (Failed(result)) {
        ReleaseDirect3D();
        return ShowError(result, true);
    }
    m_windowed = m_settings.windowed;
    // The window takes its new mode before the reset, which sizes the back
    // buffer after the window.
    AdjustWindowForMode();
    FillPresentParameters();
    ResetDevice();
    // With frame moving off, a single step is set so that the next frame runs one update with the
    // new settings.
    if (!m_frameMoving) {
        m_singleStep = true;
        AppTimer(TIMER_START);
        AppTimer(TIMER_STOP);
    }
    return RESULT_OK;
}

// --- Window messages ---

std::intptr_t CAppFramework::MsgProc(std::uint32_t message, std::uintptr_t wParam,
                                     [[maybe_unused]] std::intptr_t lParam) {
    switch (message) {
        case WM_SIZE:
            // Minimising frees the cursor clip and adds one pause. The later restore or maximise
            // removes that pause, keeping the count balanced.
            if (wParam == SIZE_MINIMIZED) {
                if (!m_windowed && m_clipCursorWhenFullscreen && m_window) {
                    m_window->ConfineCursor(false);
                }
                Pause(true);
                m_minimised = true;
                m_maximised = false;
            } else if (wParam == SIZE_MAXIMIZED) {
                if (m_minimised) {
                    Pause(false);
                }
                m_minimised = false;
                m_maximised = true;
                HandleSizeChange();
            } else if (wParam == SIZE_RESTORED) {
                if (m_maximised) {
                    m_maximised = false;
                    HandleSizeChange();
                } else if (m_minimised) {
                    Pause(false);
                    m_minimised = false;
                    HandleSizeChange();
                }
            }
            break;

        case WM_ACTIVATE:
        case WM_ACTIVATEAPP:
            // 1 and 2 both mean activation. A resume happens only when the device and its objects
            // are ready and the window is not minimised. A deactivation pauses only an active
            // application, so focus changes never add a second pause.
            if (wParam == 1 || wParam == 2) {
                if (m_device && !m_active && !m_minimised && m_deviceObjectsCreated &&
                    m_deviceObjectsRestored) {
                    Pause(false);
                }
            } else if (wParam == 0 && m_active) {
                Pause(true);
            }
            break;

        case WM_PAINT:
            // Paused in a window: show the last state again, without an update.
            if (m_device && !m_active && m_windowed && m_deviceObjectsCreated &&
                m_deviceObjectsRestored) {
                OnRender();
                m_device->Present();
            }
            break;

        case WM_CLOSE: {
            // Guards against re-entry, for example an error shown during OnShutdown that sends
            // WM_CLOSE again.
            if (m_closing) {
                return 0;
            }
            m_closing = true;
            // The device goes first, while the subclass can still release its device objects. Then
            // the subclass shuts down, and destroying the window also quits the video system.
            CleanupDevice();
            OnShutdown();
            DestroyWindow();
            m_quitPosted = true;
            m_exitCode = 0;
            HtmlLog().WriteEx("Black", false, true, "<BR>Log is finished");
            return 0;
        }

        case WM_SETCURSOR:
            // The system cursor is always hidden here, and there is no
            // hardware cursor to show.
            if (m_active && !m_windowed) {
                // Fullscreen and active, the message is taken here and DefaultProcessing is
                // skipped.
                return MSG_TRUE;
            }
            break;

        case WM_NCHITTEST:
            if (!m_windowed) {
                // Fullscreen, every point of the window counts as client area.
                return HTCLIENT;
            }
            break;

        case WM_COMMAND:
            switch (LowWord(wParam)) {
                case COMMAND_RESET_DEVICE:
                    Pause(true);
                    ResetDevice();
                    Pause(false);
                    return 0;
                case COMMAND_APPLY_SETTINGS:
                    Pause(true);
                    ApplyNewSettings();
                    Pause(false);
                    return 0;
                case COMMAND_TOGGLE_FULLSCREEN:
                    Pause(true);
                    if (Failed(SwitchFullscreen())) {
                        ShowError(APPERR_RESETFAILED, true);
                    }
                    Pause(false);
                    return 0;
                case COMMAND_TOGGLE_FRAME_MOVING:
                    // Stops or restarts the timer with the flag, then falls through to
                    // DefaultProcessing instead of returning.
                    m_frameMoving = !m_frameMoving;
                    AppTimer(m_frameMoving ? TIMER_START : TIMER_STOP);
                    break;
                case COMMAND_SINGLE_STEP:
                    // A running timer is stopped; one already stopped is advanced by a step.
                    // Either way the next frame runs one update.
                    AppTimer(m_frameMoving ? TIMER_STOP : TIMER_ADVANCE);
                    m_frameMoving = false;
                    m_singleStep = true;
                    break;
                case COMMAND_CLOSE:
                    SendMessage(WM_CLOSE);
                    return 0;
                default:
                    break;
            }
            break;

        case WM_SYSCOMMAND:
            // The whole value is compared: a caption drag (SC_MOVE with low
            // bits set) is left alone.
            if (wParam == SC_SIZE || wParam == SC_MOVE || wParam == SC_MAXIMIZE ||
                wParam == SC_KEYMENU || wParam == SC_MONITORPOWER) {
                return MSG_TRUE;
            }
            break;

        case WM_ENTERMENULOOP:
        case WM_ENTERSIZEMOVE:
            Pause(true);
            break;
        case WM_EXITMENULOOP:
            Pause(false);
            break;
        case WM_EXITSIZEMOVE:
            Pause(false);
            // The size is checked once when a drag or resize ends, not at each step of it.
            HandleSizeChange();
            break;

        case WM_POWERBROADCAST:
            // These two notices are answered here with MSG_TRUE. Every other power notice, and
            // every message not answered above, goes to DefaultProcessing.
            if (wParam == PBT_APMQUERYSUSPEND || wParam == PBT_APMRESUMESUSPEND) {
                return MSG_TRUE;
            }
            break;

        default:
            break;
    }
    return DefaultProcessing();
}
