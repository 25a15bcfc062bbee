// A whole game road on the real application: the shipped data, the headless
// drivers, a clock that moves only when told, a fake sound device. Commands
// come as the menu sends them and clicks land on button centres through the
// backend's live input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/backend/image.h"
#include "engine/backend/input.h"
#include "engine/framework/app_test_support.h"
#include "engine/media/fake_audio.h"
#include "engine/media/resource_manager.h"
#include "engine/platform/html_log.h"
#include "engine/platform/input_devices.h"
#include "engine/platform/text_storage.h"
#include "frontend/menu.h"
#include "frontend/menu_command.h"
#include "game/data_file_test_support.h"
#include "game/game_app.h"
#include "game/game_app_fixture.h"
#include "game/session_test_support.h"

namespace {

constexpr std::uint8_t KEY_F5 = 0x3F;
constexpr std::uint8_t KEY_F7 = 0x41;
constexpr std::uint8_t DEBUG_SEQUENCE[] = {0x20, 0x12, 0x30, 0x16, 0x22};

class RoadTest : public game_test::GameAppFixture {
protected:
    void SetUp() override {
        GameAppFixture::SetUp();
        app_test::WriteFile(UserFile("profiles.sav"),
                            session_test::ProfileFile({CProfile(u"Road")}));
        std::filesystem::create_symlink(data_test::ShippedDataFolder().parent_path(),
                                        folder->Path() / "Resources");
    }

    static CGameSession& Session() { return g_gameSession; }
    static CResourceManager& Resources() { return ResourceManager::Instance(); }
    std::uint32_t Mode() const { return g_gameSession.GetGameMode(); }
    static CProfile& Player() { return *g_gameSession.GetCurrentProfile(); }

    // The application started and faded in to the menu; the splash pictures
    // pass while it starts.
    void StartAtTheMenu() {
        clock.step = 0.25;
        ASSERT_NO_FATAL_FAILURE(Start());
        clock.step = 0.0;
        ASSERT_TRUE(FramesUntil([this] { return Mode() == MODE_MENU; }));
    }
    void Frame(double seconds = 0.02) {
        clock.Advance(seconds);
        ASSERT_EQ(app->RenderFrame(), RESULT_OK);
    }
    // Frames until the condition holds; false after 2000 frames.
    bool FramesUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 2000; ++i) {
            if (done()) {
                return true;
            }
            Frame();
        }
        return done();
    }
    bool UntilFadeIsBlack() {
        return FramesUntil([this] { return (Mode() & MODE_FADE_OUT) == 0; });
    }
    // The left button pressed over the button's centre in one frame and let
    // go in the next, which is the frame of the click and lasts `release`.
    void Click(SessionButton which, double release = 0.02) {
        const CGuiButton& button = Session().GetButton(which);
        const float x =
            button.x + static_cast<float>(button.normalSource.right - button.normalSource.left) / 2;
        const float y =
            button.y + static_cast<float>(button.normalSource.bottom - button.normalSource.top) / 2;
        // The fullscreen cursor stands where the pointer is.
        backend::LiveInput().cursorX = x;
        backend::LiveInput().cursorY = y;
        backend::LiveInput().pointerKnown = true;
        Frame();
        backend::LiveInput().buttons[0] = 0x80;
        Frame();
        backend::LiveInput().buttons[0] = 0;
        Frame(release);
    }
    void Key(std::uint8_t key) {
        backend::LiveInput().keys[key] = 0x80;
        Frame();
        backend::LiveInput().keys[key] = 0;
        Frame();
    }
    int SamplePlays(int sample) {
        return audio.channels[Resources().Samples()[static_cast<std::size_t>(sample)].channel]
            .plays;
    }
    bool StreamPlays(unsigned stream) {
        return Resources().GetSoundManager().IsPlaying(SoundType::Stream, stream);
    }
    bool HasTexture(const char* id) {
        const std::int32_t index = Resources().GetIndex(RESOURCE_IMAGE, id);
        return index >= 0 && Resources().Images()[static_cast<std::size_t>(index)].texture;
    }
    static std::string SavedProfiles() { return app_test::ReadFile(UserFile("profiles.sav")); }

    media_test::CFakeAudio audio;
};

