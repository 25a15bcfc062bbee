#include "frontend/high_scores.h"

#include <algorithm>
#include <array>

#include "engine/media/resource_manager.h"
#include "engine/platform/html_log.h"
#include "engine/platform/text_storage.h"
#include "engine/platform/value_parsers.h"

namespace {

constexpr std::uint32_t ROW_COLOUR = 0xFFFFFFFF;
constexpr std::uint32_t HIGHLIGHT_COLOUR = 0xFFFFFF00;

// What a record holds that no record of the game holds, one bit each.
constexpr unsigned NO_END = 1;      // a name with no end: the row is left out
constexpr unsigned EMPTY_NAME = 2;  // a score without a name: the row is left out
constexpr unsigned AFTER_END = 4;   // units after the name's end: cleared
constexpr unsigned PADDING = 8;     // padding that is not zero: written back as zero
constexpr unsigned SURROGATE = 16;  // half a surrogate pair: shown as U+FFFD
constexpr unsigned LEFT_OUT = NO_END | EMPTY_NAME;

// One record as read, mended where it can be, with what was wrong with it.
// Every record the game writes ends its name with a zero unit, and one
// without would run into the padding and the score when shown. No player has
// an empty name: only a placeholder row written where the language had no
// text for it holds one, with a score of 0.
unsigned DecodeRecord(CSaveReader& reader, std::size_t at, ScoreRecord* record) {
    for (std::size_t i = 0; i < ScoreRecord::NAME_UNITS; ++i) {
        record->name[i] = reader.U16(at + ScoreRecord::NAME_OFFSET + 2 * i);
    }
    record->score = reader.U32(at + ScoreRecord::SCORE_OFFSET);
    const auto end = std::find(record->name.begin(), record->name.end(), u'\0');
    if (end == record->name.end()) {
        return NO_END;
    }
    unsigned faults = end == record->name.begin() && record->score != 0 ? EMPTY_NAME : 0;
    if (std::any_of(end, record->name.end(), [](char16_t unit) { return unit != 0; })) {
        std::fill(end, record->name.end(), u'\0');
        faults |= AFTER_END;
    }
    if (reader.U16(at + ScoreRecord::PADDING_OFFSET) != 0) {
        faults |= PADDING;
    }
    if (ReplaceLoneSurrogates(record->name.data(), &*end)) {
        faults |= SURROGATE;
    }
    return faults;
}

// The padding bytes are left at 0.
void EncodeRecord(const ScoreRecord& record, CSaveWriter& writer, std::size_t at) {
    for (std::size_t i = 0; i < ScoreRecord::NAME_UNITS; ++i) {
        writer.U16(at + ScoreRecord::NAME_OFFSET + 2 * i, record.name[i]);
    }
    writer.U32(at + ScoreRecord::SCORE_OFFSET, record.score);
}

}  // namespace

ScoreRecord::ScoreRecord(std::u16string_view playerName, std::uint32_t playerScore)
    : score(playerScore) {
    const std::size_t length = std::min(playerName.size(), MAX_NAME_LENGTH);
    std::copy_n(playerName.begin(), length, name.begin());
}

std::u16string ScoreRecord::Name() const {
    const auto end = std::find(name.begin(), name.end(), u'\0');
    return std::u16string(name.begin(), end);
}

