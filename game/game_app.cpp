/*
 * Runs the game through the framework's hooks. OnInitOnce loads the config, texts, high scores and
 * profiles before any device exists. OnDeviceCreated works out the design-to-back-buffer scales,
 * starts input, loads every device resource, the menu and the scene, then starts the loading fade;
 * OnDeviceReset works out the scales again after a mode change. Each frame, OnUpdate polls input
 * and moves session, sound, menu and world on by one clamped time step, and OnRender draws each
 * screen whose mode bit the session holds. Window messages pass typed characters, windowed cursor
 * positions and menu commands in before the framework sees them, and OnMenuCommand sends those
 * commands on to sound, profiles, options and game start.
 */
#include "game/game_app.h"

#include <algorithm>

#include "engine/backend/system.h"
#include "engine/media/popup_texts.h"
#include "engine/media/resource_manager.h"
#include "engine/platform/html_log.h"
#include "engine/platform/input_devices.h"
#include "engine/platform/text_storage.h"
#include "frontend/high_scores.h"
#include "frontend/menu.h"
#include "frontend/menu_command.h"
#include "frontend/menu_scene.h"
#include "game/config_record.h"
#include "game/game_session.h"
#include "game/scene.h"

namespace {

constexpr float DESIGN_WIDTH = 1024.0f;
constexpr float DESIGN_HEIGHT = 768.0f;
// Height over width, 768 / 1024 = 0.75; UpdateScreenScale measures the desktop the same way.
constexpr float DESIGN_RATIO = DESIGN_HEIGHT / DESIGN_WIDTH;
constexpr std::uint32_t CLEAR_COLOUR = 0xFF000000;
constexpr std::uint32_t WHITE = 0xFFFFFFFF;
// The name entry: font, centre point in design units.
constexpr std::int32_t NAME_ENTRY_FONT = 1;
constexpr Vec2 NAME_ENTRY_POINT{512.0f, 391.0f};
// Music streams 0 and 1 are the menu and credits tunes; the level tunes in the game session start
// at stream 2.
constexpr unsigned MENU_MUSIC_STREAM = 0;
constexpr unsigned CREDITS_MUSIC_STREAM = 1;
// The high-score table: font, design top-left (lower in Japanese), rank
// column, score column and row step.
constexpr std::int32_t HIGH_SCORES_FONT = 1;
constexpr Vec2 HIGH_SCORES_POINT{345.0f, 196.0f};
constexpr Vec2 JAPANESE_HIGH_SCORES_POINT{345.0f, 200.0f};
constexpr float HIGH_SCORES_RANK_X = -45.0f;
constexpr float HIGH_SCORES_SCORE_RIGHT = 367.0f;
// Rows of the table are 33.6 design units apart, scaled by the Y scale passed to Draw.
constexpr float HIGH_SCORES_ROW_STEP = 33.6f;
// The version and copyright lines of the menu's root page.
constexpr std::uint32_t MENU_LINE_COLOUR = 0xFFFFFF00;
constexpr float MENU_LINE_SCALE = 0.6f;

// The world moves only in plain play and in the shop; any other bit (pause,
// overlays, fades, pending steps) freezes it.
bool IsWorldRunning(std::uint32_t mode) {
    return mode == MODE_GAME || mode == (MODE_GAME | MODE_TRAINING) ||
           mode == (MODE_GAME | MODE_SHOP) || mode == (MODE_GAME | MODE_TRAINING | MODE_SHOP);
}

CSoundManager& Sound() {
    return ResourceManager::Instance().GetSoundManager();
}

}  // namespace