TEST_F(RoadTest, ANewGameFromTheMenuToTheShopAndBack) {
    ASSERT_NO_FATAL_FAILURE(StartAtTheMenu());

    // The menu stays visible until the fade is black.
    app->SendMessage(WM_COMMAND, COMMAND_NEW_GAME, 0);
    EXPECT_EQ(Mode(), MODE_MENU | MODE_GAME | MODE_FADE_OUT | MODE_TRAINING | MODE_COMICS_1 |
                          MODE_COMICS_2 | MODE_PET_CHOICE | MODE_MAP | MODE_LOAD_TEXTURES);
    EXPECT_EQ(static_cast<unsigned char>(SavedProfiles().at(35)), 1) << "game started, saved";
    int fadeFrames = 0;
    while (Session().HasModeBits(MODE_FADE_OUT) && fadeFrames < 200) {
        EXPECT_TRUE(Session().HasModeBits(MODE_MENU)) << "frame " << fadeFrames;
        Frame();
        ++fadeFrames;
    }
    EXPECT_GT(fadeFrames, 0);
    Frame();
    EXPECT_FALSE(Session().HasModeBits(MODE_MENU));

    // Comic page 1, page 2 without a fade, back, and on twice.
    ASSERT_TRUE(Session().HasModeBits(MODE_COMICS_1));
    Click(BTN_NEXT);
    EXPECT_FALSE(Session().HasModeBits(MODE_COMICS_1));
    EXPECT_FALSE(Session().HasModeBits(MODE_FADE_OUT));
    Click(BTN_BACK);
    EXPECT_TRUE(Session().HasModeBits(MODE_COMICS_1));
    Click(BTN_NEXT);
    Click(BTN_NEXT);
    EXPECT_FALSE(Session().HasModeBits(MODE_COMICS_1 | MODE_COMICS_2));

    // The turtle; then the loading screen of location 1.
    ASSERT_TRUE(Session().HasModeBits(MODE_PET_CHOICE));
    Click(BTN_TURTLE_PERSON);
    EXPECT_EQ(Player().petKind, 1);
    ASSERT_TRUE(FramesUntil([this] { return !Session().HasModeBits(MODE_PET_CHOICE); }));
    ASSERT_TRUE(FramesUntil([this] { return !Session().HasModeBits(MODE_LOAD_TEXTURES); }));
    EXPECT_EQ(Resources().GetCurrentGroup(), 8);
    EXPECT_NE(Log().find("Loading textures:"), std::string::npos);
    EXPECT_FALSE(HasTexture("PET_FISH_1"));
    EXPECT_FALSE(HasTexture("PET_FISH_3"));

    // The map; PLAY starts the level's tune, the briefing follows 1.2 s later.
    ASSERT_TRUE(FramesUntil([this] { return !Session().HasModeBits(MODE_FADE_OUT); }));
    ASSERT_TRUE(Session().HasModeBits(MODE_MAP));
    Click(BTN_PLAY);
    ASSERT_TRUE(FramesUntil([this] { return !Session().HasModeBits(MODE_MAP); }));
    EXPECT_TRUE(StreamPlays(2));
    const int briefings = SamplePlays(55);
    ASSERT_TRUE(FramesUntil([this] { return Session().HasModeBits(MODE_BRIEFING); }));
    EXPECT_EQ(SamplePlays(55), briefings + 1);
    Click(BTN_OK);
    EXPECT_EQ(Mode(), MODE_GAME | MODE_TRAINING);

    // The debug win in training goes to level index 2, story level 1, with
    // neither map nor shop.
    for (const std::uint8_t key : DEBUG_SEQUENCE) {
        Key(key);
    }
    ASSERT_TRUE(Session().IsDebugOn());
    Key(KEY_F7);
    ASSERT_TRUE(UntilFadeIsBlack());
    Frame();
    EXPECT_EQ(Player().levelIndex, 2);
    EXPECT_EQ(Player().storyLevel, 1);
    EXPECT_FALSE(Session().HasModeBits(MODE_MAP | MODE_SHOP | MODE_TRAINING));

    // The time runs out: the time-up sound and the level-failed overlay.
    ASSERT_TRUE(FramesUntil([this] { return Session().HasModeBits(MODE_BRIEFING); }));
    Click(BTN_OK);
    const int timeUps = SamplePlays(59);
    Session().SetTimeLeft(0.01f);
    ASSERT_TRUE(FramesUntil([this] { return Session().HasModeBits(MODE_LEVEL_FAILED); }));
    EXPECT_EQ(SamplePlays(59), timeUps + 1);
    // The first TRY_AGAIN completes the reveal, the second retries.
    Click(BTN_TRY_AGAIN);
    EXPECT_FALSE(Session().HasModeBits(MODE_RETRY));
    Click(BTN_TRY_AGAIN);
    EXPECT_TRUE(Session().HasModeBits(MODE_RETRY));
    ASSERT_TRUE(UntilFadeIsBlack());
    Frame();
    EXPECT_EQ(Player().levelIndex, 2);
    EXPECT_FALSE(Session().HasModeBits(MODE_MAP | MODE_SHOP));
    EXPECT_TRUE(StreamPlays(2)) << "the level's music again";

    // The debug win: the first OK completes the reveal, the second pays.
    ASSERT_TRUE(FramesUntil([this] { return Session().HasModeBits(MODE_BRIEFING); }));
    Click(BTN_OK);
    Key(KEY_F7);
    ASSERT_TRUE(Session().HasModeBits(MODE_LEVEL_COMPLETE));
    const std::int32_t expert = Session().GetLevel().expert;
    Click(BTN_OK);
    EXPECT_EQ(Player().savings, 0);
    Click(BTN_OK);
    EXPECT_EQ(Player().savings, expert);
    EXPECT_EQ(Player().totalScore, expert);

    // Index 3: the map, then the shop; F5 adds savings; FINISH saves.
    ASSERT_TRUE(UntilFadeIsBlack());
    Frame();
    EXPECT_EQ(Player().levelIndex, 3);
    ASSERT_TRUE(FramesUntil([this] { return !Session().HasModeBits(MODE_FADE_OUT); }));
    ASSERT_TRUE(Session().HasModeBits(MODE_MAP));
    Click(BTN_PLAY);
    ASSERT_TRUE(FramesUntil([this] {
        return !Session().HasModeBits(MODE_MAP) && !Session().HasModeBits(MODE_FADE_OUT);
    }));
    ASSERT_TRUE(Session().HasModeBits(MODE_SHOP));
    Key(KEY_F5);
    EXPECT_EQ(Player().savings, expert + 5000);
    Click(BTN_FINISH);
    ASSERT_TRUE(FramesUntil([this] { return !Session().HasModeBits(MODE_SHOP); }));
    EXPECT_EQ(SavedProfiles().size(), CProfile::RECORD_SIZE);

    // Escape, SAVE_AND_EXIT: the menu's pictures, then the menu at its root.
    ASSERT_TRUE(FramesUntil([this] { return Session().HasModeBits(MODE_BRIEFING); }));
    Click(BTN_OK);
    Key(backend::SCAN_ESCAPE);
    ASSERT_TRUE(Session().HasModeBits(MODE_PAUSED));
    Click(BTN_SAVE_AND_EXIT);
    ASSERT_TRUE(FramesUntil([this] { return Mode() == MODE_MENU; }));
    EXPECT_EQ(Resources().GetCurrentGroup(), 4);
    EXPECT_TRUE(g_menu.GetCurrentId().empty());
    EXPECT_EQ(Player().levelIndex, 3);
    EXPECT_FALSE(Session().IsGameActive());
}

