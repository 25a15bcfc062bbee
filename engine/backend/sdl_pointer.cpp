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

namespace backend::sdl {

bool QueryPointerInWindow(SDL_Window* window, int& x, int& y) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
        ::Window root = 0;
        ::Window child = 0;
        int rootX = 0;
        int rootY = 0;
        int windowX = 0;
        int windowY = 0;
        unsigned int buttons = 0;
        // False when the pointer is on another screen of the display: its
        // place says nothing about this window then.
        if (XQueryPointer(info.info.x11.display, info.info.x11.window, &root, &child, &rootX,
                          &rootY, &windowX, &windowY, &buttons) == False) {
            return false;
        }
        x = windowX;
        y = windowY;
        return true;
    }
#endif
    // Elsewhere SDL's own answer is the best there is.
    int globalX = 0;
    int globalY = 0;
    int windowLeft = 0;
    int windowTop = 0;
    SDL_GetGlobalMouseState(&globalX, &globalY);
    SDL_GetWindowPosition(window, &windowLeft, &windowTop);
    x = globalX - windowLeft;
    y = globalY - windowTop;
    return true;
}

}  // namespace backend::sdl
