/*
 * Drives CHighScores through load, insert, save and draw, using save files built byte by byte from
 * 40-byte records. Load fills the rows, falls back to twelve placeholders when there is no file or
 * rows were left out, and reports damage as red log lines. Insert places a score, sets the
 * highlighted row and cuts the table to twelve rows. Save writes through a temporary file and
 * keeps a file not read whole beside it as ".bad". Draw lays each row out as rank, name and
 * right-aligned score from the origin and row step it is given.
 */
#include "frontend/high_scores.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "frontend_world.h"

namespace {

using frontend_test::DrawnGlyph;
using resource_test::LogHas;
using resource_test::ReadFile;
using resource_test::WriteFile;

// Every test uses this one path, with ".tmp" and ".bad" beside it.
const std::string SAVE = "high_scores.sav";

// One 40-byte record written by hand: the name as UTF-16LE units (no more than
// given, the rest zero), two padding bytes, the score little-endian.
std::string Record(const std::u16string& units, std::uint32_t score, char padding = 0) {
    // Seventeen units make 34 bytes; with 2 padding and 4 score bytes that gives the 40 of one
    // record. Units past the seventeenth are never written.
    std::string bytes;
    for (std::size_t i = 0; i < 17; ++i) {
        const char16_t unit = i < units.size() ? units[i] : u'\0';
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    bytes += std::string(2, padding);
    for (int shift = 0; shift < 32; shift += 8) {
        bytes += static_cast<char>((score >> shift) & 0xFF);
    }
    return bytes;
}

// A file of rows named "R0", "R1", ... with the given scores.
std::string Table(const std::vector<std::uint32_t>& scores) {
    std::string bytes;
    for (std::size_t i = 0; i < scores.size(); ++i) {
        // Only the last decimal digit of the index is used, so the eleventh row is "R0" again.
        bytes += Record(u"R" + std::u16string(1, static_cast<char16_t>(u'0' + i % 10)), scores[i]);
    }
    return bytes;
}

std::vector<std::uint32_t> Scores(const CHighScores& table) {
    std::vector<std::uint32_t> scores;
    for (const ScoreRecord& row : table.GetRows()) {
        scores.push_back(row.score);
    }
    return scores;
}

// The names of a table filled up to twelve rows with placeholders.
std::vector<std::u16string> WithPlaceholders(std::vector<std::u16string> names) {
    names.resize(12, u"Nobody yet");
    return names;
}

// Keeps only red log lines, so a case can compare the reports whole and in order.
std::vector<std::string> RedLines() {
    std::vector<std::string> red;
    for (const resource_test::LogEntry& entry : resource_test::LogEntries()) {
        if (entry.colour == "Red") {
            red.push_back(entry.text);
        }
    }
    return red;
}

class HighScoresTest : public frontend_test::FrontendWorldTest {};

TEST_F(HighScoresTest, InsertTable) {
    const std::vector<std::uint32_t> twelve{900, 800, 700, 600, 500, 400,
                                            300, 200, 100, 90,  80,  70};
    const std::vector<std::uint32_t> fifteen{150, 140, 130, 120, 110, 100, 90, 80,
                                             70,  60,  50,  40,  30,  20,  10};
    struct Case {
        const char* name;
        const char* file;  // nullptr: no file, the placeholder rows
        std::vector<std::uint32_t> rows;
        std::uint32_t score;
        bool inserted;
        std::int32_t highlight;
        std::vector<std::uint32_t> after;
    };
    // Insert's answer and the highlight are separate. An append to a short table is highlighted
    // yet answers false, while a score placed at row 12 of fifteen answers true and is then cut. A
    // tie goes beneath its equals: 300 into 500, 300, 300, 100 lands at index 3.
    const Case cases[] = {
        {"a tie goes below every row of its score",
         "",
         {500, 300, 300, 100},
         300,
         true,
         3,
         {500, 300, 300, 300, 100}},
        {"0 into the placeholders is refused",
         nullptr,
         {},
         0,
         false,
         -1,
         std::vector<std::uint32_t>(12, 0)},
        {"a top score takes rank 1 and drops the twelfth row",
         "",
         twelve,
         1000,
         true,
         0,
         {1000, 900, 800, 700, 600, 500, 400, 300, 200, 100, 90, 80}},
        {"a score below a full table changes nothing", "", twelve, 10, false, -1, twelve},
        {"fifteen rows stay until an insert cuts them to twelve",
         "",
         fifteen,
         5,
         false,
         -1,
         {150, 140, 130, 120, 110, 100, 90, 80, 70, 60, 50, 40}},
        {"a row beyond the twelfth is placed, then cut",
         "",
         fifteen,
         35,
         true,
         12,
         {150, 140, 130, 120, 110, 100, 90, 80, 70, 60, 50, 40}},
        {"an append to a short table is highlighted but answers false",
         "",
         {300, 200, 100},
         50,
         false,
         3,
         {300, 200, 100, 50}},
        {"0 into an empty table is appended and answers false", "", {}, 0, false, 0, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removed first so that the previous case's file cannot stand in for the no-file case.
        std::filesystem::remove(SAVE);
        if (c.file != nullptr) {
            WriteFile(SAVE, Table(c.rows));
        }
        CHighScores table;
        table.Load(SAVE);
        // Without a file the table starts as twelve placeholders; with one it holds exactly the
        // rows read, fewer or more than twelve.
        ASSERT_EQ(table.GetRows().size(), c.file != nullptr ? c.rows.size() : 12u);
        EXPECT_EQ(table.Insert(u"NEW", c.score), c.inserted);
        EXPECT_EQ(table.GetHighlightedRow(), c.highlight);
        EXPECT_EQ(Scores(table), c.after);
        // A highlight of 12 points at a row the cut removed, so no name is checked there.
        if (c.inserted && c.highlight < 12) {
            EXPECT_EQ(table.GetRows()[static_cast<std::size_t>(c.highlight)].Name(), u"NEW");
        }
    }
}

TEST_F(HighScoresTest, ARefusedScoreKeepsTheHighlightOfTheLastEntry) {
    CHighScores table;
    table.Load(SAVE);  // no file: twelve placeholders of score 0
    ASSERT_TRUE(table.Insert(u"ANN", 40));
    ASSERT_EQ(table.GetHighlightedRow(), 0);
    // Refused like any 0 into placeholders, and the refusal leaves the highlight where ANN's
    // insert put it.
    EXPECT_FALSE(table.Insert(u"BOB", 0));
    EXPECT_EQ(table.GetHighlightedRow(), 0);
    EXPECT_EQ(table.GetRows().size(), 12u);
    EXPECT_EQ(table.GetRows()[1].Name(), u"Nobody yet");
}

TEST_F(HighScoresTest, NamesKeepTheirFirstSixteenUnits) {
    CHighScores table;
    table.Load(SAVE);
    // Only the first sixteen units are kept, and unit 16 stays zero as the terminator.
    ASSERT_TRUE(table.Insert(u"ABCDEFGHIJKLMNOPQRST", 5));
    const ScoreRecord& row = table.GetRows()[0];
    EXPECT_EQ(row.Name(), u"ABCDEFGHIJKLMNOP");
    EXPECT_EQ(row.name[16], u'\0');
}

TEST_F(HighScoresTest, LoadTable) {
    const std::u16string seventeen = u"ABCDEFGHIJKLMNOPQ";  // no zero among the 17 units
    struct Case {
        const char* name;
        const char* bytes;  // nullptr: no file
        std::size_t length;
        int count;
        std::vector<std::u16string> names;
        std::vector<std::uint32_t> scores;
    };
    const std::string one = Record(u"ANN", 7);
    const std::string oneAndOne = one + "x";
    const std::string unterminated = Record(seventeen, 9);
    const std::string padded = Record(u"PAD", 9, 'p');
    // Saved where the language had no text for the placeholder rows.
    const std::string nameless = Record(u"ANN", 90) + Record(u"", 0) + Record(u"", 0);
    // Load returns the number of rows taken from the file, 0 with none. A file read cleanly keeps
    // just its rows, one with rows dropped is filled to twelve with placeholders, and an empty
    // file gives no rows at all.
    const Case cases[] = {
        {"no file: twelve placeholders", nullptr, 0, 0,
         std::vector<std::u16string>(12, u"Nobody yet"), std::vector<std::uint32_t>(12, 0)},
        {"an empty file: no rows", "", 0, 0, {}, {}},
        {"41 bytes: one row, the incomplete piece dropped and placeholders after it",
         oneAndOne.data(),
         oneAndOne.size(),
         1,
         WithPlaceholders({u"ANN"}),
         {7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"a name without a terminator is damaged: the row is left out", unterminated.data(),
         unterminated.size(), 0, WithPlaceholders({}), std::vector<std::uint32_t>(12, 0)},
        {"the padding is not read", padded.data(), padded.size(), 1, {u"PAD"}, {9}},
        {"placeholder rows without a name stand as placeholders",
         nameless.data(),
         nameless.size(),
         3,
         {u"ANN", u"Nobody yet", u"Nobody yet"},
         {90, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(SAVE);
        HtmlLog().Start();
        if (c.bytes != nullptr) {
            WriteFile(SAVE, std::string(c.bytes, c.length));
        }
        CHighScores table;
        EXPECT_EQ(table.Load(SAVE), c.count);
        std::vector<std::u16string> names;
        for (const ScoreRecord& row : table.GetRows()) {
            names.push_back(row.Name());
        }
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(Scores(table), c.scores);
        EXPECT_EQ(table.GetHighlightedRow(), -1);
        // Each load logs a blue header naming the path, then "Create new records" without a file
        // or a green "Complete" with one.
        EXPECT_TRUE(LogHas("Load records (" + SAVE + "):\n", "Blue"));
        if (c.bytes == nullptr) {
            EXPECT_TRUE(LogHas("Create new records", "Blue"));
            // Placeholders live only in memory until the first save.
            EXPECT_FALSE(std::filesystem::exists(SAVE)) << "nothing is written at start";
        } else {
            EXPECT_TRUE(LogHas("Complete", "Green"));
        }
    }
}

TEST_F(HighScoresTest, SaveWritesEveryRowByteForByte) {
    CHighScores table;
    table.Load(SAVE);
    ASSERT_TRUE(table.Insert(u"Marina", 12345));
    // 0x01020304 beats 12345, so this row takes row 0 ahead of Marina and ten placeholders: 12
    // rows of 40 bytes, 480 in all.
    ASSERT_TRUE(table.Insert(u"ABCDEFGHIJKLMNOPQRST", 0x01020304));
    HtmlLog().Start();
    ASSERT_TRUE(table.Save(SAVE));

    std::string expected = Record(u"ABCDEFGHIJKLMNOP", 0x01020304) + Record(u"Marina", 12345);
    for (int i = 0; i < 10; ++i) {
        expected += Record(u"Nobody yet", 0);
    }
    ASSERT_EQ(expected.size(), 480u);
    // Spelled out once, so that the record writer cannot agree with itself.
    EXPECT_EQ(expected.substr(0, 40),
              std::string("A\0B\0C\0D\0E\0F\0G\0H\0I\0J\0K\0L\0M\0N\0O\0P\0\0\0"
                          "\0\0\x04\x03\x02\x01",
                          40));
    EXPECT_EQ(ReadFile(SAVE), expected);
    // The temporary file must not outlive a successful save.
    EXPECT_FALSE(std::filesystem::exists(SAVE + ".tmp"));
    EXPECT_TRUE(media_test::LogHasInOrder(
        {{"Blue", "Save records (" + SAVE + "):\n"}, {"Green", "Complete"}}));

    CHighScores again;
    // The reload reads all twelve rows, placeholders included.
    EXPECT_EQ(again.Load(SAVE), 12);
    EXPECT_EQ(Scores(again), Scores(table));
}

TEST_F(HighScoresTest, AFailedWriteKeepsTheOldFileAndReportsIt) {
    const std::string old = Record(u"OLD", 77);
    WriteFile(SAVE, old);
    // A folder where the temporary file goes cannot be opened for writing,
    // even by root.
    std::filesystem::create_directory(SAVE + ".tmp");
    // The file holds one whole row, so the table gets no placeholders: OLD plus NEW make two rows.
    CHighScores table;
    table.Load(SAVE);
    ASSERT_TRUE(table.Insert(u"NEW", 100));
    HtmlLog().Start();

    EXPECT_FALSE(table.Save(SAVE));
    // The failure at the temporary path never reaches the real file, which stays byte for byte.
    EXPECT_EQ(ReadFile(SAVE), old);
    EXPECT_TRUE(std::filesystem::is_directory(SAVE + ".tmp"));
    EXPECT_TRUE(LogHas("Couldn't save records", "Red"));
    EXPECT_FALSE(LogHas("Complete"));
    EXPECT_EQ(table.GetRows().size(), 2u) << "the table itself is unchanged";
}

TEST_F(HighScoresTest, AFolderCannotBeSavedOverEither) {
    std::filesystem::create_directory(SAVE);
    CHighScores table;
    // Save then fails without touching the folder or leaving a temporary file.
    EXPECT_EQ(table.Load(SAVE), 0) << "a folder counts as no file";
    EXPECT_EQ(table.GetRows().size(), 12u);
    ASSERT_TRUE(table.Insert(u"NEW", 100));
    EXPECT_FALSE(table.Save(SAVE));
    EXPECT_TRUE(std::filesystem::is_directory(SAVE));
    EXPECT_FALSE(std::filesystem::exists(SAVE + ".tmp"));
}

TEST_F(HighScoresTest, AFileNotReadWholeIsKeptBesideTheFirstSave) {
    std::vector<std::uint32_t> seventeen;
    // Runs 170 down to 10 in steps of 10; the unsigned subtraction lands exactly on 0, so it stops
    // without wrapping.
    for (std::uint32_t score = 170; score > 0; score -= 10) {
        seventeen.push_back(score);
    }
    struct Case {
        const char* name;
        std::string bytes;
        bool kept;
    };
    // A copy is kept when bytes went unread: a trailing piece shorter than a record, a file
    // shorter than one record, or rows past the sixteenth.
    const Case cases[] = {
        {"41 bytes", Record(u"ANN", 7) + "x", true},
        {"39 bytes", Record(u"ANN", 7).substr(0, 39), true},
        {"seventeen rows, one more than are read", Table(seventeen), true},
        {"sixteen rows", Table(std::vector<std::uint32_t>(seventeen.begin() + 1, seventeen.end())),
         false},
        {"an empty file", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared each case so that an earlier copy cannot make "kept" look true.
        std::filesystem::remove(SAVE + ".bad");
        WriteFile(SAVE, c.bytes);
        CHighScores table;
        table.Load(SAVE);
        HtmlLog().Start();
        table.Insert(u"NEW", 1000);
        ASSERT_TRUE(table.Save(SAVE));
        // A score of 1000 tops every case, so the saved file starts with its record whatever was
        // loaded.
        EXPECT_EQ(ReadFile(SAVE).substr(0, 40), Record(u"NEW", 1000));
        EXPECT_EQ(std::filesystem::exists(SAVE + ".bad"), c.kept);
        EXPECT_EQ(LogHas("Unreadable file kept as " + SAVE + ".bad", "Red"), c.kept);
        if (c.kept) {
            EXPECT_EQ(ReadFile(SAVE + ".bad"), c.bytes);
        }
    }
}

// Records are taken as they stand, but what no record of the game holds is
// reported line by line, and the file goes aside at the next save. Rows left
// out give way to placeholders, so that a finished game's score still enters
// the table and is saved.
TEST_F(HighScoresTest, WhatALoadLeavesOutOrMendsIsReportedAndTheOldBytesKept) {
    // Seventeen units fill the name field with no zero, so no row here has a terminator.
    const std::u16string seventeen = u"ABCDEFGHIJKLMNOPQ";
    std::string unterminated;
    for (int i = 0; i < 12; ++i) {
        unterminated += Record(seventeen, 1000 - i);
    }
    // Twelve rows, the sixth cut short by 23 bytes: it ends in the start of
    // the seventh, and every later row is read 23 bytes late, from the end of
    // one name into the start of the next. Eleven records and 17 bytes.
    const std::string whole = Table({900, 800, 700, 600, 500, 400, 300, 200, 100, 90, 80, 70});
    // The first 5 x 40 + 17 = 217 bytes plus the last 240 give 457, that is 11 whole records and
    // 17 bytes over.
    const std::string cut = whole.substr(0, 5 * 40 + 17) + whole.substr(6 * 40);
    const std::string prefix = "Damaged records in " + SAVE + ": ";
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> red;
        std::vector<std::u16string> names;  // the first rows after the load
        std::vector<std::uint32_t> scores;
    };
    // Rows with an unended name, or with a nonzero score and an empty name, are left out; empty
    // names with score 0 in LoadTable stand as placeholders instead. Rows out of order, non-zero
    // padding, lone surrogates and units after the end are kept, mended where the message says so.
    const Case cases[] = {
        {"every name without its end",
         unterminated,
         {prefix + "12 left out, their names have no end"},
         WithPlaceholders({}),
         std::vector<std::uint32_t>(12, 0)},
        // No row nobody could have played: the rows out of line give way to
        // placeholders.
        {"a row cut short in the middle",
         cut,
         {prefix + "457 bytes are no whole number of records; bytes are missing or added at or "
                   "before row 6, so the 6 rows from there on do not line up and are left out, "
                   "with the last 17 bytes"},
         WithPlaceholders({u"R0", u"R1", u"R2", u"R3", u"R4"}),
         {900, 800, 700, 600, 500, 0, 0, 0, 0, 0, 0, 0}},
        {"the last row cut short",
         whole.substr(0, 11 * 40 + 3),
         {prefix + "443 bytes are no whole number of records; the last 3 bytes make no whole row "
                   "and are left out"},
         WithPlaceholders(
             {u"R0", u"R1", u"R2", u"R3", u"R4", u"R5", u"R6", u"R7", u"R8", u"R9", u"R0"}),
         {900, 800, 700, 600, 500, 400, 300, 200, 100, 90, 80, 0}},
        {"a score without a name",
         Record(u"ANN", 90) + Record(u"", 80) + Record(u"BO", 70),
         {prefix + "1 left out, their names are empty"},
         WithPlaceholders({u"ANN", u"BO"}),
         {90, 70, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},

        {"rows out of order",
         Table({100, 300, 200, 250}),
         {prefix + "2 above a lower score, kept in file order"},
         {u"R0", u"R1", u"R2", u"R3"},
         {100, 300, 200, 250}},
        {"padding that is not zero",
         Record(u"PAD", 9, 'p') + Record(u"OK", 8),
         {prefix + "1 with padding that is not zero, saved with zero"},
         {u"PAD", u"OK"},
         {9, 8}},
        {"half a surrogate pair",
         Record(u"A\xD800"
                u"B",
                9) +
             Record(u"\xD83D\xDC1F", 8) + Record(u"\xDC1F", 7),
         {prefix + "2 with half a surrogate pair in the name, shown as U+FFFD"},
         {u"A\xFFFD"
          u"B",
          u"\xD83D\xDC1F", u"\xFFFD"},
         {9, 8, 7}},
        {"seventeen rows, one past those the page shows",
         Table({170, 160, 150, 140, 130, 120, 110, 100, 90, 80, 70, 60, 50, 40, 30, 20, 10}),
         {"Records in " + SAVE + " past the first 16 left out: 40 bytes"},
         {u"R0", u"R1", u"R2", u"R3", u"R4", u"R5", u"R6", u"R7", u"R8", u"R9", u"R0", u"R1", u"R2",
          u"R3", u"R4", u"R5"},
         {170, 160, 150, 140, 130, 120, 110, 100, 90, 80, 70, 60, 50, 40, 30, 20}},
        {"units after the name's end",
         Record(std::u16string(u"AB\0CD", 5), 9),
         {prefix + "1 with units after their name's end, cleared"},
         {u"AB"},
         {9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(SAVE + ".bad");
        WriteFile(SAVE, c.bytes);
        HtmlLog().Start();
        CHighScores table;
        table.Load(SAVE);
        EXPECT_EQ(RedLines(), c.red);
        std::vector<std::u16string> names;
        for (const ScoreRecord& row : table.GetRows()) {
            names.push_back(row.Name());
            // Every unit after the name's end must be zero, so the load has to clear stray units.
            EXPECT_EQ(std::count(row.name.begin() + row.Name().size(), row.name.end(), u'\0'),
                      static_cast<long>(ScoreRecord::NAME_UNITS - row.Name().size()))
                << "nothing after the end";
        }
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(Scores(table), c.scores);

        // Two billion outscores every row, so the insert succeeds and leads the saved file even
        // where the load left only placeholders.
        EXPECT_TRUE(table.Insert(u"NEW", 2000000000));
        EXPECT_TRUE(table.Save(SAVE));
        EXPECT_EQ(ReadFile(SAVE).substr(0, 40), Record(u"NEW", 2000000000));
        // Only the padded case holds 'p' bytes, so none in the saved file means padding is written
        // as zero.
        EXPECT_EQ(ReadFile(SAVE).find('p'), std::string::npos) << "padding saved as zero";
        // Each case here reported something, so its original bytes go aside at this save.
        EXPECT_EQ(ReadFile(SAVE + ".bad"), c.bytes);
    }
}

class HighScoresDrawTest : public frontend_test::FrontendWorldTest {
protected:
    void SetUp() override {
        FrontendWorldTest::SetUp();
        font = AddFont();
        // Three rows, 120, 7 and 5, so that DEE at 100 lands in row 1.
        WriteFile(SAVE, Record(u"ANN", 120) + Record(u"BO", 7) + Record(u"CY", 5));
        table.Load(SAVE);
    }

    // The glyphs of the last draw, one text per run of glyphs on one line.
    struct Text {
        std::u16string text;
        float x;
        float right;
        float y;
        std::uint32_t colour;
    };
    // A glyph joins the previous run when it sits on the same y and colour and starts exactly at
    // that run's right edge. The run's step is the glyph advance times scale.x, cut to a whole
    // pixel when the run begins.
    std::vector<Text> Texts() const {
        std::vector<Text> texts;
        float step = 0.0f;
        for (const DrawnGlyph& glyph : Glyphs()) {
            if (!texts.empty() && texts.back().y == glyph.y && texts.back().right == glyph.x &&
                texts.back().colour == glyph.colour) {
                texts.back().text += glyph.character;
                texts.back().right += step;
                continue;
            }
            step = static_cast<float>(static_cast<int>(frontend_test::GLYPH_ADVANCE * scale.x));
            texts.push_back({std::u16string(1, glyph.character), glyph.x, glyph.x + step, glyph.y,
                             glyph.colour});
        }
        return texts;
    }

    HResult DrawAsTheGameDoes(Vec2 origin) {
        device.draws.clear();
        // The expected columns follow from these numbers at origin x 345: ranks start at 345 - 45
        // = 300, scores end at 345 + 367 = 712, and rows fall 33.6 apart, cut to whole pixels.
        return table.Draw(font, scale, 1.0f, origin, 0xFFFFFFFF, 0.0f, -45.0f, 367.0f, 33.6f);
    }

    CHighScores table;
    std::int32_t font = -1;
    Vec2 scale{1.0f, 1.0f};
};

TEST_F(HighScoresDrawTest, RowsStandInTheirColumns) {
    struct Case {
        const char* name;
        Vec2 scale;
        Vec2 origin;
        float rankX, nameX, scoreRight;
        std::vector<float> rowY;
    };
    // At half scale every position is halved and cut: the name column 172.5 becomes 172, and rows
    // 98 + 16.8 and 98 + 33.6 become 114 and 131. Only the first three rows' y is checked.
    const Case cases[] = {
        {"design scale", {1.0f, 1.0f}, {345.0f, 196.0f}, 300, 345, 712, {196, 229, 263}},
        {"Japanese sits lower", {1.0f, 1.0f}, {345.0f, 200.0f}, 300, 345, 712, {200, 233, 267}},
        {"half scale", {0.5f, 0.5f}, {345.0f, 196.0f}, 150, 172, 356, {98, 114, 131}},
    };
    table.SetVisible(true);
    ASSERT_TRUE(table.Insert(u"DEE", 100));  // row 1, highlighted
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scale = c.scale;
        // The game keeps the manager's scale and the one it passes equal.
        Resources().OnResetDevice(&device, scale.x, scale.y, 0.0f, 0.0f);
        ASSERT_EQ(DrawAsTheGameDoes(c.origin), RESULT_OK);
        const std::vector<Text> texts = Texts();
        const std::vector<std::u16string> expected{u"1.", u"ANN", u"120", u"2.", u"DEE", u"100",
                                                   u"3.", u"BO",  u"7",   u"4.", u"CY",  u"5"};
        ASSERT_EQ(texts.size(), expected.size());
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const std::size_t row = i / 3;
            SCOPED_TRACE(row);
            EXPECT_EQ(texts[i].text, expected[i]);
            // Only the highlighted row 1 gets 0xFFFFFF00; the others take the passed colour.
            EXPECT_EQ(texts[i].colour, row == 1 ? 0xFFFFFF00u : 0xFFFFFFFFu);
            if (row < c.rowY.size()) {
                EXPECT_EQ(texts[i].y, c.rowY[row]);
            }
            // Rank and name are checked by left x and the score by its right edge, so scores of
            // any width end at the same x.
            switch (i % 3) {
                case 0:
                    EXPECT_EQ(texts[i].x, c.rankX);
                    break;
                case 1:
                    EXPECT_EQ(texts[i].x, c.nameX);
                    break;
                default:
                    EXPECT_EQ(texts[i].right, c.scoreRight);
                    break;
            }
        }
    }
}

TEST_F(HighScoresDrawTest, EveryLoadedRowIsDrawnUntilAnInsertCutsTheTable) {
    WriteFile(SAVE, Table({150, 140, 130, 120, 110, 100, 90, 80, 70, 60, 50, 40, 30, 20, 10}));
    ASSERT_EQ(table.Load(SAVE), 15);
    table.SetVisible(true);
    const auto ranks = [this] {
        std::vector<std::pair<std::u16string, float>> found;
        for (const Text& text : Texts()) {
            // At this origin and scale only the rank column starts at x 300.
            if (text.x == 300.0f) {
                found.emplace_back(text.text, text.y);
            }
        }
        return found;
    };
    DrawAsTheGameDoes({345.0f, 196.0f});
    const auto before = ranks();
    ASSERT_EQ(before.size(), 15u);
    EXPECT_EQ(before[14].first, u"15.");
    // The later assert confirms all fifteen loaded rows are drawn, none capped at twelve.
    EXPECT_EQ(before[14].second, 666.0f);  // 196 + 14 x 33.6, cut to a whole pixel

    // A score of 1 is below all fifteen rows and is refused, yet the insert still cuts the table
    // to twelve.
    EXPECT_FALSE(table.Insert(u"LOW", 1));
    DrawAsTheGameDoes({345.0f, 196.0f});
    EXPECT_EQ(ranks().size(), 12u);
}

TEST_F(HighScoresDrawTest, AHugeFileLoadsAndDrawsOnlyTheRowsThePageShows) {
    std::vector<std::uint32_t> scores(100000);
    for (std::size_t i = 0; i < scores.size(); ++i) {
        scores[i] = static_cast<std::uint32_t>(scores.size() - i);
    }
    WriteFile(SAVE, Table(scores));
    // Only the first sixteen of 100000 records are read, so the last row holds 100000 - 15 =
    // 99985.
    ASSERT_EQ(table.Load(SAVE), 16);
    EXPECT_EQ(table.GetRows().back().score, 100000u - 15u);
    table.SetVisible(true);
    DrawAsTheGameDoes({345.0f, 196.0f});
    std::vector<Text> ranks;
    for (const Text& text : Texts()) {
        if (text.x == 300.0f) {
            ranks.push_back(text);
        }
    }
    ASSERT_EQ(ranks.size(), 16u);
    EXPECT_EQ(ranks.back().text, u"16.");
    EXPECT_EQ(ranks.back().y, 700.0f);  // 196 + 15 x 33.6, on the page
}

TEST_F(HighScoresDrawTest, HiddenDrawsNothingAndHidingClearsTheHighlight) {
    ASSERT_TRUE(table.Insert(u"DEE", 100));
    // A hidden table still answers RESULT_OK from Draw.
    EXPECT_EQ(DrawAsTheGameDoes({345.0f, 196.0f}), RESULT_OK);
    EXPECT_TRUE(device.draws.empty()) << "a new table is hidden";

    table.SetVisible(true);
    EXPECT_EQ(table.GetHighlightedRow(), 1) << "showing keeps the highlight";
    // Hiding clears the highlight, so after showing again every glyph takes the passed colour.
    table.SetVisible(false);
    EXPECT_EQ(table.GetHighlightedRow(), -1);
    table.SetVisible(true);
    DrawAsTheGameDoes({345.0f, 196.0f});
    ASSERT_FALSE(Glyphs().empty());
    for (const DrawnGlyph& glyph : Glyphs()) {
        EXPECT_EQ(glyph.colour, 0xFFFFFFFFu);
    }
}

TEST_F(HighScoresDrawTest, TheColourMasksEveryRowAndABadFontFails) {
    table.SetVisible(true);
    ASSERT_TRUE(table.Insert(u"DEE", 100));
    device.draws.clear();
    // The passed colour masks the highlight: 0x80FF00FF AND 0xFFFFFF00 gives 0x80FF0000 for row 1
    // at y 229.
    EXPECT_EQ(table.Draw(font, scale, 1.0f, {345, 196}, 0x80FF00FF, 0.0f, -45, 367, 33.6f),
              RESULT_OK);
    for (const Text& text : Texts()) {
        EXPECT_EQ(text.colour, text.y == 229.0f ? 0x80FF0000u : 0x80FF00FFu);
    }
    device.draws.clear();
    // A font index the test world never added makes Draw fail before drawing anything.
    EXPECT_EQ(table.Draw(font + 1, scale, 1.0f, {345, 196}, 0xFFFFFFFF, 0.0f, -45, 367, 33.6f),
              RESULT_FAIL);
    EXPECT_TRUE(device.draws.empty());
}

}  // namespace
