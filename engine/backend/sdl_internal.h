#pragma once
// Glue shared by the SDL implementation files of the backend. Nothing outside
// engine/backend includes this header.
#include <SDL2/SDL.h>

#include <cstdint>
#include <memory>

#include "engine/backend/video.h"

namespace backend::sdl {

// The PC set-1 scan code of an SDL scancode; 0 for keys the table leaves out.
std::uint8_t ScanCodeFromSdl(int sdlScancode);

// A motion of the pointer to (x, y) in the window, `xrel` and `yrel` from
// where it was before.
void NotePointerMotion(int x, int y, int xrel, int yrel);
// The pointer is at (x, y) in the window, without a motion to get there.
void NotePointerPlace(int x, int y);

// Where the pointer stands in `window`, in its client pixels (outside the
// window when the pointer is); false when the pointer is on another screen.
bool QueryPointerInWindow(SDL_Window* window, int& x, int& y);

// SDL puts the pointer back at its old place in the window after each change
// of fullscreen, and the window has moved by then: the pointer would jump.
// How it is held still instead:
enum class PointerHold {
    Barrier,   // SDL moves no pointer while a confining rectangle stands (X
               // servers with pointer barriers, XFIXES 5 or later)
    PutBack,   // its place on the screen is noted before and put back after
               // (X servers without them)
    NotMoved,  // elsewhere SDL cannot move the pointer, or it moves the
               // only thing on the screen
};
PointerHold PointerHoldFor(bool onX11, bool serverHasBarriers);
// The hold for `window`, asked of its window system.
PointerHold PointerHoldOf(SDL_Window* window);

// The pointer's place on the screen `window` is on; not known when the
// window system does not say.
struct ScreenPlace {
    bool known = false;
    int x = 0;
    int y = 0;
};
ScreenPlace PointerOnScreen(SDL_Window* window);
// Moves the pointer to `place` unless it stands there; false when it is not
// there afterwards.
bool PutPointerBack(SDL_Window* window, const ScreenPlace& place);

// The questions a change of display mode asks about the displays. Tests put
// in their own to stand for a desktop of several displays.
struct DisplayQueries {
    int (*windowDisplay)(SDL_Window* window) = SDL_GetWindowDisplayIndex;
    int (*desktopMode)(int display, SDL_DisplayMode* mode) = SDL_GetDesktopDisplayMode;
    SDL_DisplayMode* (*closestMode)(int display, const SDL_DisplayMode* wanted,
                                    SDL_DisplayMode* closest) = SDL_GetClosestDisplayMode;
    int (*bounds)(int display, SDL_Rect* rect) = SDL_GetDisplayBounds;
};
DisplayQueries& Displays();

// The render device of a window (sdl_render_device.cpp).
std::unique_ptr<IRenderDevice> CreateRenderDevice(SDL_Window* window);

// The event pump reports renderer events here; each device compares the count
// with the one it last reset at and then asks for a reset.
void NoteRenderTargetsReset();
std::uint32_t RenderTargetsResetCount();

// The event pump saw SDL_QUIT: SIGINT, SIGTERM or the last window closing.
void NoteQuitEvent();

// While the video system runs, SIGHUP (the terminal went away) is passed on as
// SIGTERM, so that it closes the game as SIGTERM does. A SIGHUP that was
// ignored when the video system started stays ignored.
void InstallHangupHandler();
void RemoveHangupHandler();

}  // namespace backend::sdl
