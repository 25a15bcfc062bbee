#include "engine/platform/save_file.h"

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
#include <set>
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

// The name of the `index`-th file kept beside `path`: "<path>.bad", then
// "<path>.bad2", "<path>.bad3".
std::string UnreadSaveName(const std::string& path, int index) {
    std::string name = path + UNREAD_SAVE_SUFFIX;
    return index == 0 ? name : name + std::to_string(index + 1);
}

// Where a file being kept gets its second name before it is renamed to the
// kept name, whichever that is.
std::string KeptStagingName(const std::string& path) {
    return UnreadSaveName(path, 0) + ".tmp";
}

// The temporary files a save of `path` makes, which a stop leaves behind.
// Only files go: a folder in the way fails the next write, as it should.
// Every load runs this: one name is built, and changed in place.
void RemoveLeftovers(const std::string& path) {
    std::string name;
    name.reserve(path.size() + 16);
    name.append(path).append(".tmp");
    ::unlink(name.c_str());
    name.replace(path.size(), std::string::npos, UNREAD_SAVE_SUFFIX).append(".tmp");
    ::unlink(name.c_str());
}

// Files are read a block at a time, each read checked.
constexpr std::size_t READ_BLOCK = 4096;

SaveFileContents ReadStart(const std::string& path, std::size_t maxSize, bool wholeOnly) {
    RemoveLeftovers(path);
    SaveFileContents contents;
    int openError = 0;
    std::FILE* file = OpenRegularFile(path, &openError);
    if (file == nullptr) {
        // Nothing under the name, a link to nothing, or a folder, a pipe or a
        // device. Anything else is a file that is there and holds what it holds.
        if (openError == 0 || openError == ENOENT || openError == ENOTDIR) {
            contents.found = DescribeNonFile(path);
            contents.result =
                contents.found.empty() ? SaveFileRead::Missing : SaveFileRead::NotAFile;
            return contents;
        }
        contents.error = openError;
        contents.result = SaveFileRead::Unreadable;
        return contents;
    }
    const int descriptor = ::fileno(file);
    struct stat info {};
    if (::fstat(descriptor, &info) != 0) {
        contents.error = errno;
        contents.result = SaveFileRead::Unreadable;
        std::fclose(file);
        return contents;
    }
    contents.size = static_cast<std::uintmax_t>(info.st_size);
    if (wholeOnly && contents.size > maxSize) {
        std::fclose(file);
        contents.result = SaveFileRead::TooLarge;
        return contents;
    }
    const auto wanted = static_cast<std::size_t>(std::min<std::uintmax_t>(contents.size, maxSize));
    contents.bytes.assign(wanted, 0);
    std::size_t got = 0;
    while (got < wanted) {
        const std::size_t block = std::min(wanted - got, READ_BLOCK);
        const ssize_t step = ::read(descriptor, contents.bytes.data() + got, block);
        if (step < 0 && errno == EINTR) {
            continue;
        }
        if (step < 0) {
            // Bytes the disk could not give are not an end of the file.
            contents.error = errno;
            contents.result = SaveFileRead::Unreadable;
            contents.bytes.clear();
            std::fclose(file);
            return contents;
        }
        if (step == 0) {
            break;
        }
        got += static_cast<std::size_t>(step);
    }
    std::fclose(file);
    contents.bytes.resize(got);
    // A file that shrank while being read keeps only what was there.
    if (got < wanted) {
        contents.size = got;
    }
    contents.result = SaveFileRead::Read;
    return contents;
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

// The folders whose saves failed for want of permission, said on stderr once
// each: log.html sits in the same folder and cannot say it.
void NoteUnwritableFolder(const std::string& path, int error) {
    if (error != EACCES && error != EPERM && error != EROFS) {
        return;
    }
    static std::set<std::string> noted;
    std::string folder = std::filesystem::path(path).parent_path().string();
    if (folder.empty()) {
        folder = ".";
    }
    if (noted.insert(folder).second) {
        std::fprintf(stderr,
                     "Corvalen: cannot write in the save folder %s (%s): nothing is saved\n",
                     folder.c_str(), std::strerror(error));
    }
}

// Why a new file could not be written: the errno of the step that failed,
// and whether the file could be made at all.
struct WriteFailure {
    int error = 0;
    bool made = false;
};

// Writes the bytes to a new file and syncs them to the disk, every step
// checked; a file that was made but not wholly written is removed.
WriteFailure WriteSynced(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        const int error = errno;
        NoteUnwritableFolder(path, error);
        return {error, false};
    }
    int error = 0;
    for (std::size_t done = 0; error == 0 && done < bytes.size();) {
        const ssize_t step = ::write(descriptor, bytes.data() + done, bytes.size() - done);
        if (step < 0 && errno == EINTR) {
            continue;
        }
        // A write that takes nothing would take nothing for ever.
        error = step > 0 ? 0 : step < 0 ? errno : EIO;
        done += error == 0 ? static_cast<std::size_t>(step) : 0;
    }
    if (error == 0 && ::fsync(descriptor) != 0) {
        error = errno;
    }
    if (::close(descriptor) != 0 && error == 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(path.c_str());
    }
    return {error, true};
}

