/*
 * Lays the game config's service values and the caller's platform name over the built-in defaults
 * of ServicesSettings, field by field.
 */
#include "services/services_settings.h"

#include "settings/game_config.h"

namespace {

void Take(const std::string& value, std::string& into) {
    if (!value.empty()) into = value;
}

}  // namespace

ServicesSettings ServicesSettingsFrom(const GameConfig& config, const std::string& platform) {
    // NetworkType is not copied here; it keeps "None" until Usage::Start finds a network.
    ServicesSettings s;
    Take(config.gameServicesPage, s.GameServicesPage);
    Take(config.usagePage, s.UsagePage);
    Take(config.logPage, s.LogPage);
    Take(config.storePage, s.StorePage);
    Take(config.logPassKey, s.LogPassKey);
    Take(config.buildVersion, s.BuildVersion);
    Take(platform, s.Platform);
    return s;
}
