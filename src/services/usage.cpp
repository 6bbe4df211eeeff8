/*
 * Sends one call-home request at start and a log-page request per event note, both through the
 * shared WebWorker. Start fills the version and network fields first, because CommonQuery puts
 * them in the address. The answer comes back on the main thread, where OnCallHomeAnswer copies it
 * into the public fields and Versions and then calls onAnswered.
 */
#include "services/usage.h"

#include "platform/engine.h"
#include "services/call_home_answer.h"
#include "services/web_worker.h"
#include "settings/versions.h"

namespace {

constexpr float kStorePageDelay = 0.75f;

}  // namespace

Usage::Usage(platform::Engine& engine, services::WebWorker& web, Versions& versions,
             ServicesSettings settings)
    : UsagePage(settings.UsagePage),
      LogPage(settings.LogPage),
      StorePage(settings.StorePage),
      BuildVersion(settings.BuildVersion),
      NetworkType(settings.NetworkType),
      engine_(engine),
      web_(web),
      versions_(versions),
      passKey_(settings.LogPassKey),
      node_(engine.root(), "Usage") {
    Platform = settings.Platform;
}

std::string Usage::CommonQuery() const {
    using services::EscapeQueryValue;
    return "?network=" + EscapeQueryValue(NetworkType) + "&platform=" + EscapeQueryValue(Platform) +
           "&version=" + EscapeQueryValue(ThisVersion) + "&build=" + EscapeQueryValue(BuildVersion);
}

void Usage::Start() {
    started_ = true;
    ThisVersion = versions_.ThisVersion;
    // A desktop reaches the network through a local one; it has no carrier data.
    if (engine_.desktop().HasNetwork()) NetworkType = "Wifi";
    services::WebRequest request;
    request.url = UsagePage + CommonQuery();
    request.maxBytes = kMaxCallHomeAnswer;
    // The lambda holds a bare `this`, so this object must outlive the worker's deliveries, which
    // end with WebWorker::Stop.
    web_.Send(request, [this](const services::WebAnswer& a) {
        OnCallHomeAnswer(a.ok, a.status, a.body, a.cut, a.error);
    });
}

void Usage::OnCallHomeAnswer(bool ok, long status, const std::string& body, bool cut,
                             const std::string& error) {
    platform::Log& log = engine_.log;
    if (!ok) {
        log.Line("TARABEL515: " + error);
        return;
    }
    if (status != 200) {
        log.Line("TARABEL515: The call-home page answered " + std::to_string(status));
        return;
    }
    log.Line("TARABEL515: " + body);
    CallHomeAnswer answer = ParseCallHomeAnswer(body, cut);
    if (!answer.problem.empty())
        log.Line("TARABEL515: The call-home answer stops at " + answer.problem);
    // Country and version are overwritten only when the answer carries them. onAnswered comes last
    // so that its listener reads the new values; the early returns above skip it.
    if (answer.country) LocalPlayerCountryIsoCode = *answer.country;
    ShowStoreButton = answer.ShowStoreButton();
    if (answer.latestVersion) versions_.LatestVersion = *answer.latestVersion;
    if (onAnswered) onAnswered();
}

void Usage::LiveLog(const std::string& message) {
    LogMessage = message;
    const std::string address =
        LogPage + CommonQuery() + "&message=" + services::EscapeQueryValue(LogMessage);
    engine_.log.Line("TARABEL515: " + address);
    if (!started_) return;
    services::WebRequest request;
    // The key is appended only after the address has been logged, which keeps it out of that line.
    // Escaping turns the note "Open Rate" into "Open%20Rate".
    request.url = address + "&passkey=" + services::EscapeQueryValue(passKey_);
    request.maxBytes = 256;  // the answer is not examined
    web_.Send(std::move(request), nullptr);
}

void Usage::AppStoreOpenPlus() {
    // StorePage is read when the delay ends, not when the button is pressed.
    engine_.tweens.DelayedCall(*node_, kStorePageDelay,
                               [this] { engine_.desktop().OpenURL(StorePage); });
}
