#pragma once
// tarabel515-server's command line and config file (INI or TOML with the same names as the
// long options, given with --config).
#include "server.h"

namespace roomserver {

// Fills `config`. Returns -1 to go on serving, or the exit code (after --help, or a bad option).
int ParseCommandLine(int argc, char** argv, ServerConfig& config);

}  // namespace roomserver
