/*
 * Ties the services' settings to command-line options and checks the parsed values.
 * AddServicesOptions binds each option to a field of the caller's config, so that object must stay
 * alive until parsing is done. CheckServicesOptions then reads the filled config and stops at the
 * first unusable value, leaving error untouched when all pass.
 */
#include "services_options.h"

#include <CLI/CLI.hpp>
#include <algorithm>

namespace services {

void AddServicesOptions(CLI::App& app, ServicesConfig& c) {
    // Options hold references to the fields, and capture_default_str copies a field's present
    // value into the help text, so defaults must be in place before this call.
    app.add_option("--data", c.dataDir,
                   "Folder of the leaderboards' database (empty: kept in memory only)");
    // At the defaults of 20 seconds and 50 games, a spent credit is full again after 20 * 50 =
    // 1000 seconds.
    app.add_option("--score-game-seconds", c.scoreRule.gameSeconds,
                   "Shortest game: a player's counters rise by one game per this many seconds")
        ->capture_default_str();
    app.add_option("--score-burst", c.scoreRule.burst,
                   "Games one post may add at most, after a long pause or on the first post")
        ->capture_default_str();
    app.add_option("--services-per-second", c.requestsPerSecond,
                   "Sustained service requests per second per address")
        ->capture_default_str();
    app.add_option("--services-burst", c.requestBurst,
                   "Service requests one address may make at once")
        ->capture_default_str();
    app.add_option("--default-country", c.defaultCountry,
                   "Country told to private and loopback callers of /usage")
        ->capture_default_str();
    app.add_option("--geoip", c.geoipV4, "GeoIP country database (IPv4)")->capture_default_str();
    app.add_option("--geoip-v6", c.geoipV6, "GeoIP country database (IPv6)")->capture_default_str();
    // Registered as an option rather than a flag, so it expects a value, as in "--store-button
    // true".
    app.add_option("--store-button", c.storeButton, "Let the game offer its store button")
        ->capture_default_str();
    app.add_option("--store-countries", c.storeCountries,
                   "Comma-separated countries where the store button is offered")
        ->capture_default_str();
    app.add_option("--latest-version", c.latestVersion,
                   "Newest published version of the game (empty: none)")
        ->capture_default_str();
    app.add_option("--log-passkey", c.logPassKey,
                   "Pass key of the event-log page (16 letters and digits); set it: the "
                   "default is built in")
        ->capture_default_str();
}

bool CheckServicesOptions(const ServicesConfig& c, std::string& error) {
    // The two rates are used as divisors, so zero is ruled out. A burst below 1 would block
    // everything it limits: a score credit capped at 0.5 floors to 0 whole games, and a bucket
    // capped there never holds the token a request costs.
    if (c.scoreRule.gameSeconds <= 0 || c.scoreRule.burst < 1 || c.requestsPerSecond <= 0 ||
        c.requestBurst < 1) {
        error = "a score or service rate limit is too small";
        return false;
    }
    auto isAlpha = [](char ch) { return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'); };
    // The length is tested first, so the two index reads are in range. Lower case passes and is
    // kept as typed.
    if (c.defaultCountry.size() != 2 || !isAlpha(c.defaultCountry[0]) ||
        !isAlpha(c.defaultCountry[1])) {
        error = "--default-country takes a two-letter code";
        return false;
    }
    // An empty key would let anyone write notes.
    auto isAlnum = [&](char ch) { return isAlpha(ch) || (ch >= '0' && ch <= '9'); };
    if (c.logPassKey.size() != 16 ||
        !std::all_of(c.logPassKey.begin(), c.logPassKey.end(), isAlnum)) {
        error = "--log-passkey takes 16 letters and digits";
        return false;
    }
    // The cast matters where char is signed: bytes from 0x80 up would be negative there and be
    // refused as control characters.
    for (char ch : c.storeCountries + c.latestVersion) {
        if (ch == ':' || static_cast<unsigned char>(ch) < 0x20) {
            error = "--store-countries and --latest-version cannot hold ':' or control characters";
            return false;
        }
    }
    return true;
}

}  // namespace services
