/*
 * Keeps the players' profiles as fixed-size records in one save file, each field at a fixed byte
 * offset. CProfile::Write and CProfile::Read move one record between the fields and a
 * little-endian byte buffer at a given base offset. On load, each record's name is mended and its
 * words are clamped into range, and each repair is logged. The session's list is changed only
 * through AddProfile and DeleteProfile, and each change saves the whole list at once.
 * m_profilesGuard links loading to saving: it remembers a file that did not read whole, so the
 * next save keeps that file beside the new one.
 */
#include "game/profile.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "engine/platform/html_log.h"
#include "engine/platform/save_file.h"
#include "engine/platform/text_storage.h"
#include "game/game_session_base.h"

namespace {

// Record layout of profiles.sav.
constexpr std::size_t AT_NAME = 0;
// The name field takes bytes 0 to 33, two bytes per unit. The two single-byte flags follow it, so
// the 4-byte words start at 36.
constexpr std::size_t AT_CURRENT = 34;
constexpr std::size_t AT_GAME_STARTED = 35;
constexpr std::size_t AT_TRIES = 36;
constexpr std::size_t AT_LEVEL_INDEX = 40;
constexpr std::size_t AT_SECOND_COUNTER = 44;
constexpr std::size_t AT_RESERVED_1 = 48;
constexpr std::size_t AT_SECOND_COUNTER_SHOWN = 52;
constexpr std::size_t AT_LEVEL_CASH = 56;
constexpr std::size_t AT_TOTAL_SCORE = 60;
constexpr std::size_t AT_SAVINGS = 64;
constexpr std::size_t AT_SHOWN_CASH = 68;
constexpr std::size_t AT_STORY_LEVEL = 72;
// Slot levels take 20 bytes, four per level, ending where reserved2 begins at 96.
constexpr std::size_t AT_SLOT_LEVELS = 76;
constexpr std::size_t AT_RESERVED_2 = 96;
constexpr std::size_t AT_PET_KIND = 100;
constexpr std::size_t AT_PET_LEVEL = 104;
constexpr std::size_t AT_FOOTWEAR_LEVEL = 108;
constexpr std::size_t AT_MACHINE_LEVEL = 112;
constexpr std::size_t AT_COMPUTER_LEVEL = 116;
constexpr std::size_t AT_AUDIO_SYSTEM_LEVEL = 120;
constexpr std::size_t AT_GROWTH_VITAMIN_LEVEL = 124;
constexpr std::size_t AT_COST_VITAMIN_LEVEL = 128;
constexpr std::size_t AT_BONUS_REWARD = 132;

// These are the slot levels a new game starts with, copied into each profile by Reset.
constexpr std::int32_t NEW_GAME_SLOT_LEVELS[CProfile::SLOT_COUNT] = {1, 0, 0, 1, 1};

// Words that other components use as table rows or picture numbers are kept
// inside the range they can handle, and money is never below 0 (the score
// goes to the high-score table unsigned); each repair is logged.
void ClampWord(int record, const char* field, std::int32_t& word, std::int32_t low,
               std::int32_t high) {
    // For example, a stored pet level of 9 becomes 6 and is logged. A value already in range is
    // left alone and nothing is written to the log.
    const std::int32_t kept = std::clamp(word, low, high);
    if (kept != word) {
        HtmlLog().Write("Red", "Profile %i: %s %i out of range, %i used", record, field, word,
                        kept);
        word = kept;
    }
}

void ClampStoredWords(int record, CProfile& profile) {
    ClampWord(record, "pet kind", profile.petKind, 0, 1);
    ClampWord(record, "pet level", profile.petLevel, 1, 6);
    ClampWord(record, "footwear level", profile.footwearLevel, 1, 3);
    ClampWord(record, "machine level", profile.machineLevel, 1, 3);
    ClampWord(record, "computer level", profile.computerLevel, 0, 1);
    ClampWord(record, "audio system level", profile.audioSystemLevel, 0, 3);
    for (std::int32_t& slot : profile.slotLevels) {
        ClampWord(record, "aquarium slot level", slot, 0, 4);
    }
    // With INT32_MAX as the upper bound, only the lower bound can change these words.
    ClampWord(record, "story level", profile.storyLevel, 1, INT32_MAX);
    ClampWord(record, "level index", profile.levelIndex, 1, INT32_MAX);
    ClampWord(record, "growth vitamin level", profile.growthVitaminLevel, 0, INT32_MAX);
    ClampWord(record, "cost vitamin level", profile.costVitaminLevel, 0, INT32_MAX);
    ClampWord(record, "total score", profile.totalScore, 0, INT32_MAX);
    ClampWord(record, "savings", profile.savings, 0, INT32_MAX);
}

// A name typed in the game never holds half a surrogate pair: one read from a
// damaged file would reach the screen and the high scores as a unit that
// stands for no character, so it is replaced, and the repair logged.
bool MendStoredName(int record, CProfile& profile) {
    // The name ends at its first zero unit, or at NAME_UNITS when it has none. Only units before
    // that end are checked.
    char16_t* end = std::find(profile.name, profile.name + CProfile::NAME_UNITS, u'\0');
    // A false result returns at once, without logging.
    if (!ReplaceLoneSurrogates(profile.name, end)) {
        return false;
    }
    HtmlLog().Write("Red", "Profile %i: half a surrogate pair in the name, shown as U+FFFD",
                    record);
    return true;
}

}  // namespace

