// The framework's display settings: the choice of the windowed and fullscreen
// configurations from the enumeration, the present parameters, and creating
// and resetting the render device.
#include <string>

#include "engine/backend/video.h"
#include "engine/framework/app_framework.h"
#include "engine/framework/app_timer.h"
#include "engine/platform/html_log.h"

namespace {

// Calls `visit` for every combination of the devices that pass the type
// filters, until it answers true.
template <class Visit>
void VisitCombos(const CDeviceEnumeration& enumeration, bool requireHardware, bool requireReference,
                 Visit visit) {
    // Walks adapters, then their devices, then each device's combos, in enumeration order. A
    // device that fails a filter is skipped with all its combos, and the first true answer ends
    // the whole walk.
    for (const auto& adapter : enumeration.Adapters()) {
        for (const auto& device : adapter->devices) {
            if ((requireHardware && device->deviceType != DEVICE_HARDWARE) ||
                (requireReference && device->deviceType != DEVICE_REFERENCE)) {
                continue;
            }
            for (const auto& combo : device->combos) {
                if (visit(*adapter, *device, *combo)) {
                    return;
                }
            }
        }
    }
}

}  // namespace

std::string GraphicsPathLine(const backend::GraphicsPath& graphics) {
    if (!graphics.known) {
        return "The Direct3D device does not tell what it draws with";
    }
    if (graphics.api.empty()) {
        return "The Direct3D device draws in software, with no GL";
    }
    std::string path = graphics.api;
    if (!graphics.glInterface.empty()) {
        path += " through " + graphics.glInterface;
    }
    if (graphics.glInSoftware) {
        path += ", a GL that rasterises in software";
    }
    // rfind at position 0 tests only whether the name starts with the prefix.
    if (graphics.glInterface.empty() && graphics.api.rfind("OpenGL", 0) == 0) {
        path += "; neither GLX nor EGL holds its context";
    }
    return "The Direct3D device draws with " + path;
}

// Only windowed combos in the desktop's adapter format are candidates. The first candidate is
// kept. A hardware combo replaces a non-hardware best. A hardware combo whose back buffer format
// equals its adapter format replaces any best and ends the search.
bool CAppFramework::ChooseWindowedMode(bool requireHardware, bool requireReference) {
    const backend::DisplayMode desktop = m_enumeration.DesktopMode();
    const AdapterInfo* bestAdapter = nullptr;
    const DeviceInfo* bestDevice = nullptr;
    const DeviceCombo* bestCombo = nullptr;
    VisitCombos(
        m_enumeration, requireHardware, requireReference,
        [&](const AdapterInfo& adapter, const DeviceInfo& device, const DeviceCombo& combo) {
            if (!combo.windowed || combo.adapterFormat != desktop.format) {
                return false;
            }
            const bool hardware = device.deviceType == DEVICE_HARDWARE;
            const bool sameFormats = combo.backBufferFormat == combo.adapterFormat;
            // bestDevice is dereferenced only once bestCombo is set, and the two are always set
            // together.
            if (bestCombo == nullptr || (bestDevice->deviceType != DEVICE_HARDWARE && hardware) ||
                (hardware && sameFormats)) {
                bestAdapter = &adapter;
                bestDevice = &device;
                bestCombo = &combo;
            }
            return hardware && sameFormats;
        });
    if (bestCombo == nullptr) {
        return false;
    }
    DeviceSettings::Half& half = m_settings.windowedHalf;
    half.adapter = bestAdapter;
    half.device = bestDevice;
    half.combo = bestCombo;
    half.displayMode = desktop;
    // front() requires the combo to list at least one vertex processing type.
    half.vertexProcessing = bestCombo->vertexProcessingTypes.front();
    // The window size comes from the current client rectangle, not from the desktop mode.
    m_settings.windowWidth = m_clientRectWidth;
    m_settings.windowHeight = m_clientRectHeight;
    m_settings.windowed = true;
    return true;
}

