// The three save files of the player (profiles.sav, config.cfg and
// high_scores.sav) when the one on the disk cannot be taken as it is: it cannot
// be opened, its records are damaged, or the names it would be kept under are
// taken. Nothing of it is lost at the next save, or the log says why.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "engine/framework/app_test_support.h"
#include "engine/media/resource_manager.h"
#include "engine/platform/file_step_faults.h"
#include "engine/platform/html_log.h"
#include "frontend/high_scores.h"
#include "game/config_record.h"
#include "game/data_file_test_support.h"
#include "game/game_session_base.h"
#include "game/session_test_support.h"

namespace {

namespace fs = std::filesystem;
using file_steps::Call;
using file_steps::CScopedHook;
using file_steps::Step;

// One 40-byte high-score record: the name's units, the rest zero, the score.
std::string ScoreBytes(const std::u16string& units, std::uint32_t score) {
    std::string bytes;
    for (std::size_t i = 0; i < ScoreRecord::NAME_UNITS; ++i) {
        const char16_t unit = i < units.size() ? units[i] : u'\0';
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    bytes += std::string(2, '\0');
    for (int shift = 0; shift < 32; shift += 8) {
        bytes += static_cast<char>((score >> shift) & 0xFF);
    }
    return bytes;
}

// Two good rows with a damaged one between them: its name runs into the
// padding.
std::string DamagedScores() {
    return ScoreBytes(u"ANN", 90) + ScoreBytes(u"ABCDEFGHIJKLMNOPQ", 70) + ScoreBytes(u"BO", 50);
}

// 22, 1024, 768, windowed 1, music 40, sound 60.
const std::string STORED_CONFIG("\x16\0\0\0\0\x04\0\0\0\x03\0\0\x01\0\0\0\x28\0\0\0\x3c\0\0\0", 24);

// What the game holds of one save file, and the saves it makes of it.
struct Game {
    CGameSessionBase session;
    CHighScores scores;
    backend::DisplayMode mode{640, 480, 60, backend::FORMAT_R5G6B5};
    bool windowed = false;
};

// One of the player's save files: a good file, a damaged one and what its
// load says of that in "Red" (after the path), how the game loads it, the
// save it makes next, and the start of the file that save writes.
struct SaveKind {
    const char* file;
    std::string good;
    std::string damaged;
    std::string damagedRed;
    std::function<void(Game&, const std::string& path)> load;
    std::function<void(Game&, const std::string& path)> save;
    std::string savedStart;
    // The line of a load that finds nothing to read, and its colour.
    std::string nothingColour;
    std::string nothing;
    // The line of a save that fails, in "Red".
    std::string unsaved;
};

std::vector<SaveKind> SaveKinds() {
    const std::string ann = session_test::ProfileFile({CProfile(u"Ann"), CProfile(u"Bo")});
    const std::string scores = ScoreBytes(u"ANN", 90) + ScoreBytes(u"BO", 50);
    return {
        // A wrong size is reported as "Incorrect profiles data" in "Green".
        {PROFILES_FILE, ann, ann.substr(0, ann.size() - 1), "",
         [](Game& game, const std::string&) { game.session.LoadProfiles(PROFILES_FILE); },
         [](Game& game, const std::string&) { game.session.AddProfile(u"New"); },
         session_test::ProfileFile({CProfile(u"New")}), "Green", "No profiles data",
         "Couldn't save profiles data"},
        {CONFIG_FILE, STORED_CONFIG, STORED_CONFIG.substr(0, 23), "",
         [](Game& game, const std::string&) {
             game.session.LoadConfig(CONFIG_FILE, &game.mode, &game.windowed);
         },
         [](Game& game, const std::string&) {
             game.session.SaveConfig(CONFIG_FILE, {800, 600, 60, backend::FORMAT_X8R8G8B8}, true);
         },
         std::string("\x16\0\0\0\x20\x03\0\0\x58\x02\0\0\x01", 13), "Green", "No config data",
         "Couldn't save config data"},
        {HIGH_SCORES_FILE, scores, DamagedScores(), ": 1 left out, their names have no end",
         [](Game& game, const std::string& path) { game.scores.Load(path); },
         [](Game& game, const std::string& path) {
             game.scores.Insert(u"NEW", 1000);
             game.scores.Save(path);
         },
         ScoreBytes(u"NEW", 1000), "Blue", "Create new records", "Couldn't save records"},
    };
}

// The saves and what stands under their names, and the folders some cases
// put under the kept names past the usual three.
void RemoveSaves() {
    session_test::RemoveSaves();
    for (const char* file : {PROFILES_FILE, CONFIG_FILE, HIGH_SCORES_FILE}) {
        for (int index = KEPT_UNREAD_SAVES; index < UNREAD_SAVE_NAMES; ++index) {
            std::error_code ignored;
            fs::remove_all(HtmlLog().GetUserFolder() + file + ".bad" + std::to_string(index + 1),
                           ignored);
        }
    }
}

class UnreadSavesTest : public ::testing::Test {
protected:
    void SetUp() override {
        app_test::PrivateFolder();
        HtmlLog().Start();
        folder = HtmlLog().GetUserFolder();
    }
    void TearDown() override {
        RemoveSaves();
        ResourceManager::Instance().GetSoundManager().SetStoredVolumes(
            CSoundManager::DEFAULT_MUSIC_VOLUME, CSoundManager::DEFAULT_SOUND_VOLUME);
    }

    std::string folder;
};

// The open of an existing save fails where the player may not read it (a
// file copied in by root with mode 0600) or the disk cannot give it: it is
// reported with its reason, never taken for a first start, and its bytes go
// aside at the next save, where a hard link and a copy are refused too.
// Damaged high-score rows are left out and the file kept the same way.
// Folders under the kept names pass it on to the next free name; where they
// take every name, the file stays as it is, the save fails and says why.
TEST_F(UnreadSavesTest, ASaveThatCannotBeTakenAsItIsIsKeptOrTheLogSaysWhyNot) {
    struct Case {
        const char* name;
        bool damaged;
        int openError;  // the open of the save fails with it (0: it opens)
        int readError;  // a read of the save fails with it
        const char* reason;
        int linkError;  // a hard link to the save fails with it
        int folders;    // folders under "<file>.bad", ".bad2" ... as many as this
    };
    const Case cases[] = {
        {"no permission, no hard link to another's file", false, EACCES, 0, "Permission denied",
         EPERM, 0},
        {"an I/O error", false, EIO, 0, "Input/output error", 0, 0},
        {"an I/O error once opened", false, 0, EIO, "Input/output error", 0, 0},
        {"damaged", true, 0, 0, "", 0, 0},
        {"damaged, the usual kept names taken by folders", true, 0, 0, "", 0, KEPT_UNREAD_SAVES},
        {"no permission, the usual kept names taken by folders", false, EACCES, 0,
         "Permission denied", EPERM, KEPT_UNREAD_SAVES},
        {"damaged, every kept name taken by folders", true, 0, 0, "", 0, UNREAD_SAVE_NAMES},
        {"no permission, every kept name taken by folders", false, EACCES, 0, "Permission denied",
         EPERM, UNREAD_SAVE_NAMES},
    };
    for (const SaveKind& kind : SaveKinds()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kind.file) + ", " + c.name);
            const std::string path = folder + kind.file;
            const std::string bad = path + ".bad";
            std::vector<std::string> folders;
            for (int index = 0; index < c.folders; ++index) {
                folders.push_back(bad + (index == 0 ? "" : std::to_string(index + 1)));
            }
            RemoveSaves();
            const std::string& bytes = c.damaged ? kind.damaged : kind.good;
            app_test::WriteFile(path, bytes);
            for (const std::string& name : folders) {
                app_test::WriteFile(name + "/inside", "not a save");
            }
            const auto refuse = [&](const Step& step) {
                if (step.target != fs::path(path)) {
                    return 0;
                }
                return step.call == Call::Open   ? c.openError
                       : step.call == Call::Read ? c.readError
                       : step.call == Call::Link ? c.linkError
                                                 : 0;
            };
            Game game;
            HtmlLog().Start();
            {
                const CScopedHook hook(refuse, true);
                kind.load(game, path);
            }
            std::vector<std::string> expectedLoad;
            const bool unreadable = c.openError != 0 || c.readError != 0;
            if (unreadable) {
                expectedLoad = {"Couldn't read " + path + ": " + c.reason};
            } else if (c.damaged && !kind.damagedRed.empty()) {
                expectedLoad = {"Damaged records in " + path + kind.damagedRed};
            }
            EXPECT_EQ(data_test::LogTextsIn("Red"), expectedLoad);
            const std::vector<std::string> nothing = data_test::LogTextsIn(kind.nothingColour);
            EXPECT_EQ(std::count(nothing.begin(), nothing.end(), kind.nothing), unreadable ? 1 : 0)
                << kind.nothing;
            EXPECT_EQ(app_test::ReadFile(path), bytes) << "a load writes nothing";

            HtmlLog().Start();
            {
                const CScopedHook hook(refuse, true);
                kind.save(game, path);
            }
            EXPECT_FALSE(fs::exists(path + ".tmp"));
            for (const std::string& name : folders) {
                EXPECT_EQ(app_test::ReadFile(name + "/inside"), "not a save") << name;
            }
            std::vector<std::string> expectedSave;
            if (c.folders == UNREAD_SAVE_NAMES) {
                // The file is never replaced before its bytes are kept.
                EXPECT_EQ(app_test::ReadFile(path), bytes);
                std::string names;
                for (std::size_t i = 0; i < folders.size(); ++i) {
                    names += (i == 0 ? "" : i + 1 == folders.size() ? " and " : ", ") + folders[i];
                }
                expectedSave = {"Unreadable file " + path + " not kept: " + names +
                                    " are folders; it stays as it is, and nothing is saved over it",
                                kind.unsaved};
            } else {
                const std::string keptAs =
                    folders.empty() ? bad : bad + std::to_string(c.folders + 1);
                EXPECT_EQ(app_test::ReadFile(path).substr(0, kind.savedStart.size()),
                          kind.savedStart);
                expectedSave = {"Unreadable file kept as " + keptAs};
                EXPECT_EQ(app_test::ReadFile(keptAs), bytes);
                if (folders.empty()) {
                    EXPECT_FALSE(fs::exists(bad + "2"));
                }
            }
            EXPECT_EQ(data_test::LogTextsIn("Red"), expectedSave);
        }
    }
}

