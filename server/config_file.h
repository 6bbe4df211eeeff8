#pragma once
// The configuration file an operator starts from: every option of the command line, its help
// and its default, commented out, in the TOML that --config reads back.
#include <string>

namespace CLI {
class App;
}

namespace roomserver {

std::string CommentedConfig(const CLI::App& app);

}  // namespace roomserver