// Fullscreen candidates rank in this order: any first combo, then hardware over non-hardware, then
// hardware in the requested format over a best in another format. A hardware combo in the
// requested format with equal back buffer and adapter formats wins and stops the walk.
bool CAppFramework::ChooseFullscreenMode(bool requireHardware, bool requireReference,
                                         const backend::DisplayMode& requested) {
    const AdapterInfo* bestAdapter = nullptr;
    const DeviceInfo* bestDevice = nullptr;
    const DeviceCombo* bestCombo = nullptr;
    VisitCombos(
        m_enumeration, requireHardware, requireReference,
        [&](const AdapterInfo& adapter, const DeviceInfo& device, const DeviceCombo& combo) {
            if (combo.windowed) {
                return false;
            }
            const bool hardware = device.deviceType == DEVICE_HARDWARE;
            const bool requestedFormat = combo.adapterFormat == requested.format;
            const bool sameFormats = combo.backBufferFormat == combo.adapterFormat;
            if (bestCombo == nullptr || (bestDevice->deviceType != DEVICE_HARDWARE && hardware) ||
                (hardware && requestedFormat && bestCombo->adapterFormat != requested.format) ||
                (hardware && requestedFormat && sameFormats)) {
                bestAdapter = &adapter;
                bestDevice = &device;
                bestCombo = &combo;
            }
            return hardware && requestedFormat && sameFormats;
        });
    if (bestCombo == nullptr) {
        return false;
    }
    // The exact size and rate first, then the largest height of the asked
    // width, then the smallest mode of the format.
    const backend::DisplayMode* chosen = nullptr;
    const backend::DisplayMode* sameWidth = nullptr;
    const backend::DisplayMode* first = nullptr;
    // Only modes in the chosen adapter format count, and sameWidth keeps the last same-width mode
    // seen. For a request of 1024x768 at 60 Hz, with 1024x600 and then 1024x768 at 75 Hz listed,
    // no exact match exists and 1024x768 at 75 Hz is used.
    for (const backend::DisplayMode& mode : bestAdapter->displayModes) {
        if (mode.format != bestCombo->adapterFormat) {
            continue;
        }
        if (first == nullptr) {
            first = &mode;
        }
        if (mode.width == requested.width && mode.height == requested.height &&
            mode.refreshRate == requested.refreshRate) {
            chosen = &mode;
            break;
        }
        if (mode.width == requested.width) {
            sameWidth = &mode;
        }
    }
    if (chosen == nullptr) {
        chosen = sameWidth != nullptr ? sameWidth : first;
    }
    // Null only when the adapter lists no mode in that format.
    if (chosen == nullptr) {
        return false;
    }
    DeviceSettings::Half& half = m_settings.fullscreenHalf;
    half.adapter = bestAdapter;
    half.device = bestDevice;
    half.combo = bestCombo;
    half.displayMode = *chosen;
    half.vertexProcessing = bestCombo->vertexProcessingTypes.front();
    m_settings.windowed = false;
    return true;
}

HResult CAppFramework::ChooseInitialSettings() {
    // Each successful search writes windowed, so the flag is set again below from the preference
    // and from the search results.
    const bool fullscreenFound = ChooseFullscreenMode(false, false, m_settings.requestedMode);
    const bool windowedFound = ChooseWindowedMode(false, false);
    // The preferred kind wins when found, and the other kind is the fallback. When neither is
    // found, the flag keeps its earlier value and one of the checks below fails.
    if (m_settings.preferWindowed) {
        if (windowedFound) {
            m_settings.windowed = true;
        } else if (fullscreenFound) {
            m_settings.windowed = false;
        }
    } else {
        if (fullscreenFound) {
            m_settings.windowed = false;
        } else if (windowedFound) {
            m_settings.windowed = true;
        }
    }
    if (!m_settings.windowed && !fullscreenFound) {
        HtmlLog().Write("Red", "Couldn't find selected fullscreen mode");
        return APPERR_NOCOMPATIBLEDEVICES;
    }
    if (m_settings.windowed && !windowedFound) {
        HtmlLog().Write("Red", "Couldn't find selected windowed mode");
        return APPERR_NOCOMPATIBLEDEVICES;
    }
    return RESULT_OK;
}

