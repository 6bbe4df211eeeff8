/*
 * Keeps the player's preferences as text in the engine's preference store and turns them into
 * typed values on each read, so a getter sees whatever was written last. Getters go through Read,
 * which stores the default when a key is missing, so even reading can change the store. The
 * setters that take text store it unchecked; the getters ending in InForce turn unknown text into
 * a usable value. PlaySounds and SoundLevel describe the same thing, and the setter of either
 * writes both.
 */
#include "settings/game_settings.h"

#include <fmt/format.h>

#include <charconv>

#include "platform/engine.h"
#include "settings/settings_context.h"
#include "settings/table.h"

namespace {

// The stored keys are the persisted format: they never change.
constexpr const char* kUserName = "UserName";
constexpr const char* kSelectedLanguage = "SelectedLanguage";
constexpr const char* kSelectedDeckStyle = "SelectedDeckStyle";
constexpr const char* kSelectedTableColor = "SelectedTableColor";
constexpr const char* kPlaySounds = "PlaySounds";
constexpr const char* kDeal8Cards = "Deal8Cards";
constexpr const char* kWinCount = "WinCount";
constexpr const char* kLoseCount = "LoseCount";
constexpr const char* kDrawCount = "DrawCount";
constexpr const char* kSoundLevel = "SoundLevel";
constexpr const char* kFullScreen = "FullScreen";
constexpr const char* kTablePace = "TablePace";
constexpr const char* kShowLegalPlaces = "ShowLegalPlaces";

// ReadBool compares with this exact spelling, capital included.
std::string BoolText(bool b) {
    return b ? "True" : "False";
}

}  // namespace

Game_Settings::Game_Settings(SettingsContext& game)
    : RESET_SETTINGS(game.options().resetSettings),
      PRINT_SETTINGS(game.options().printSettings),
      game_(game) {
    // Wiping comes before printing, so with both switches on the log shows the defaults rather
    // than the values just deleted.
    if (RESET_SETTINGS) game_.engine().prefs.DeleteAll();
    if (PRINT_SETTINGS) DebugPrintSettings();
}

// --- reading and writing the store ---

std::string Game_Settings::Read(const char* key, const std::string& fallback) {
    auto& prefs = game_.engine().prefs;
    // Only a missing key gets the fallback. An empty text that was stored counts as present and is
    // returned as it is, which UserName relies on to see that no name was chosen.
    if (!prefs.HasKey(key)) prefs.SetString(key, fallback);
    return prefs.GetString(key);
}

void Game_Settings::Write(const char* key, const std::string& value) {
    game_.engine().prefs.SetString(key, value);
}

bool Game_Settings::ReadBool(const char* key, bool fallback) {
    // Any text other than "True" reads as false, even where the fallback is true; the fallback
    // matters only while the key is missing.
    return Read(key, BoolText(fallback)) == "True";
}

int32_t Game_Settings::ReadInt(const char* key, int32_t fallback) {
    const std::string text = Read(key, std::to_string(fallback));
    int32_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be one number that fits: "12x" stops at the x, so ptr is not end, and
    // "3000000000" is out of range for 32 bits. The fallback is returned but not stored, so each
    // further read logs the line again.
    if (ec != std::errc() || ptr != end || text.empty()) {
        // Only the setters write here, so this is a damaged file: say so, keep the text for
        // whoever wants to look at it, and count from the default.
        game_.engine().log.Line(
            fmt::format("TARABEL515: Stored {} is not a whole number: \"{}\"", key, text));
        return fallback;
    }
    return value;
}

// --- the user name ---

std::string Game_Settings::UserName() {
    std::string name = Read(kUserName, _userName);
    if (!name.empty()) return name;
    // The made name is not stored, so while the stored name is empty each call returns a different
    // one. A caller that needs it to last must pass it to SetUserName.
    return MakeUserName();
}

std::string Game_Settings::MakeUserName() {
    // Only the exact code "es" gives the Spanish prefix; every other language gets the English
    // one.
    const std::string prefix = SelectedLanguage() == "es" ? "Jugador_" : "Player_";
    std::string name;
    // Two reads in a row must not hand out the same made name.
    do {
        // The number is padded to four digits, so 7 gives "Player_0007".
        name = fmt::format("{}{:04d}", prefix, game_.engine().random.RangeInt(0, 1000));
    } while (name == lastMadeName_);
    lastMadeName_ = name;
    return name;
}

void Game_Settings::SetUserName(const std::string& name) {
    Write(kUserName, name);
}

// --- text settings ---

