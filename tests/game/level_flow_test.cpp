// The level and screen flow of the session on a levels.xml laid out like the
// game's: game start by level, the level logic of play frames, the level end,
// the retry, game over, the game completed, Escape and the debug keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/backend/input.h"
#include "engine/framework/app_test_support.h"
#include "engine/media/fake_audio.h"
#include "engine/media/resource_manager.h"
#include "engine/platform/file_step_faults.h"
#include "engine/platform/html_log.h"
#include "engine/platform/input_devices.h"
#include "frontend/high_scores.h"
#include "game/data_file_test_support.h"
#include "game/game_session.h"
#include "game/hint_manager.h"
#include "game/level_base.h"
#include "game/session_test_support.h"
#include "shopfloor/aquarium_set.h"
#include "shopfloor/order_list.h"

namespace {

constexpr std::int32_t BONUS_INDEX = 8;
constexpr std::int32_t LEVEL_COUNT = 56;

// 56 levels: location 1 from index 1 (training), location 2 from index 20,
// location 3 from index 39; one bonus level at index 8. Every story level
// wants 100 and 200 in two minutes and orders one fish.
std::string LevelsXml() {
    std::string xml =
        "<Levels><Setup location=\"1\" location_level=\"0\" food_types=\"2\" brush_types=\"0\" "
        "medic_types=\"0\" machine_ingridients=\"2\" base_aquariums=\"2\"/>";
    for (std::int32_t index = 1; index <= LEVEL_COUNT; ++index) {
        if (index == 20 || index == 39) {
            xml += "<Setup location=\"" + std::to_string(index == 20 ? 2 : 3) + "\"/>";
        }
        if (index == BONUS_INDEX) {
            xml +=
                "<BonusLevel need_time=\"2\" need=\"100\" expert=\"200\">"
                "<Turtle type=\"0\" path=\"0\" speed=\"10\" energy=\"1\" rest=\"1\" "
                "creation_time=\"0\"/></BonusLevel>";
            continue;
        }
        xml +=
            "<Level need_time=\"2\" need=\"100\" expert=\"200\">"
            "<Task fish_type=\"FISH_1\" amount=\"1\" creation_time=\"1\"/></Level>";
    }
    return xml + "</Levels>";
}

class LevelFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        app_test::PrivateFolder();
        HtmlLog().Start();
        session_test::RemoveSaves();
        folder = std::make_unique<app_test::CScopedWorkingFolder>();
        folder->WriteData("levels.xml", LevelsXml());
        ASSERT_EQ(g_levelBase.Load(), LEVEL_COUNT);
        // An application run before leaves its records behind.
        Resources().Samples().clear();
        Resources().Streams().clear();
        ASSERT_TRUE(Sound().Init());
        for (int i = 0; i < 60; ++i) {
            SampleRecord record;
            std::tie(record.sample, record.channel) = Sound().LoadSample("s" + std::to_string(i));
            Resources().Samples().push_back(record);
        }
        for (int i = 0; i < 7; ++i) {
            StreamRecord record;
            record.stream = Sound().LoadStream("m" + std::to_string(i));
            Resources().Streams().push_back(record);
        }
        session_test::ResetGlobalSession();
        g_highScores = CHighScores{};
        // The twelve placeholder rows of a first start.
        g_highScores.Load(HtmlLog().GetUserFolder() + HIGH_SCORES_FILE);
        g_orderList.Clear();
        g_aquariumSet = CAquariumSet{};
        Resources().SetCurrentGroup(0);
        ASSERT_TRUE(session().AddProfile(u"Mu"));
    }
    void TearDown() override {
        Sound().Shutdown();
        Resources().Samples().clear();
        Resources().Streams().clear();
        g_orderList.Clear();
        g_aquariumSet = CAquariumSet{};
        session_test::ResetGlobalSession();
        g_levelBase.Clear();
        session_test::RemoveSaves();
    }

    static CGameSession& session() { return g_gameSession; }
    static CProfile& Player() { return *g_gameSession.GetCurrentProfile(); }
    static CResourceManager& Resources() { return ResourceManager::Instance(); }
    static CSoundManager& Sound() { return Resources().GetSoundManager(); }
    int SamplePlays(int i) { return audio.channels[Resources().Samples()[i].channel].plays; }
    static std::string UserFile(const char* name) { return HtmlLog().GetUserFolder() + name; }
    static std::string SavedProfiles() { return app_test::ReadFile(UserFile(PROFILES_FILE)); }
    // Rows of the table, in memory and on file, holding the score.
    static int RowsWith(const std::vector<ScoreRecord>& rows, std::uint32_t score) {
        return static_cast<int>(std::count_if(
            rows.begin(), rows.end(), [score](const auto& row) { return row.score == score; }));
    }
    static int RowsOnFileWith(std::uint32_t score) {
        CHighScores stored;
        stored.Load(UserFile(HIGH_SCORES_FILE));
        return RowsWith(stored.GetRows(), score);
    }
    // A game well under way, stored in profiles.sav.
    void SaveGameAt(std::int32_t index, std::int32_t story) {
        Player().gameStarted = 1;
        Player().levelIndex = index;
        Player().storyLevel = story;
        Player().totalScore = 54321;
        Player().savings = 9000;
        ASSERT_TRUE(session().SaveProfiles(PROFILES_FILE));
    }

    // One session frame and its debug keys; `keys` go down in it.
    void Frame(float elapsed, std::initializer_list<std::uint8_t> keys = {}) {
        input.previousKeys = input.currentKeys;
        input.currentKeys.fill(0);
        for (const std::uint8_t key : keys) {
            input.currentKeys[key] = 0x80;
        }
        session().Update(nullptr, nullptr, input, Vec2{1.0f, 1.0f}, Vec2{}, elapsed);
        session().HandleKeys(nullptr, input, elapsed);
    }
    // A level started for play with its start delay and briefing over, no
    // order in it and no key held.
    void Play(std::int32_t index, std::int32_t story) {
        input = InputState{};
        Player().levelIndex = index;
        Player().storyLevel = story;
        session().SetGameMode(0);
        ASSERT_TRUE(session().StartGame(false, true));
        session().SetGameMode(MODE_GAME);
        session().SetLevelStartDelay(0.0f);
        g_orderList.Clear();
    }

    std::unique_ptr<app_test::CScopedWorkingFolder> folder;
    media_test::CFakeAudio audio;
    InputState input;
};