// Example: a 1280 x 1024 back buffer gives scales of 1.25 and 1.333. In fullscreen on a 1280 x
// 1024 desktop the ratio is 0.8 > 0.75, so the band is (0.8 - 0.75) * 1280 * 0.5 = 32 and the
// splash Y scale is (1024 - 64) / 768 = 1.25, equal to the X scale, which keeps the splash
// pictures at 4:3.
void CGameApp::UpdateScreenScale() {
    const PresentParameters& pp = GetPresentParameters();
    const auto width = static_cast<float>(pp.backBufferWidth);
    const auto height = static_cast<float>(pp.backBufferHeight);
    m_scaleX = width / DESIGN_WIDTH;
    m_scaleY = height / DESIGN_HEIGHT;
    // The main offsets are always zero here; only the splash set can gain a Y offset.
    m_offsetX = 0.0f;
    m_offsetY = 0.0f;
    m_splashScaleX = m_scaleX;
    m_splashScaleY = m_scaleY;
    m_splashOffsetX = 0.0f;
    m_splashOffsetY = 0.0f;
    // Windowed play, or a desktop width of zero or less that would divide by zero, keeps the plain
    // stretch for the splash too.
    if (IsWindowed() || GetDesktopWidth() <= 0) {
        return;
    }
    const float ratio =
        static_cast<float>(GetDesktopHeight()) / static_cast<float>(GetDesktopWidth());
    // A desktop wider than 4:3, such as 16:9 at 0.5625, gets no band; its splash pictures stretch
    // like everything else.
    if (ratio > DESIGN_RATIO) {
        // A desktop narrower than 4:3 (5:4, say) shows the splash pictures
        // between bands at the top and bottom.
        const float band = (ratio - DESIGN_RATIO) * width * 0.5f;
        m_splashOffsetY = band;
        m_splashScaleY = (height - 2.0f * band) / DESIGN_HEIGHT;
    }
}

HResult CGameApp::OnInitOnce() {
    DeviceSettings& settings = GetSettings();
    // The display settings are chosen after this hook, so config.cfg decides
    // the first mode.
    g_gameSession.LoadConfig(CONFIG_FILE, &settings.requestedMode, &settings.preferWindowed);
    TextStorage().Initialize();
    g_highScores.Load(HtmlLog().GetUserFolder() + HIGH_SCORES_FILE);
    // No profiles at start is remembered so that AddPlayerFromEntry sends the menu back to its
    // root after the first player is made.
    if (g_gameSession.LoadProfiles(PROFILES_FILE) == 0) {
        g_gameSession.SetNoProfilesAtStart(true);
    }

    // Logs the mode that the loaded config, or the framework's own defaults when none loaded, now
    // requests.
    if (settings.preferWindowed) {
        HtmlLog().Write("884400", "Run mode: windowed");
    } else {
        HtmlLog().Write("884400", "Run mode: fullscreen (%ix%ix%i)", settings.requestedMode.width,
                        settings.requestedMode.height,
                        static_cast<int>(settings.requestedMode.format));
    }
    return RESULT_OK;
}

HResult CGameApp::OnDeviceCreated() {
    // The scales are computed first because every Initialize and SetScale call below takes them.
    UpdateScreenScale();
    const PresentParameters& pp = GetPresentParameters();
    // An input failure stops device creation before any resource is loaded.
    if (Failed(g_inputDevices.Init(pp.backBufferWidth, pp.backBufferHeight))) {
        return RESULT_FAIL;
    }
    // Shows the splash and loading screens while everything needed at start
    // loads; what fails to load is logged and left empty.
    ResourceManager::Instance().Initialize(GetWindow(), GetDevice(), m_scaleX, m_scaleY, m_offsetX,
                                           m_offsetY, m_splashScaleX, m_splashScaleY,
                                           m_splashOffsetX, m_splashOffsetY);
    PopupTexts::Instance().SetScale(m_scaleX, m_scaleY);
    g_menu.SetScale(m_scaleX, m_scaleY);
    // The menu gets the device's distinct modes before it loads; its option values and profile
    // list are filled after Load.
    g_menu.SetDisplayModes(GetEnumeration().DistinctModes());
    g_menu.Load();
    ShowOptionsInMenu();
    g_menu.FillProfileItems(g_gameSession);
    g_menuScene.Load();
    g_scene.Init();
    // The loading screen fades out before the menu shows.
    g_gameSession.AddModeBits(MODE_FADE_OUT);
    return RESULT_OK;
}

HResult CGameApp::OnDeviceReset() {
    UpdateScreenScale();
    g_menu.SetScale(m_scaleX, m_scaleY);
    PopupTexts::Instance().SetScale(m_scaleX, m_scaleY);
    ResourceManager::Instance().OnResetDevice(GetDevice(), m_scaleX, m_scaleY, m_offsetX,
                                              m_offsetY);
    return RESULT_OK;
}

