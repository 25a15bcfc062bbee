// The little-endian record reader and writer, the safe and durable
// replacement of a save file, and the keeping of a file that could not be read.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/framework/app_test_support.h"
#include "engine/platform/file_step_faults.h"
#include "engine/platform/html_log.h"
#include "engine/platform/log_lines.h"
#include "engine/platform/save_file.h"

namespace {

namespace fs = std::filesystem;
using file_steps::Call;
using file_steps::CScopedHook;
using file_steps::Step;

TEST(SaveRecordTest, FieldsAreLittleEndianAtTheirOffsetsAndTheRestStaysZero) {
    CSaveWriter writer(16);
    writer.U8(1, 0xAB);
    writer.U16(2, u'\u20AC');
    writer.I32(4, -2);
    writer.F32(8, 1.0f);
    const std::vector<std::uint8_t> expected = {0x00, 0xAB, 0xAC, 0x20, 0xFE, 0xFF, 0xFF, 0xFF,
                                                0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x00};
    EXPECT_EQ(writer.Bytes(), expected);
    EXPECT_FALSE(writer.Overflowed());

    CSaveReader reader(expected.data(), expected.size());
    EXPECT_EQ(reader.U8(1), 0xAB);
    EXPECT_EQ(reader.U16(2), u'\u20AC');
    EXPECT_EQ(reader.I32(4), -2);
    EXPECT_EQ(reader.U32(4), 0xFFFFFFFEu);
    EXPECT_FLOAT_EQ(reader.F32(8), 1.0f);
    EXPECT_FALSE(reader.Overflowed());
}

TEST(SaveRecordTest, AccessBeyondTheEndIsRefusedAndFlagged) {
    CSaveWriter writer(6);
    writer.I32(4, 0x01020304);  // two bytes would fall outside
    EXPECT_TRUE(writer.Overflowed());
    EXPECT_EQ(writer.Bytes(), std::vector<std::uint8_t>(6, 0));

    const std::uint8_t bytes[6] = {1, 2, 3, 4, 5, 6};
    CSaveReader reader(bytes, sizeof bytes);
    EXPECT_EQ(reader.U32(2), 0x06050403u);
    EXPECT_FALSE(reader.Overflowed());
    EXPECT_EQ(reader.U32(3), 0u);
    EXPECT_TRUE(reader.Overflowed());
    CSaveReader far(bytes, sizeof bytes);
    EXPECT_EQ(far.U8(SIZE_MAX), 0);
    EXPECT_TRUE(far.Overflowed());
}

// Each test saves in a scratch folder of its own. The application tests'
// private folder would move XDG_DATA_HOME from under a log that other tests
// of this program have already started.
class SaveFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "corvalen-save-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        path = (folder / "game.sav").string();
    }
    void TearDown() override {
        if (!folder.empty()) {
            fs::remove_all(folder);
        }
    }

    fs::path folder;
    std::string path;
};

TEST_F(SaveFileTest, WriteReplacesTheFileAndLeavesNoTemporaryFile) {
    app_test::WriteFile(path, "old contents that are longer");
    ASSERT_TRUE(WriteSaveFile(path, {'n', 'e', 'w'}));
    EXPECT_EQ(app_test::ReadFile(path), "new");
    EXPECT_FALSE(fs::exists(path + ".tmp"));

    ASSERT_TRUE(WriteSaveFile(path, {}));
    EXPECT_TRUE(fs::exists(path));
    EXPECT_EQ(fs::file_size(path), 0u);
}

TEST_F(SaveFileTest, AFailedTemporaryWriteKeepsTheOldFileAndSaysWhatStandsInTheWay) {
    HtmlLog().Start();
    app_test::WriteFile(path, "old");
    // A folder where the temporary file should go: it cannot be created.
    fs::create_directory(path + ".tmp");
    EXPECT_FALSE(WriteSaveFile(path, {'n', 'e', 'w'}));
    EXPECT_EQ(app_test::ReadFile(path), "old");
    EXPECT_TRUE(fs::is_directory(path + ".tmp"));
    EXPECT_EQ(data_test::LogTextsIn("Red"),
              std::vector<std::string>{"Couldn't save " + path +
                                       ": a folder stands in the way of its temporary file " +
                                       path + ".tmp"});
}