TEST_F(LevelFlowTest, StartGameQueuesTheScreensOfTheLevel) {
    constexpr std::uint32_t GAME = MODE_GAME | MODE_FADE_OUT | MODE_LOAD_TEXTURES;
    constexpr std::uint32_t NEW_GAME =
        MODE_TRAINING | MODE_COMICS_1 | MODE_COMICS_2 | MODE_PET_CHOICE | MODE_MAP;
    struct Case {
        std::int32_t index;
        std::int32_t story;
        bool fromMenu;
        bool direct;
        std::uint32_t mode;
        std::int32_t indexAfter;
        std::int32_t group;
        std::int32_t trainingStep;
    };
    const Case cases[] = {
        {1, 1, true, false, MODE_MENU | GAME | NEW_GAME, 1, 8, 0},
        {2, 1, true, false, MODE_MENU | GAME | NEW_GAME, 1, 8, 0},
        {2, 1, false, false, GAME, 2, 8, -1},
        {1, 1, false, true, GAME, 1, 8, -1},
        {25, 17, true, false, MODE_MENU | GAME | MODE_TRAINING | MODE_MAP, 24, 16, 26},
        {25, 17, false, false, GAME, 25, 16, -1},
        {20, 16, false, false, GAME | MODE_MAP | MODE_COMICS_3, 20, 16, -1},
        {39, 31, false, false, GAME | MODE_MAP | MODE_COMICS_4, 39, 32, -1},
        {56, 45, false, false, GAME | MODE_MAP | MODE_SHOP, 56, 32, -1},
        {5, 4, false, false, GAME | MODE_MAP | MODE_SHOP, 5, 8, -1},
        {BONUS_INDEX, 7, false, false, GAME, BONUS_INDEX, 64, -1},
    };
    for (const Case& c : cases) {
        Player().levelIndex = c.index;
        Player().storyLevel = c.story;
        session().SetGameMode(c.fromMenu ? MODE_MENU : MODE_GAME | MODE_NEXT_LEVEL);
        ASSERT_TRUE(session().StartGame(false, c.direct));
        EXPECT_EQ(session().GetGameMode(), c.mode) << std::hex << c.index << " " << c.story;
        EXPECT_EQ(Player().levelIndex, c.indexAfter) << c.index;
        EXPECT_EQ(session().GetTextureGroup(), c.group) << c.index;
        EXPECT_EQ(session().GetTrainingStep(), c.trainingStep) << c.index;
        EXPECT_TRUE(session().IsGameActive());
        EXPECT_FLOAT_EQ(session().GetTimeLeft(), 120.0f);
        EXPECT_FLOAT_EQ(session().GetLevelStartDelay(), 1.2f);
    }

    // The loaded group needs no loading screen.
    Resources().SetCurrentGroup(8);
    Player().levelIndex = 5;
    session().SetGameMode(0);
    ASSERT_TRUE(session().StartGame(false, false));
    EXPECT_FALSE(session().HasModeBits(MODE_LOAD_TEXTURES));
}

TEST_F(LevelFlowTest, StartGameUpgradesTheFirstLevelOfLocation3AndTheLastLevel) {
    Player().levelIndex = 39;
    Player().storyLevel = 31;
    session().SetGameMode(0);
    ASSERT_TRUE(session().StartGame(false, false));
    EXPECT_EQ(Player().slotLevels[1], 1) << "slots 1 and 2 were unbought";
    EXPECT_EQ(Player().slotLevels[2], 0);
    Player().slotLevels[1] = 0;
    Player().slotLevels[2] = 2;
    ASSERT_TRUE(session().StartGame(false, false));
    EXPECT_EQ(Player().slotLevels[1], 0) << "slot 2 was bought";

    Player().levelIndex = 56;
    Player().storyLevel = 45;
    ASSERT_TRUE(session().StartGame(false, false));
    for (const std::int32_t level : Player().slotLevels) {
        EXPECT_EQ(level, 4);
    }
    EXPECT_EQ(Player().audioSystemLevel, 3);
    EXPECT_EQ(Player().computerLevel, 1);
    EXPECT_EQ(Player().footwearLevel, 3);
    EXPECT_EQ(Player().machineLevel, 3);
    EXPECT_EQ(Player().petLevel, 6);

    // The retry clears the level's cash and plays without any screen.
    Player().levelCash = 77;
    ASSERT_TRUE(session().StartGame(false, true));
    EXPECT_EQ(Player().levelCash, 0);
    EXPECT_EQ(session().GetGameMode(), MODE_GAME | MODE_FADE_OUT | MODE_LOAD_TEXTURES);
}

