#include "game/save_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/platform/html_log.h"
#include "engine/platform/regular_file.h"

bool CSaveReader::Fits(std::size_t offset, std::size_t width) {
    if (offset > m_size || width > m_size - offset) {
        m_overflow = true;
        return false;
    }
    return true;
}

std::uint8_t CSaveReader::U8(std::size_t offset) {
    return Fits(offset, 1) ? m_data[offset] : 0;
}

char16_t CSaveReader::U16(std::size_t offset) {
    if (!Fits(offset, 2)) {
        return 0;
    }
    return static_cast<char16_t>(m_data[offset] | (m_data[offset + 1] << 8));
}

std::uint32_t CSaveReader::U32(std::size_t offset) {
    if (!Fits(offset, 4)) {
        return 0;
    }
    return static_cast<std::uint32_t>(m_data[offset]) |
           (static_cast<std::uint32_t>(m_data[offset + 1]) << 8) |
           (static_cast<std::uint32_t>(m_data[offset + 2]) << 16) |
           (static_cast<std::uint32_t>(m_data[offset + 3]) << 24);
}

float CSaveReader::F32(std::size_t offset) {
    return std::bit_cast<float>(U32(offset));
}

bool CSaveWriter::Fits(std::size_t offset, std::size_t width) {
    if (offset > m_bytes.size() || width > m_bytes.size() - offset) {
        m_overflow = true;
        return false;
    }
    return true;
}

void CSaveWriter::U8(std::size_t offset, std::uint8_t value) {
    if (Fits(offset, 1)) {
        m_bytes[offset] = value;
    }
}

void CSaveWriter::U16(std::size_t offset, char16_t value) {
    if (Fits(offset, 2)) {
        m_bytes[offset] = static_cast<std::uint8_t>(value & 0xFF);
        m_bytes[offset + 1] = static_cast<std::uint8_t>(value >> 8);
    }
}

void CSaveWriter::U32(std::size_t offset, std::uint32_t value) {
    if (Fits(offset, 4)) {
        for (std::size_t i = 0; i < 4; ++i) {
            m_bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
        }
    }
}

void CSaveWriter::F32(std::size_t offset, float value) {
    U32(offset, std::bit_cast<std::uint32_t>(value));
}

namespace {

SaveFileRead ReadStart(const std::string& path, std::size_t maxSize, bool wholeOnly,
                       std::vector<std::uint8_t>* bytes, std::uintmax_t* size, int* error) {
    int openError = 0;
    std::FILE* file = OpenRegularFile(path, &openError);
    if (file == nullptr) {
        // Nothing under the name, or a folder, a pipe or a device: no save.
        // Anything else is a file that is there and holds what it holds.
        if (openError == 0 || openError == ENOENT || openError == ENOTDIR) {
            return SaveFileRead::Missing;
        }
        *error = openError;
        return SaveFileRead::Unreadable;
    }
    struct stat info {};
    if (::fstat(::fileno(file), &info) != 0) {
        *error = errno;
        std::fclose(file);
        return SaveFileRead::Unreadable;
    }
    const auto fileSize = static_cast<std::uintmax_t>(info.st_size);
    *size = fileSize;
    if (wholeOnly && fileSize > maxSize) {
        std::fclose(file);
        return SaveFileRead::TooLarge;
    }
    const auto wanted = static_cast<std::size_t>(std::min<std::uintmax_t>(fileSize, maxSize));
    bytes->assign(wanted, 0);
    const std::size_t got = std::fread(bytes->data(), 1, wanted, file);
    const int readError = std::ferror(file) != 0 ? errno : 0;
    std::fclose(file);
    if (got < wanted && readError != 0) {
        // Bytes the disk could not give are not an end of the file.
        bytes->clear();
        *error = readError;
        return SaveFileRead::Unreadable;
    }
    bytes->resize(got);
    // A file that shrank while being read keeps only what was there.
    if (got < wanted) {
        *size = got;
    }
    return SaveFileRead::Read;
}

// Syncs what `path` names: a file's bytes, or a folder's entries.
bool SyncPath(const std::string& path, int flags) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | flags);
    if (descriptor < 0) {
        return false;
    }
    const bool synced = ::fsync(descriptor) == 0;
    return ::close(descriptor) == 0 && synced;
}

// Syncs the folder that holds `path`, so that a rename inside it is on the disk.
bool SyncFolderOf(const std::string& path) {
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    return SyncPath(folder.string(), O_DIRECTORY);
}

