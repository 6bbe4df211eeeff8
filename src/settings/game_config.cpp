/*
 * Fills a GameConfig from a JSON file and carries on with empty values wherever the file falls
 * short. LoadShipped only chooses the path; Load does the reading and logs at most one line per
 * call.
 */
#include "settings/game_config.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/engine.h"

GameConfig GameConfig::Load(const std::string& path, platform::Log& log) {
    GameConfig config;
    auto complain = [&](const std::string& what) {
        log.Line("TARABEL515: Game config " + path + ": " + what);
    };
    std::ifstream in(path);
    if (!in) {
        complain("file not found");
        return config;
    }
    // The false turns exceptions off, so broken JSON comes back as a discarded value, tested next.
    const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        complain("not a JSON object");
        return config;
    }
    std::vector<std::string> missing;
    auto read = [&](const char* key, std::string& field) {
        const auto it = json.find(key);
        if (it != json.end() && it->is_string()) {
            field = it->get<std::string>();
        } else {
            missing.push_back(key);
        }
    };
// The member's name is also its JSON key, so renaming a field changes which key the file must
// hold.
#define TARABEL_CONFIG_READ(name) read(#name, config.name);
    TARABEL_CONFIG_KEYS(TARABEL_CONFIG_READ)
#undef TARABEL_CONFIG_READ
    if (!missing.empty()) {
        std::string list;
        // Gives, for example, "ratePage, roomServer", with no comma in front of the first.
        for (const std::string& key : missing) list += (list.empty() ? "" : ", ") + key;
        complain("no text for " + list);
    }
    return config;
}

GameConfig GameConfig::LoadShipped(platform::Engine& engine) {
    return Load(engine.resources.AssetDir() + "/config/tarabel515.json", engine.log);
}
