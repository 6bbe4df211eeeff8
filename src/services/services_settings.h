#pragma once
// Where the game's web services are and how it introduces itself to them: read from the
// shipped file config/services.json, every key optional, the defaults pointing at a
// tarabel515-server on this machine (README). The pass key is a setting, never a log line.
#include <string>

namespace platform {
class Resources;
class Log;
}  // namespace platform

struct ServicesSettings {
    std::string GameServicesPage = "http://127.0.0.1:7515/services";
    std::string UsagePage = "http://127.0.0.1:7515/usage";
    std::string LogPage = "http://127.0.0.1:7515/log";
    std::string StorePage = "http://127.0.0.1:7515/store";
    std::string LogPassKey = "tarabel515local0";
    std::string BuildVersion = "1";
    std::string NetworkType = "Wifi";  // what the desktop reports: it cannot tell LTE from Wifi
    std::string Platform = "Linux";
};

// The defaults with whatever `file` sets; a damaged file is one log line and the defaults.
ServicesSettings LoadServicesSettings(const std::string& file, platform::Log& log);
ServicesSettings LoadServicesSettings(const platform::Resources& resources, platform::Log& log);