std::string Game_Settings::SelectedLanguage() {
    return Read(kSelectedLanguage, Name(_selectedLanguage));
}
void Game_Settings::SetSelectedLanguage(const std::string& code) {
    Write(kSelectedLanguage, code);
}
void Game_Settings::SetSelectedLanguage(LanguagesID id) {
    Write(kSelectedLanguage, Name(id));
}

std::string Game_Settings::SelectedDeckStyle() {
    return Read(kSelectedDeckStyle, Name(_selectedDeckStyle));
}
void Game_Settings::SetSelectedDeckStyle(const std::string& style) {
    Write(kSelectedDeckStyle, style);
}
void Game_Settings::SetSelectedDeckStyle(DeckStyle style) {
    Write(kSelectedDeckStyle, Name(style));
}

std::string Game_Settings::SelectedTableColor() {
    return Read(kSelectedTableColor, Name(_selectedTableColor));
}
void Game_Settings::SetSelectedTableColor(const std::string& color) {
    Write(kSelectedTableColor, color);
}
void Game_Settings::SetSelectedTableColor(TableColor color) {
    Write(kSelectedTableColor, Name(color));
}

DeckStyle Game_Settings::DeckStyleInForce() {
    const std::string stored = SelectedDeckStyle();
    // An unknown stored text is left in the store; only the value handed out is replaced.
    if (auto style = DeckStyleNamed(stored)) return *style;
    NoteUnknown(kSelectedDeckStyle, stored, Name(DeckStyle::SpanishDeck), notedDeckStyle_);
    return DeckStyle::SpanishDeck;
}

TableColor Game_Settings::TableColorInForce() {
    const std::string stored = SelectedTableColor();
    if (auto color = TableColorNamed(stored)) return *color;
    NoteUnknown(kSelectedTableColor, stored, Name(TableColor::Green), notedTableColor_);
    return TableColor::Green;
}

void Game_Settings::NoteUnknown(const char* key, const std::string& text, const char* used,
                                std::optional<std::string>& lastNoted) {
    // An empty optional equals no text, so the first unknown text is always logged, even an empty
    // one. After that only a change is logged: repeated reads of the same bad text stay silent,
    // while A, B, A gives three lines. Each setting passes its own memory, so one does not silence
    // the other.
    if (lastNoted == text) return;
    lastNoted = text;
    game_.engine().log.Line(
        fmt::format("TARABEL515: Stored {} \"{}\" is unknown, using {}", key, text, used));
}

// --- switches and counters ---

bool Game_Settings::PlaySounds() {
    return ReadBool(kPlaySounds, _playSounds);
}
void Game_Settings::SetPlaySounds(bool on) {
    Write(kPlaySounds, BoolText(on));
    // Switching on sets the level to Normal, not to the level in use before switching off.
    Write(kSoundLevel, Name(on ? SoundLevel::Normal : SoundLevel::Off));
}
bool Game_Settings::Deal8Cards() {
    return ReadBool(kDeal8Cards, _deal8Cards);
}
void Game_Settings::SetDeal8Cards(bool on) {
    Write(kDeal8Cards, BoolText(on));
}

int32_t Game_Settings::WinCount() {
    return ReadInt(kWinCount, _WinCount);
}
// Takes the new total, not an amount to add; the same holds for the other two counters.
void Game_Settings::SetWinCount(int32_t n) {
    Write(kWinCount, std::to_string(n));
}
int32_t Game_Settings::LoseCount() {
    return ReadInt(kLoseCount, _LoseCount);
}
void Game_Settings::SetLoseCount(int32_t n) {
    Write(kLoseCount, std::to_string(n));
}
int32_t Game_Settings::DrawCount() {
    return ReadInt(kDrawCount, _DrawCount);
}
void Game_Settings::SetDrawCount(int32_t n) {
    Write(kDrawCount, std::to_string(n));
}

// --- changers of the settings panel ---

void Game_Settings::NextDecktype(float _startDelay) {
    // The cycle runs Spanish, legacy, English and back to Spanish. The new style is stored before
    // the callback runs, so a listener that reads the setting sees the new one; the delay is
    // passed on to it untouched.
    const std::string style = SelectedDeckStyle();
    if (style == Name(DeckStyle::SpanishDeck)) {
        SetSelectedDeckStyle(DeckStyle::LegacyDeck);
    } else if (style == Name(DeckStyle::LegacyDeck)) {
        SetSelectedDeckStyle(DeckStyle::EnglishDeck);
    } else if (style == Name(DeckStyle::EnglishDeck)) {
        SetSelectedDeckStyle(DeckStyle::SpanishDeck);
    }
    if (onDeckStyleChanged) onDeckStyleChanged(_startDelay);
}