// Writes the bytes to a new file and syncs them to the disk, every step
// checked; a file that was made but not wholly written is removed.
bool WriteSynced(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    bool written =
        bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    written = std::fflush(file) == 0 && written;
    written = written && ::fsync(::fileno(file)) == 0;
    written = std::fclose(file) == 0 && written;
    if (!written) {
        std::remove(path.c_str());
    }
    return written;
}

// The name of the `index`-th file kept beside `path`: "<path>.bad", then
// "<path>.bad2", "<path>.bad3".
std::string UnreadSaveName(const std::string& path, int index) {
    std::string name = path + UNREAD_SAVE_SUFFIX;
    return index == 0 ? name : name + std::to_string(index + 1);
}

// Whether two files hold the same bytes.
bool SameBytes(const std::string& first, const std::string& second) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(first, error);
    if (error || std::filesystem::file_size(second, error) != size || error) {
        return false;
    }
    std::ifstream a(first, std::ios::binary);
    std::ifstream b(second, std::ios::binary);
    std::vector<char> blockA(65536);
    std::vector<char> blockB(blockA.size());
    while (a && b) {
        a.read(blockA.data(), static_cast<std::streamsize>(blockA.size()));
        b.read(blockB.data(), static_cast<std::streamsize>(blockB.size()));
        if (a.gcount() != b.gcount() ||
            !std::equal(blockA.begin(), blockA.begin() + a.gcount(), blockB.begin())) {
            return false;
        }
    }
    return a.eof() && b.eof();
}

// Where the file at `path` is to be kept. The first kept file is never
// replaced: it is the one most likely to hold what the player had. A later
// one goes under the first free name beside it; once every name is taken,
// the newest replaces the last, so that the first and the newest stay. A
// file kept already (the same file under a second name, left by a save that
// stopped after keeping it, or the same bytes spoiled once more) is not kept
// twice: `already` is set and its name given. Folders under the names are
// passed over, since no file can be renamed onto them; when they leave no
// name that keeps the first kept file, the answer is empty and `why` says so.
std::string KeptName(const std::string& path, bool* already, std::string* why) {
    *already = false;
    std::string free;
    std::vector<std::string> usable;
    std::vector<std::string> folders;
    for (int index = 0; index < KEPT_UNREAD_SAVES; ++index) {
        const std::string name = UnreadSaveName(path, index);
        std::error_code error;
        const std::filesystem::file_status status = std::filesystem::symlink_status(name, error);
        if (!std::filesystem::exists(status)) {
            if (free.empty()) {
                free = name;
            }
            continue;
        }
        if (std::filesystem::is_directory(status)) {
            folders.push_back(name);
            continue;
        }
        if (std::filesystem::is_regular_file(status) &&
            (std::filesystem::equivalent(path, name, error) || SameBytes(path, name))) {
            *already = true;
            return name;
        }
        usable.push_back(name);
    }
    if (!free.empty()) {
        return free;
    }
    if (usable.size() >= 2) {
        return usable.back();
    }
    std::string names;
    for (std::size_t i = 0; i < folders.size(); ++i) {
        names += (i == 0 ? "" : i + 1 == folders.size() ? " and " : ", ") + folders[i];
    }
    *why = names + (folders.size() == 1 ? " is a folder" : " are folders");
    if (!usable.empty()) {
        *why += ", and " + usable.front() + " holds the first file kept";
    }
    return {};
}

// Puts the file at `path` under `keepAs` as well, replacing what is there,
// while it stays under its own name: a stop at any step leaves the save where
// it was. The second name is a hard link, or a synced copy where the file
// system has none. 0, or the errno of the step that failed (ENOENT: the file
// has gone).
int KeepBeside(const std::string& path, const std::string& keepAs) {
    const std::string staging = keepAs + ".tmp";
    std::remove(staging.c_str());  // left by an earlier stop
    if (::link(path.c_str(), staging.c_str()) != 0) {
        if (errno == ENOENT) {
            return ENOENT;
        }
        std::error_code error;
        std::filesystem::copy_file(path, staging, error);
        if (error || !SyncPath(staging, 0)) {
            std::remove(staging.c_str());
            return error ? error.value() : EIO;
        }
    }
    if (std::rename(staging.c_str(), keepAs.c_str()) != 0) {
        const int error = errno;
        std::remove(staging.c_str());
        return error;
    }
    // Where `keepAs` named the file already, the rename joined two names of
    // one file: it did nothing and succeeded, and the staging name is left.
    ::unlink(staging.c_str());
    return 0;
}

