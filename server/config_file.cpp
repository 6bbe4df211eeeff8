/*
 * Builds a sample configuration by walking the app's options and writing each listed one's
 * description and recorded default as comment lines. The option's type decides how the default is
 * spelled, so that text gets quotes and text lists get brackets.
 */
#include "config_file.h"

#include <CLI/CLI.hpp>
#include <sstream>

namespace roomserver {

std::string CommentedConfig(const CLI::App& app) {
    std::ostringstream out;
    out << "# tarabel515-server configuration, read with --config FILE.\n"
           "# Each option of `tarabel515-server --help`, with its default.\n"
           "# Remove the \"# \" before a line to set it; an option given on the command line "
           "wins.\n";
    // Walked from the option table itself, so an option added there appears here too.
    for (const CLI::Option* option : app.get_options()) {
        // --print-config is left out here, as is an option with no long name to use as the key.
        if (!option->get_configurable() || option->get_lnames().empty()) continue;
        out << "\n# " << option->get_description() << "\n";
        std::string value = option->get_default_str();
        const bool text = option->get_type_name() == "TEXT";
        const bool many = option->get_expected_max() > 1;
        if (option->get_type_size() == 0 || option->get_type_name() == "BOOLEAN") {
            value = value == "1" || value == "true" ? "true" : "false";
        } else if (!text) {
            // TOML has no empty value, so a missing default is shown as 0.
            if (value.empty()) value = "0";
        } else if (many) {
            // "[a,b]" as CLI11 shows a list default -> ["a", "b"]
            std::string items = value;
            if (!items.empty() && items.front() == '[') items = items.substr(1, items.size() - 2);
            std::string list;
            std::istringstream in(items);
            for (std::string item; std::getline(in, item, ',');) {
                list += (list.empty() ? "\"" : ", \"") + item + "\"";
            }
            value = "[" + list + "]";
        } else {
            value = "\"" + value + "\"";
        }
        out << "# " << option->get_lnames().front() << " = " << value << "\n";
    }
    return out.str();
}

}  // namespace roomserver