HResult CGameApp::OnUpdate() {
    // The first frame after a stall brings the whole stall with it.
    const float elapsed = std::min(GetElapsedTime(), LONGEST_FRAME);
    // A non-empty string from ReportFrame is written to the log in red; the frame goes on either
    // way.
    const std::string refusal = backend::ReportFrame(elapsed);
    if (!refusal.empty()) {
        HtmlLog().Write("Red", "%s", refusal.c_str());
    }
    // Keyboard and mouse are polled before the session, menu and world update, so all of them read
    // this frame's input.
    g_inputDevices.PollKeyboard(elapsed);
    g_inputDevices.PollMouse(IsWindowed(), elapsed, m_scaleX, m_scaleY);
    g_gameSession.UpdateFade(elapsed);
    Sound().Update(elapsed);
    g_gameSession.Update(this, GetDevice(), g_inputDevices.GetState(), Vec2{m_scaleX, m_scaleY},
                         Vec2{m_offsetX, m_offsetY}, elapsed);
    g_gameSession.HandleKeys(GetDevice(), g_inputDevices.GetState(), elapsed);
    PopupTexts::Instance().Update(elapsed);
    // Once the loading screen has faded out, the menu takes over.
    if (g_gameSession.GetGameMode() == MODE_LOADING) {
        g_gameSession.SetGameMode(MODE_MENU);
        ResourceManager::Instance().ReleaseIntroResources();
        Sound().Play(SoundType::Stream, MENU_MUSIC_STREAM, true, false);
    }
    // Here a bit test, so the menu keeps updating while other bits are set beside MODE_MENU.
    if (g_gameSession.HasModeBits(MODE_MENU)) {
        // A failed frame closes the window: the menu's exit item.
        if (!g_menu.Update(*this, g_inputDevices.GetState(), elapsed)) {
            return RESULT_FAIL;
        }
        g_menuScene.Update(g_menu.GetCurrentPath(), g_inputDevices.GetState(), m_scaleX, m_scaleY,
                           elapsed);
        g_gameSession.GetCredits().Update(elapsed);
    }
    // The world updates after the menu and only when IsWorldRunning accepts the whole mode word.
    if (IsWorldRunning(g_gameSession.GetGameMode())) {
        g_scene.Update(g_inputDevices.GetState(), Vec2{m_scaleX, m_scaleY}, elapsed);
    }
    return RESULT_OK;
}

HResult CGameApp::OnRender() {
    backend::IRenderDevice* device = GetDevice();
    // A missing device or a failed BeginScene skips the frame but still returns success, so
    // drawing never stops the application.
    if (device == nullptr) {
        return RESULT_OK;
    }
    device->Clear(CLEAR_COLOUR);
    if (!device->BeginScene()) {
        return RESULT_OK;
    }
    // Single bits: while one screen hands over to another both are drawn.
    if (g_gameSession.HasModeBits(MODE_LOADING)) {
        ResourceManager::Instance().DrawIntroScreen(device);
        ResourceManager::Instance().DrawBorderFill(device, WHITE);
    }
    const Vec2 scale{m_scaleX, m_scaleY};
    // Menu layers are drawn back to front: scene, border, credits, name entry, high scores, menu
    // items, the two bottom lines, then the cursor on top.
    if (g_gameSession.HasModeBits(MODE_MENU)) {
        g_menuScene.Render(m_scaleX, m_scaleY);
        ResourceManager::Instance().DrawBorderFill(device, WHITE);
        g_gameSession.GetCredits().Render(scale);
        g_gameSession.RenderNameEntry(NAME_ENTRY_FONT, scale, NAME_ENTRY_POINT, WHITE, true, 0.0f);
        // The language is checked every frame; in Japanese the table starts 4 design units lower,
        // at 200 instead of 196.
        const bool japanese = TextStorage().GetLanguage() == "Japanese";
        g_highScores.Draw(HIGH_SCORES_FONT, scale, 1.0f,
                          japanese ? JAPANESE_HIGH_SCORES_POINT : HIGH_SCORES_POINT, WHITE, 0.0f,
                          HIGH_SCORES_RANK_X, HIGH_SCORES_SCORE_RIGHT, HIGH_SCORES_ROW_STEP);
        g_menu.Draw();
        g_menu.DrawVersion(0, 895.0f, 735.0f, MENU_LINE_SCALE, MENU_LINE_COLOUR);
        g_menu.DrawCopyright(0, 300.0f, 735.0f, MENU_LINE_SCALE, MENU_LINE_COLOUR);
        g_menu.DrawCursor();
    }
    if (g_gameSession.HasModeBits(MODE_GAME)) {
        ResourceManager::Instance().DrawBorderFill(device, WHITE);
        g_scene.Render(device, g_inputDevices.GetState(), scale);
    }
    // Popup texts are drawn after every screen, so they sit on top of whichever screens are shown.
    PopupTexts::Instance().Draw();
    // The debug mode's only trace; the loading screen keeps its frames clean.
    if (g_gameSession.IsDebugOn() &&
        (!g_gameSession.HasModeBits(MODE_LOAD_TEXTURES) || g_gameSession.HasModeBits(MODE_MENU))) {
        // The star sits 12 by 2 design units from the top left, scaled but given no offset.
        ResourceManager::Instance().DrawTextAt(1, u"*", 12.0f * m_scaleX, 2.0f * m_scaleY, WHITE);
    }
    device->EndScene();
    return RESULT_OK;
}

