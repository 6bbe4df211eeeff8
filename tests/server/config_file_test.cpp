// The configuration file an operator starts from: every option of --help is in it, and the
// file with every line set reads back to the values it was printed from.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>

#include "config.h"
#include "support/processes.h"

namespace roomtest {
namespace {

// ParseCommandLine on `args`; what it printed and what it returned.
std::string ParseAndPrint(std::vector<std::string> args, roomserver::ServerConfig& config,
                          int& code) {
    args.insert(args.begin(), "tarabel515-server");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    testing::internal::CaptureStdout();
    code = roomserver::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), config);
    return testing::internal::GetCapturedStdout();
}

std::set<std::string> Matches(const std::string& text, const std::regex& pattern) {
    std::set<std::string> found;
    for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it)
        found.insert((*it)[1]);
    return found;
}

TEST(ConfigFile, HoldsEveryOptionOfHelpAndReadsBackWhenEveryLineIsSet) {
    roomserver::ServerConfig printed;
    printed.port = 7599;  // the file shows the starting values: this one must come back
    int code = 0;
    const std::string help = ParseAndPrint({"--help"}, printed, code);
    std::set<std::string> options = Matches(help, std::regex(R"(--([a-z0-9-]+))"));
    for (const char* notInFile : {"help", "version", "config", "print-config"})
        options.erase(notInFile);

    const std::string file = ParseAndPrint({"--print-config"}, printed, code);
    ASSERT_EQ(code, 0);
    const std::set<std::string> inFile =
        Matches(file, std::regex(R"(\n# ([a-z0-9-]+) = )", std::regex::multiline));
    EXPECT_EQ(inFile, options);

    // Every line set reads back; an empty pass key, which would let anyone write notes, does not.
    support::TempDir dir;
    const std::string path = dir.path() + "/server.toml";
    const std::string set = std::regex_replace(file, std::regex(R"(\n# ([a-z0-9-]+ = ))"), "\n$1");
    std::ofstream(path) << std::regex_replace(set, std::regex("\nlog-passkey = [^\n]*"),
                                              "\nlog-passkey = \"\"");
    roomserver::ServerConfig read;
    testing::internal::CaptureStderr();
    ParseAndPrint({"--config", path}, read, code);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("--log-passkey"), std::string::npos);
    EXPECT_EQ(code, 2);
    std::ofstream(path) << set;
    read = {};
    ParseAndPrint({"--config", path}, read, code);
    ASSERT_EQ(code, -1) << file;
    EXPECT_EQ(read.port, 7599);
    EXPECT_EQ(read.bind, printed.bind);
    EXPECT_EQ(read.appIds, printed.appIds);
    EXPECT_EQ(read.limits.maxConnections, printed.limits.maxConnections);
    EXPECT_EQ(read.limits.heartbeat, printed.limits.heartbeat);
    EXPECT_EQ(read.services.storeButton, printed.services.storeButton);
    EXPECT_EQ(read.services.geoipV6, printed.services.geoipV6);
    EXPECT_EQ(read.services.logPassKey, printed.services.logPassKey);
}

}  // namespace
}  // namespace roomtest
