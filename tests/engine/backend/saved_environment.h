#pragma once
// Environment variables a test changes, back as they were when it ends.
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

namespace backend_test {

class CSavedEnvironment {
public:
    CSavedEnvironment(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            const char* value = std::getenv(name);
            m_saved.push_back({name, value != nullptr ? value : "", value != nullptr});
        }
    }
    ~CSavedEnvironment() {
        for (const Saved& variable : m_saved) {
            Set(variable.name, variable.set ? variable.value.c_str() : nullptr);
        }
    }
    CSavedEnvironment(const CSavedEnvironment&) = delete;
    CSavedEnvironment& operator=(const CSavedEnvironment&) = delete;

    // Sets `name` to `value`, or unsets it when `value` is null.
    static void Set(const char* name, const char* value) {
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }

private:
    struct Saved {
        const char* name;
        std::string value;
        bool set;
    };
    std::vector<Saved> m_saved;
};

// The variables by which SDL finds a display and its video driver, saved;
// SDL then reaches no display (no Wayland, an X display that does not exist)
// and no driver is named.
class CNoDisplay : public CSavedEnvironment {
public:
    CNoDisplay() : CSavedEnvironment({"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}) {
        Set("WAYLAND_DISPLAY", nullptr);
        Set("DISPLAY", ":nowhere");
        Set("SDL_VIDEODRIVER", nullptr);
    }
};

}  // namespace backend_test
