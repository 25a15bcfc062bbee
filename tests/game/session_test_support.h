#pragma once
// Shared by the session tests: save-file bytes built from records, the
// removal of the saves a test made, and a fresh global session for tests that
// run the whole application.
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>

#include "engine/platform/html_log.h"
#include "engine/platform/save_file.h"
#include "frontend/high_scores.h"
#include "game/config_record.h"
#include "game/game_session.h"
#include "game/hint_manager.h"
#include "game/profile.h"
#include "heroine/audio_system.h"
#include "heroine/bonus_game.h"
#include "heroine/heroine.h"
#include "heroine/instrument_panel.h"
#include "heroine/machine.h"
#include "shopfloor/aquarium_set.h"
#include "shopfloor/location.h"
#include "shopfloor/order_list.h"
#include "shopfloor/pet.h"

namespace session_test {

// The bytes of profiles.sav holding these records.
inline std::string ProfileFile(std::initializer_list<CProfile> profiles) {
    CSaveWriter writer(CProfile::RECORD_SIZE * profiles.size());
    std::size_t base = 0;
    for (const CProfile& profile : profiles) {
        profile.Write(writer, base);
        base += CProfile::RECORD_SIZE;
    }
    return std::string(writer.Bytes().begin(), writer.Bytes().end());
}

// The player's three saves in the per-user folder, and whatever stands under
// the names their saves use on the way and keep damaged files under: folders
// left there would fail the next test that saves.
inline void RemoveSaves() {
    for (const char* file : {PROFILES_FILE, CONFIG_FILE, HIGH_SCORES_FILE}) {
        const std::string path = HtmlLog().GetUserFolder() + file;
        for (const char* suffix :
             {"", ".tmp", ".bad", ".bad.tmp", ".bad2", ".bad2.tmp", ".bad3", ".bad3.tmp"}) {
            std::error_code ignored;
            std::filesystem::remove_all(path + suffix, ignored);
        }
    }
}

// The global session as the program starts with it.
inline void ResetGlobalSession() {
    std::destroy_at(&g_gameSession);
    std::construct_at(&g_gameSession);
}

// The world the scene draws, as the program starts with it: a test that
// renders the scene sees no aquarium, fish, tip or creature an earlier test
// left behind.
inline void ResetWorld() {
    const auto renew = [](auto& global) {
        std::destroy_at(&global);
        std::construct_at(&global);
    };
    renew(g_aquariumSet);
    renew(g_pet);
    renew(g_heroine);
    renew(g_machine);
    renew(g_audioSystem);
    renew(g_instrumentPanel);
    renew(g_orderList);
    renew(g_hintManager);
    renew(g_bonusGame);
    renew(g_location);
}

}  // namespace session_test
