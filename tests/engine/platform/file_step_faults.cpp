#include "engine/platform/file_step_faults.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

namespace file_steps {
namespace {

Hook g_hook;
// The thread that set the hook; only its calls are asked about.
std::atomic<std::thread::id> g_owner;
bool g_opens = false;

}  // namespace

// Whether a call of this thread goes to the hook.
bool Asks(Call call) {
    return g_owner.load() == std::this_thread::get_id() && g_hook &&
           ((call != Call::Open && call != Call::Read) || g_opens);
}

// False, with errno set, when the hook refuses the call.
bool Allowed(Call call, const std::filesystem::path& target) {
    if (!Asks(call)) {
        return true;
    }
    // The hook may look at files itself: it runs unhooked.
    Hook hook = std::move(g_hook);
    const int error = hook(Step{call, target});
    g_hook = std::move(hook);
    if (error != 0) {
        errno = error;
    }
    return error == 0;
}

CScopedHook::CScopedHook(Hook hook, bool opens) {
    g_hook = std::move(hook);
    g_opens = opens;
    g_owner = std::this_thread::get_id();
}

CScopedHook::~CScopedHook() {
    g_owner = std::thread::id();
    g_hook = nullptr;
}

}  // namespace file_steps

namespace {

using PathCall = int (*)(const char*, const char*);

template <typename Function>
Function Real(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

// What an open descriptor names.
std::filesystem::path DescriptorTarget(int descriptor) {
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(descriptor), error);
}

}  // namespace

extern "C" int fsync(int descriptor) {
    static const auto real = Real<int (*)(int)>("fsync");
    return file_steps::Allowed(file_steps::Call::Sync, DescriptorTarget(descriptor))
               ? real(descriptor)
               : -1;
}

extern "C" ssize_t read(int descriptor, void* buffer, size_t count) {
    static const auto real = Real<ssize_t (*)(int, void*, size_t)>("read");
    // Asked first, so that the reads of a whole run cost no path each.
    const bool allowed = !file_steps::Asks(file_steps::Call::Read) ||
                         file_steps::Allowed(file_steps::Call::Read, DescriptorTarget(descriptor));
    return allowed ? real(descriptor, buffer, count) : -1;
}

extern "C" int rename(const char* from, const char* to) noexcept {
    static const auto real = Real<PathCall>("rename");
    return file_steps::Allowed(file_steps::Call::Rename, from) ? real(from, to) : -1;
}

extern "C" int link(const char* from, const char* to) noexcept {
    static const auto real = Real<PathCall>("link");
    return file_steps::Allowed(file_steps::Call::Link, from) ? real(from, to) : -1;
}

extern "C" int open(const char* path, int flags, ...) {
    static const auto real = Real<int (*)(const char*, int, ...)>("open");
    mode_t mode = 0;
    if ((flags & (O_CREAT | O_TMPFILE)) != 0) {
        va_list arguments;
        va_start(arguments, flags);
        mode = va_arg(arguments, mode_t);
        va_end(arguments);
    }
    // Asked first, so that the opens of a whole run cost no path each.
    const bool allowed = !file_steps::Asks(file_steps::Call::Open) ||
                         file_steps::Allowed(file_steps::Call::Open, path);
    return allowed ? real(path, flags, mode) : -1;
}
