#pragma once
// Where the game's web services are and how it introduces itself to them: the service
// addresses, build label and pass key come from the game config (config/tarabel515.json),
// whose shipped values point at a tarabel515-server on this machine (README). The pass key
// is a setting, never a log line.
#include <string>

struct GameConfig;

struct ServicesSettings {
    std::string GameServicesPage = "http://127.0.0.1:7515/services";
    std::string UsagePage = "http://127.0.0.1:7515/usage";
    std::string LogPage = "http://127.0.0.1:7515/log";
    std::string StorePage;
    std::string LogPassKey = "tarabel515local0";
    std::string BuildVersion = "1";
    std::string NetworkType = "None";  // kept while the device reports no network
    std::string Platform = "Linux";
};

// The config's values, each empty one left at its default.
ServicesSettings ServicesSettingsFrom(const GameConfig& config, const std::string& platform);
