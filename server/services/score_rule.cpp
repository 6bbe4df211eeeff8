#include "score_rule.h"

#include <algorithm>
#include <cmath>

namespace services {

std::string_view ScoreVerdictName(ScoreVerdict verdict) {
    switch (verdict) {
        case ScoreVerdict::Accepted:
            return "accepted";
        case ScoreVerdict::Lowered:
            return "score_lowered";
        case ScoreVerdict::TooFast:
            return "score_too_fast";
    }
    return "unknown";
}

ScoreDecision DecideScore(const ScoreRule& rule, int64_t stored, int64_t& posted, double credit,
                          double creditAt, double now) {
    // A clock that stepped back refills nothing rather than draining the credit.
    double elapsed = std::max(0.0, now - creditAt);
    double refilled = std::min(rule.burst, credit + elapsed / rule.gameSeconds);
    if (posted < stored) return {ScoreVerdict::Lowered, credit};
    double raise = static_cast<double>(posted - stored);
    if (raise <= refilled) return {ScoreVerdict::Accepted, refilled - raise};
    // More than the credit: the whole games it holds now, the rest with later posts.
    double allowed = std::floor(refilled);
    if (allowed < 1) return {ScoreVerdict::TooFast, credit};
    posted = stored + static_cast<int64_t>(allowed);
    return {ScoreVerdict::Accepted, refilled - allowed};
}

}  // namespace services