// Says in "Red" why the save of `path` did not take place before its new
// bytes could be renamed over it, naming whatever stands in the way.
void ReportUnwritten(const std::string& path, const std::string& temporary,
                     const WriteFailure& failure) {
    const std::string inTheWay = failure.made ? "" : DescribeNonFile(temporary);
    if (!inTheWay.empty()) {
        HtmlLog().Write("Red", "Couldn't save %s: %s stands in the way of its temporary file %s",
                        path.c_str(), inTheWay.c_str(), temporary.c_str());
    } else if (!failure.made) {
        HtmlLog().Write("Red", "Couldn't save %s: its temporary file %s cannot be made: %s",
                        path.c_str(), temporary.c_str(), std::strerror(failure.error));
    } else {
        HtmlLog().Write("Red", "Couldn't save %s: writing its temporary file %s failed: %s",
                        path.c_str(), temporary.c_str(), std::strerror(failure.error));
    }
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

// Where the file at `path` is to be kept: `name`, or empty with `why`.
struct KeptName {
    std::string name;
    bool already = false;  // the file is under `name` already
    std::string why;       // why no name can take it
};

// The first kept file is never replaced: it is the one most likely to hold
// what the player had. A later one goes under the first name that holds no
// file beside it (nothing, or a pipe or a link, which hold nothing of the
// player's); once every name holds a file, the newest replaces the last, so
// that the first and the newest stay. A file kept already (the same file
// under a second name, left by a save that stopped after keeping it, or the
// same bytes spoiled once more) is not kept twice. Folders under the names are
// passed over, since no file can be renamed onto them: the names after them
// take their place, up to UNREAD_SAVE_NAMES names.
KeptName ChooseKeptName(const std::string& path) {
    KeptName result;
    std::string free;
    std::vector<std::string> files;
    std::vector<std::string> folders;
    int names = 0;
    for (int index = 0; index < UNREAD_SAVE_NAMES && names < KEPT_UNREAD_SAVES; ++index) {
        const std::string name = UnreadSaveName(path, index);
        std::error_code error;
        const std::filesystem::file_status status = std::filesystem::symlink_status(name, error);
        if (std::filesystem::is_directory(status)) {
            folders.push_back(name);
            continue;
        }
        ++names;
        if (!std::filesystem::is_regular_file(status)) {
            if (free.empty()) {
                free = name;
            }
        } else if (std::filesystem::equivalent(path, name, error) || SameBytes(path, name)) {
            result.name = name;
            result.already = true;
            return result;
        } else {
            files.push_back(name);
        }
    }
    if (!free.empty()) {
        result.name = free;
    } else if (files.size() >= 2) {
        result.name = files.back();
    } else {
        std::string names;
        for (std::size_t i = 0; i < folders.size(); ++i) {
            names += (i == 0 ? "" : i + 1 == folders.size() ? " and " : ", ") + folders[i];
        }
        result.why = names + (folders.size() == 1 ? " is a folder" : " are folders");
        if (!files.empty()) {
            result.why += ", and " + files.front() + " holds the first file kept";
        }
    }
    return result;
}

// Puts the file at `path` under `keepAs` as well, replacing what is there,
// while it stays under its own name: a stop at any step leaves the save where
// it was. The second name is a hard link, or a synced copy where the file
// system has none. 0, or the errno of the step that failed (ENOENT: the file
// has gone).
int KeepBeside(const std::string& path, const std::string& keepAs) {
    const std::string staging = KeptStagingName(path);
    ::unlink(staging.c_str());  // left by an earlier stop
    if (::link(path.c_str(), staging.c_str()) != 0) {
        if (errno == ENOENT) {
            return ENOENT;
        }
        std::error_code error;
        std::filesystem::copy_file(path, staging, error);
        if (error || !SyncPath(staging, 0)) {
            ::unlink(staging.c_str());
            return error ? error.value() : EIO;
        }
    }
    if (std::rename(staging.c_str(), keepAs.c_str()) != 0) {
        const int error = errno;
        ::unlink(staging.c_str());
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
    bool stranded = false;    // ...and only there: it could not go back
    bool replaced = false;    // the new bytes are under the file's name
    std::string keptAs;       // where the old file was to be kept
    std::string noName;       // why no name can take the old file: nothing written
};

// With `keepOld`, the file being replaced is kept beside it (ChooseKeptName)
// once the new bytes are on the disk, just before the rename. Where no second
// name can be made for it, it is moved to the kept name instead, the last step
// before the new file takes its place; should that fail, it goes back. Where
// no name can take it, it stays as it is and nothing is written. The new file
// under the name is the save: a failed sync of the folder after the rename is
// logged, and the save stands.
Replacement ReplaceFile(const std::string& path, const std::vector<std::uint8_t>& bytes,
                        bool keepOld) {
    Replacement result;
    const std::string temporary = path + ".tmp";
    // A stop in an earlier save may have left its temporary files behind,
    // whatever this one keeps.
    RemoveLeftovers(path);
    if (const WriteFailure failure = WriteSynced(temporary, bytes); failure.error != 0) {
        ReportUnwritten(path, temporary, failure);
        return result;
    }
    bool moved = false;
    if (keepOld) {
        const KeptName kept = ChooseKeptName(path);
        struct stat info {};
        // A file that has gone since it was read leaves nothing to keep.
        if (kept.name.empty() && ::lstat(path.c_str(), &info) == 0) {
            result.noName = kept.why;
            ::unlink(temporary.c_str());
            return result;
        }
        result.keptAs = kept.name;
        int error = kept.already || kept.name.empty() ? 0 : KeepBeside(path, kept.name);
        if (error != 0 && error != ENOENT) {
            error = std::rename(path.c_str(), kept.name.c_str()) == 0 ? 0 : errno;
            moved = error == 0;
        }
        result.kept = error == 0 && !kept.name.empty();
        // A file that has gone since it was read leaves nothing to keep.
        result.keepFailed = error != 0 && error != ENOENT;
    }
    const std::string replacing = DescribeNonFile(path);
    int renameError = 0;
    if (!result.keepFailed && std::rename(temporary.c_str(), path.c_str()) != 0) {
        renameError = errno;
        if (!replacing.empty()) {
            HtmlLog().Write("Red", "Couldn't save %s: %s stands in its place", path.c_str(),
                            replacing.c_str());
        } else {
            HtmlLog().Write("Red", "Couldn't save %s: its temporary file cannot take its place: %s",
                            path.c_str(), std::strerror(renameError));
        }
    }
    if (result.keepFailed || renameError != 0) {
        if (moved && std::rename(result.keptAs.c_str(), path.c_str()) == 0) {
            result.kept = false;
        } else if (moved) {
            result.stranded = true;
        }
        ::unlink(temporary.c_str());
        return result;
    }
    result.replaced = true;
    if (!replacing.empty()) {
        HtmlLog().Write("Red", "Saved %s in the place of %s", path.c_str(), replacing.c_str());
    }
    if (!SyncFolderOf(path)) {
        HtmlLog().Write("Red", "Saved %s, but its folder could not be synced", path.c_str());
    }
    return result;
}

}  // namespace

std::string DescribeNonFile(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        return "";
    }
    const auto kind = [](mode_t mode) -> std::string {
        return S_ISREG(mode)    ? "a file"
               : S_ISDIR(mode)  ? "a folder"
               : S_ISFIFO(mode) ? "a named pipe"
               : S_ISSOCK(mode) ? "a socket"
                                : "a device";
    };
    if (!S_ISLNK(info.st_mode)) {
        return S_ISREG(info.st_mode) ? "" : kind(info.st_mode);
    }
    std::error_code error;
    const std::string target = std::filesystem::read_symlink(path, error).string();
    struct stat pointed {};
    if (::stat(path.c_str(), &pointed) != 0) {
        return "a link to " + target + ", which is not there";
    }
    return "a link to " + kind(pointed.st_mode) + ", " + target;
}