// The good rows of a damaged high_scores.sav stay in the table, and go into the
// next save; only the damaged one is left out.
TEST_F(UnreadSavesTest, TheGoodRowsOfADamagedHighScoreFileStay) {
    const std::string path = folder + HIGH_SCORES_FILE;
    app_test::WriteFile(path, DamagedScores());
    CHighScores scores;
    EXPECT_EQ(scores.Load(path), 2);
    std::vector<std::u16string> names;
    for (std::size_t i = 0; i < 2; ++i) {
        names.push_back(scores.GetRows()[i].Name());
    }
    EXPECT_EQ(names, (std::vector<std::u16string>{u"ANN", u"BO"}));
    ASSERT_EQ(scores.GetRows().size(), 12u) << "placeholders in the damaged row's place";
    ASSERT_TRUE(scores.Insert(u"NEW", 60));
    ASSERT_TRUE(scores.Save(path));
    const std::string saved = app_test::ReadFile(path);
    ASSERT_EQ(saved.size(), 480u);
    EXPECT_EQ(saved.substr(0, 120),
              ScoreBytes(u"ANN", 90) + ScoreBytes(u"NEW", 60) + ScoreBytes(u"BO", 50));
    EXPECT_EQ(app_test::ReadFile(path + ".bad"), DamagedScores());
}