TEST_F(LevelFlowTest, CashPastBothGoalsRingsTheExpertSoundThenTheNeedSound) {
    Play(5, 4);
    g_orderList.AddOrder(0, 1, 1000.0f, false);  // the level goes on
    session().AddCash(500);
    Frame(0.01f);
    EXPECT_EQ(SamplePlays(29), 1);
    EXPECT_EQ(SamplePlays(28), 0);
    Frame(0.01f);
    EXPECT_EQ(SamplePlays(28), 1);
    Frame(0.01f);
    EXPECT_EQ(SamplePlays(29), 1);
    EXPECT_EQ(SamplePlays(28), 1);
}

TEST_F(LevelFlowTest, GoalAndTimeBarsDivideOnlyByWhatIsThere) {
    Play(5, 4);
    g_orderList.AddOrder(0, 1, 1000.0f, false);
    struct Case {
        std::int32_t need;
        std::int32_t expert;
        float shown;
        std::int32_t right;
    };
    // The bar's left edge is 8: 129 pixels for need, 139 more for expert.
    const Case cases[] = {
        {100, 200, 50.0f, 8 + 64},
        {100, 200, 100.0f, 8 + 129},
        {100, 200, 150.0f, 8 + 198},
        {100, 200, 900.0f, 8 + 268},
        {100, 100, 101.0f, 8 + 268},  // coinciding goals: full once
                                      // need is passed
        {100, 80, 150.0f, 8 + 129},   // expert below need: the expert part stays empty
    };
    CGuiImage& goalBar = session().GetImage(IMG_GOAL_BAR);
    for (const Case& c : cases) {
        session().GetLevel().need = c.need;
        session().GetLevel().expert = c.expert;
        Player().shownCash = c.shown;
        Player().levelCash = static_cast<std::int32_t>(c.shown);
        Frame(0.0f);
        EXPECT_EQ(goalBar.source.right, c.right) << c.need << " " << c.expert << " " << c.shown;
    }
    // A need of 0 leaves the first part where it was.
    session().GetLevel().need = 0;
    Player().shownCash = 0.0f;
    Player().levelCash = 0;
    const std::int32_t before = goalBar.source.right;
    Frame(0.0f);
    EXPECT_EQ(goalBar.source.right, before);

    // A level without a time shows an empty bar.
    CGuiImage& timeBar = session().GetImage(IMG_TIME_BAR);
    session().SetTotalTime(0.0f);
    session().SetTimeLeft(5.0f);
    Frame(0.0f);
    EXPECT_EQ(timeBar.source.right, timeBar.source.left);
    session().SetTotalTime(100.0f);
    session().SetTimeLeft(50.0f);
    Frame(0.0f);
    EXPECT_EQ(timeBar.source.right, timeBar.source.left + 141);
    // An endless time shows a full bar.
    session().SetTotalTime(std::numeric_limits<float>::infinity());
    session().SetTimeLeft(std::numeric_limits<float>::infinity());
    Frame(0.0f);
    EXPECT_EQ(timeBar.source.right, timeBar.source.left + 282);
}

TEST_F(LevelFlowTest, TheTimeBonusPoursAtAHundredASecondUpToTheLevelTime) {
    Play(5, 4);
    g_orderList.AddOrder(0, 1, 1000.0f, false);
    struct Case {
        float left;
        float pool;
        float elapsed;
        float leftAfter;
        float poolAfter;
    };
    // The level counts down by the frame's time first.
    const Case cases[] = {
        {50.0f, 30.0f, 0.1f, 59.9f, 20.0f},
        {50.0f, 5.0f, 0.1f, 54.9f, 0.0f},
        {115.0f, 30.0f, 0.1f, 120.0f, 20.0f},  // capped at the level's 120 s
        {0.0f, 30.0f, 0.1f, 0.0f, 30.0f},      // the time is out: nothing poured
    };
    for (const Case& c : cases) {
        session().SetTimeLeft(c.left);
        session().SetTimeBonus(c.pool);
        Frame(c.elapsed);
        EXPECT_NEAR(session().GetTimeLeft(), c.leftAfter, 1e-4f) << c.left << " " << c.pool;
        EXPECT_NEAR(session().GetTimeBonus(), c.poolAfter, 1e-4f) << c.left << " " << c.pool;
    }
}