// Names longer than MAX_NAME_LENGTH units are cut. Setting current to 1 makes the new profile the
// current one; AddProfile clears the flag on every other profile first.
CProfile::CProfile(std::u16string_view newName) {
    const std::size_t length = std::min(newName.size(), MAX_NAME_LENGTH);
    std::copy_n(newName.begin(), length, name);
    current = 1;
    Reset();
}

// Restores the new-game state. Name and current are left as they are, so a restarted profile keeps
// its player and stays selected.
void CProfile::Reset() {
    gameStarted = 0;
    tries = 3;
    levelIndex = 1;
    secondCounter = 0;
    reserved1 = 0;
    secondCounterShown = 0.0f;
    levelCash = 0;
    totalScore = 0;
    savings = 0;
    shownCash = 0.0f;
    storyLevel = 1;
    std::copy(std::begin(NEW_GAME_SLOT_LEVELS), std::end(NEW_GAME_SLOT_LEVELS), slotLevels);
    reserved2 = 0;
    petKind = 0;
    petLevel = 1;
    footwearLevel = 1;
    machineLevel = 1;
    computerLevel = 0;
    audioSystemLevel = 0;
    growthVitaminLevel = 0;
    costVitaminLevel = 0;
    bonusReward = 0;
}

std::u16string CProfile::GetName() const {
    const char16_t* end = std::find(name, name + NAME_UNITS, u'\0');
    return std::u16string(name, end);
}

