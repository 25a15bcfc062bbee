#pragma once
// Fault injection for the save code's steps on the file system: while a test
// has set the hook, every fsync, rename, link, open and read of a test program
// that links this file, on the test's own thread, asks it first (open and read
// only when the hook asked for them too), and a call it refuses fails with the
// errno it answers. Other threads (the sound's, the driver's) are never asked.
#include <filesystem>
#include <functional>

namespace file_steps {

enum class Call { Sync, Rename, Link, Open, Read };

struct Step {
    Call call;
    // What the synced or read descriptor names, or the file being renamed,
    // linked or opened.
    std::filesystem::path target;
};

// 0 lets the call run; anything else is the errno it fails with.
using Hook = std::function<int(const Step&)>;

// Whether the hook is asked about a call of this thread.
bool Asks(Call call);

// Asks the hook about a call; false, with errno set, when it refuses it.
bool Allowed(Call call, const std::filesystem::path& target);

// Sets the hook for the life of the scope; with `opens`, opens and reads are
// asked about too.
class CScopedHook {
public:
    explicit CScopedHook(Hook hook, bool opens = false);
    ~CScopedHook();
    CScopedHook(const CScopedHook&) = delete;
    CScopedHook& operator=(const CScopedHook&) = delete;
};

}  // namespace file_steps