TEST_F(LevelFlowTest, TheTimeRunsOutOnlyOutsideTraining) {
    Play(5, 4);
    g_orderList.AddOrder(0, 1, 1000.0f, false);
    session().SetTimeLeft(0.05f);
    Frame(0.1f);
    EXPECT_EQ(session().GetTimeLeft(), 0.0f);
    EXPECT_EQ(SamplePlays(59), 1);
    EXPECT_EQ(g_orderList.CountActive(), 0);
    EXPECT_TRUE(g_orderList.IsDone()) << "the order that had not come is dropped";

    Play(1, 1);
    session().SetGameMode(MODE_GAME | MODE_TRAINING);
    g_orderList.AddOrder(0, 1, 1000.0f, false);
    session().SetTimeLeft(0.05f);
    Frame(0.1f);
    EXPECT_NEAR(session().GetTimeLeft(), -0.05f, 1e-5f);
    EXPECT_EQ(SamplePlays(59), 1);
    EXPECT_FALSE(g_orderList.IsDone());
}

TEST_F(LevelFlowTest, TheLevelEndShowsTwoPopupsThenItsOverlay) {
    struct Case {
        std::int32_t cash;
        unsigned sample;
        std::uint32_t overlay;
    };
    // Cash exactly at the need goal wins.
    const Case cases[] = {
        {150, 27, MODE_LEVEL_COMPLETE},
        {100, 27, MODE_LEVEL_COMPLETE},
        {99, 26, MODE_LEVEL_FAILED},
    };
    for (const Case& c : cases) {
        Play(5, 4);
        Player().levelCash = c.cash;
        const int before = SamplePlays(static_cast<int>(c.sample));
        // Orders served and aquariums empty: the level ends.
        Frame(0.05f);
        EXPECT_EQ(session().GetEndState(), 1);
        EXPECT_EQ(SamplePlays(static_cast<int>(c.sample)), before + 1);
        Frame(0.06f);
        EXPECT_EQ(session().GetEndState(), 1) << "the end timer was still 1.95";
        Frame(0.0f);
        EXPECT_EQ(session().GetEndState(), 2) << "1.89";
        EXPECT_EQ(session().GetGameMode(), MODE_GAME);
        while (session().GetGameMode() == MODE_GAME) {
            Frame(0.1f);
        }
        EXPECT_LE(session().GetEndTimer(), 0.0f);
        EXPECT_EQ(session().GetGameMode(), MODE_GAME | MODE_PAUSED | c.overlay) << c.cash;
    }

    // A won training level goes straight on to the next level.
    Play(1, 1);
    session().SetGameMode(MODE_GAME | MODE_TRAINING);
    Player().levelCash = 150;
    for (int i = 0; i < 21; ++i) {
        Frame(0.1f);
    }
    EXPECT_EQ(session().GetEndState(), 0);
    EXPECT_EQ(session().GetGameMode(), MODE_GAME | MODE_TRAINING | MODE_NEXT_LEVEL | MODE_FADE_OUT);
}

TEST_F(LevelFlowTest, EscapeActsOnlyOnPlayAndThePauseOverlay) {
    const std::pair<std::uint32_t, std::uint32_t> cases[] = {
        {0x8, 0x28},  {0x28, 0x8},        {0x108, 0x128},     {0x128, 0x108},
        {0x68, 0x68}, {0x80028, 0x80028}, {0x48008, 0x48008}, {0x8008, 0x8008},
    };
    for (const auto& [mode, after] : cases) {
        Play(5, 4);
        g_orderList.AddOrder(0, 1, 1000.0f, false);
        session().SetGameMode(mode);
        Frame(0.0f, {backend::SCAN_ESCAPE});
        EXPECT_EQ(session().GetGameMode() & ~MODE_BRIEFING, after & ~MODE_BRIEFING)
            << std::hex << mode;
    }
    EXPECT_EQ(SamplePlays(55), 2) << "each pause from play";
}

TEST_F(LevelFlowTest, NextLevelCountsStoryLevelsOnly) {
    struct Case {
        std::int32_t index;
        std::int32_t story;
        std::int32_t storyAfter;
    };
    // Training levels and bonus levels leave the story level; a retried
    // training level (no training bit) does too.
    const Case cases[] = {{1, 1, 1},           {2, 1, 2}, {24, 19, 19},
                          {BONUS_INDEX, 7, 7}, {5, 4, 5}, {5, INT32_MAX, INT32_MAX}};
    for (const Case& c : cases) {
        Play(c.index, c.story);
        session().SetGameMode(MODE_GAME | MODE_NEXT_LEVEL);
        Frame(0.0f);
        EXPECT_EQ(Player().storyLevel, c.storyAfter) << c.index;
        EXPECT_EQ(Player().levelIndex, c.index + 1);
        EXPECT_TRUE(session().HasModeBits(MODE_FADE_OUT)) << "the next level fades in";
    }
}

// An edited profile may name a level index at the top of its range. The next
// level holds it there: it is no level of the base, so the game goes back to
// the menu with the profile as it was, never wrapped round to a level below 1
// that the next start would turn into level 1.
TEST_F(LevelFlowTest, TheNextLevelHoldsALevelIndexAtTheTopOfItsRange) {
    HtmlLog().Start();
    Play(5, 4);
    Player().levelIndex = INT32_MAX;
    session().SetGameMode(MODE_GAME | MODE_NEXT_LEVEL);
    Frame(0.0f);
    EXPECT_EQ(Player().levelIndex, INT32_MAX);
    EXPECT_EQ(Player().storyLevel, 5);
    EXPECT_TRUE(session().HasModeBits(MODE_EXIT_TO_MENU));
    EXPECT_EQ(data_test::LogTextsIn("Red"),
              std::vector<std::string>{"Level 2147483647 is not in the level base"});
}

