#pragma once
// The call-home and the event notes. At start the game tells the maker's service which
// platform, network and version it runs, and learns the player's country, whether the store
// button is offered and the newest published version; event notes ("StartLocalGame", ...)
// follow as they happen. Nothing waits for either: until an answer arrives every value keeps
// its safe default, and a failed request changes nothing.
#include <functional>
#include <string>

#include "platform/owned_node.h"
#include "services/services_settings.h"

namespace platform {
class Engine;
}
namespace services {
class WebWorker;
}
struct Versions;

// The event notes the game sends, as the log page counts them.
namespace usage_notes {
inline constexpr const char* StartLocalGame = "StartLocalGame";
inline constexpr const char* StartRandomGame = "StartRandomGame";
inline constexpr const char* StartPrivateGameWithLock = "StartPrivateGameWithLock";
inline constexpr const char* StartPrivateGameWithKey = "StartPrivateGameWithKey";
inline constexpr const char* StartRematch = "StartRematch";
inline constexpr const char* ReportDoNotWantToChat = "ReportDoNotWantToChat";
inline constexpr const char* OpenRate = "Open Rate";
inline constexpr const char* NativeShare = "NativeShare";
inline constexpr const char* StoreButton = "StoreButton";
}  // namespace usage_notes

class Usage {
  public:
    Usage(platform::Engine& engine, services::WebWorker& web, Versions& versions,
          ServicesSettings settings);

    // Once a run: fills Platform, NetworkType and ThisVersion, then sends the call-home.
    void Start();
    // Stores the note in LogMessage and sends it to the log page (once Start has run: a game
    // whose services were never started, as in most tests, only logs it).
    void LiveLog(const std::string& message);
    // The new-version notice's button: after 0.75 s opens the game's store page.
    void AppStoreOpenPlus();

    std::string UsagePage, LogPage, StorePage;
    std::string BuildVersion;
    std::string ThisVersion;
    std::string Platform;
    std::string NetworkType;
    std::string LocalPlayerCountryIsoCode;  // empty until answered: the default flag
    bool ShowStoreButton = false;
    std::string LogMessage;

    // Called on the main thread when the call-home answer has been taken in.
    std::function<void()> onAnswered;

    // The query both pages share, every value escaped.
    std::string CommonQuery() const;

  private:
    void OnCallHomeAnswer(bool ok, long status, const std::string& body, bool cut,
                          const std::string& error);

    platform::Engine& engine_;
    services::WebWorker& web_;
    Versions& versions_;
    std::string passKey_;
    bool started_ = false;
    platform::OwnedNode node_;  // owner of the store page's delay
};
