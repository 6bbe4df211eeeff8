#include "services/services_settings.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "platform/resources.h"

namespace {

void Take(const nlohmann::json& j, const char* key, std::string& into) {
    auto it = j.find(key);
    if (it != j.end() && it->is_string()) into = it->get<std::string>();
}

}  // namespace

ServicesSettings LoadServicesSettings(const std::string& file, platform::Log& log) {
    ServicesSettings s;
    if (file.empty()) return s;
    std::ifstream in(file);
    if (!in) return s;
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        log.Line("TARABEL515: The services settings in " + file +
                 " are not a JSON object; using the defaults");
        return s;
    }
    Take(j, "GameServicesPage", s.GameServicesPage);
    Take(j, "UsagePage", s.UsagePage);
    Take(j, "LogPage", s.LogPage);
    Take(j, "StorePage", s.StorePage);
    Take(j, "LogPassKey", s.LogPassKey);
    Take(j, "BuildVersion", s.BuildVersion);
    Take(j, "NetworkType", s.NetworkType);
    Take(j, "Platform", s.Platform);
    return s;
}

ServicesSettings LoadServicesSettings(const platform::Resources& resources, platform::Log& log) {
    return LoadServicesSettings(resources.FilePath("config/services.json"), log);
}
