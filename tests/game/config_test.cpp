// config.cfg: the 24-byte record of the fullscreen mode, the window choice and
// the two volumes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/framework/app_test_support.h"
#include "engine/media/resource_manager.h"
#include "engine/platform/html_log.h"
#include "game/config_record.h"
#include "game/data_file_test_support.h"
#include "game/game_session_base.h"
#include "game/session_test_support.h"

namespace {

namespace fs = std::filesystem;

// Makes the vector form that ConfigRecord::FromBytes takes, one uint8_t per char; zero bytes
// inside the text are kept because the range constructor goes by the two iterators, not by a
// terminator.
std::vector<std::uint8_t> Bytes(const std::string& text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

// 22, 1024, 768, windowed 1, three zero bytes, music 40, sound 60.
std::string WindowedConfig() {
    // The length 24 is needed: the literal holds zero bytes, and without it the constructor would
    // stop at the first of them, after one byte.
    return std::string("\x16\0\0\0\0\x04\0\0\0\x03\0\0\x01\0\0\0\x28\0\0\0\x3c\0\0\0", 24);
}

// Each test starts in a private folder with a fresh log, the saves removed and the sound manager's
// stored volumes at their defaults; TearDown undoes the same things, because the sound manager is
// reached through ResourceManager::Instance() and keeps its values from one test to the next.
class ConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        app_test::PrivateFolder();
        HtmlLog().Start();
        // LoadConfig and SaveConfig get only the name "config.cfg" and find it in the log's user
        // folder; the tests reach the same file through this full path.
        path = HtmlLog().GetUserFolder() + "config.cfg";
        session_test::RemoveSaves();
        Sound().SetStoredVolumes(CSoundManager::DEFAULT_MUSIC_VOLUME,
                                 CSoundManager::DEFAULT_SOUND_VOLUME);
    }
    void TearDown() override {
        session_test::RemoveSaves();
        Sound().SetStoredVolumes(CSoundManager::DEFAULT_MUSIC_VOLUME,
                                 CSoundManager::DEFAULT_SOUND_VOLUME);
    }

    static CSoundManager& Sound() { return ResourceManager::Instance().GetSoundManager(); }
    static std::string Log() { return app_test::ReadFile(HtmlLog().GetLogPath()); }

    std::string path;
    CGameSessionBase session;
    // What a refused load must leave alone: 640 wide, R5G6B5 and not windowed, as
    // AWrongSizeOrNoFileChangesNothing checks after each case.
    backend::DisplayMode mode{640, 480, 60, backend::FORMAT_R5G6B5};
    bool windowed = false;
};

TEST_F(ConfigTest, DefaultsAreSavedAsTwentyFourBytes) {
    ASSERT_TRUE(session.SaveConfig("config.cfg", backend::DisplayMode{1024, 768, 75}, false));
    // Laid out as in WindowedConfig, but with a zero window byte for the fullscreen call above and
    // the volumes from SetUp in the last two words.
    const std::string expected("\x16\0\0\0\0\x04\0\0\0\x03\0\0\0\0\0\0\x46\0\0\0\x5f\0\0\0", 24);
    EXPECT_EQ(app_test::ReadFile(path), expected);
    const std::string log = Log();
    EXPECT_NE(log.find("Save config data (" + path + "):"), std::string::npos);
    EXPECT_NE(log.find("Complete"), std::string::npos);
}

TEST_F(ConfigTest, LoadingSetsModeWindowAndVolumesAndSavingGivesTheSameBytes) {
    app_test::WriteFile(path, WindowedConfig());
    ASSERT_TRUE(session.LoadConfig("config.cfg", &mode, &windowed));
    EXPECT_EQ(mode.width, 1024);
    EXPECT_EQ(mode.height, 768);
    EXPECT_EQ(mode.format, backend::FORMAT_X8R8G8B8);
    // The fixture's 60 survives the load because the record has no field for it.
    EXPECT_EQ(mode.refreshRate, 60) << "the refresh rate is not stored";
    EXPECT_TRUE(windowed);
    EXPECT_EQ(Sound().GetVolume(SoundType::Stream), 40);
    EXPECT_EQ(Sound().GetVolume(SoundType::Sample), 60);
    EXPECT_NE(Log().find("Load config data (" + path + "):"), std::string::npos);

    // Saving exactly what was loaded must give back the same 24 bytes, so a load followed by a
    // save loses nothing.
    ASSERT_TRUE(session.SaveConfig("config.cfg", mode, windowed));
    EXPECT_EQ(app_test::ReadFile(path), WindowedConfig());
}

TEST_F(ConfigTest, AWrongSizeOrNoFileChangesNothing) {
    struct Case {
        std::string bytes;
        bool exists;
        const char* line;
    };
    // One byte short, one zero byte too many, and no file at all: a size other than 24, either
    // way, is refused like a missing file.
    const Case cases[] = {{WindowedConfig().substr(0, 23), true, "Incorrect config data"},
                          {WindowedConfig() + '\0', true, "Incorrect config data"},
                          {"", false, "No config data"}};
    for (const Case& c : cases) {
        // A fresh log for each case, so the searches below find only that case's lines.
        HtmlLog().Start();
        fs::remove(path);
        if (c.exists) {
            app_test::WriteFile(path, c.bytes);
        }
        // The size in the message tells which case failed.
        EXPECT_FALSE(session.LoadConfig("config.cfg", &mode, &windowed)) << c.bytes.size();
        EXPECT_EQ(mode.width, 640);
        EXPECT_EQ(mode.format, backend::FORMAT_R5G6B5);
        EXPECT_FALSE(windowed);
        EXPECT_EQ(Sound().GetVolume(SoundType::Stream), CSoundManager::DEFAULT_MUSIC_VOLUME);
        const std::string log = Log();
        EXPECT_NE(log.find(c.line), std::string::npos) << c.bytes.size();
        // These refusals are logged, but not as Red lines.
        EXPECT_EQ(log.find("Color = Red"), std::string::npos);
    }
}