// What the level's clock shows at one moment: its time and the countdowns of
// the orders still on their way.
struct LevelClock {
    float timeLeft = 0.0f;
    std::vector<float> arrivals;

    static LevelClock Now() {
        LevelClock now;
        now.timeLeft = g_gameSession.GetTimeLeft();
        for (std::int32_t i = 0; i < static_cast<std::int32_t>(g_orderList.GetCount()); ++i) {
            const OrderEntry& entry = *g_orderList.GetEntry(i);
            if (!entry.active) {
                now.arrivals.push_back(entry.arrivalDelay);
            }
        }
        std::sort(now.arrivals.begin(), now.arrivals.end(), std::greater<>());
        return now;
    }
};

// No order arrives early: one whose countdown was longer than the level time
// that passed still waits, and none has come nearer by more than that time.
// Cards move up the list as orders come in, so the countdowns are compared
// longest first rather than card by card. The slack covers the rounding of many
// small steps.
void ExpectNoOrderEarly(const LevelClock& before, const LevelClock& after, float passed) {
    const float slack = 1e-3f + 1e-3f * passed;
    for (std::size_t i = 0; i < before.arrivals.size(); ++i) {
        const float countdown = before.arrivals[i];
        if (countdown <= passed + slack) {
            break;
        }
        ASSERT_LT(i, after.arrivals.size()) << "an order due in " << countdown << " s came in";
        EXPECT_GE(after.arrivals[i], countdown - passed - slack) << "order due in " << countdown;
    }
}