TEST_F(LevelFlowTest, TheDebugSkipJumpsToTheNextLocation) {
    const std::int32_t DEBUG_KEYS[] = {0x20, 0x12, 0x30, 0x16, 0x22};
    for (const std::int32_t key : DEBUG_KEYS) {
        Frame(0.0f, {static_cast<std::uint8_t>(key)});
    }
    ASSERT_TRUE(session().IsDebugOn());
    struct Case {
        std::int32_t story;
        std::int32_t storyAfter;
        std::int32_t indexAfter;
    };
    const Case cases[] = {{5, 16, 20}, {20, 31, 39}};
    for (const Case& c : cases) {
        Play(10, c.story);
        Frame(0.0f, {0x40});
        ASSERT_TRUE(session().IsDebugSkipPending());
        Frame(0.0f);
        ASSERT_TRUE(session().IsDebugSkipPending()) << "served once the fade is black";
        session().ClearModeBits(MODE_FADE_OUT);
        Frame(0.0f);
        EXPECT_FALSE(session().IsDebugSkipPending());
        EXPECT_EQ(Player().storyLevel, c.storyAfter);
        EXPECT_EQ(Player().levelIndex, c.indexAfter);
    }
    // Past the last location there is no level 57: the game is completed.
    Play(40, 40);
    Player().totalScore = 4321;
    Frame(0.0f, {0x40});
    session().ClearModeBits(MODE_FADE_OUT);
    Frame(0.0f);
    EXPECT_TRUE(session().HasModeBits(MODE_GAME_COMPLETED));
    EXPECT_EQ(Player().levelIndex, 1) << "the profile starts over";

    // Typing the sequence again switches the mode off; a key out of turn
    // starts it over.
    Frame(0.0f, {0x20});
    Frame(0.0f, {0x30});
    for (const std::int32_t key : DEBUG_KEYS) {
        Frame(0.0f, {static_cast<std::uint8_t>(key)});
    }
    EXPECT_FALSE(session().IsDebugOn());
}

TEST_F(LevelFlowTest, TheDebugWinAndSavingsKeys) {
    session().SetDebug(true);
    Play(5, 4);
    g_orderList.AddOrder(0, 1, 1000.0f, false);
    Frame(0.0f, {0x41});
    EXPECT_EQ(session().GetGameMode(), MODE_GAME | MODE_LEVEL_COMPLETE | MODE_PAUSED);
    EXPECT_EQ(Player().levelCash, 200);
    EXPECT_TRUE(session().GetStatistics().expertReached);
    EXPECT_EQ(SamplePlays(27), 1);

    session().SetGameMode(MODE_GAME | MODE_SHOP);
    const std::int32_t savings = Player().savings;
    Frame(0.0f, {0x3F});
    EXPECT_EQ(Player().savings, savings + 5000);
    session().SetGameMode(MODE_GAME | MODE_SHOP | MODE_MAP);
    Frame(0.0f, {0x3F});
    EXPECT_EQ(Player().savings, savings + 5000) << "not while the map comes first";

    // In training the win goes straight to the next level.
    Play(1, 1);
    session().SetGameMode(MODE_GAME | MODE_TRAINING);
    g_orderList.AddOrder(0, 1, 1000.0f, false);
    Frame(0.0f, {0x41});
    EXPECT_EQ(session().GetGameMode(), MODE_GAME | MODE_TRAINING | MODE_NEXT_LEVEL | MODE_FADE_OUT);
}

TEST_F(LevelFlowTest, TheLastLevelCompletesTheGameWithItsHighScore) {
    Play(LEVEL_COUNT, 45);
    Player().totalScore = 98765;
    session().SetGameMode(MODE_GAME | MODE_NEXT_LEVEL);
    Frame(0.0f);
    EXPECT_EQ(session().GetGameMode(), MODE_GAME | MODE_FADE_OUT | MODE_GAME_COMPLETED |
                                           MODE_LOAD_TEXTURES | MODE_GAME_OVER_PAGE);
    EXPECT_FALSE(session().IsGameActive());
    EXPECT_EQ(session().GetTextureGroup(), 4);
    EXPECT_TRUE(g_highScores.IsVisible());
    ASSERT_FALSE(g_highScores.GetRows().empty());
    EXPECT_EQ(g_highScores.GetRows().front().Name(), u"Mu");
    EXPECT_EQ(g_highScores.GetRows().front().score, 98765u);
    EXPECT_TRUE(std::filesystem::exists(HtmlLog().GetUserFolder() + HIGH_SCORES_FILE));
    EXPECT_EQ(Player().levelIndex, 1);
    EXPECT_EQ(Player().totalScore, 0);

    // With the menu's pictures loaded the menu still follows the last page.
    Resources().SetCurrentGroup(4);
    Play(LEVEL_COUNT, 45);
    session().SetGameMode(MODE_GAME | MODE_NEXT_LEVEL);
    Frame(0.0f);
    EXPECT_EQ(session().GetGameMode(),
              MODE_GAME | MODE_FADE_OUT | MODE_GAME_COMPLETED | MODE_GAME_OVER_PAGE);
}

