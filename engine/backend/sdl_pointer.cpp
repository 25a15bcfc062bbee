// Where the pointer stands, asked of the window system itself. SDL answers
// from what its events last told it: a pointer placed by a tablet, a remote
// desktop or a test tool sends it none, and a window that moves under a
// pointer standing still tells it nothing either. Kept apart from the other
// backend files because the X headers define names (None, Bool, Status) that
// clash with ours.
#include "engine/backend/sdl_internal.h"

// After our own headers, whose names the X headers' macros would break.
#include <SDL.h>
#include <SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/extensions/Xfixes.h>
#endif

namespace backend::sdl {

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
// The X display and window of `window`; false when SDL does not draw it on X.
bool X11WindowOf(SDL_Window* window, ::Display*& display, ::Window& xwindow) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return false;
    }
    display = info.info.x11.display;
    xwindow = info.info.x11.window;
    return true;
}

struct X11Pointer {
    ::Window root = 0;
    int rootX = 0;
    int rootY = 0;
    int windowX = 0;
    int windowY = 0;
};

// False when the pointer is on another screen of the display: its place says
// nothing about this window then.
bool QueryX11Pointer(::Display* display, ::Window xwindow, X11Pointer& pointer) {
    ::Window child = 0;
    unsigned int buttons = 0;
    return XQueryPointer(display, xwindow, &pointer.root, &child, &pointer.rootX, &pointer.rootY,
                         &pointer.windowX, &pointer.windowY, &buttons) != False;
}
#endif

}  // namespace

bool QueryPointerInWindow(SDL_Window* window, int& x, int& y) {
#if defined(SDL_VIDEO_DRIVER_X11)
    ::Display* display = nullptr;
    ::Window xwindow = 0;
    if (X11WindowOf(window, display, xwindow)) {
        X11Pointer pointer;
        if (!QueryX11Pointer(display, xwindow, pointer)) {
            return false;
        }
        x = pointer.windowX;
        y = pointer.windowY;
        return true;
    }
#endif
    // Elsewhere SDL's own answer is the best there is, and it is already in
    // the window's pixels (Wayland, for one, tells no client where its
    // windows stand on the screen).
    (void)window;
    SDL_GetMouseState(&x, &y);
    return true;
}

PointerHold PointerHoldFor(bool onX11, bool serverHasBarriers) {
    if (!onX11) {
        return PointerHold::NotMoved;
    }
    return serverHasBarriers ? PointerHold::Barrier : PointerHold::PutBack;
}

PointerHold PointerHoldOf(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    ::Display* display = nullptr;
    ::Window xwindow = 0;
    if (X11WindowOf(window, display, xwindow)) {
        // SDL raises its barriers only where the server's XFIXES is at least
        // version 5, and asks as here.
        int eventBase = 0;
        int errorBase = 0;
        int major = 5;
        int minor = 0;
        const bool barriers = XFixesQueryExtension(display, &eventBase, &errorBase) != False &&
                              XFixesQueryVersion(display, &major, &minor) != 0 && major >= 5;
        return PointerHoldFor(true, barriers);
    }
#endif
    (void)window;
    return PointerHoldFor(false, false);
}

ScreenPlace PointerOnScreen(SDL_Window* window) {
    ScreenPlace place;
#if defined(SDL_VIDEO_DRIVER_X11)
    ::Display* display = nullptr;
    ::Window xwindow = 0;
    X11Pointer pointer;
    if (X11WindowOf(window, display, xwindow) && QueryX11Pointer(display, xwindow, pointer)) {
        place.known = true;
        place.x = pointer.rootX;
        place.y = pointer.rootY;
    }
#else
    (void)window;
#endif
    return place;
}

bool PutPointerBack(SDL_Window* window, const ScreenPlace& place) {
    if (!place.known) {
        return false;
    }
#if defined(SDL_VIDEO_DRIVER_X11)
    ::Display* display = nullptr;
    ::Window xwindow = 0;
    X11Pointer pointer;
    if (!X11WindowOf(window, display, xwindow) || !QueryX11Pointer(display, xwindow, pointer)) {
        return false;
    }
    if (pointer.rootX == place.x && pointer.rootY == place.y) {
        return true;
    }
    XWarpPointer(display, 0, pointer.root, 0, 0, 0, 0, place.x, place.y);
    XSync(display, False);
    return QueryX11Pointer(display, xwindow, pointer) && pointer.rootX == place.x &&
           pointer.rootY == place.y;
#else
    (void)window;
    return false;
#endif
}

}  // namespace backend::sdl
