// The computer opponent's level and the record of the games played at each level.
#include <string>

#include "settings/game_settings.h"

namespace {

// Persisted keys: they never change.
constexpr const char* kComputerLevel = "ComputerLevel";

// The key is built from the level's name, so renaming a level in Name would leave its stored
// counts behind under the old key. A result that is neither Win nor Loss counts as a tie.
std::string CountKey(ComputerLevel level, Game_Settings::Result result) {
    const char* what = result == Game_Settings::Result::Win    ? "WinCount"
                       : result == Game_Settings::Result::Loss ? "LoseCount"
                                                               : "DrawCount";
    return std::string(Name(level)) + what;  // "EasyWinCount", "ExpertDrawCount", ...
}

}  // namespace

std::string Game_Settings::ComputerLevelName() {
    return Read(kComputerLevel, Name(_computerLevel));
}

ComputerLevel Game_Settings::ComputerLevelInForce() {
    return ComputerLevelNamed(ComputerLevelName()).value_or(ComputerLevel::Easy);
}

void Game_Settings::SetComputerLevel(ComputerLevel level) {
    Write(kComputerLevel, Name(level));
}

// An unknown stored text reads as Easy here, so the first toggle writes Expert over it.
void Game_Settings::ToggleComputerLevel() {
    SetComputerLevel(ComputerLevelInForce() == ComputerLevel::Easy ? ComputerLevel::Expert
                                                                   : ComputerLevel::Easy);
}

int32_t Game_Settings::LevelCount(ComputerLevel level, Result result) {
    return ReadInt(CountKey(level, result).c_str(), 0);
}

void Game_Settings::CountLevelResult(ComputerLevel level, Result result) {
    // Held in a local so that both c_str() calls below point at living text. A missing count reads
    // as 0, so the first Easy win stores "1" under "EasyWinCount".
    const std::string key = CountKey(level, result);
    Write(key.c_str(), std::to_string(ReadInt(key.c_str(), 0) + 1));
}