TEST_F(RoadTest, TheLevelKeepsTheClocksPaceAndAStallCostsItOneLongFrameAtMost) {
    // The most of its time that one long frame may cost the level.
    constexpr float LONGEST = 0.25f;
    // Where the frames run: play (after OK), the briefing (the long frame is
    // the one of the click on OK), or the level's start delay.
    enum class At { Play, EndedByOk, EarlyInTheDelay, EndingTheDelay };
    struct Case {
        const char* name;
        At at;
        double frame;     // the length of every frame
        double clock;     // the clock's time over all of them
        float levelTime;  // what the level's time moves on by
        float within;
        // Frame lengths taken in turn instead, over and over.
        std::vector<double> frames = {};
    };
    // Frame lengths as a game held to a fifth of a core sees them (cpulimit
    // -l 20): 17 ms while it runs, and one frame in ten to twenty that spans
    // a stop of a quarter of a second or more.
    const std::vector<double> STOPS_WITHIN_THE_LIMIT = {
        0.017, 0.017, 0.017, 0.042, 0.017, 0.017, 0.24,  0.017, 0.017,
        0.25,  0.033, 0.017, 0.017, 0.201, 0.017, 0.017, 0.017, 0.25};  // 1.22 s
    const std::vector<double> STOPS_BEYOND_THE_LIMIT = {0.017, 0.017, 0.017, 0.017, 0.017, 0.017,
                                                        0.017, 0.017, 0.017, 0.017, 0.6};  // 0.77 s
    const Case cases[] = {
        // A steady frame rate, fast or slow, plays in real time.
        {"steady 50 frames a second", At::Play, 0.02, 10.0, 10.0f, 0.02f},
        {"steady 10 frames a second", At::Play, 0.1, 10.0, 10.0f, 0.1f},
        {"steady 6.7 frames a second", At::Play, 0.15, 10.0, 10.0f, 0.15f},
        {"steady 4 frames a second", At::Play, 0.25, 10.0, 10.0f, 0.25f},
        // A process held to a fifth of a core runs in bursts of quick frames
        // and is stopped between them: stops within the limit are played in
        // real time, and a longer one moves the level on by the limit.
        {"a fifth of a core, no stop beyond the limit", At::Play, 0.0, 8 * 1.22, 8 * 1.22f, 0.01f,
         STOPS_WITHIN_THE_LIMIT},
        {"a fifth of a core, stops beyond it", At::Play, 0.0, 13 * 0.77, 13 * 0.42f, 0.01f,
         STOPS_BEYOND_THE_LIMIT},
        // A busy machine, a suspend or a debugger break hands the game one
        // frame with the whole stall in it.
        {"a stall in play", At::Play, 30.0, 30.0, LONGEST, 1e-4f},
        {"a frozen briefing, OK handled in the frame that ends it", At::EndedByOk, 30.0, 30.0,
         LONGEST, 1e-4f},
        // The level's time runs from the end of the delay, so a frame that
        // ends the delay takes from it only the part past that end.
        {"a stall early in the start delay", At::EarlyInTheDelay, 30.0, 30.0, 0.0f, 1e-4f},
        {"a stall in the frame that ends the start delay", At::EndingTheDelay, 30.0, 30.0, LONGEST,
         1e-4f},
    };
    CProfile player(u"Road");
    player.gameStarted = 1;
    player.levelIndex = 3;
    player.storyLevel = 2;
    app_test::WriteFile(UserFile("profiles.sav"), session_test::ProfileFile({player}));
    ASSERT_NO_FATAL_FAILURE(StartAtTheMenu());
    app->SendMessage(WM_COMMAND, COMMAND_CONTINUE_GAME, 0);
    ASSERT_TRUE(FramesUntil([this] {
        return Session().HasModeBits(MODE_MAP) &&
               !Session().HasModeBits(MODE_LOAD_TEXTURES | MODE_FADE_OUT);
    }));
    Click(BTN_PLAY);
    ASSERT_TRUE(FramesUntil([this] {
        return Session().HasModeBits(MODE_SHOP) && !Session().HasModeBits(MODE_MAP | MODE_FADE_OUT);
    }));
    Click(BTN_FINISH);
    const auto inTheDelay = [](float below) {
        return [below] {
            const float delay = g_gameSession.GetLevelStartDelay();
            return delay > 0.0f && delay < below;
        };
    };
    const auto briefing = [] { return g_gameSession.HasModeBits(MODE_BRIEFING); };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float delay = 0.0f;
        if (c.at == At::EarlyInTheDelay || c.at == At::EndingTheDelay) {
            // Ending the delay, the long frame goes past its end by a good part.
            const float below =
                c.at == At::EndingTheDelay ? LONGEST / 2 : CGameSession::LEVEL_START_DELAY;
            ASSERT_TRUE(FramesUntil(inTheDelay(below)));
            delay = Session().GetLevelStartDelay();
            ASSERT_GT(delay, c.at == At::EarlyInTheDelay ? LONGEST : 0.0f);
        } else {
            ASSERT_TRUE(FramesUntil(briefing));
            if (c.at == At::Play) {
                Click(BTN_OK);
                ASSERT_FALSE(briefing());
            }
        }
        const LevelClock before = LevelClock::Now();
        ASSERT_GT(before.timeLeft, c.levelTime + 1.0f) << "the level must last the frames out";
        if (c.at == At::EndedByOk) {
            Click(BTN_OK, c.frame);
            EXPECT_FALSE(briefing());
        } else {
            std::size_t next = 0;
            for (double spent = 0.0; spent < c.clock - 1e-9;) {
                const double frame =
                    c.frames.empty() ? c.frame : c.frames[next++ % c.frames.size()];
                Frame(frame);
                spent += frame;
            }
        }
        const LevelClock after = LevelClock::Now();

        const float expected = c.at == At::EndingTheDelay ? c.levelTime - delay : c.levelTime;
        const float passed = before.timeLeft - after.timeLeft;
        EXPECT_NEAR(passed, expected, c.within);
        if (c.at == At::EarlyInTheDelay) {
            EXPECT_NEAR(Session().GetLevelStartDelay(), delay - LONGEST, 1e-4f);
        } else if (c.at == At::EndingTheDelay) {
            EXPECT_TRUE(briefing());
        }
        ExpectNoOrderEarly(before, after, passed);

        // Time runs out and the level starts over.
        if (Session().GetLevelStartDelay() > 0.0f) {
            ASSERT_TRUE(FramesUntil(briefing));
        }
        if (briefing()) {
            Click(BTN_OK);
        }
        // Orders that came in would keep the shop open until they ran out.
        g_orderList.Clear();
        Session().SetTimeLeft(0.01f);
        ASSERT_TRUE(FramesUntil([this] { return Session().HasModeBits(MODE_LEVEL_FAILED); }));
        Click(BTN_TRY_AGAIN);
        Click(BTN_TRY_AGAIN);
        ASSERT_TRUE(Session().HasModeBits(MODE_RETRY));
        ASSERT_TRUE(UntilFadeIsBlack());
        Frame();
    }
}