HResult CGameApp::OnDeviceLost() {
    ResourceManager::Instance().OnLostDevice();
    return RESULT_OK;
}

HResult CGameApp::OnDeviceDestroyed() {
    // Every resource, and the sound output stopped and freed.
    ResourceManager::Instance().Release();
    return RESULT_OK;
}

HResult CGameApp::OnShutdown() {
    // Resources and input are released first; the config saved afterwards needs only the settings
    // and the sound manager's volumes.
    ResourceManager::Instance().FinalCleanup();
    g_inputDevices.ReleaseKeyboard();
    g_inputDevices.ReleaseMouse();
    const DeviceSettings& settings = GetSettings();
    // The settings hold whatever ApplyVideoOptions last wrote, so a mode picked in the menu is
    // what the next start loads.
    g_gameSession.SaveConfig(CONFIG_FILE, settings.requestedMode, settings.preferWindowed);
    return RESULT_OK;
}

std::intptr_t CGameApp::MsgProc(std::uint32_t message, std::uintptr_t wParam,
                                std::intptr_t lParam) {
    switch (message) {
        case WM_CLOSE:
            // The two shell opens happen only when IsClosing reports false; either way the message
            // then goes on to the framework.
            if (!IsClosing()) {
                backend::ShellOpen(CLOSE_LINK);
                backend::ShellOpen(CLOSE_LAUNCHER);
            }
            break;
        case WM_CHAR:
            // Each character message passes one UTF-16 unit to the name entry.
            g_gameSession.OnNameChar(this, static_cast<char16_t>(wParam));
            break;
        case WM_MOUSEMOVE:
            // In fullscreen the cursor comes from the mouse poll instead.
            if (IsWindowed() && IsActive()) {
                InputState& state = g_inputDevices.GetState();
                state.cursorX = static_cast<float>(LParamX(lParam));
                state.cursorY = static_cast<float>(LParamY(lParam));
            }
            break;
        case WM_COMMAND:
            // The command is the low word of wParam and its value is lParam, the same way
            // SendMenuCommand packs them.
            OnMenuCommand(LowWord(wParam), lParam);
            break;
        default:
            break;
    }
    return CAppFramework::MsgProc(message, wParam, lParam);
}

void CGameApp::ShowOptionsInMenu() {
    const DeviceSettings& settings = GetSettings();
    // The menu takes a fullscreen flag, so the window preference is inverted.
    g_menu.SetDisplayModeOptions(settings.requestedMode, !settings.preferWindowed);
    g_menu.SetVolumeOptions(Sound().GetVolume(SoundType::Stream),
                            Sound().GetVolume(SoundType::Sample));
}

void CGameApp::ApplyVideoOptions() {
    DeviceSettings& settings = GetSettings();
    // GetDisplayModeOptions writes straight into the settings; the settings are only applied when
    // it reports true.
    if (g_menu.GetDisplayModeOptions(&settings.requestedMode, &settings.preferWindowed)) {
        // The current volumes are stored, as LoadConfig stores the file's volumes, before the
        // device is reset.
        Sound().SetStoredVolumes(Sound().GetVolume(SoundType::Stream),
                                 Sound().GetVolume(SoundType::Sample));
        HtmlLog().WriteEx("884400", false, true, "<BR>APPLY VIDEO OPTIONS");
        if (settings.preferWindowed) {
            HtmlLog().Write("884400", "Windowed mode");
        } else {
            HtmlLog().Write("884400", "Fullscreen mode: %ix%ix%i", settings.requestedMode.width,
                            settings.requestedMode.height,
                            static_cast<int>(settings.requestedMode.format));
        }
        // Re-chooses the settings and resets the device before returning.
        SendMessage(WM_COMMAND, COMMAND_APPLY_SETTINGS, 0);
    }
    // The menu returns to its root whether or not anything was applied.
    g_menu.GoToRoot();
}