void CAppFramework::FillPresentParameters() {
    PresentParameters& pp = m_presentParameters;
    pp.windowed = m_settings.windowed;
    pp.fullscreenRefreshRate = 0;
    if (m_settings.windowed) {
        pp.backBufferWidth = m_clientRectWidth;
        pp.backBufferHeight = m_clientRectHeight;
    } else {
        pp.backBufferWidth = m_settings.fullscreenHalf.displayMode.width;
        pp.backBufferHeight = m_settings.fullscreenHalf.displayMode.height;
    }
    // Current() gives the half for the windowed flag just set. With no combo chosen, the back
    // buffer format is 0.
    const DeviceCombo* combo = m_settings.Current().combo;
    pp.backBufferFormat = combo != nullptr ? combo->backBufferFormat : 0;
    // A zero height falls back to 1.33. A 1280x720 back buffer gives about 1.778.
    m_aspectRatio = pp.backBufferHeight == 0 ? 1.33f
                                             : static_cast<float>(pp.backBufferWidth) /
                                                   static_cast<float>(pp.backBufferHeight);
}

HResult CAppFramework::InitializeDevice() {
    CHtmlLog& log = HtmlLog();
    const DeviceSettings::Half& half = m_settings.Current();
    // A device must be chosen for the current half and a window must exist before anything is
    // shown or created.
    if (half.device == nullptr || !m_window) {
        return APPERR_NOCOMPATIBLEDEVICES;
    }
    m_windowed = m_settings.windowed;
    m_window->Show();
    AdjustWindowForMode();
    FillPresentParameters();

    log.Write("Blue", "Creating Direct3D device");
    // Any vertex processing other than software asks for mixed processing. The flag is logged and
    // stored, while the window creates the device without it.
    const std::uint32_t behaviour = half.vertexProcessing != VERTEX_PROCESSING_SOFTWARE
                                        ? BEHAVIOUR_MIXED_VERTEX_PROCESSING
                                        : BEHAVIOUR_SOFTWARE_VERTEX_PROCESSING;
    m_device = m_window->CreateDevice();
    if (!m_device) {
        log.Write("Red", "Creation Direct3D device is failed (VPT %u) error code: %x", behaviour,
                  RESULT_FAIL);
        return RESULT_FAIL;
    }
    m_behaviourFlags = behaviour;
    // The back buffer size is read back from the created device, not taken from the present
    // parameters.
    m_backBufferWidth = m_device->BackBufferWidth();
    m_backBufferHeight = m_device->BackBufferHeight();
    ApplyCursorClip();
    log.Write("Green", "Complete (VPT %u)", behaviour);
    log.Write("Gray", "Renderer: %s, video driver: %s", m_device->Description().c_str(),
              backend::Video().DriverName().c_str());
    log.Write("Gray", "%s", GraphicsPathLine(m_device->Graphics()).c_str());

    // Each callback is paired with its undo: a failed create is followed by destroy, and a failed
    // reset by lost. The device is released in both cases. The two flags record how far setup got,
    // so ResetDevice calls lost only for restored objects.
    HResult result = OnDeviceCreated();
    if (Failed(result)) {
        OnDeviceDestroyed();
        CleanupDevice();
        return result;
    }
    m_deviceObjectsCreated = true;
    result = OnDeviceReset();
    if (Failed(result)) {
        OnDeviceLost();
        CleanupDevice();
        return result;
    }
    m_deviceObjectsRestored = true;
    return RESULT_OK;
}

HResult CAppFramework::ResetDevice() {
    if (!m_device) {
        return RESULT_FAIL;
    }
    // The flag is cleared before lost is called, so a failed Reset below leaves it false and a
    // later reset does not call lost again.
    if (m_deviceObjectsRestored) {
        m_deviceObjectsRestored = false;
        OnDeviceLost();
    }
    if (!m_device->Reset()) {
        return RESULT_FAIL;
    }
    m_backBufferWidth = m_device->BackBufferWidth();
    m_backBufferHeight = m_device->BackBufferHeight();
    ApplyCursorClip();
    const HResult result = OnDeviceReset();
    if (Failed(result)) {
        OnDeviceLost();
        return result;
    }
    m_deviceObjectsRestored = true;
    // A start followed by a stop moves the paused timer's stop point up to now. The time spent
    // paused goes into the base, and the next frame's elapsed time starts from 0.
    if (!m_frameMoving) {
        // Let one frame through so the reset picture is drawn.
        m_singleStep = true;
        AppTimer(TIMER_START);
        AppTimer(TIMER_STOP);
    }
    return RESULT_OK;
}