TEST_F(RoadTest, AContinuedGameShowsTheComicPageOfItsNewLocation) {
    struct Case {
        std::int32_t index;
        std::int32_t story;
        std::uint32_t page;
        const char* picture;
    };
    const Case cases[] = {
        {20, 16, MODE_COMICS_3, "comics_3.png"},
        {39, 31, MODE_COMICS_4, "comics_4.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        // A game saved at the first level of a location, as a restart, a
        // SAVE_AND_EXIT or a closed window leaves it.
        CProfile player(u"Road");
        player.gameStarted = 1;
        player.levelIndex = c.index;
        player.storyLevel = c.story;
        app_test::WriteFile(HtmlLog().GetUserFolder() + "profiles.sav",
                            session_test::ProfileFile({player}));
        session_test::ResetGlobalSession();
        g_menu = CMenu{};
        ASSERT_NO_FATAL_FAILURE(StartAtTheMenu());

        app->SendMessage(WM_COMMAND, COMMAND_CONTINUE_GAME, 0);
        ASSERT_TRUE(Session().HasModeBits(c.page));
        // The page once it has faded in completely.
        ASSERT_TRUE(FramesUntil([this] {
            return !Session().HasModeBits(MODE_MENU | MODE_FADE_OUT) &&
                   Session().GetFadeLevel() >= 255.0f;
        }));
        ASSERT_TRUE(Session().HasModeBits(c.page));
        std::vector<std::uint32_t> frame;
        ASSERT_TRUE(app->GetDevice()->ReadPixels(frame));
        backend::DecodedImage picture;
        ASSERT_EQ(backend::DecodeImageFile(
                      (data_test::ShippedDataFolder() / "Images" / c.picture).string(), picture),
                  backend::DecodeResult::Ok);
        ASSERT_EQ(frame.size(), picture.pixels.size());
        // Every pixel but those of the NEXT button in the corner shows the
        // picture.
        const CGuiButton& next = Session().GetButton(BTN_NEXT);
        std::size_t matching = 0;
        std::size_t compared = 0;
        for (std::size_t i = 0; i < frame.size(); ++i) {
            const auto x = static_cast<float>(i % static_cast<std::size_t>(picture.width));
            const auto y = static_cast<float>(i / static_cast<std::size_t>(picture.width));
            if (x >= next.x && y >= next.y) {
                continue;
            }
            ++compared;
            int worst = 0;
            for (const int shift : {0, 8, 16}) {
                const int shown = static_cast<int>((frame[i] >> shift) & 0xFF);
                const int source = static_cast<int>((picture.pixels[i] >> shift) & 0xFF);
                worst = std::max(worst, std::abs(shown - source));
            }
            matching += worst <= 2 ? 1 : 0;
        }
        EXPECT_GT(matching, compared * 99 / 100) << matching << " of " << compared;
        // Gone as a close takes it, its pictures released: the next start
        // reads the index afresh and would drop them with their records.
        ResourceManager::Instance().Release();
        app.reset();
    }
}

}  // namespace
