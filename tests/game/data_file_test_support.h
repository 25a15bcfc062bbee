#pragma once
// Shared by the tests of the game's data file readers: a working folder of
// their own with a fresh log, the log's lines with their colours
// (engine/platform/log_lines.h), and the shipped data folder of the source tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/framework/app_test_support.h"
#include "engine/platform/html_log.h"
#include "engine/platform/log_lines.h"

namespace data_test {

// Resources/Data of the source tree, where the shipped data files live.
inline std::filesystem::path ShippedDataFolder() {
    return std::filesystem::path(CORVALEN_SOURCE_DIR) / "Resources" / "Data";
}

// Each test reads from a working folder of its own and starts with an empty log.
class DataFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        app_test::PrivateFolder();
        m_folder = std::make_unique<app_test::CScopedWorkingFolder>();
        HtmlLog().Start();
    }
    void TearDown() override { m_folder.reset(); }

    void WriteData(const std::string& name, const std::string& text) const {
        m_folder->WriteData(name, text);
    }

private:
    std::unique_ptr<app_test::CScopedWorkingFolder> m_folder;
};

}  // namespace data_test