SaveFileContents ReadSaveFile(const std::string& path, std::size_t maxSize) {
    return ReadStart(path, maxSize, true);
}

SaveFileContents ReadSaveFileStart(const std::string& path, std::size_t maxSize) {
    return ReadStart(path, maxSize, false);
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

bool CSaveFileGuard::Opened(const std::string& path, const SaveFileContents& file) {
    switch (file.result) {
        case SaveFileRead::Read:
        case SaveFileRead::TooLarge:
            return true;
        case SaveFileRead::Unreadable:
            HtmlLog().Write("Red", "Couldn't read %s: %s", path.c_str(), std::strerror(file.error));
            m_unread = path;
            return false;
        case SaveFileRead::NotAFile:
            HtmlLog().Write("Red", "%s is %s, not a save file", path.c_str(), file.found.c_str());
            break;
        case SaveFileRead::Missing:
            break;
    }
    m_unread.clear();
    return false;
}

bool CSaveFileGuard::Write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    const bool keep = !m_unread.empty() && m_unread == path;
    const Replacement result = ReplaceFile(path, bytes, keep);
    if (!result.noName.empty()) {
        HtmlLog().Write(
            "Red",
            "Unreadable file %s not kept: %s; it stays as it is, and nothing is saved over it",
            path.c_str(), result.noName.c_str());
    }
    if (result.keepFailed) {
        HtmlLog().Write("Red", "Couldn't keep the unreadable file as %s", result.keptAs.c_str());
    }
    if (result.stranded) {
        HtmlLog().Write("Red", "Couldn't put the unreadable file back: it is only under %s",
                        result.keptAs.c_str());
    } else if (result.kept) {
        HtmlLog().Write("Red", "Unreadable file kept as %s", result.keptAs.c_str());
    }
    // Once the new file is in place, or the old one is kept anyway, there is
    // nothing left to keep.
    if (result.replaced || result.kept) {
        m_unread.clear();
    }
    return result.replaced;
}