TEST_F(LevelFlowTest, ARetryWithoutTriesIsGameOver) {
    Play(5, 4);
    Player().tries = 0;
    Player().totalScore = 1234;
    session().SetGameMode(MODE_GAME | MODE_LEVEL_FAILED | MODE_RETRY);
    Frame(0.0f);
    // The menu's pictures come back before the menu shows.
    EXPECT_EQ(session().GetGameMode(), MODE_GAME | MODE_LOAD_TEXTURES | MODE_GAME_OVER_PAGE);
    EXPECT_FALSE(session().IsGameActive());
    EXPECT_EQ(g_highScores.GetRows().front().score, 1234u);
    EXPECT_EQ(Player().tries, 3) << "reset";
    EXPECT_EQ(Player().levelIndex, 1);

    Play(5, 4);
    Player().tries = 0;
    Resources().SetCurrentGroup(4);
    session().SetGameMode(MODE_GAME | MODE_LEVEL_FAILED | MODE_RETRY);
    Frame(0.0f);
    EXPECT_EQ(session().GetGameMode(), MODE_MENU);

    // With tries left the level starts again, its cash cleared.
    Play(5, 4);
    Player().levelCash = 40;
    session().SetGameMode(MODE_GAME | MODE_LEVEL_FAILED | MODE_RETRY);
    Frame(0.0f);
    EXPECT_EQ(Player().levelIndex, 5);
    EXPECT_EQ(Player().levelCash, 0);
    EXPECT_EQ(session().GetGameMode(), MODE_GAME | MODE_FADE_OUT | MODE_LOAD_TEXTURES);
}

TEST_F(LevelFlowTest, GameOverStoresTheNewGameSoARestartDoesNotResumeTheLostOne) {
    Play(5, 4);
    Player().gameStarted = 1;
    Player().tries = 0;
    Player().totalScore = 1234;
    ASSERT_TRUE(session().SaveProfiles(PROFILES_FILE));
    session().SetGameMode(MODE_GAME | MODE_LEVEL_FAILED | MODE_RETRY);
    Frame(0.0f);
    ASSERT_TRUE(session().HasModeBits(MODE_GAME_OVER_PAGE));

    // The program starts again.
    CGameSessionBase restarted;
    ASSERT_EQ(restarted.LoadProfiles(PROFILES_FILE), 1);
    const CProfile& stored = *restarted.GetCurrentProfile();
    EXPECT_EQ(stored.gameStarted, 0);
    EXPECT_EQ(stored.levelIndex, 1);
    EXPECT_EQ(stored.storyLevel, 1);
    EXPECT_EQ(stored.tries, 3);
    EXPECT_EQ(stored.totalScore, 0);
}

TEST_F(LevelFlowTest, ABonusRewardLastsUntilTheNextStoryLevelIsCompleted) {
    Play(BONUS_INDEX, 7);
    session().SetBonusReward(true);
    session().CompleteLevel(nullptr);
    EXPECT_TRUE(session().HasBonusReward()) << "the bonus level that gave it";

    Play(BONUS_INDEX + 1, 7);
    Player().levelCash = 150;
    session().CompleteLevel(nullptr);
    EXPECT_FALSE(session().HasBonusReward());
    EXPECT_EQ(Player().bonusReward, 0);
    EXPECT_EQ(Player().totalScore, 150);
}

TEST_F(LevelFlowTest, TrainingScriptGuidesTheFirstTrainingButNotItsRetry) {
    // Frames of play in which the orders arrive as the scene would let them.
    const auto playFor = [this](float seconds) {
        for (float t = 0.0f; t < seconds; t += 0.1f) {
            Frame(0.1f);
            g_orderList.Update(input, Vec2{1.0f, 1.0f}, 0.1f, 0.0f);
        }
    };
    constexpr std::uint32_t LOADING = MODE_FADE_OUT | MODE_LOAD_TEXTURES;

    // A new game: the training layout of two aquariums, and the first tip
    // once the first order has arrived.
    Player().levelIndex = 1;
    Player().storyLevel = 1;
    session().SetGameMode(MODE_GAME | MODE_NEXT_LEVEL);
    ASSERT_TRUE(session().StartGame(false, false));
    EXPECT_EQ(session().GetTrainingStep(), 0);
    session().SetGameMode(MODE_GAME | MODE_TRAINING);
    session().SetLevelStartDelay(0.0f);
    EXPECT_EQ(g_aquariumSet.GetCount(), 2);
    playFor(2.0f);
    EXPECT_EQ(g_orderList.CountActive(), 1);
    EXPECT_EQ(session().GetTrainingSubState(), 1);
    EXPECT_EQ(g_hintManager.GetWindows().size(), 1u);

    // Its retry plays the same level without a word of guidance.
    session().SetGameMode(MODE_GAME | MODE_NEXT_LEVEL);
    ASSERT_TRUE(session().StartGame(false, true));
    EXPECT_EQ(session().GetGameMode(), MODE_GAME | LOADING);
    session().ClearModeBits(LOADING);
    session().SetLevelStartDelay(0.0f);
    playFor(2.0f);
    EXPECT_EQ(g_orderList.CountActive(), 1);
    EXPECT_EQ(session().GetTrainingStep(), -1);
    EXPECT_TRUE(g_hintManager.GetWindows().empty());
}

