/*
 * Packs the display mode, the window choice and the two volumes into a fixed-size byte record at
 * fixed offsets, and unpacks it again. SaveConfig takes the mode and window flag from its caller
 * and the volumes from the sound manager, packs them with ToBytes and hands the bytes to
 * m_configGuard to write in the user folder. LoadConfig reads the file at ConfigRecord::SIZE and
 * tells m_configGuard whether it opened and whether its size matched. Only an exact size is
 * decoded: the mode and window flag go out through the pointers, and the volumes are clamped and
 * stored in the sound manager. On any failure it returns false and leaves both outputs as they
 * were.
 */
#include "game/config_record.h"

#include <algorithm>

#include "engine/media/resource_manager.h"
#include "engine/platform/html_log.h"
#include "engine/platform/save_file.h"
#include "game/game_session_base.h"

namespace {

// Byte offsets of each field. The one-byte window flag at 12 leaves 13 to 15 unwritten before the
// music volume at 16, and SIZE must cover the four bytes of the sound volume at 20.
constexpr std::size_t AT_FORMAT = 0;
constexpr std::size_t AT_WIDTH = 4;
constexpr std::size_t AT_HEIGHT = 8;
constexpr std::size_t AT_WINDOWED = 12;
constexpr std::size_t AT_MUSIC_VOLUME = 16;
constexpr std::size_t AT_SOUND_VOLUME = 20;

constexpr std::int32_t MAX_VOLUME = 100;

// A volume from the file outside 0..100 would reach the option sliders and be
// written back at every close; it is kept in range, and the repair logged.
std::int32_t VolumeInRange(const char* which, std::int32_t stored) {
    // For example, a stored 150 becomes 100 and -5 becomes 0, and each is logged with the name
    // passed in; a value already in range passes through with no log line.
    const std::int32_t kept = std::clamp(stored, 0, MAX_VOLUME);
    if (kept != stored) {
        HtmlLog().Write("Red", "Config: %s volume %i out of range, %i used", which, stored, kept);
    }
    return kept;
}

}  // namespace

std::vector<std::uint8_t> ConfigRecord::ToBytes() const {
    // The offsets are explicit, so the order of these writes does not matter; each field lands at
    // its own place in a buffer of SIZE bytes.
    CSaveWriter writer(SIZE);
    writer.U32(AT_FORMAT, format);
    writer.I32(AT_WIDTH, width);
    writer.I32(AT_HEIGHT, height);
    writer.U8(AT_WINDOWED, windowed);
    writer.I32(AT_MUSIC_VOLUME, musicVolume);
    writer.I32(AT_SOUND_VOLUME, soundVolume);
    return writer.Bytes();
}

ConfigRecord ConfigRecord::FromBytes(const std::vector<std::uint8_t>& bytes) {
    // The bytes are read at the same offsets ToBytes wrote; LoadConfig calls this only once the
    // file's size equals SIZE.
    CSaveReader reader(bytes.data(), bytes.size());
    ConfigRecord record;
    record.format = reader.U32(AT_FORMAT);
    record.width = reader.I32(AT_WIDTH);
    record.height = reader.I32(AT_HEIGHT);
    record.windowed = reader.U8(AT_WINDOWED);
    record.musicVolume = reader.I32(AT_MUSIC_VOLUME);
    record.soundVolume = reader.I32(AT_SOUND_VOLUME);
    return record;
}

bool CGameSessionBase::SaveConfig(const std::string& fileName, backend::DisplayMode mode,
                                  bool windowed) {
    const std::string path = HtmlLog().GetUserFolder() + fileName;
    HtmlLog().Write("Blue", "Save config data (%s):\n", path.c_str());
    const CSoundManager& sound = ResourceManager::Instance().GetSoundManager();
    ConfigRecord record;
    // The pixel format is stored as its raw number and cast back to backend::PixelFormat when
    // loaded.
    record.format = static_cast<std::uint32_t>(mode.format);
    record.width = mode.width;
    record.height = mode.height;
    record.windowed = windowed ? 1 : 0;
    // The stream volume is saved as the music volume and the sample volume as the sound volume;
    // LoadConfig restores them in the same pairing.
    record.musicVolume = sound.GetVolume(SoundType::Stream);
    record.soundVolume = sound.GetVolume(SoundType::Sample);
    if (!m_configGuard.Write(path, record.ToBytes())) {
        HtmlLog().Write("Red", "Couldn't save config data");
        return false;
    }
    HtmlLog().Write("Green", "Complete");
    return true;
}

bool CGameSessionBase::LoadConfig(const std::string& fileName, backend::DisplayMode* mode,
                                  bool* windowed) {
    const std::string path = HtmlLog().GetUserFolder() + fileName;
    HtmlLog().Write("Blue", "Load config data (%s):\n", path.c_str());
    const SaveFileContents file = ReadSaveFile(path, ConfigRecord::SIZE);
    // A file that could not be opened leaves the mode and window flag untouched, so the caller
    // keeps the values it already held.
    if (!m_configGuard.Opened(path, file)) {
        HtmlLog().Write("Green", "No config data");
        return false;
    }
    // The guard is told about the size before the check below, so it learns of a wrong-size file
    // even though loading stops there.
    m_configGuard.Found(path, file.size == ConfigRecord::SIZE);
    if (file.size != ConfigRecord::SIZE) {
        HtmlLog().Write("Green", "Incorrect config data");
        return false;
    }
    const ConfigRecord record = ConfigRecord::FromBytes(file.bytes);
    mode->format = static_cast<backend::PixelFormat>(record.format);
    mode->width = record.width;
    mode->height = record.height;
    *windowed = record.windowed != 0;
    // The volumes are clamped first so that SetStoredVolumes only ever receives values from 0 to
    // 100.
    const std::int32_t music = VolumeInRange("music", record.musicVolume);
    const std::int32_t sound = VolumeInRange("sound", record.soundVolume);
    ResourceManager::Instance().GetSoundManager().SetStoredVolumes(music, sound);
    HtmlLog().Write("Green", "Complete");
    return true;
}