TEST_F(SaveFileTest, AFailedRenameRemovesTheTemporaryFileAndSaysWhy) {
    struct Case {
        const char* name;
        bool folder;      // a folder holding a file under the save's name
        int renameError;  // else the rename fails with it
        std::string red;  // after "Couldn't save <path>: "
    };
    const Case cases[] = {
        {"a folder under the name", true, 0, "a folder stands in its place"},
        {"the disk refuses", false, EIO,
         "its temporary file cannot take its place: Input/output error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HtmlLog().Start();
        fs::remove_all(path);
        if (c.folder) {
            app_test::WriteFile(path + "/inside", "x");
        } else {
            app_test::WriteFile(path, "old");
        }
        {
            const CScopedHook hook(
                [&](const Step& step) { return step.call == Call::Rename ? c.renameError : 0; });
            EXPECT_FALSE(WriteSaveFile(path, {'n'}));
        }
        EXPECT_FALSE(fs::exists(path + ".tmp"));
        EXPECT_EQ(fs::is_directory(path), c.folder);
        EXPECT_EQ(data_test::LogTextsIn("Red"),
                  std::vector<std::string>{"Couldn't save " + path + ": " + c.red});
    }
}

TEST_F(SaveFileTest, TheNewFileIsSyncedBeforeTheRenameAndTheFolderAfterIt) {
    app_test::WriteFile(path, "old");
    std::vector<std::string> seen;
    const CScopedHook hook([&](const Step& step) {
        const bool renamed = app_test::ReadFile(path) == "new";
        if (step.call == Call::Sync && step.target == fs::canonical(folder) / "game.sav.tmp") {
            seen.push_back(renamed ? "file after the rename" : "file");
        } else if (step.call == Call::Sync && step.target == fs::canonical(folder)) {
            seen.push_back(renamed && !fs::exists(path + ".tmp") ? "folder" : "folder too early");
        }
        return 0;
    });
    ASSERT_TRUE(WriteSaveFile(path, {'n', 'e', 'w'}));
    EXPECT_EQ(seen, (std::vector<std::string>{"file", "folder"}));
}

TEST_F(SaveFileTest, AFailedFileSyncFailsTheSaveAndAFailedFolderSyncIsOnlyLogged) {
    struct Case {
        const char* failing;
        bool written;  // the new file went in before the failure
    };
    for (const Case c : {Case{"file", false}, Case{"folder", true}}) {
        SCOPED_TRACE(c.failing);
        HtmlLog().Start();
        app_test::WriteFile(path, "old");
        const bool file = std::string(c.failing) == "file";
        const fs::path failing =
            file ? fs::canonical(folder) / "game.sav.tmp" : fs::canonical(folder);
        const CScopedHook hook([&](const Step& step) {
            return step.call == Call::Sync && step.target == failing ? ENOSPC : 0;
        });
        // A new file under the save's name is the save, synced or not: a caller
        // told otherwise would act on the old file being there.
        EXPECT_EQ(WriteSaveFile(path, {'n', 'e', 'w'}), c.written);
        EXPECT_EQ(app_test::ReadFile(path), c.written ? "new" : "old");
        EXPECT_FALSE(fs::exists(path + ".tmp"));
        const auto red = data_test::LogTextsIn("Red");
        if (c.written) {
            EXPECT_EQ(red, std::vector<std::string>{"Saved " + path +
                                                    ", but its folder could not be synced"});
        } else {
            EXPECT_EQ(red, std::vector<std::string>{"Couldn't save " + path +
                                                    ": writing its temporary file " + path +
                                                    ".tmp failed: No space left on device"});
        }
    }
}

TEST_F(SaveFileTest, ReadTellsMissingTooLargeAndRead) {
    EXPECT_EQ(ReadSaveFile(path, 8).result, SaveFileRead::Missing);

    app_test::WriteFile(path, "123456789");
    SaveFileContents file = ReadSaveFile(path, 8);
    EXPECT_EQ(file.result, SaveFileRead::TooLarge);
    EXPECT_EQ(file.size, 9u);
    EXPECT_TRUE(file.bytes.empty());

    file = ReadSaveFile(path, 9);
    EXPECT_EQ(file.result, SaveFileRead::Read);
    EXPECT_EQ(file.size, 9u);
    EXPECT_EQ(std::string(file.bytes.begin(), file.bytes.end()), "123456789");

    // The start of a larger file, with the whole file's size.
    file = ReadSaveFileStart(path, 4);
    EXPECT_EQ(file.result, SaveFileRead::Read);
    EXPECT_EQ(file.size, 9u);
    EXPECT_EQ(std::string(file.bytes.begin(), file.bytes.end()), "1234");
    file = ReadSaveFileStart(path, 20);
    EXPECT_EQ(file.result, SaveFileRead::Read);
    EXPECT_EQ(std::string(file.bytes.begin(), file.bytes.end()), "123456789");
}

// Whatever stands under a save's name that is no regular file is said, and
// never read: a pipe without a writer would hang the start, a device would
// never end, and a link to nothing is not the same as no save at all.
TEST_F(SaveFileTest, SomethingThatIsNoFileIsToldWithWhatItIs) {
    const std::string target = (folder / "elsewhere.sav").string();
    struct Case {
        const char* name;
        std::function<void()> make;
        std::string found;
    };
    const Case cases[] = {
        {"a folder", [&] { fs::create_directory(path); }, "a folder"},
        {"a named pipe", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, "a named pipe"},
        {"a link to nothing", [&] { fs::create_symlink(target, path); },
         "a link to " + target + ", which is not there"},
        {"a link to a device", [&] { fs::create_symlink("/dev/zero", path); },
         "a link to a device, /dev/zero"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(path);
        c.make();
        for (const bool whole : {true, false}) {
            const SaveFileContents file =
                whole ? ReadSaveFile(path, 8) : ReadSaveFileStart(path, 8);
            EXPECT_EQ(file.result, SaveFileRead::NotAFile);
            EXPECT_EQ(file.found, c.found);
            EXPECT_TRUE(file.bytes.empty());
        }
        EXPECT_EQ(DescribeNonFile(path), c.found);
    }
    fs::remove_all(path);
    app_test::WriteFile(target, "a save");
    fs::create_symlink(target, path);
    const SaveFileContents linked = ReadSaveFile(path, 8);
    EXPECT_EQ(linked.result, SaveFileRead::Read) << "a link to a save reads the save";
    EXPECT_EQ(DescribeNonFile(path), "a link to a file, " + target);
    EXPECT_EQ(DescribeNonFile(target), "");
}

// A read the disk fails, at the first bytes or further in, makes the file
// unreadable with its reason: it is never taken as a shorter file.
TEST_F(SaveFileTest, AReadFailingAnywhereInTheFileMakesItUnreadable) {
    std::string bytes;
    for (int i = 0; i < 20000; ++i) {
        bytes += static_cast<char>('a' + i % 26);
    }
    app_test::WriteFile(path, bytes);
    // Files are read 4096 bytes at a time: the third read is in the middle.
    for (const int failingRead : {1, 3}) {
        SCOPED_TRACE(failingRead);
        int reads = 0;
        const CScopedHook hook(
            [&](const Step& step) {
                if (step.call != Call::Read || step.target != fs::canonical(path)) {
                    return 0;
                }
                return ++reads == failingRead ? EIO : 0;
            },
            true);
        const SaveFileContents file = ReadSaveFile(path, bytes.size());
        EXPECT_EQ(file.result, SaveFileRead::Unreadable);
        EXPECT_EQ(file.error, EIO);
        EXPECT_TRUE(file.bytes.empty());
    }
}

class SaveFileGuardTest : public SaveFileTest {
protected:
    void SetUp() override {
        SaveFileTest::SetUp();
        HtmlLog().Start();
        bad = path + ".bad";
    }
    std::string bad;
    CSaveFileGuard guard;
};

TEST_F(SaveFileGuardTest, OnlyTheFirstWriteOverAnUnreadFileKeepsItBeside) {
    app_test::WriteFile(path, "unread");
    guard.Found(path, false);
    ASSERT_TRUE(guard.Write(path, {'1'}));
    EXPECT_EQ(app_test::ReadFile(path), "1");
    EXPECT_EQ(app_test::ReadFile(bad), "unread");
    EXPECT_EQ(data_test::LogTextsIn("Red"),
              std::vector<std::string>{"Unreadable file kept as " + bad});

    ASSERT_TRUE(guard.Write(path, {'2'}));
    EXPECT_EQ(app_test::ReadFile(path), "2");
    EXPECT_EQ(app_test::ReadFile(bad), "unread");
    EXPECT_FALSE(fs::exists(bad + "2"));
    EXPECT_EQ(data_test::LogTextsIn("Red").size(), 1u);
}

// The file spoiled first most likely holds what the player had: it is never
// replaced. Later ones go beside it, and once the names are all taken the
// newest replaces the last, so the first and the newest stay. A file spoiled
// the same way again is kept already.
TEST_F(SaveFileGuardTest, TheFirstKeptFileStaysAndTheNewestGoesBesideIt) {
    struct Step {
        const char* unread;
        const char* keptAs;             // suffix of the name it is kept under
        std::vector<std::string> kept;  // .bad, .bad2, .bad3 afterwards ("" none)
    };
    const Step steps[] = {
        {"first", ".bad", {"first", "", ""}},
        {"second", ".bad2", {"first", "second", ""}},
        {"third", ".bad3", {"first", "second", "third"}},
        {"fourth", ".bad3", {"first", "second", "fourth"}},
        {"second", ".bad2", {"first", "second", "fourth"}},
        {"fifth", ".bad3", {"first", "second", "fifth"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.unread);
        HtmlLog().Start();
        app_test::WriteFile(path, step.unread);
        CSaveFileGuard loaded;
        loaded.Found(path, false);
        ASSERT_TRUE(loaded.Write(path, {'n', 'e', 'w'}));
        EXPECT_EQ(app_test::ReadFile(path), "new");
        const std::string names[] = {bad, bad + "2", bad + "3"};
        for (std::size_t i = 0; i < 3; ++i) {
            const std::string& expected = step.kept[i];
            EXPECT_EQ(fs::exists(names[i]) ? app_test::ReadFile(names[i]) : "", expected)
                << names[i];
        }
        EXPECT_EQ(data_test::LogTextsIn("Red"),
                  std::vector<std::string>{"Unreadable file kept as " + path + step.keptAs});
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "game.sav" || name.starts_with("game.sav.bad")) << name;
        EXPECT_FALSE(name.ends_with(".tmp")) << name;
    }
}

TEST_F(SaveFileGuardTest, NothingIsKeptAfterAWholeReadOrWhenTheFileHasGone) {
    struct Case {
        const char* name;
        bool readWhole;
        bool fileThere;
    };
    for (const Case c : {Case{"read whole", true, true}, Case{"gone since", false, false}}) {
        SCOPED_TRACE(c.name);
        HtmlLog().Start();
        fs::remove(bad);
        app_test::WriteFile(path, "before");
        guard.Found(path, false);
        guard.Found(path, c.readWhole);
        if (!c.fileThere) {
            fs::remove(path);
        }
        ASSERT_TRUE(guard.Write(path, {'n'}));
        EXPECT_EQ(app_test::ReadFile(path), "n");
        EXPECT_FALSE(fs::exists(bad));
        EXPECT_TRUE(data_test::LogTextsIn("Red").empty());
    }
    // Another file of the same guard is never moved.
    const std::string other = (folder / "other.sav").string();
    app_test::WriteFile(other, "other");
    guard.Found(path, false);
    ASSERT_TRUE(guard.Write(other, {'o'}));
    EXPECT_FALSE(fs::exists(other + ".bad"));
}

// No file can be renamed onto a folder: folders under the kept names are
// passed over to the names after them. Where they leave no name but the one
// of the first kept file, the file is not replaced: it stays as it is until a
// name is free, and the save fails.
TEST_F(SaveFileGuardTest, FoldersUnderTheKeptNamesArePassedOver) {
    // What stands under .bad, .bad2 ... .bad9: "/" a folder, "|" a pipe, "@" a
    // link to nothing, "" nothing, else a file with those bytes; the names
    // not given hold nothing.
    using Names = std::vector<std::string>;
    const Names everyName(UNREAD_SAVE_NAMES, "/");
    Names firstAndFolders = everyName;
    firstAndFolders[0] = "first";
    Names twoAndFolders = everyName;
    twoAndFolders[0] = "first";
    twoAndFolders[1] = "second";
    Names twoAndNewest = twoAndFolders;
    twoAndNewest[1] = "unread";
    struct Case {
        const char* name;
        Names before;
        Names after;      // the same once saved; "unread" the kept file
        bool saved;       // else the file stays as it was
        std::string red;  // "%" stands for the save's path
    };
    const Case cases[] = {
        {"a folder first",
         {"/", "", ""},
         {"/", "unread", ""},
         true,
         "Unreadable file kept as %.bad2"},
        {"a folder between two kept files",
         {"first", "/", "third"},
         {"first", "/", "third", "unread"},
         true,
         "Unreadable file kept as %.bad4"},
        {"one kept file between folders",
         {"/", "first", "/"},
         {"/", "first", "/", "unread"},
         true,
         "Unreadable file kept as %.bad4"},
        {"folders only",
         {"/", "/", "/"},
         {"/", "/", "/", "unread"},
         true,
         "Unreadable file kept as %.bad4"},
        // A pipe or a link to nothing holds nothing of the player's.
        {"a link to nothing before folders",
         {"@", "/", "/"},
         {"unread", "/", "/"},
         true,
         "Unreadable file kept as %.bad"},
        {"a pipe between folders",
         {"/", "|", "/"},
         {"/", "unread", "/"},
         true,
         "Unreadable file kept as %.bad2"},
        {"two kept files, folders at every other name", twoAndFolders, twoAndNewest, true,
         "Unreadable file kept as %.bad2"},
        {"folders at every name", everyName, everyName, false,
         "Unreadable file % not kept: %.bad, %.bad2, %.bad3, %.bad4, %.bad5, %.bad6, %.bad7, "
         "%.bad8 and %.bad9 are folders; it stays as it is, and nothing is saved over it"},
        {"the first kept file, folders at every other name", firstAndFolders, firstAndFolders,
         false,
         "Unreadable file % not kept: %.bad2, %.bad3, %.bad4, %.bad5, %.bad6, %.bad7, %.bad8 and "
         "%.bad9 are folders, and %.bad holds the first file kept; it stays as it is, and nothing "
         "is saved over it"},
    };
    Names names;
    for (int index = 0; index < UNREAD_SAVE_NAMES; ++index) {
        names.push_back(bad + (index == 0 ? "" : std::to_string(index + 1)));
    }
    const auto contents = [&names]() {
        Names found;
        for (const std::string& name : names) {
            const fs::file_status status = fs::symlink_status(name);
            found.push_back(fs::is_directory(status) ? "/"
                            : fs::is_fifo(status)    ? "|"
                            : fs::is_symlink(status) ? "@"
                            : fs::exists(status)     ? app_test::ReadFile(name)
                                                     : "");
        }
        return found;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HtmlLog().Start();
        for (std::size_t i = 0; i < names.size(); ++i) {
            fs::remove_all(names[i]);
            fs::remove_all(names[i] + ".gone");
            const std::string before = i < c.before.size() ? c.before[i] : "";
            if (before == "/") {
                app_test::WriteFile(names[i] + "/inside", "x");
            } else if (before == "|") {
                ASSERT_EQ(::mkfifo(names[i].c_str(), 0600), 0);
            } else if (before == "@") {
                fs::create_symlink(names[i] + ".gone", names[i]);
            } else if (!before.empty()) {
                app_test::WriteFile(names[i], before);
            }
        }
        app_test::WriteFile(path, "unread");
        CSaveFileGuard loaded;
        loaded.Found(path, false);
        EXPECT_EQ(loaded.Write(path, {'n'}), c.saved);
        EXPECT_EQ(app_test::ReadFile(path), c.saved ? "n" : "unread");
        Names after = c.after;
        after.resize(names.size());
        EXPECT_EQ(contents(), after);
        std::string red = c.red;
        for (std::size_t at = red.find('%'); at != std::string::npos; at = red.find('%', at)) {
            red.replace(at, 1, path);
            at += path.size();
        }
        EXPECT_EQ(data_test::LogTextsIn("Red"), std::vector<std::string>{red});
        EXPECT_FALSE(fs::exists(path + ".tmp"));
        EXPECT_FALSE(fs::exists(bad + ".tmp"));
    }
}

// A file the player may not read, on a system that refuses hard links to
// others' files: neither a second name nor a copy can be made, so the file is
// moved to its kept name as the new one takes its place. Where even that fails
// on the disk, nothing is written over it, and the next save tries again.
TEST_F(SaveFileGuardTest, AFileNoCopyCanBeMadeOfIsMovedAsideOrLeftAlone) {
    for (const bool moveFails : {false, true}) {
        SCOPED_TRACE(moveFails ? "the move fails" : "moved");
        HtmlLog().Start();
        fs::remove(bad);
        app_test::WriteFile(path, "unread");
        CSaveFileGuard fresh;
        fresh.Found(path, false);
        std::vector<std::string> steps;
        {
            const CScopedHook hook(
                [&](const Step& step) {
                    if (step.target != fs::path(path)) {
                        return 0;
                    }
                    const bool rename = step.call == Call::Rename;
                    steps.push_back(rename ? "rename" : step.call == Call::Open ? "open" : "link");
                    return step.call == Call::Open   ? EACCES
                           : step.call == Call::Link ? EPERM
                           : moveFails               ? EIO
                                                     : 0;
                },
                true);
            EXPECT_EQ(fresh.Write(path, {'n', 'e', 'w'}), !moveFails);
        }
        EXPECT_EQ(steps, (std::vector<std::string>{"link", "open", "rename"}));
        EXPECT_FALSE(fs::exists(path + ".tmp"));
        if (moveFails) {
            EXPECT_EQ(app_test::ReadFile(path), "unread");
            EXPECT_FALSE(fs::exists(bad));
            EXPECT_EQ(data_test::LogTextsIn("Red"),
                      std::vector<std::string>{"Couldn't keep the unreadable file as " + bad});
            ASSERT_TRUE(fresh.Write(path, {'n', 'e', 'w'}));
        } else {
            EXPECT_EQ(data_test::LogTextsIn("Red"),
                      std::vector<std::string>{"Unreadable file kept as " + bad});
        }
        EXPECT_EQ(app_test::ReadFile(path), "new");
        EXPECT_EQ(app_test::ReadFile(bad), "unread");
    }
}

// The file moved aside goes back when the new one cannot take its place.
// Where the disk refuses that too, the log says where the file is, and it is
// not moved again by the next save.
TEST_F(SaveFileGuardTest, AFileMovedAsideGoesBackOrTheLogSaysWhereItIs) {
    for (const bool backFails : {false, true}) {
        SCOPED_TRACE(backFails ? "the way back fails" : "back");
        HtmlLog().Start();
        fs::remove(bad);
        app_test::WriteFile(path, "unread");
        CSaveFileGuard fresh;
        fresh.Found(path, false);
        {
            const CScopedHook hook(
                [&](const Step& step) {
                    const fs::path target = step.target;
                    if (step.call == Call::Open || step.call == Call::Link) {
                        return target == fs::path(path) ? EPERM : 0;
                    }
                    if (step.call != Call::Rename) {
                        return 0;
                    }
                    const bool back = target == fs::path(bad);
                    return target == fs::path(path + ".tmp") || (back && backFails) ? EIO : 0;
                },
                true);
            EXPECT_FALSE(fresh.Write(path, {'n', 'e', 'w'}));
        }
        EXPECT_FALSE(fs::exists(path + ".tmp"));
        const std::string unsaved =
            "Couldn't save " + path +
            ": its temporary file cannot take its place: " + "Input/output error";
        if (backFails) {
            EXPECT_FALSE(fs::exists(path));
            EXPECT_EQ(app_test::ReadFile(bad), "unread");
            EXPECT_EQ(
                data_test::LogTextsIn("Red"),
                (std::vector<std::string>{
                    unsaved, "Couldn't put the unreadable file back: it is only under " + bad}));
        } else {
            EXPECT_EQ(app_test::ReadFile(path), "unread");
            EXPECT_FALSE(fs::exists(bad));
            EXPECT_EQ(data_test::LogTextsIn("Red"), std::vector<std::string>{unsaved});
        }
        ASSERT_TRUE(fresh.Write(path, {'n', 'e', 'w'}));
        EXPECT_EQ(app_test::ReadFile(path), "new");
        EXPECT_EQ(app_test::ReadFile(bad), "unread");
        EXPECT_FALSE(fs::exists(bad + "2")) << "kept once";
    }
}

// A folder the player may not write in, or one on a file system mounted
// read-only, cannot hold log.html either: the first save that fails for it
// says so on stderr, naming the folder, and later ones add nothing.
TEST_F(SaveFileTest, AFolderThatCannotBeWrittenIsSaidOnStderrOnce) {
    struct Case {
        const char* folder;  // each its own: every folder is said once
        int error;
        const char* reason;
    };
    const Case cases[] = {
        {"no permission", EACCES, "Permission denied"},
        {"not permitted", EPERM, "Operation not permitted"},
        {"read-only", EROFS, "Read-only file system"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        const fs::path unwritable = folder / c.folder;
        fs::create_directory(unwritable);
        const std::string save = (unwritable / "game.sav").string();
        const CScopedHook hook(
            [&](const Step& step) {
                return step.call == Call::Open && step.target == fs::path(save + ".tmp") ? c.error
                                                                                         : 0;
            },
            true);
        std::vector<std::string> said;
        for (int attempt = 0; attempt < 2; ++attempt) {
            ::testing::internal::CaptureStderr();
            EXPECT_FALSE(WriteSaveFile(save, {'n'}));
            said.push_back(::testing::internal::GetCapturedStderr());
        }
        EXPECT_EQ(said[0], "Corvalen: cannot write in the save folder " + unwritable.string() +
                               " (" + c.reason + "): nothing is saved\n");
        EXPECT_EQ(said[1], "");
    }
}

TEST_F(SaveFileGuardTest, TheSaveKeepsItsNameAtEveryStepOfKeepingAnUnreadFile) {
    // What is under "<name>.bad" beforehand.
    enum class Older {
        None,
        File,
        // A kill after the unread file was kept, before the new one replaced
        // it, leaves two names of one file; a rename between them does nothing.
        SameFile,
    };
    struct Case {
        const char* name;
        int linkError;  // a file system without hard links gets a copy
        Older older;
        const char* keptAs;
    };
    const Case cases[] = {
        {"linked", 0, Older::None, "game.sav.bad"},
        {"copied", EPERM, Older::File, "game.sav.bad2"},
        {"linked, kept already by a killed save", 0, Older::SameFile, "game.sav.bad"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(bad);
        fs::remove(bad + "2");
        app_test::WriteFile(path, "unread");
        if (c.older == Older::File) {
            app_test::WriteFile(bad, "older bad file");
        } else if (c.older == Older::SameFile) {
            fs::create_hard_link(path, bad);
        }
        CSaveFileGuard fresh;
        fresh.Found(path, false);
        // A stop just before a step leaves the files as they are when it is
        // asked for.
        std::vector<std::string> onDisk;
        {
            const CScopedHook hook([&](const Step& step) {
                onDisk.push_back(fs::exists(path) ? app_test::ReadFile(path) : "no file");
                return step.call == Call::Link ? c.linkError : 0;
            });
            ASSERT_TRUE(fresh.Write(path, {'n', 'e', 'w'}));
        }
        EXPECT_GE(onDisk.size(), 3u);
        for (std::size_t i = 0; i < onDisk.size(); ++i) {
            EXPECT_TRUE(onDisk[i] == "unread" || onDisk[i] == "new") << i << ": " << onDisk[i];
        }
        EXPECT_EQ(app_test::ReadFile(path), "new");
        EXPECT_EQ(app_test::ReadFile(folder / c.keptAs), "unread");
        if (c.older == Older::File) {
            EXPECT_EQ(app_test::ReadFile(bad), "older bad file");
        }
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            EXPECT_TRUE(name == "game.sav" || name == "game.sav.bad" || name == c.keptAs)
                << name << " left over";
        }
    }
}

// Where the file system has no hard links, the kept file is a copy: it is on
// the disk before its rename puts it under its name, so that a power cut never
// leaves a "<name>.bad" with missing bytes. A hard link shares the synced bytes.
TEST_F(SaveFileGuardTest, ACopyKeptWhereHardLinksFailIsSyncedBeforeItsRename) {
    struct Case {
        const char* name;
        int linkError;
        std::vector<std::string> steps;
    };
    const Case cases[] = {
        {"linked",
         0,
         {"sync game.sav.tmp", "link game.sav", "rename game.sav.bad.tmp", "rename game.sav.tmp",
          "sync folder"}},
        {"copied",
         EPERM,
         {"sync game.sav.tmp", "link game.sav", "sync game.sav.bad.tmp", "rename game.sav.bad.tmp",
          "rename game.sav.tmp", "sync folder"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(bad);
        app_test::WriteFile(path, "unread");
        CSaveFileGuard fresh;
        fresh.Found(path, false);
        std::vector<std::string> steps;
        {
            const CScopedHook hook([&](const Step& step) {
                const char* call = step.call == Call::Sync     ? "sync "
                                   : step.call == Call::Rename ? "rename "
                                                               : "link ";
                const bool folderItself = step.target == fs::canonical(folder);
                steps.push_back(call + (folderItself ? std::string("folder")
                                                     : step.target.filename().string()));
                return step.call == Call::Link ? c.linkError : 0;
            });
            ASSERT_TRUE(fresh.Write(path, {'n', 'e', 'w'}));
        }
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(app_test::ReadFile(bad), "unread");
    }
}

// A kill in the middle of a save leaves "<name>.tmp", and one while an
// unreadable file was being kept "<name>.bad.tmp" as well, whichever name it
// was being kept under.
// The next load of that file clears both away, and so does the next save,
// whether or not it keeps anything.
TEST_F(SaveFileGuardTest, TemporaryFilesLeftByAKillGoAtTheNextLoadOrSave) {
    enum class Next { Load, LoadStart, Save, GuardedSave };
    for (const Next next : {Next::Load, Next::LoadStart, Next::Save, Next::GuardedSave}) {
        SCOPED_TRACE(static_cast<int>(next));
        app_test::WriteFile(path, "old");
        app_test::WriteFile(path + ".tmp", "half a new");
        app_test::WriteFile(bad + ".tmp", "half a cop");
        CSaveFileGuard fresh;
        fresh.Found(path, true);
        const bool saves = next == Next::Save || next == Next::GuardedSave;
        if (next == Next::Load) {
            EXPECT_EQ(ReadSaveFile(path, 8).result, SaveFileRead::Read);
        } else if (next == Next::LoadStart) {
            EXPECT_EQ(ReadSaveFileStart(path, 8).result, SaveFileRead::Read);
        } else {
            ASSERT_TRUE(next == Next::GuardedSave ? fresh.Write(path, {'n', 'e', 'w'})
                                                  : WriteSaveFile(path, {'n', 'e', 'w'}));
        }
        EXPECT_EQ(app_test::ReadFile(path), saves ? "new" : "old");
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
            EXPECT_EQ(entry.path().filename().string(), "game.sav") << "left over";
        }
    }
}

}  // namespace