TEST_F(LevelFlowTest, ALevelMissingFromADamagedLevelBaseKeepsTheGameAsItIs) {
    const std::string whole = LevelsXml();
    struct Case {
        const char* name;
        // Empty: no levels.xml at all.
        std::string levels;
        std::int32_t index;
        bool newGame;
    };
    const Case cases[] = {
        {"cut in half, continued", whole.substr(0, whole.size() / 2), 40, false},
        {"no file, continued", "", 40, false},
        {"no file, a new game", "", 40, true},
        {"whole, the profile past its end", whole, LEVEL_COUNT + 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.levels.empty()) {
            std::filesystem::remove("Resources/Data/levels.xml");
        } else {
            folder->WriteData("levels.xml", c.levels);
        }
        g_levelBase.Load();
        SaveGameAt(c.index, 31);
        const std::string saved = SavedProfiles();
        HtmlLog().Start();

        session().SetGameMode(MODE_MENU);
        EXPECT_FALSE(session().StartGame(c.newGame, false));
        EXPECT_EQ(session().GetGameMode(), MODE_MENU);
        EXPECT_FALSE(session().IsGameActive());
        EXPECT_EQ(SavedProfiles(), saved) << "profiles.sav byte for byte";
        EXPECT_EQ(Player().levelIndex, c.index);
        EXPECT_EQ(Player().storyLevel, 31);
        EXPECT_EQ(Player().totalScore, 54321);
        EXPECT_EQ(Player().savings, 9000);
        EXPECT_EQ(Player().gameStarted, 1);
        EXPECT_FALSE(std::filesystem::exists(UserFile(HIGH_SCORES_FILE)));
        const std::vector<std::string> errors = data_test::LogTextsIn("Red");
        EXPECT_NE(std::find(errors.begin(), errors.end(),
                            "Level " + std::to_string(c.newGame ? 1 : c.index) +
                                " is not in the level base"),
                  errors.end());
    }
}

TEST_F(LevelFlowTest, ALevelWonBeforeTheCutOfTheLevelBaseIsKeptOnTheWayToTheMenu) {
    const std::string whole = LevelsXml();
    folder->WriteData("levels.xml", whole.substr(0, whole.size() / 2));
    const std::int32_t last = g_levelBase.Load();
    ASSERT_GT(last, 10);
    ASSERT_FALSE(g_levelBase.IsWhole());
    Resources().SetCurrentGroup(4);
    Play(last, 20);
    Player().totalScore = 700;
    session().SetGameMode(MODE_GAME | MODE_NEXT_LEVEL);
    Frame(0.0f);
    EXPECT_EQ(session().GetGameMode(), MODE_GAME | MODE_FADE_OUT | MODE_EXIT_TO_MENU);
    EXPECT_FALSE(session().IsGameActive());
    session().ClearModeBits(MODE_FADE_OUT);
    Frame(0.0f);
    EXPECT_EQ(session().GetGameMode(), MODE_MENU);

    // The level just won is stored: its Continue waits for the missing level.
    session().LoadProfiles(PROFILES_FILE);
    EXPECT_EQ(Player().levelIndex, last + 1);
    EXPECT_EQ(Player().storyLevel, 21);
    EXPECT_EQ(Player().totalScore, 700);
    EXPECT_FALSE(std::filesystem::exists(UserFile(HIGH_SCORES_FILE)));

    // Without the menu's pictures the loading screen comes first.
    Resources().SetCurrentGroup(8);
    Play(last, 20);
    session().SetGameMode(MODE_GAME | MODE_NEXT_LEVEL);
    Frame(0.0f);
    EXPECT_EQ(session().GetGameMode(),
              MODE_GAME | MODE_FADE_OUT | MODE_EXIT_TO_MENU | MODE_LOAD_TEXTURES);
    EXPECT_EQ(session().GetTextureGroup(), 4);
}

TEST_F(LevelFlowTest, AnEndedGameEntersItsScoreOnceWhicheverWriteFails) {
    struct Case {
        const char* blocked;
        // Rows with the score once the game has been continued after a
        // restart.
        int rows;
    };
    // A failed profiles.sav keeps the ended game on file, so it ends again
    // and enters its score then. A failed table comes after the profile has
    // started over on file: the score is lost, not doubled.
    const Case cases[] = {{PROFILES_FILE, 1}, {HIGH_SCORES_FILE, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blocked);
        std::filesystem::remove(UserFile(HIGH_SCORES_FILE));
        g_highScores = CHighScores{};
        g_highScores.Load(UserFile(HIGH_SCORES_FILE));
        SaveGameAt(LEVEL_COUNT + 1, 46);
        // A folder in the way of the temporary file fails that one write.
        const std::string blocker = UserFile(c.blocked) + ".tmp";
        std::filesystem::create_directory(blocker);
        session().SetGameMode(MODE_MENU);
        ASSERT_TRUE(session().StartGame(false, false));
        EXPECT_TRUE(session().HasModeBits(MODE_GAME_COMPLETED));
        std::filesystem::remove(blocker);

        // The program starts again and the game is continued.
        ASSERT_EQ(session().LoadProfiles(PROFILES_FILE), 1);
        g_highScores = CHighScores{};
        g_highScores.Load(UserFile(HIGH_SCORES_FILE));
        session().SetGameMode(MODE_MENU);
        ASSERT_TRUE(session().StartGame(false, false));
        EXPECT_EQ(RowsWith(g_highScores.GetRows(), 54321), c.rows);
        EXPECT_EQ(RowsOnFileWith(54321), c.rows);
        EXPECT_EQ(Player().totalScore, 0);
        EXPECT_EQ(Player().levelIndex, 1);
    }
}