// Offsets past the writer's buffer are skipped by CSaveWriter, which flags an overflow. The buffer
// must therefore hold base plus a whole record.
void CProfile::Write(CSaveWriter& writer, std::size_t base) const {
    for (std::size_t i = 0; i < NAME_UNITS; ++i) {
        writer.U16(base + AT_NAME + 2 * i, name[i]);
    }
    writer.U8(base + AT_CURRENT, current);
    writer.U8(base + AT_GAME_STARTED, gameStarted);
    writer.I32(base + AT_TRIES, tries);
    writer.I32(base + AT_LEVEL_INDEX, levelIndex);
    writer.I32(base + AT_SECOND_COUNTER, secondCounter);
    writer.I32(base + AT_RESERVED_1, reserved1);
    writer.F32(base + AT_SECOND_COUNTER_SHOWN, secondCounterShown);
    writer.I32(base + AT_LEVEL_CASH, levelCash);
    writer.I32(base + AT_TOTAL_SCORE, totalScore);
    writer.I32(base + AT_SAVINGS, savings);
    writer.F32(base + AT_SHOWN_CASH, shownCash);
    writer.I32(base + AT_STORY_LEVEL, storyLevel);
    for (int i = 0; i < SLOT_COUNT; ++i) {
        writer.I32(base + AT_SLOT_LEVELS + 4 * static_cast<std::size_t>(i), slotLevels[i]);
    }
    writer.I32(base + AT_RESERVED_2, reserved2);
    writer.I32(base + AT_PET_KIND, petKind);
    writer.I32(base + AT_PET_LEVEL, petLevel);
    writer.I32(base + AT_FOOTWEAR_LEVEL, footwearLevel);
    writer.I32(base + AT_MACHINE_LEVEL, machineLevel);
    writer.I32(base + AT_COMPUTER_LEVEL, computerLevel);
    writer.I32(base + AT_AUDIO_SYSTEM_LEVEL, audioSystemLevel);
    writer.I32(base + AT_GROWTH_VITAMIN_LEVEL, growthVitaminLevel);
    writer.I32(base + AT_COST_VITAMIN_LEVEL, costVitaminLevel);
    writer.U8(base + AT_BONUS_REWARD, bonusReward);
}

// CSaveReader returns 0 for any offset past its data. A record cut short therefore reads as zeros,
// which ClampStoredWords then raises to each field's lower bound.
void CProfile::Read(CSaveReader& reader, std::size_t base) {
    for (std::size_t i = 0; i < NAME_UNITS; ++i) {
        name[i] = reader.U16(base + AT_NAME + 2 * i);
    }
    // A name that fills all 17 units still ends inside the record.
    name[MAX_NAME_LENGTH] = u'\0';
    // The whole byte is kept. DeleteProfile counts a profile as current only when this byte equals
    // 1.
    current = reader.U8(base + AT_CURRENT);
    gameStarted = reader.U8(base + AT_GAME_STARTED);
    tries = reader.I32(base + AT_TRIES);
    levelIndex = reader.I32(base + AT_LEVEL_INDEX);
    secondCounter = reader.I32(base + AT_SECOND_COUNTER);
    reserved1 = reader.I32(base + AT_RESERVED_1);
    secondCounterShown = reader.F32(base + AT_SECOND_COUNTER_SHOWN);
    levelCash = reader.I32(base + AT_LEVEL_CASH);
    totalScore = reader.I32(base + AT_TOTAL_SCORE);
    savings = reader.I32(base + AT_SAVINGS);
    shownCash = reader.F32(base + AT_SHOWN_CASH);
    storyLevel = reader.I32(base + AT_STORY_LEVEL);
    for (int i = 0; i < SLOT_COUNT; ++i) {
        slotLevels[i] = reader.I32(base + AT_SLOT_LEVELS + 4 * static_cast<std::size_t>(i));
    }
    reserved2 = reader.I32(base + AT_RESERVED_2);
    petKind = reader.I32(base + AT_PET_KIND);
    petLevel = reader.I32(base + AT_PET_LEVEL);
    footwearLevel = reader.I32(base + AT_FOOTWEAR_LEVEL);
    machineLevel = reader.I32(base + AT_MACHINE_LEVEL);
    computerLevel = reader.I32(base + AT_COMPUTER_LEVEL);
    audioSystemLevel = reader.I32(base + AT_AUDIO_SYSTEM_LEVEL);
    growthVitaminLevel = reader.I32(base + AT_GROWTH_VITAMIN_LEVEL);
    costVitaminLevel = reader.I32(base + AT_COST_VITAMIN_LEVEL);
    bonusReward = reader.U8(base + AT_BONUS_REWARD);
}

// --- The profile list of the session ---

bool CGameSessionBase::AddProfile(std::u16string_view newName) {
    // A full list or a name some profile already has is refused, and nothing is saved.
    if (IsProfileListFull()) {
        return false;
    }
    for (const CProfile& profile : m_profiles) {
        if (profile.HasName(newName)) {
            return false;
        }
    }
    for (CProfile& profile : m_profiles) {
        profile.current = 0;
    }
    m_profiles.emplace_back(newName);
    // The result of the save is not checked: true means the profile is in memory.
    SaveProfiles(PROFILES_FILE);
    return true;
}

