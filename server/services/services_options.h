#pragma once
// The services' settings on the server's command line and config file.
#include "services.h"

namespace CLI {
class App;
}

namespace services {

void AddServicesOptions(CLI::App& app, ServicesConfig& config);
// After parsing: false with a reason when a value is unusable.
bool CheckServicesOptions(const ServicesConfig& config, std::string& error);

}  // namespace services
