// The game application on the headless backend: start-up with the language
// texts, the per-frame input poll, the windowed cursor and the close.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

#include "engine/backend/input.h"
#include "engine/framework/app_test_support.h"
#include "engine/media/fake_audio.h"
#include "engine/media/resource_manager.h"
#include "engine/platform/html_log.h"
#include "engine/platform/input_devices.h"
#include "engine/platform/text_storage.h"
#include "frontend/high_scores.h"
#include "frontend/menu.h"
#include "frontend/menu_command.h"
#include "game/game_app.h"
#include "game/game_app_fixture.h"
#include "game/session_test_support.h"

namespace {

using game_test::CTestGameApp;

// Each test gets a language.xml that names English and an english.xml with one text, HELLO, whose
// UTF-8 holds a two-byte and a four-byte sequence; the start-up test checks both arrive as UTF-16,
// the second as a surrogate pair.
class GameAppTest : public game_test::GameAppFixture {
protected:
    void SetUp() override {
        GameAppFixture::SetUp();
        folder->WriteData("language.xml",
                          "<Languages><Language current=\"English\"/>"
                          "<English text_data=\"english.xml\"/></Languages>");
        folder->WriteData("english.xml",
                          "<texts><text id=\"HELLO\" data=\"H\xC3\xA4llo \xF0\x9D\x84\x9E\"/>"
                          "</texts>");
    }

    // One frame with time moving on.
    HResult Frame() {
        // Each frame moves the manual clock on by 0.02 seconds; RenderFrame on a clock that has
        // not moved runs no frame, as the end of EveryFrameStartsWithOnePollOfKeyboardAndMouse
        // shows.
        clock.Advance(0.02);
        return app->RenderFrame();
    }

    void Command(std::uint32_t command, std::intptr_t value = 0) {
        // The command goes in as the first message parameter and its value, such as a volume, as
        // the second.
        app->SendMessage(WM_COMMAND, command, value);
    }
    void Type(std::u16string_view units) {
        // Each UTF-16 unit is sent as its own WM_CHAR; a "\r" among them ends the name entry in
        // the tests below.
        for (const char16_t unit : units) {
            app->SendMessage(WM_CHAR, unit);
        }
    }