// A volume below 0 is read as 0 and one above 100 as 100, each with its own Red line giving the
// value read and the value used; 0 and 100 pass without a line. For example, music 2147483647
// becomes 100 and sound -1 becomes 0.
TEST_F(ConfigTest, VolumesOutsideTheirRangeAreClampedAndSavedClamped) {
    struct Case {
        std::int32_t music, sound;
        std::int32_t keptMusic, keptSound;
        std::vector<std::string> red;
    };
    // The last case writes INT32_MIN as -2147483647 - 1, since 2147483648 does not fit an int and
    // would take a wider type before the minus.
    const Case cases[] = {
        {0, 100, 0, 100, {}},
        {2147483647, 60, 100, 60, {"Config: music volume 2147483647 out of range, 100 used"}},
        {40, -1, 40, 0, {"Config: sound volume -1 out of range, 0 used"}},
        {-2147483647 - 1,
         101,
         0,
         100,
         {"Config: music volume -2147483648 out of range, 0 used",
          "Config: sound volume 101 out of range, 100 used"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.music) + " " + std::to_string(c.sound));
        HtmlLog().Start();
        // Only the two volume fields differ from the windowed record, so the load succeeds and
        // nothing but the clamping is tested.
        ConfigRecord stored = ConfigRecord::FromBytes(Bytes(WindowedConfig()));
        stored.musicVolume = c.music;
        stored.soundVolume = c.sound;
        const std::vector<std::uint8_t> bytes = stored.ToBytes();
        app_test::WriteFile(path, std::string(bytes.begin(), bytes.end()));
        ASSERT_TRUE(session.LoadConfig("config.cfg", &mode, &windowed));
        EXPECT_EQ(Sound().GetVolume(SoundType::Stream), c.keptMusic);
        EXPECT_EQ(Sound().GetVolume(SoundType::Sample), c.keptSound);
        // The Red lines are compared in order, and an empty list means no Red line at all.
        EXPECT_EQ(data_test::LogTextsIn("Red"), c.red);

        // The repaired values go back into the file at the next save.
        ASSERT_TRUE(session.SaveConfig("config.cfg", mode, windowed));
        // The file is read back through FromBytes to check that the clamped volumes, not the ones
        // read, were written.
        const ConfigRecord saved = ConfigRecord::FromBytes(Bytes(app_test::ReadFile(path)));
        EXPECT_EQ(saved.musicVolume, c.keptMusic);
        EXPECT_EQ(saved.soundVolume, c.keptSound);
    }
}

TEST_F(ConfigTest, AFileOfAWrongSizeIsKeptBesideTheFirstSave) {
    for (const std::string& bytes : {WindowedConfig().substr(0, 23), WindowedConfig() + '\0'}) {
        SCOPED_TRACE(bytes.size());
        // Removed so that the second case cannot pass on the copy the first case left.
        fs::remove(path + ".bad");
        HtmlLog().Start();
        app_test::WriteFile(path, bytes);
        EXPECT_FALSE(session.LoadConfig("config.cfg", &mode, &windowed));
        ASSERT_TRUE(session.SaveConfig("config.cfg", mode, windowed));
        // The save writes a full record in place of the refused one, and the refused bytes are
        // found unchanged in config.cfg.bad.
        EXPECT_EQ(fs::file_size(path), ConfigRecord::SIZE);
        EXPECT_EQ(app_test::ReadFile(path + ".bad"), bytes);
        EXPECT_EQ(data_test::LogTextsIn("Red"),
                  std::vector<std::string>{"Unreadable file kept as " + path + ".bad"});
    }
    // A file that was read is not kept.
    fs::remove(path + ".bad");
    // A 24-byte file that loads is replaced without a .bad copy.
    app_test::WriteFile(path, WindowedConfig());
    ASSERT_TRUE(session.LoadConfig("config.cfg", &mode, &windowed));
    ASSERT_TRUE(session.SaveConfig("config.cfg", mode, windowed));
    EXPECT_FALSE(fs::exists(path + ".bad"));
}

TEST_F(ConfigTest, AFailedSaveKeepsThePreviousFile) {
    app_test::WriteFile(path, WindowedConfig());
    // A directory named config.cfg.tmp makes SaveConfig fail; the file already there must come
    // through byte for byte.
    fs::create_directory(path + ".tmp");
    EXPECT_FALSE(session.SaveConfig("config.cfg", mode, false));
    EXPECT_EQ(app_test::ReadFile(path), WindowedConfig());
    EXPECT_NE(Log().find("Couldn't save config data"), std::string::npos);
    // Removed so that later tests can save under that name.
    fs::remove(path + ".tmp");
}

}  // namespace