void Game_Settings::ChangeTableColor() {
    const std::string color = SelectedTableColor();
    if (color == Name(TableColor::Green)) {
        SetSelectedTableColor(TableColor::Blue);
    } else if (color == Name(TableColor::Blue)) {
        SetSelectedTableColor(TableColor::Red);
    } else if (color == Name(TableColor::Red)) {
        SetSelectedTableColor(TableColor::Green);
    }
    // Called after the write, so the listener can read the new colour from the store.
    if (onTableColorChanged) onTableColorChanged();
}

void Game_Settings::TogglePlaySounds() {
    SetPlaySounds(!PlaySounds());
}
void Game_Settings::ToggleDeal8Cards() {
    SetDeal8Cards(!Deal8Cards());
}

// Printing is not a pure read: each getter stores its default where the key is missing. Language,
// deck and table colour are printed as stored, even when unknown, while sound level and pace are
// the values in force. With no name stored, the name printed is a made one that the next UserName
// call will not repeat.
void Game_Settings::DebugPrintSettings() {
    game_.engine().log.Line(fmt::format(
        "TARABEL515: Settings UserName: {}, SelectedLanguage: {}, SelectedDeckStyle: {}, "
        "SelectedTableColor: {}, PlaySounds: {}, Deal8Cards: {}, WinCount: {}, LoseCount: {}, "
        "DrawCount: {}, SoundLevel: {}, FullScreen: {}, TablePace: {}, ShowLegalPlaces: {}",
        UserName(), SelectedLanguage(), SelectedDeckStyle(), SelectedTableColor(),
        BoolText(PlaySounds()), BoolText(Deal8Cards()), WinCount(), LoseCount(), DrawCount(),
        Name(SoundLevelInForce()), BoolText(FullScreen()), Name(TablePaceInForce()),
        BoolText(ShowLegalPlaces())));
}

// --- the desktop's comforts ---

SoundLevel Game_Settings::SoundLevelInForce() {
    // A store from before levels has only PlaySounds: that decides the first level.
    const SoundLevel fromSwitch = PlaySounds() ? SoundLevel::Normal : SoundLevel::Off;
    // The switch also decides when the stored level is an unknown text, but then the text stays in
    // the store. With PlaySounds at "False" and no level yet, "Off" is stored and returned.
    return SoundLevelNamed(Read(kSoundLevel, Name(fromSwitch))).value_or(fromSwitch);
}
void Game_Settings::SetSoundLevel(SoundLevel level) {
    Write(kSoundLevel, Name(level));
    // Keeps the older switch in step: every level except Off counts as sounds on.
    Write(kPlaySounds, BoolText(level != SoundLevel::Off));
}
void Game_Settings::NextSoundLevel() {
    // Steps to the next level and from the last back to the first. The 4 has to match the number
    // of levels, numbered from 0, so a level added to the enum needs this changed too.
    SetSoundLevel(static_cast<SoundLevel>((static_cast<int>(SoundLevelInForce()) + 1) % 4));
}

bool Game_Settings::FullScreen() {
    return ReadBool(kFullScreen, _fullScreen);
}
void Game_Settings::SetFullScreen(bool on) {
    Write(kFullScreen, BoolText(on));
    // Runs on every call, even when the value is the same as before, and only after it is stored.
    if (onFullScreenChanged) onFullScreenChanged(on);
}
void Game_Settings::ToggleFullScreen() {
    SetFullScreen(!FullScreen());
}

TablePace Game_Settings::TablePaceInForce() {
    // A missing key takes the member's default, whereas an unknown text reads as Normal, without a
    // log line.
    return TablePaceNamed(Read(kTablePace, Name(_tablePace))).value_or(TablePace::Normal);
}
void Game_Settings::SetTablePace(TablePace pace) {
    Write(kTablePace, Name(pace));
}
void Game_Settings::ToggleTablePace() {
    // An unknown stored pace counts as Normal here, so the first toggle replaces it with Fast.
    SetTablePace(TablePaceInForce() == TablePace::Fast ? TablePace::Normal : TablePace::Fast);
}

bool Game_Settings::ShowLegalPlaces() {
    return ReadBool(kShowLegalPlaces, _showLegalPlaces);
}
void Game_Settings::SetShowLegalPlaces(bool on) {
    Write(kShowLegalPlaces, BoolText(on));
}
void Game_Settings::ToggleShowLegalPlaces() {
    // The flip starts from what ReadBool makes of the stored text, so the result written is always
    // a proper "True" or "False".
    SetShowLegalPlaces(!ShowLegalPlaces());
}