// Under a save's name stands something that is no file: the load says what
// it found beside its line for no data, and the save either takes its place,
// saying what it replaced (nothing of the player's is in a pipe or a link to
// nothing, and the link's target is never written through), or fails on a
// folder, which it leaves as it is.
TEST_F(UnreadSavesTest, SomethingThatIsNoFileUnderASavesNameIsNamedAtLoadAndAtSave) {
    struct Case {
        const char* name;
        // Makes it, given the save's path and the bytes of a good save.
        std::function<void(const std::string& path, const std::string& good)> make;
        std::function<std::string(const std::string& path)> found;
        bool read;  // the load reads what it names
        bool saved;
    };
    const Case cases[] = {
        {"a folder",
         [](const std::string& path, const std::string&) { fs::create_directory(path); },
         [](const std::string&) { return std::string("a folder"); }, false, false},
        {"a named pipe",
         [](const std::string& path, const std::string&) {
             ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
         },
         [](const std::string&) { return std::string("a named pipe"); }, false, true},
        {"a link to nothing",
         [](const std::string& path, const std::string&) {
             fs::create_symlink(path + ".gone", path);
         },
         [](const std::string& path) { return "a link to " + path + ".gone, which is not there"; },
         false, true},
        // The save it names is read, and stays as it was.
        {"a link to a save",
         [](const std::string& path, const std::string& good) {
             app_test::WriteFile(path + ".elsewhere", good);
             fs::create_symlink(path + ".elsewhere", path);
         },
         [](const std::string& path) { return "a link to a file, " + path + ".elsewhere"; }, true,
         true},
    };
    for (const SaveKind& kind : SaveKinds()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kind.file) + ", " + c.name);
            const std::string path = folder + kind.file;
            RemoveSaves();
            fs::remove(path + ".elsewhere");
            c.make(path, kind.good);
            const std::string found = c.found(path);
            Game game;
            HtmlLog().Start();
            kind.load(game, path);
            EXPECT_EQ(data_test::LogTextsIn("Red"),
                      c.read
                          ? std::vector<std::string>{}
                          : std::vector<std::string>{path + " is " + found + ", not a save file"});
            const std::vector<std::string> nothing = data_test::LogTextsIn(kind.nothingColour);
            EXPECT_EQ(std::count(nothing.begin(), nothing.end(), kind.nothing), c.read ? 0 : 1);

            HtmlLog().Start();
            kind.save(game, path);
            const std::vector<std::string> red = data_test::LogTextsIn("Red");
            if (c.saved) {
                EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
                // What was read stays in the profiles ahead of the new one.
                if (!c.read) {
                    EXPECT_EQ(app_test::ReadFile(path).substr(0, kind.savedStart.size()),
                              kind.savedStart);
                }
                EXPECT_NE(app_test::ReadFile(path), kind.good);
                EXPECT_EQ(red,
                          std::vector<std::string>{"Saved " + path + " in the place of " + found});
            } else {
                EXPECT_TRUE(fs::is_directory(path));
                EXPECT_EQ(red, (std::vector<std::string>{
                                   "Couldn't save " + path + ": " + found + " stands in its place",
                                   kind.unsaved}));
            }
            EXPECT_FALSE(fs::exists(path + ".gone"));
            if (c.read) {
                EXPECT_EQ(app_test::ReadFile(path + ".elsewhere"), kind.good)
                    << "never written through";
            }
            EXPECT_FALSE(fs::exists(path + ".bad")) << "nothing to keep";
        }
    }
}

// A folder where a save's new bytes go first fails every save of it: the log
// names it beside the save's own line, and the file stays as it was.
TEST_F(UnreadSavesTest, AFolderUnderASavesTemporaryNameIsNamed) {
    for (const SaveKind& kind : SaveKinds()) {
        SCOPED_TRACE(kind.file);
        const std::string path = folder + kind.file;
        RemoveSaves();
        app_test::WriteFile(path, kind.good);
        fs::create_directory(path + ".tmp");
        Game game;
        kind.load(game, path);
        HtmlLog().Start();
        kind.save(game, path);
        EXPECT_EQ(data_test::LogTextsIn("Red"),
                  (std::vector<std::string>{"Couldn't save " + path +
                                                ": a folder stands in the way of its temporary "
                                                "file " +
                                                path + ".tmp",
                                            kind.unsaved}));
        EXPECT_EQ(app_test::ReadFile(path), kind.good);
        EXPECT_TRUE(fs::is_directory(path + ".tmp"));
    }
}

}  // namespace