struct Replacement {
    bool keepFailed = false;  // the old file could not be kept: nothing written
    bool kept = false;        // the old file is under `keptAs`
    bool replaced = false;    // the new bytes are under the file's name
    std::string keptAs;       // where the old file was to be kept
    std::string noName;       // why no name could take the old file, which is not kept
};

// With `keepOld`, the file being replaced is kept beside it (KeptName) once
// the new bytes are on the disk, just before the rename. Where no second name
// can be made for it, it is moved to the kept name instead, the last step
// before the new file takes its place; should that fail, it goes back. The new
// file under the name is the save: a failed sync of the folder after the
// rename is logged, and the save stands.
Replacement ReplaceFile(const std::string& path, const std::vector<std::uint8_t>& bytes,
                        bool keepOld) {
    Replacement result;
    const std::string temporary = path + ".tmp";
    // A stop in an earlier save may have left its temporary files behind,
    // whatever this one keeps. Only files go: a folder in the way fails the
    // write below, as it should.
    ::unlink(temporary.c_str());
    for (int index = 0; index < KEPT_UNREAD_SAVES; ++index) {
        ::unlink((UnreadSaveName(path, index) + ".tmp").c_str());
    }
    if (!WriteSynced(temporary, bytes)) {
        return result;
    }
    bool moved = false;
    if (keepOld) {
        bool already = false;
        result.keptAs = KeptName(path, &already, &result.noName);
        int error = already || result.keptAs.empty() ? 0 : KeepBeside(path, result.keptAs);
        if (error != 0 && error != ENOENT) {
            error = std::rename(path.c_str(), result.keptAs.c_str()) == 0 ? 0 : errno;
            moved = error == 0;
        }
        result.kept = error == 0 && !result.keptAs.empty();
        // A file that has gone since it was read leaves nothing to keep.
        result.keepFailed = error != 0 && error != ENOENT;
    }
    if (result.keepFailed || std::rename(temporary.c_str(), path.c_str()) != 0) {
        if (moved) {
            std::rename(result.keptAs.c_str(), path.c_str());
            result.kept = false;
        }
        std::remove(temporary.c_str());
        return result;
    }
    result.replaced = true;
    if (!SyncFolderOf(path)) {
        HtmlLog().Write("Red", "Saved %s, but its folder could not be synced", path.c_str());
    }
    return result;
}

}  // namespace

SaveFileRead ReadSaveFile(const std::string& path, std::size_t maxSize,
                          std::vector<std::uint8_t>* bytes, std::uintmax_t* size, int* error) {
    int ignored = 0;
    return ReadStart(path, maxSize, true, bytes, size, error != nullptr ? error : &ignored);
}

SaveFileRead ReadSaveFileStart(const std::string& path, std::size_t maxSize,
                               std::vector<std::uint8_t>* bytes, std::uintmax_t* size, int* error) {
    int ignored = 0;
    return ReadStart(path, maxSize, false, bytes, size, error != nullptr ? error : &ignored);
}

bool WriteSaveFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    return ReplaceFile(path, bytes, false).replaced;
}

void CSaveFileGuard::Found(const std::string& path, bool readWhole) {
    if (readWhole) {
        m_unread.clear();
    } else {
        m_unread = path;
    }
}

void CSaveFileGuard::FoundUnreadable(const std::string& path, int error) {
    HtmlLog().Write("Red", "Couldn't read %s: %s", path.c_str(), std::strerror(error));
    m_unread = path;
}

bool CSaveFileGuard::Write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    const bool keep = !m_unread.empty() && m_unread == path;
    const Replacement result = ReplaceFile(path, bytes, keep);
    if (result.keepFailed) {
        HtmlLog().Write("Red", "Couldn't keep the unreadable file as %s", result.keptAs.c_str());
    }
    if (result.kept) {
        HtmlLog().Write("Red", "Unreadable file kept as %s", result.keptAs.c_str());
    }
    if (result.replaced && !result.noName.empty()) {
        HtmlLog().Write("Red", "Unreadable file %s not kept: %s", path.c_str(),
                        result.noName.c_str());
    }
    // Once the new file is in place, there is nothing left to keep.
    if (result.replaced) {
        m_unread.clear();
    }
    return result.replaced;
}