void CGameApp::AddPlayerFromEntry() {
    // An empty name does nothing: the entry stays open and the menu stays where it is.
    if (g_gameSession.GetTypedName().empty()) {
        return;
    }
    if (!g_gameSession.AddProfileFromEntry()) {
        // The list is full or the name taken: the entry stays open for another.
        g_menu.SetItemDisabled("CREATE_PLAYER_2", false);
        return;
    }
    // The very first player came from the start of the game, not from the
    // profile page, so the menu goes back to its root.
    if (g_gameSession.HadNoProfilesAtStart()) {
        g_menu.GoToRoot();
    } else {
        g_menu.Back();
    }
    // The flag is cleared after the first success, so later players return with Back.
    g_gameSession.SetNoProfilesAtStart(false);
    // The profile items are refilled so the new player shows at once.
    g_menu.FillProfileItems(g_gameSession);
}

void CGameApp::OnMenuCommand(std::uint32_t command, std::intptr_t value) {
    // Only the two volume commands read value.
    switch (command) {
        case COMMAND_GET_OPTIONS:
            ShowOptionsInMenu();
            break;
        case COMMAND_SET_VIDEO_OPTIONS:
            ApplyVideoOptions();
            break;
        case COMMAND_SET_MUSIC_VOLUME:
            // The value is passed on unchanged as the new stream volume.
            Sound().SetVolume(SoundType::Stream, static_cast<int>(value));
            break;
        case COMMAND_SET_SOUND_VOLUME:
            Sound().SetVolume(SoundType::Sample, static_cast<int>(value));
            break;
        case COMMAND_SHOW_HIGH_SCORES:
            g_highScores.SetVisible(true);
            break;
        case COMMAND_HIDE_HIGH_SCORES:
            g_highScores.SetVisible(false);
            break;
        case COMMAND_SHOW_CREDITS:
            Sound().Play(SoundType::Stream, CREDITS_MUSIC_STREAM, true, true);
            g_gameSession.GetCredits().Restart();
            break;
        case COMMAND_HIDE_CREDITS:
            Sound().Play(SoundType::Stream, MENU_MUSIC_STREAM, true, true);
            g_gameSession.GetCredits().Stop();
            break;
        case COMMAND_EDIT_PLAYER_NAME:
            g_menu.OpenSubmenu("PROFILE_1");
            g_menu.SetItemDisabled("CREATE_PLAYER_2", true);
            // CREATE_PLAYER_4 is disabled while no profile exists.
            g_menu.SetItemDisabled("CREATE_PLAYER_4", g_gameSession.GetProfileCount() == 0);
            g_gameSession.OpenNameEntry();
            break;
        case COMMAND_CANCEL_EDIT_PLAYER_NAME:
            g_gameSession.CloseNameEntry();
            g_menu.Back();
            break;
        case COMMAND_NEW_PLAYER:
            AddPlayerFromEntry();
            break;
        case COMMAND_DELETE_PLAYER:
            if (g_gameSession.DeleteProfile(g_menu.GetSelectedProfileName())) {
                g_menu.FillProfileItems(g_gameSession);
            }
            break;
        case COMMAND_SELECT_PLAYER:
            g_gameSession.SelectProfile(g_menu.GetSelectedProfileName());
            break;
        case COMMAND_MOUSE_EXCLUSIVE:
            g_inputDevices.SetMouseCooperation(IsWindowed(), true);
            break;
        case COMMAND_MOUSE_NOT_EXCLUSIVE:
            g_inputDevices.SetMouseCooperation(IsWindowed(), false);
            break;
        case COMMAND_CHECK_OLD_GAME:
            // With a game in progress the MAIN_1 submenu opens to ask first; otherwise a new game
            // starts, exactly as COMMAND_NEW_GAME does.
            if (g_gameSession.HasGameInProgress()) {
                g_menu.OpenSubmenu("MAIN_1");
            } else {
                g_gameSession.StartGame(true, false);
            }
            break;
        case COMMAND_NEW_GAME:
            g_gameSession.StartGame(true, false);
            break;
        case COMMAND_CONTINUE_GAME:
            g_gameSession.StartGame(false, false);
            break;
        case COMMAND_CALL_PROMO_URL:
            backend::ShellOpen(PROMO_LINK);
            break;
        default:
            // The editor, difficulty, level and pack commands and "_resume"
            // have nothing to do in this game.
            break;
    }
}