bool CGameSessionBase::AddProfileFromEntry() {
    // The entry is cleared and closed only on success. A refused name stays typed, so the player
    // can change it.
    if (!AddProfile(m_typedName)) {
        return false;
    }
    m_typedName.clear();
    m_pendingHighSurrogate = 0;
    m_nameEntryOpen = false;
    return true;
}

bool CGameSessionBase::DeleteProfile(std::u16string_view oldName) {
    const auto found =
        std::find_if(m_profiles.begin(), m_profiles.end(),
                     [&](const CProfile& profile) { return profile.HasName(oldName); });
    if (found == m_profiles.end()) {
        return false;
    }
    // If the deleted profile was current, the new first profile takes over. For example, deleting
    // current A from A, B, C makes B current.
    const bool wasCurrent = found->current == 1;
    m_profiles.erase(found);
    if (wasCurrent && !m_profiles.empty()) {
        m_profiles.front().current = 1;
    }
    // The last player deleted leaves an empty file, so the player does not
    // come back at the next start.
    SaveProfiles(PROFILES_FILE);
    return true;
}

int CGameSessionBase::LoadProfiles(const std::string& fileName) {
    // The list is cleared first, so every early return leaves it empty.
    m_profiles.clear();
    const std::string path = HtmlLog().GetUserFolder() + fileName;
    HtmlLog().Write("Blue", "Load profiles data (%s):\n", path.c_str());
    const SaveFileContents file = ReadSaveFile(path, CProfile::RECORD_SIZE * MAX_PROFILES);
    if (!m_profilesGuard.Opened(path, file)) {
        HtmlLog().Write("Green", "No profiles data");
        return 0;
    }
    // A size that is not a whole number of records loads no profile at all, not even the whole
    // records at its start.
    const bool incorrect =
        file.result == SaveFileRead::TooLarge || file.size % CProfile::RECORD_SIZE != 0;
    // A mended name is kept in its old bytes beside the next save.
    bool mended = false;
    if (incorrect) {
        HtmlLog().Write("Green", "Incorrect profiles data");
    } else {
        CSaveReader reader(file.bytes.data(), file.bytes.size());
        for (std::size_t base = 0; base < file.bytes.size(); base += CProfile::RECORD_SIZE) {
            CProfile& profile = m_profiles.emplace_back();
            profile.Read(reader, base);
            // The count is taken after emplace_back, so logged record numbers start at 1. The call
            // comes before `|| mended` so that it runs for every record, even after an earlier one
            // was mended.
            mended = MendStoredName(GetProfileCount(), profile) || mended;
            ClampStoredWords(GetProfileCount(), profile);
        }
    }
    // Passing false makes the guard remember the path. The next SaveProfiles then keeps the
    // current file under a .bad name before replacing it.
    m_profilesGuard.Found(path, !incorrect && !mended);
    HtmlLog().Write("Green", "Complete");
    return GetProfileCount();
}

bool CGameSessionBase::SaveProfiles(const std::string& fileName) {
    const std::string path = HtmlLog().GetUserFolder() + fileName;
    HtmlLog().Write("Blue", "Save profiles data (%s):\n", path.c_str());
    // The buffer holds exactly one record per profile. An empty list writes an empty file.
    CSaveWriter writer(CProfile::RECORD_SIZE * m_profiles.size());
    for (std::size_t i = 0; i < m_profiles.size(); ++i) {
        m_profiles[i].Write(writer, i * CProfile::RECORD_SIZE);
    }
    // The guard writes a temporary file and renames it over the old one. A failure leaves the old
    // file and returns false.
    if (!m_profilesGuard.Write(path, writer.Bytes())) {
        HtmlLog().Write("Red", "Couldn't save profiles data");
        return false;
    }
    HtmlLog().Write("Green", "Complete");
    return true;
}
