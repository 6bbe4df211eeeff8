#pragma once
// The game's own configuration, shipped in assets as config/tarabel515.json: the outside
// addresses (store, rating page, help videos, support e-mail, download page) and the device
// value that may take the reserved user name. Every value is text. A key is added with one
// line in TARABEL_CONFIG_KEYS and its value in the file.
#include <string>

namespace platform {
class Engine;
class Log;
}  // namespace platform

// X(field): the field is read from the file's key of the same name.
#define TARABEL_CONFIG_KEYS(X)                                                      \
    X(storePage)          /* the game's web page in the store */                    \
    X(ratePage)           /* where a player rates the game */                       \
    X(helpVideoEs)        /* the help video in Spanish */                           \
    X(helpVideoEn)        /* the help video in English, for every other language */ \
    X(helpChannel)        /* the help channel: the legacy deck's help */            \
    X(downloadAddress)    /* sent with the share text */                            \
    X(supportEmail)       /* the support e-mail address */                          \
    X(reservedNameDevice) /* machine id of the makers' device: 32 lowercase hex */  \
    X(gameServicesPage)   /* sign-in and leaderboards: the server's /services */    \
    X(usagePage)          /* the call-home page */                                  \
    X(logPage)            /* the event-log page */                                  \
    X(logPassKey)         /* sent with every event note, never logged */            \
    X(buildVersion)       /* the build label sent with the call-home */             \
    X(roomServer)         /* the room service online play meets through */

struct GameConfig {
#define TARABEL_CONFIG_FIELD(name) std::string name;
    TARABEL_CONFIG_KEYS(TARABEL_CONFIG_FIELD)
#undef TARABEL_CONFIG_FIELD

    // Reads `path`. A missing or damaged file, or a key that is missing or not text, is one
    // log line naming the file; those values stay empty and the game goes on.
    static GameConfig Load(const std::string& path, platform::Log& log);
    // The shipped file under the engine's asset folder.
    static GameConfig LoadShipped(platform::Engine& engine);
};