TEST_F(LevelFlowTest, AnEndedGameWhoseFolderSyncFailsStillEntersItsScore) {
    SaveGameAt(LEVEL_COUNT + 1, 46);
    const std::filesystem::path userFolder = std::filesystem::canonical(HtmlLog().GetUserFolder());
    {
        const file_steps::CScopedHook hook([&](const file_steps::Step& step) {
            const bool folderSync =
                step.call == file_steps::Call::Sync && step.target == userFolder;
            return folderSync ? ENOSPC : 0;
        });
        session().SetGameMode(MODE_MENU);
        ASSERT_TRUE(session().StartGame(false, false));
    }
    ASSERT_TRUE(session().HasModeBits(MODE_GAME_COMPLETED));
    // profiles.sav holds the new game, so the score has to be in the table now.
    EXPECT_EQ(RowsWith(g_highScores.GetRows(), 54321), 1);
    EXPECT_EQ(RowsOnFileWith(54321), 1);
    const std::string log = app_test::ReadFile(HtmlLog().GetLogPath());
    EXPECT_EQ(log.find("Couldn't save profiles data"), std::string::npos);
    EXPECT_NE(log.find(UserFile(PROFILES_FILE) + ", but its folder could not be synced"),
              std::string::npos);

    // The program starts again and continues: a new game, no second entry.
    ASSERT_EQ(session().LoadProfiles(PROFILES_FILE), 1);
    EXPECT_EQ(Player().totalScore, 0);
    EXPECT_EQ(Player().levelIndex, 1);
}

TEST_F(LevelFlowTest, AStopWhileAnUnreadTableIsKeptNeverLeavesTheGameWithoutOne) {
    // Twelve rows and seven bytes more: the start reads the rows but not
    // the whole file, so the first save keeps the file beside.
    const std::string path = UserFile(HIGH_SCORES_FILE);
    ASSERT_TRUE(g_highScores.Save(path));
    app_test::WriteFile(path, app_test::ReadFile(path) + "7 bytes");
    ASSERT_EQ(g_highScores.Load(path), 12);
    SaveGameAt(LEVEL_COUNT + 1, 46);

    // A stop just before any step of the game's end leaves the files as
    // they are when the step is asked for; a start then reads them. It reads
    // a copy: a start clears away the temporary files of a stopped save,
    // which this save, still running, needs.
    std::vector<int> rowsAtRestart;
    {
        const file_steps::CScopedHook hook([&](const file_steps::Step&) {
            const std::string copy = "restarted.sav";
            std::filesystem::remove(copy);
            if (std::filesystem::exists(path)) {
                std::filesystem::copy_file(path, copy);
            }
            CHighScores restarted;
            rowsAtRestart.push_back(restarted.Load(copy));
            return 0;
        });
        session().SetGameMode(MODE_MENU);
        ASSERT_TRUE(session().StartGame(false, false));
    }
    ASSERT_TRUE(session().HasModeBits(MODE_GAME_COMPLETED));
    ASSERT_FALSE(rowsAtRestart.empty());
    for (std::size_t i = 0; i < rowsAtRestart.size(); ++i) {
        EXPECT_EQ(rowsAtRestart[i], 12) << "step " << i;
    }
    EXPECT_EQ(RowsOnFileWith(54321), 1);
    EXPECT_EQ(std::filesystem::file_size(path + ".bad"), 487u);
}

TEST_F(LevelFlowTest, ARetriedTrainingLevelIsStillATrainingLevel) {
    struct Case {
        std::int32_t index;
        std::int32_t story;
        bool training;
    };
    const Case cases[] = {{1, 1, true}, {24, 19, true}, {5, 4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const int goals = SamplePlays(28) + SamplePlays(29);
        const int timeUps = SamplePlays(59);
        // The retry: a direct start, without the training bit.
        Play(c.index, c.story);
        ASSERT_EQ(session().GetGameMode(), MODE_GAME);
        g_orderList.AddOrder(0, 1, 1000.0f, false);
        session().AddCash(500);
        Frame(0.01f);
        Frame(0.01f);
        EXPECT_EQ(SamplePlays(28) + SamplePlays(29), goals + (c.training ? 0 : 2));

        session().SetTimeLeft(0.05f);
        Frame(0.1f);
        EXPECT_EQ(SamplePlays(59), timeUps + (c.training ? 0 : 1));
        EXPECT_EQ(g_orderList.IsDone(), !c.training) << "the order still to come";
    }
}
}  // namespace
