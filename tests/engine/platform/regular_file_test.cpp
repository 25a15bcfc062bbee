#include "engine/platform/regular_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/framework/app_test_support.h"

namespace {

namespace fs = std::filesystem;

// A scratch folder of the test's own. The application tests' private folder
// would move XDG_DATA_HOME from under a log that other tests of this program
// have already started.
fs::path ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "corvalen-regular-file-XXXXXX").string();
    return ::mkdtemp(pattern.data()) != nullptr ? fs::path(pattern) : fs::path();
}

// Only a regular file opens; the rest is told apart by the open's errno, so
// that a caller can tell "nothing there" (ENOENT) from "something there that
// is no file" (0), and either from a file it may not read.
TEST(RegularFileTest, OnlyARegularFileOpensAndTheOpensErrorSaysWhyNot) {
    const fs::path folder = ScratchFolder();
    ASSERT_FALSE(folder.empty());
    app_test::WriteFile(folder / "file", "bytes");
    fs::create_directory(folder / "folder");
    // A pipe without a writer: a blocking open would wait for good.
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    app_test::WriteFile(folder / "plain", "x");
    struct Case {
        const char* name;
        bool opens;
        int openError;
    };
    const Case cases[] = {
        {"file", true, 0},
        {"folder", false, 0},
        {"pipe", false, 0},
        {"missing", false, ENOENT},
        {"plain/below a file", false, ENOTDIR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int openError = -1;
        std::FILE* file = OpenRegularFile((folder / c.name).string(), &openError);
        EXPECT_EQ(file != nullptr, c.opens);
        EXPECT_EQ(openError, c.openError);
        if (file != nullptr) {
            char bytes[8] = {};
            EXPECT_EQ(std::fread(bytes, 1, sizeof bytes, file), 5u);
            EXPECT_EQ(std::string(bytes), "bytes");
            std::fclose(file);
        }
    }
    fs::remove_all(folder);
}

}  // namespace