int CHighScores::Load(const std::string& path) {
    m_highlightedRow = -1;
    m_rows.clear();
    HtmlLog().Write("Blue", "Load records (%s):\n", path.c_str());

    // A longer file loads the rows the page shows, and the next entry cuts
    // them to twelve.
    const SaveFileContents file = ReadSaveFileStart(path, MAX_SHOWN_ROWS * ScoreRecord::FILE_SIZE);
    if (!m_fileGuard.Opened(path, file)) {
        Reset();
        HtmlLog().Write("Blue", "Create new records");
        return 0;
    }

    // The records are taken as they stand, in file order. A damaged one is
    // left out and the good rows stay; whatever is left out or mended is
    // reported, and the file is kept aside at the first save over it.
    const std::vector<std::uint8_t>& bytes = file.bytes;
    CSaveReader reader(bytes.data(), bytes.size());
    // The read stops after MAX_SHOWN_ROWS records, so they fit on the stack.
    const std::size_t whole = std::min(bytes.size() / ScoreRecord::FILE_SIZE, MAX_SHOWN_ROWS);
    std::array<ScoreRecord, MAX_SHOWN_ROWS> records;
    std::array<unsigned, MAX_SHOWN_ROWS> recordFaults{};
    for (std::size_t i = 0; i < whole; ++i) {
        recordFaults[i] = DecodeRecord(reader, i * ScoreRecord::FILE_SIZE, &records[i]);
    }
    // Bytes missing from a row, or added, move every later row out of line
    // with the records: from the first row that no record of the game could
    // be, the rows are left out whole, not mended into rows nobody played.
    const std::size_t trailing = bytes.size() - whole * ScoreRecord::FILE_SIZE;
    std::size_t inLine = whole;
    if (trailing != 0) {
        inLine = static_cast<std::size_t>(
            std::find_if(recordFaults.begin(), recordFaults.begin() + whole,
                         [](unsigned faults) { return faults != 0; }) -
            recordFaults.begin());
    }
    int noEnd = 0;
    int empty = 0;
    int afterEnd = 0;
    int padding = 0;
    int surrogates = 0;
    int outOfOrder = 0;
    const ScoreRecord placeholder = Placeholder();
    for (std::size_t i = 0; i < inLine; ++i) {
        const unsigned faults = recordFaults[i];
        noEnd += (faults & NO_END) != 0 ? 1 : 0;
        empty += (faults & EMPTY_NAME) != 0 ? 1 : 0;
        if ((faults & LEFT_OUT) != 0) {
            continue;
        }
        afterEnd += (faults & AFTER_END) != 0 ? 1 : 0;
        padding += (faults & PADDING) != 0 ? 1 : 0;
        surrogates += (faults & SURROGATE) != 0 ? 1 : 0;
        if (!m_rows.empty() && m_rows.back().score < records[i].score) {
            ++outOfOrder;
        }
        m_rows.push_back(records[i].name[0] == u'\0' ? placeholder : records[i]);
    }
    const int count = static_cast<int>(m_rows.size());
    const char* name = path.c_str();
    const std::pair<int, const char*> lines[] = {
        {noEnd, "left out, their names have no end"},
        {empty, "left out, their names are empty"},
        {afterEnd, "with units after their name's end, cleared"},
        {padding, "with padding that is not zero, saved with zero"},
        {surrogates, "with half a surrogate pair in the name, shown as U+FFFD"},
        {outOfOrder, "above a lower score, kept in file order"},
    };
    for (const auto& [found, text] : lines) {
        if (found > 0) {
            HtmlLog().Write("Red", "Damaged records in %s: %i %s", name, found, text);
        }
    }
    const bool cutShort = trailing != 0;
    if (cutShort && inLine < whole) {
        HtmlLog().Write("Red",
                        "Damaged records in %s: %ju bytes are no whole number of records; bytes "
                        "are missing or added at or before row %zu, so the %zu rows from there on "
                        "do not line up and are left out, with the last %zu bytes",
                        name, file.size, inLine + 1, whole - inLine, trailing);
    } else if (cutShort) {
        HtmlLog().Write("Red",
                        "Damaged records in %s: %ju bytes are no whole number of records; the "
                        "last %zu bytes make no whole row and are left out",
                        name, file.size, trailing);
    }
    const bool pastShown = file.size > bytes.size();
    if (pastShown) {
        HtmlLog().Write("Red", "Records in %s past the first %zu left out: %ju bytes", name,
                        MAX_SHOWN_ROWS, file.size - bytes.size());
    }
    // Rows left out leave the table as full as a first start's, so that a
    // finished game's score still finds rows below it.
    if (noEnd + empty > 0 || cutShort || pastShown) {
        m_rows.resize(std::max(m_rows.size(), MAX_ROWS), placeholder);
    }
    const bool damaged = noEnd + empty + afterEnd + padding + surrogates + outOfOrder > 0;
    m_fileGuard.Found(path, !damaged && !cutShort && !pastShown);
    HtmlLog().Write("Green", "Complete");
    return count;
}