    // Keeps the sound closed: the game runs without it.
    app_test::CCountingAudio audio;
};

TEST_F(GameAppTest, StartUpLoadsTheLanguageAndLogsInOrder) {
    Start();
    EXPECT_EQ(TextStorage().GetText("HELLO"), u"H\u00E4llo \U0001D11E");
    EXPECT_FLOAT_EQ(app->GetScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(app->GetScaleY(), 1.0f);
    // Scales of 1 on the 1024x768 fullscreen mode logged below.
    EXPECT_FLOAT_EQ(app->GetSplashOffsetY(), 0.0f);  // a 4:3 desktop has no band
    EXPECT_TRUE(g_inputDevices.HasMouse());
    EXPECT_TRUE(g_inputDevices.HasKeyboard());
    // The cursor starts at the middle of the screen: 512 is half of 1024, as 384 is half of 768 in
    // MouseMovesSetTheCursorOnlyInAnActiveWindow.
    EXPECT_FLOAT_EQ(g_inputDevices.GetState().cursorX, 512.0f);

    const std::string log = Log();
    const char* const inOrder[] = {"Creating window",
                                   "Initializing language",
                                   "Current language: English (english.xml)",
                                   "Initializing text data",
                                   "Initialization is completed (1)",
                                   "Run mode: fullscreen (1024x768x22)",
                                   "Creating Direct3D device",
                                   "Complete (VPT 128)",
                                   "Initializing DirectInput8 devices",
                                   "Complete<BR>"};
    // Each line is searched for from where the one before it was found, so the log must hold them
    // in this order, not merely somewhere.
    std::size_t at = 0;
    for (const char* line : inOrder) {
        const std::size_t found = log.find(line, at);
        ASSERT_NE(found, std::string::npos) << line;
        at = found;
    }
    EXPECT_NE(log.find("<Font Size = 2 Color = 884400 Face = Verdana>"), std::string::npos);
}

TEST_F(GameAppTest, EveryFrameStartsWithOnePollOfKeyboardAndMouse) {
    Start();
    // 0x80 marks pressed in the live button and key arrays, as in the click lambda of
    // ProfileCommandsActOnTheChosenSlot.
    backend::LiveInput().buttons[0] = 0x80;
    backend::LiveInput().keys[backend::SCAN_RETURN] = 0x80;
    backend::LiveInput().cursorX = 10.0f;
    backend::LiveInput().pointerKnown = true;
    ASSERT_EQ(Frame(), RESULT_OK);
    const InputState& state = g_inputDevices.GetState();
    EXPECT_TRUE(state.ButtonWentDown(0));
    EXPECT_TRUE(state.KeyWentDown(backend::SCAN_RETURN));
    EXPECT_FLOAT_EQ(state.cursorX, 10.0f);  // fullscreen: the poll moves the cursor

    ASSERT_EQ(Frame(), RESULT_OK);
    // The live state is unchanged on the second frame: the button is still down, but it went down
    // in the frame before, so the went-down checks turn false.
    EXPECT_FALSE(state.ButtonWentDown(0));
    EXPECT_TRUE(state.IsButtonDown(0));
    EXPECT_FALSE(state.KeyWentDown(backend::SCAN_RETURN));

    // No time, no frame: the poll waits too.
    backend::LiveInput().buttons[0] = 0x00;
    ASSERT_EQ(app->RenderFrame(), RESULT_OK);
    EXPECT_TRUE(state.IsButtonDown(0));
}

// The frames and milliseconds of the progress file's line.
std::pair<long long, long long> ProgressOf(const std::filesystem::path& file) {
    // The file holds one line of pid, frames and milliseconds; the -1 starting values make a
    // missing or short file fail the comparisons instead of reading as zero.
    std::istringstream line(app_test::ReadFile(file));
    long long pid = 0;
    long long frames = -1;
    long long ms = -1;
    line >> pid >> frames >> ms;
    return {frames, ms};
}

// The scripts' clock counts what the game moved on by: after a stall, one
// frame's limit, as the world moved, not the stall itself.
TEST_F(GameAppTest, TheProgressFileCountsTheStepTheGameMovedBy) {
    const std::filesystem::path progress = folder->Path() / "progress";
    // The environment variable names the file the application writes its count to; it is set
    // before Start and taken away at the end so that no later test writes there.
    setenv("CORVALEN_PROGRESS_FILE", progress.c_str(), 1);
    Start();
    // Steps a float holds exactly, so that the milliseconds are exact too.
    clock.Advance(0.125);
    ASSERT_EQ(app->RenderFrame(), RESULT_OK);
    EXPECT_EQ(ProgressOf(progress), std::make_pair(1LL, 125LL));
    // A five-second stall counts as one frame of LONGEST_FRAME seconds, so the total after two
    // frames is 125 plus LONGEST_FRAME in milliseconds, not 5125.
    clock.Advance(5.0);
    ASSERT_EQ(app->RenderFrame(), RESULT_OK);
    EXPECT_EQ(ProgressOf(progress),
              std::make_pair(2LL, 125LL + static_cast<long long>(CGameApp::LONGEST_FRAME * 1000)));
    unsetenv("CORVALEN_PROGRESS_FILE");
}

// A progress file that is no regular file, or a symbolic link, gets one Red
// line and no frame, and the game goes on drawing; nothing is made at the
// target of a dangling link. A named pipe nobody reads would hold an open that
// waits for good: the alarm ends the test program instead.
TEST_F(GameAppTest, AProgressFileThatIsNoRegularFileIsRefusedOnceInTheLog) {
    const std::filesystem::path pipe = folder->Path() / "progress-pipe";
    const std::filesystem::path link = folder->Path() / "progress-link";
    const std::filesystem::path target = folder->Path() / "progress-target";
    // The pipe and the dangling link are made in the test's own folder; the link points at a
    // target that does not exist, which the end of the test checks is still so.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::filesystem::create_symlink(target, link);
    const std::pair<std::filesystem::path, const char*> refused[] = {
        {pipe, "is not a regular file"}, {link, "is a symbolic link"}};
    ::alarm(30);
    Start();
    for (const auto& [path, why] : refused) {
        setenv("CORVALEN_PROGRESS_FILE", path.c_str(), 1);
        // Three frames for each path: the refusal must be logged once, not once per frame.
        for (int frame = 0; frame < 3; ++frame) {
            ASSERT_EQ(Frame(), RESULT_OK);
        }
    }
    ::alarm(0);
    unsetenv("CORVALEN_PROGRESS_FILE");
    EXPECT_FALSE(std::filesystem::exists(target));
    const std::string log = Log();
    for (const auto& [path, why] : refused) {
        SCOPED_TRACE(why);
        const std::string line =
            "Progress file \"" + path.string() + "\" " + why + "; no frames are counted there<BR>";
        const std::size_t at = log.find(line);
        ASSERT_NE(at, std::string::npos) << log;
        // Searching again from one past the first match finds no second copy of the line.
        EXPECT_EQ(log.find(line, at + 1), std::string::npos) << "said more than once";
        const std::string red = "<Font Size = 2 Color = Red ";
        // The nearest font tag before the line must be the Red one; the trailing space keeps a
        // colour that only begins with "Red" from matching.
        EXPECT_EQ(log.compare(log.rfind("<Font Size = 2 Color = ", at), red.size(), red), 0);
    }
}

TEST_F(GameAppTest, MouseMovesSetTheCursorOnlyInAnActiveWindow) {
    Start();
    InputState& state = g_inputDevices.GetState();
    // Fullscreen ignores window mouse moves: the cursor stays at the middle, 512 by 384.
    app->SendMessage(WM_MOUSEMOVE, 0, PointLParam(10, 20));
    EXPECT_FLOAT_EQ(state.cursorX, 512.0f) << "fullscreen";
    EXPECT_FLOAT_EQ(state.cursorY, 384.0f) << "fullscreen";

    app->SendMessage(WM_COMMAND, COMMAND_TOGGLE_FULLSCREEN);
    ASSERT_TRUE(app->IsWindowed());
    // Windowed is 800x600, so both scales come to 0.78125: 800/1024 and 600/768.
    EXPECT_FLOAT_EQ(app->GetScaleX(), 800.0f / 1024.0f);
    EXPECT_FLOAT_EQ(app->GetScaleY(), 600.0f / 768.0f);
    app->SendMessage(WM_MOUSEMOVE, 0, PointLParam(10, 20));
    EXPECT_FLOAT_EQ(state.cursorX, 10.0f);
    EXPECT_FLOAT_EQ(state.cursorY, 20.0f);

    // The window's own pixels, not scaled; a frame's poll leaves them alone.
    ASSERT_EQ(Frame(), RESULT_OK);
    EXPECT_FLOAT_EQ(state.cursorX, 10.0f);

    // WM_ACTIVATEAPP with 0 takes the window out of the active state, and from then on mouse moves
    // are dropped.
    app->SendMessage(WM_ACTIVATEAPP, 0);
    app->SendMessage(WM_MOUSEMOVE, 0, PointLParam(30, 40));
    EXPECT_FLOAT_EQ(state.cursorX, 10.0f) << "paused";
}

TEST_F(GameAppTest, CloseOpensTheLinksOnceThenShutsDown) {
    Start();
    ::testing::internal::CaptureStderr();
    app->SendMessage(WM_CLOSE);
    // Two WM_CLOSE messages and a close command, yet each link is asked for once, play.url before
    // fscommand/tovask.exe.
    app->SendMessage(WM_COMMAND, COMMAND_CLOSE);
    app->SendMessage(WM_CLOSE);
    const std::string requests = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(app_test::CountOf(requests, "\"play.url\""), 1u);
    EXPECT_EQ(app_test::CountOf(requests, "\"fscommand/tovask.exe\""), 1u);
    EXPECT_LT(requests.find("play.url"), requests.find("fscommand/tovask.exe"));
    EXPECT_FALSE(g_inputDevices.HasMouse());
    EXPECT_FALSE(g_inputDevices.HasKeyboard());
    EXPECT_EQ(app->GetWindow(), nullptr);
    // After the close, Run returns 0 at once, and the log is finished only once.
    EXPECT_EQ(app->Run(), 0);
    EXPECT_EQ(app_test::CountOf(Log(), "Log is finished"), 1u);
}

// The close's link file may be anything by its name. A named pipe there, or
// behind a symbolic link of that name, is never opened (a writer waiting on it
// would be let through), nor waited on: its type is asked first.
TEST_F(GameAppTest, TheCloseNeverOpensALinkFileThatIsNoRegularFile) {
    // The pipe is made in the working folder; in the second case play.url is a symbolic link to
    // it.
    ASSERT_EQ(mkfifo("pipe", 0600), 0);
    struct Case {
        const char* name;
        bool symbolic;
    };
    const Case cases[] = {{"a named pipe", false}, {"a symbolic link to a named pipe", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes what the case before left under this name.
        std::filesystem::remove("play.url");
        if (c.symbolic) {
            std::filesystem::create_symlink("pipe", "play.url");
        } else {
            ASSERT_EQ(mkfifo("play.url", 0600), 0);
        }
        // The watch reports any open of play.url; inotify_add_watch follows a symbolic link unless
        // told not to, so in the second case it watches the pipe itself.
        const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ASSERT_GE(watch, 0);
        ASSERT_GE(inotify_add_watch(watch, "play.url", IN_OPEN), 0);

        Start();
        ::testing::internal::CaptureStderr();
        app->SendMessage(WM_CLOSE);
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("\"play.url\" is not a regular file, nothing opened"),
                  std::string::npos)
            << said;
        EXPECT_NE(said.find("\"fscommand/tovask.exe\""), std::string::npos) << said;
        EXPECT_EQ(app->GetWindow(), nullptr);
        alignas(inotify_event) char events[4096];
        // On a non-blocking inotify descriptor, a read with no event queued returns -1, so a
        // result of 0 or less means nothing opened the pipe.
        EXPECT_LE(read(watch, events, sizeof events), 0) << "the pipe was opened";
        close(watch);
        // What the fixture's TearDown would do, so that the next case starts a fresh application,
        // and the shell notices are forgotten so that its close says its lines again.
        ResourceManager::Instance().Release();
        app.reset();
        backend::ForgetShellNotices();
    }
}

TEST_F(GameAppTest, AFirstStartFadesToTheMenuWithTheNameEntryOpen) {
    Start();
    EXPECT_TRUE(g_gameSession.HadNoProfilesAtStart());
    // With no profiles.sav, the start is in the loading mode with the fade out under way.
    EXPECT_EQ(g_gameSession.GetGameMode(), MODE_LOADING | MODE_FADE_OUT);
    const std::string log = Log();
    // Config is loaded before the language, the language before the profiles, and the missing
    // profiles are found before the run mode is logged.
    EXPECT_LT(log.find("Load config data ("), log.find("Initializing language"));
    EXPECT_LT(log.find("Initializing language"), log.find("Load profiles data ("));
    EXPECT_LT(log.find("No profiles data"), log.find("Run mode: fullscreen (1024x768x22)"));

    ASSERT_EQ(Frame(), RESULT_OK);
    EXPECT_TRUE(g_gameSession.IsNameEntryOpen()) << "asked for by the first frame";
    // 255 to black at 500 a second, one more frame to see it, then the menu.
    for (int i = 0; i < 30 && g_gameSession.GetGameMode() != MODE_MENU; ++i) {
        ASSERT_EQ(Frame(), RESULT_OK);
    }
    EXPECT_EQ(g_gameSession.GetGameMode(), MODE_MENU);

    // The leading space does not reach the name; the "\r" adds the player "Ann".
    Type(u" Ann\r");
    EXPECT_FALSE(g_gameSession.IsNameEntryOpen());
    EXPECT_FALSE(g_gameSession.HadNoProfilesAtStart());
    ASSERT_EQ(g_gameSession.GetProfileCount(), 1);
    EXPECT_EQ(g_gameSession.GetCurrentProfile()->GetName(), u"Ann");
    // One record of CProfile::RECORD_SIZE for the one player saved.
    EXPECT_EQ(std::filesystem::file_size(UserFile("profiles.sav")), CProfile::RECORD_SIZE);
    ASSERT_EQ(Frame(), RESULT_OK);
    EXPECT_FALSE(g_gameSession.IsNameEntryOpen()) << "a player exists now";
}

TEST_F(GameAppTest, PlayerCommandsOpenClearAddAndRefuse) {
    // One player exists, so the start is no first start and the name entry stays closed.
    app_test::WriteFile(UserFile("profiles.sav"), session_test::ProfileFile({CProfile(u"Bo")}));
    Start();
    EXPECT_FALSE(g_gameSession.HadNoProfilesAtStart());
    // Typed characters are dropped while the entry is closed.
    Type(u"x");
    EXPECT_TRUE(g_gameSession.GetTypedName().empty()) << "the entry is closed";

    Command(COMMAND_EDIT_PLAYER_NAME);
    EXPECT_TRUE(g_gameSession.IsNameEntryOpen());
    Type(u"Bo");
    Command(COMMAND_CANCEL_EDIT_PLAYER_NAME);
    EXPECT_FALSE(g_gameSession.IsNameEntryOpen());
    Command(COMMAND_EDIT_PLAYER_NAME);
    EXPECT_TRUE(g_gameSession.GetTypedName().empty()) << "opening clears the name";

    Command(COMMAND_NEW_PLAYER);
    EXPECT_TRUE(g_gameSession.IsNameEntryOpen()) << "an empty name adds nobody";
    EXPECT_EQ(g_gameSession.GetProfileCount(), 1);
    // "Bo" is taken, so the entry stays open and keeps the typed text; the "b" that follows makes
    // "Bob", which is added.
    Type(u"Bo\r");
    EXPECT_TRUE(g_gameSession.IsNameEntryOpen()) << "a taken name is refused";
    EXPECT_EQ(g_gameSession.GetProfileCount(), 1);
    Type(u"b");
    Command(COMMAND_NEW_PLAYER);
    EXPECT_FALSE(g_gameSession.IsNameEntryOpen());
    ASSERT_EQ(g_gameSession.GetProfileCount(), 2);
    EXPECT_EQ(g_gameSession.GetCurrentProfile()->GetName(), u"Bob");
}

TEST_F(GameAppTest, ProfileCommandsActOnTheChosenSlot) {
    // Four slots at y 0, 100, 200 and 300, 206 x 61 each, centred on x 103.
    std::string slots;
    for (int i = 1; i <= 4; ++i) {
        slots += "<item id=\"S" + std::to_string(i) +
                 "\" type=\"_PROFILE\" group_id=\"G\" x=\"103\" y=\"" +
                 std::to_string((i - 1) * 100) + "\"/>";
    }
    folder->WriteData("menu.xml", "<Menu><item id=\"PLAYERS\" func=\"_select_player\">" + slots +
                                      "</item></Menu>");
    app_test::WriteFile(
        UserFile("profiles.sav"),
        session_test::ProfileFile({CProfile(u"Ann"), CProfile(u"Bo"), CProfile(u"Cy")}));
    Start();
    ASSERT_TRUE(g_menu.OpenSubmenu("PLAYERS"));
    // A slot clicked twice: selected, then confirmed through the window.
    const auto click = [this](float y) {
        for (const bool down : {true, false}) {
            InputState input;
            input.cursorX = 50.0f;
            input.cursorY = y;
            input.currentMouse.buttons[0] = down ? 0x80 : 0;
            input.previousMouse.buttons[0] = down ? 0 : 0x80;
            ASSERT_TRUE(g_menu.Update(*app, input, 0.0f));
        }
    };
    // y 130 falls in the second slot, which holds "Bo".
    click(130.0f);
    click(130.0f);
    ASSERT_NE(g_gameSession.GetCurrentProfile(), nullptr);
    EXPECT_EQ(g_gameSession.GetCurrentProfile()->GetName(), u"Bo");
    EXPECT_EQ(g_menu.GetCurrentId(), "") << "confirming goes back a page";

    // Delete the first slot's player: the slots are filled again.
    g_menu.SetGroupValue("G", 0);
    g_menu.FindItem("S1")->value = 1;
    Command(COMMAND_DELETE_PLAYER);
    ASSERT_EQ(g_gameSession.GetProfileCount(), 2);
    EXPECT_EQ(g_menu.FindItem("S1")->text, u"Bo");
    EXPECT_EQ(g_menu.FindItem("S2")->text, u"Cy");
    // With two players left, the third slot has nobody and is disabled; the file shrinks to two
    // records.
    EXPECT_TRUE(g_menu.FindItem("S3")->disabled);
    EXPECT_EQ(g_menu.GetSelectedProfileName(), u"Bo") << "the current player's slot";
    EXPECT_EQ(std::filesystem::file_size(UserFile("profiles.sav")), 2 * CProfile::RECORD_SIZE);

    // Select through the command: the second slot's player becomes current.
    g_menu.SetGroupValue("G", 0);
    g_menu.FindItem("S2")->value = 1;
    Command(COMMAND_SELECT_PLAYER);
    EXPECT_EQ(g_gameSession.GetCurrentProfile()->GetName(), u"Cy");

    // Without a chosen slot nothing is deleted.
    g_menu.SetGroupValue("G", 0);
    // All slots were just cleared, so the delete finds no chosen player and removes nobody.
    Command(COMMAND_DELETE_PLAYER);
    EXPECT_EQ(g_gameSession.GetProfileCount(), 2);
}

TEST_F(GameAppTest, VolumeCommandsSetTheVolumesThatTheCloseSaves) {
    Start();
    Command(COMMAND_SET_MUSIC_VOLUME, 33);
    Command(COMMAND_SET_SOUND_VOLUME, 44);
    EXPECT_EQ(Sound().GetVolume(SoundType::Stream), 33);
    EXPECT_EQ(Sound().GetVolume(SoundType::Sample), 44);
    app->SendMessage(WM_CLOSE);
    // The fullscreen 1024x768 record, with the two volumes set above in its last two words.
    const std::string expected("\x16\0\0\0\0\x04\0\0\0\x03\0\0\0\0\0\0\x21\0\0\0\x2c\0\0\0", 24);
    EXPECT_EQ(app_test::ReadFile(UserFile("config.cfg")), expected);
}

TEST_F(GameAppTest, AWindowedConfigStartsWindowedAndIsSavedUnchanged) {
    // The same bytes as WindowedConfig in config_test.cpp; the close must write them back
    // unchanged.
    const std::string config("\x16\0\0\0\0\x04\0\0\0\x03\0\0\x01\0\0\0\x28\0\0\0\x3c\0\0\0", 24);
    app_test::WriteFile(UserFile("config.cfg"), config);
    Start();
    EXPECT_TRUE(app->IsWindowed());
    EXPECT_EQ(app->GetBackBufferWidth(), 800);
    EXPECT_NE(Log().find("Run mode: windowed"), std::string::npos);
    EXPECT_EQ(Sound().GetVolume(SoundType::Stream), 40);
    EXPECT_EQ(Sound().GetVolume(SoundType::Sample), 60);
    app->SendMessage(WM_CLOSE);
    EXPECT_EQ(app_test::ReadFile(UserFile("config.cfg")), config);
    EXPECT_NE(Log().find("Save config data ("), std::string::npos);
}

TEST_F(GameAppTest, MenuCommandsShowTheScoresAndSwitchBetweenCreditsAndMenuMusic) {
    // Two streams on an audio device whose channels the test can read.
    media_test::CFakeAudio streams;
    folder->WriteData("resources.xml",
                      "<Resources><Stream id=\"MENU\" path=\"menu.ogg\"/>"
                      "<Stream id=\"CREDITS\" path=\"credits.ogg\"/></Resources>");
    Start();
    for (int i = 0; i < 30 && g_gameSession.GetGameMode() != MODE_MENU; ++i) {
        ASSERT_EQ(Frame(), RESULT_OK);
    }
    ASSERT_EQ(g_gameSession.GetGameMode(), MODE_MENU);
    // Looks a stream up by its place among the ResourceManager's streams, 0 for MENU and 1 for
    // CREDITS by the checks below, and asks the fake device whether its channel is playing.
    const auto playing = [&](int stream) {
        const backend::AudioHandle handle =
            ResourceManager::Instance().Streams().at(static_cast<std::size_t>(stream)).stream;
        return streams.channels[handle].state == backend::ChannelState::Playing;
    };
    CCreditsScroller& credits = g_gameSession.GetCredits();

    Command(COMMAND_SHOW_HIGH_SCORES);
    EXPECT_TRUE(g_highScores.IsVisible());
    Command(COMMAND_HIDE_HIGH_SCORES);
    EXPECT_FALSE(g_highScores.IsVisible());

    Command(COMMAND_SHOW_CREDITS);
    EXPECT_TRUE(playing(1));
    EXPECT_FALSE(playing(0));
    EXPECT_TRUE(credits.IsActive());
    // Showing the credits puts the scroller back at its start position.
    EXPECT_EQ(credits.GetScrollPosition(),
              (Vec2{CCreditsScroller::START_X, CCreditsScroller::START_Y}));
    ASSERT_EQ(Frame(), RESULT_OK);
    // A menu frame moves the credits up, so y drops below START_Y.
    EXPECT_LT(credits.GetScrollPosition().y, CCreditsScroller::START_Y) << "the menu frame scrolls";

    Command(COMMAND_HIDE_CREDITS);
    EXPECT_TRUE(playing(0));
    EXPECT_FALSE(playing(1));
    EXPECT_FALSE(credits.IsActive());
    // The application goes before the audio device it plays on.
    app.reset();
}

TEST_F(GameAppTest, TheWorldMovesOnlyInPlayAndInTheShopNotUnderAnyOtherBit) {
    Start();
    ASSERT_TRUE(g_gameSession.AddProfile(u"Ann"));
    struct Case {
        std::uint32_t mode;
        bool moves;
    };
    // The world moves in plain play and in play with training and shop; any of paused, fade out
    // with leave screen, or map stops it.
    const Case cases[] = {
        {MODE_GAME, true},
        {MODE_GAME | MODE_TRAINING | MODE_SHOP, true},
        {MODE_GAME | MODE_PAUSED, false},
        {MODE_GAME | MODE_SHOP | MODE_FADE_OUT | MODE_LEAVE_SCREEN, false},
        {MODE_GAME | MODE_MAP, false},
    };
    // An order still to come keeps the level from ending under the world.
    g_orderList.Clear();
    g_orderList.AddOrder(0, 1, 1000.0f, false);
    for (const Case& c : cases) {
        // A fresh hint each case: its panel alpha rises above zero only when the world was updated
        // in that frame.
        g_hintManager.Clear();
        g_hintManager.AddHint(HintDesc{});
        g_gameSession.SetGameMode(c.mode);
        ASSERT_EQ(Frame(), RESULT_OK);
        EXPECT_EQ(g_hintManager.GetWindows().front().panelAlpha > 0.0f, c.moves)
            << std::hex << c.mode;
    }
    // The hint and order lists are globals, so they are left empty for later tests.
    g_hintManager.Clear();
    g_orderList.Clear();
}

// Needs a real X display: tests/scripts/app_window_xvfb.sh runs it under Xvfb
// with CORVALEN_SCREENSHOT_DIR set, and checks the pictures it takes.
TEST(GameAppWindowTest, ScreenshotsOfFullscreenAndWindowed) {
    // Skipped unless both the screenshot folder and an X display are given.
    const char* shots = std::getenv("CORVALEN_SCREENSHOT_DIR");
    if (shots == nullptr || std::getenv("DISPLAY") == nullptr) {
        GTEST_SKIP() << "runs under Xvfb from tests/scripts/app_window_xvfb.sh";
    }
    app_test::PrivateFolder();
    // A player exists, so the name entry stays closed and the root page shows.
    app_test::WriteFile(HtmlLog().GetUserFolder() + "profiles.sav",
                        session_test::ProfileFile({CProfile(u"Window")}));
    CTestGameApp app;
    ASSERT_EQ(app.Create(), RESULT_OK);
    // Each frame drains the window's events, renders, and sleeps 10 milliseconds; this test builds
    // no fixture, so no manual clock is set up here.
    const auto runFor = [&app](int frames) {
        for (int i = 0; i < frames; ++i) {
            backend::Event event;
            while (app.GetWindow()->PollEvent(event)) {
            }
            app.RenderFrame();
            backend::Clock().Sleep(10);
        }
    };
    const auto screenshot = [shots](const char* name) {
        // ImageMagick's import grabs the whole root window into the named file; std::system
        // returns 0 when the command succeeds.
        const std::string command =
            std::string("import -window root '") + shots + "/" + name + "' 2>/dev/null";
        return std::system(command.c_str());
    };

    runFor(50);
    EXPECT_TRUE(app.GetWindow()->IsFullscreen());
    EXPECT_EQ(app.GetBackBufferWidth(), 1024);
    EXPECT_EQ(app.GetBackBufferHeight(), 768);
    EXPECT_EQ(screenshot("fullscreen.png"), 0);

    // After the toggle and 50 more frames, the window's client area and the back buffer are both
    // 800x600.
    app.SendMessage(WM_COMMAND, COMMAND_TOGGLE_FULLSCREEN);
    runFor(50);
    int width = 0;
    int height = 0;
    app.GetWindow()->ClientSize(width, height);
    EXPECT_FALSE(app.GetWindow()->IsFullscreen());
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    EXPECT_EQ(app.GetBackBufferWidth(), 800);
    EXPECT_EQ(app.GetBackBufferHeight(), 600);
    EXPECT_EQ(screenshot("windowed.png"), 0);

    app.SendMessage(WM_CLOSE);
}

}  // namespace
