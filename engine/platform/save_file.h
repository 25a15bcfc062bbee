#pragma once
// The one way save files are read and written: raw little-endian records of
// fixed layout, each field at its own offset whatever the machine's struct
// padding, and whole files replaced safely so that a failed write never
// leaves a cut-off file behind.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Reads fields of a record from a byte block. A read past the end answers 0
// and sets the overflow flag instead of touching memory beyond the block.
class CSaveReader {
public:
    CSaveReader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    std::uint8_t U8(std::size_t offset);
    char16_t U16(std::size_t offset);
    std::uint32_t U32(std::size_t offset);
    std::int32_t I32(std::size_t offset) { return static_cast<std::int32_t>(U32(offset)); }
    float F32(std::size_t offset);
    bool Overflowed() const { return m_overflow; }

private:
    bool Fits(std::size_t offset, std::size_t width);

    const std::uint8_t* m_data;
    std::size_t m_size;
    bool m_overflow = false;
};

// Builds a record of fixed size; bytes no field covers (padding, reserved
// room) stay 0. A write past the end is dropped and sets the overflow flag.
class CSaveWriter {
public:
    explicit CSaveWriter(std::size_t size) : m_bytes(size, 0) {}

    void U8(std::size_t offset, std::uint8_t value);
    void U16(std::size_t offset, char16_t value);
    void U32(std::size_t offset, std::uint32_t value);
    void I32(std::size_t offset, std::int32_t value) {
        U32(offset, static_cast<std::uint32_t>(value));
    }
    void F32(std::size_t offset, float value);
    bool Overflowed() const { return m_overflow; }
    const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }

private:
    bool Fits(std::size_t offset, std::size_t width);

    std::vector<std::uint8_t> m_bytes;
    bool m_overflow = false;
};

enum class SaveFileRead {
    Missing,     // nothing under the name
    NotAFile,    // something that is no regular file: `found` says what
    Unreadable,  // there, but it cannot be opened or read: `error` gets the errno
    TooLarge,    // larger than the caller allows: its size is given, nothing read
    Read,
};

struct SaveFileContents {
    SaveFileRead result = SaveFileRead::Missing;
    std::vector<std::uint8_t> bytes;
    std::uintmax_t size = 0;  // the file's size whenever it exists
    int error = 0;            // Unreadable: why
    std::string found;        // NotAFile: "a folder", "a named pipe", "a link to ..."
};

// Reads a whole save file when it is no larger than maxSize. A file that is
// there but cannot be opened (no permission) or read (an I/O error, at any
// point of the file) is Unreadable, never Missing: a caller must not take it
// for a new player's empty folder. A folder, a pipe, a device or a link to
// nothing under the name is NotAFile and is never opened for reading. The
// temporary files that a stopped save of the file left behind are removed
// first: the load at start is the first chance after a kill.
SaveFileContents ReadSaveFile(const std::string& path, std::size_t maxSize);

// Reads no more than the first maxSize bytes of a save file, however large it
// is; `size` is still the whole file's size. Never TooLarge.
SaveFileContents ReadSaveFileStart(const std::string& path, std::size_t maxSize);

// What is under `path` when it is not a plain regular file ("a folder", "a
// named pipe", "a link to <target>, which is not there"), or "" for a regular
// file or nothing at all.
std::string DescribeNonFile(const std::string& path);

// Replaces the file with the bytes: they go to "<path>.tmp" in the same folder,
// every write, the flush and the sync to the disk are checked, and only then is
// the temporary file renamed over the old one; the folder is synced after the
// rename, so that a power cut leaves either the old file or the whole new one.
// On a failure before the rename the temporary file is removed, the old file is
// left as it was, the result is false and the log says in "Red" why, naming
// what stands in the way (a folder under "<path>.tmp" or under the name). Once renamed, the new
// file is the save and the result is true: a failed sync of the folder after the rename only puts a
// line in "Red" into the log, since a caller told "not saved" would go on as if the old file were
// still there. The temporary files that a stopped earlier save of the file left ("<path>.tmp", and
// "<path>.bad.tmp" and the like of the kept files) are removed first. Where the name held no
// regular file (a link, a pipe, a device), the log says what the save took
// the place of. A folder the player may not write in is said once on stderr,
// since the log beside the saves cannot say it.
bool WriteSaveFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

// The suffix of the name a save file that could not be read is kept under.
inline constexpr const char* UNREAD_SAVE_SUFFIX = ".bad";
// How many unreadable versions of one save file are kept beside it at most:
// "<path>.bad", "<path>.bad2" and "<path>.bad3".
inline constexpr int KEPT_UNREAD_SAVES = 3;
// Folders under those names pass the files on to the names after them, as far
// as "<path>.bad9".
inline constexpr int UNREAD_SAVE_NAMES = 9;

// Remembers a save file that its loader found but could not take whole (a
// wrong size, more than the loader reads, damaged records, or no permission to
// read it at all), so that the first save over it keeps it beside the new file
// instead of destroying it. The first file kept is never replaced, since it
// most likely holds what the player had: a later one goes under the next free
// name, and once all KEPT_UNREAD_SAVES names are taken the newest replaces the
// last, so the first and the newest stay. A file kept already is not kept
// twice. The file keeps its own name until the new one replaces it: the kept
// name is a second name (or a copy) made before that. Where neither can be
// made (a file the player may not read, on a system that refuses hard links to
// files of others), the file is moved to the kept name just before the new one
// takes its place: a rename needs only the folder's permission. A stop between
// the two renames leaves it under the kept name alone, and no save under its
// own.
//
// Names taken by folders cannot take a file: the next name takes the place of
// each. A kept name that holds neither a file nor a folder (a pipe, a link, a
// device) holds nothing of the player's and is taken like a free one. When
// folders leave no name to keep the file under (every name up to
// UNREAD_SAVE_NAMES is a folder, or the only other one holds the first file
// kept), the file stays as it is and nothing is saved over it, and the log
// says why; the next save tries again. Should the old file be moved aside and
// the new one then fail to take its place, the old one goes back; where even
// that fails, the log says where it is.
class CSaveFileGuard {
public:
    // What a load of `path` found: false when there is nothing to read (no
    // file, something that is no file, or a file that cannot be read; the
    // last two are logged in "Red" with what was found or why). A file that
    // cannot be read is kept at the first save, as a file not read whole.
    bool Opened(const std::string& path, const SaveFileContents& file);
    // A load of `path` read it whole, or not.
    void Found(const std::string& path, bool readWhole);
    // WriteSaveFile; before the first write over the remembered file, that file
    // is kept beside it once the new bytes are on the disk, and where it went
    // (or why it could not be kept) is logged in "Red". When it cannot be
    // kept, nothing is written and the result is false.
    bool Write(const std::string& path, const std::vector<std::uint8_t>& bytes);

private:
    std::string m_unread;
};