ScoreRecord CHighScores::Placeholder() {
    return ScoreRecord(TextStorage().GetText("EMPTY_RECORD"), 0);
}

void CHighScores::Reset() {
    m_rows.assign(MAX_ROWS, Placeholder());
}

bool CHighScores::Insert(std::u16string_view name, std::uint32_t score) {
    bool aboveExisting = false;
    const auto lower = std::find_if(m_rows.begin(), m_rows.end(),
                                    [score](const ScoreRecord& row) { return row.score < score; });
    if (lower != m_rows.end()) {
        m_highlightedRow = static_cast<std::int32_t>(lower - m_rows.begin());
        m_rows.insert(lower, ScoreRecord(name, score));
        aboveExisting = true;
    } else if (m_rows.size() < MAX_ROWS) {
        m_rows.emplace_back(name, score);
        m_highlightedRow = static_cast<std::int32_t>(m_rows.size()) - 1;
    }
    if (m_rows.size() > MAX_ROWS) {
        m_rows.resize(MAX_ROWS);
    }
    return aboveExisting;
}

bool CHighScores::Save(const std::string& path) {
    HtmlLog().Write("Blue", "Save records (%s):\n", path.c_str());
    CSaveWriter writer(m_rows.size() * ScoreRecord::FILE_SIZE);
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        EncodeRecord(m_rows[i], writer, i * ScoreRecord::FILE_SIZE);
    }
    if (!m_fileGuard.Write(path, writer.Bytes())) {
        HtmlLog().Write("Red", "Couldn't save records");
        return false;
    }
    HtmlLog().Write("Green", "Complete");
    return true;
}

void CHighScores::SetVisible(bool show) {
    m_visible = show;
    if (!show) {
        m_highlightedRow = -1;
    }
}

HResult CHighScores::Draw(std::int32_t font, Vec2 screenScale, float textScale, Vec2 origin,
                          std::uint32_t colour, float letterSpacing, float rankOffsetX,
                          float scoreRightX, float rowDistance) {
    if (!m_visible) {
        return RESULT_OK;
    }
    CResourceManager& resources = ResourceManager::Instance();
    const float left = origin.x * screenScale.x;
    const float top = origin.y * screenScale.y;
    const float rankX = left + rankOffsetX * screenScale.x;
    const float scoreRight = left + scoreRightX * screenScale.x;
    const float step = rowDistance * screenScale.y;
    const Vec2 scaling{textScale * screenScale.x, textScale * screenScale.y};

    HResult result = RESULT_OK;
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const float y = top + static_cast<float>(i) * step;
        const bool highlighted = static_cast<std::int32_t>(i) == m_highlightedRow;
        const std::uint32_t rowColour = (highlighted ? HIGHLIGHT_COLOUR : ROW_COLOUR) & colour;
        const auto draw = [&](const std::u16string& text, float x) {
            return resources.DrawText(font, text, scaling, {x, y}, rowColour, false, false,
                                      letterSpacing, 0.0f, true);
        };

        const std::u16string rank = WidenString(std::to_string(i + 1) + ".");
        // Scores are unsigned: a score above 2^31 is shown as it is stored.
        const std::u16string score = WidenString(std::to_string(m_rows[i].score));
        const float scoreWidth = resources.GetTextWidth(font, score, 0.0f, true, -1);
        for (const auto& [text, x] : {std::pair{rank, rankX}, std::pair{m_rows[i].Name(), left},
                                      std::pair{score, scoreRight - scoreWidth * textScale}}) {
            result = draw(text, x);
            if (Failed(result)) {
                return result;
            }
        }
    }
    return result;
}
