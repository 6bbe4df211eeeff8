#pragma once
// The user's preferences and the win, loss and tie counters, kept as text in the engine's
// preference store so they survive restarts. Nothing is cached: every getter reads the store
// (writing the default first when the key is missing) and every setter writes at once.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "settings/settings_vocabulary.h"

class SettingsContext;

class Game_Settings {
  public:
    // Runs the developer switches: RESET_SETTINGS wipes the store, PRINT_SETTINGS logs it.
    explicit Game_Settings(SettingsContext& game);

    // --- defaults, written to the store on the first read of a missing key ---
    std::string _userName;
    LanguagesID _selectedLanguage = LanguagesID::es;
    DeckStyle _selectedDeckStyle = DeckStyle::SpanishDeck;
    TableColor _selectedTableColor = TableColor::Green;
    bool _playSounds = true;  // a fresh install makes sound
    bool _deal8Cards = false;
    int32_t _WinCount = 0;
    int32_t _LoseCount = 0;
    int32_t _DrawCount = 0;
    ComputerLevel _computerLevel = ComputerLevel::Easy;
    bool _fullScreen = false;
    TablePace _tablePace = TablePace::Normal;
    bool _showLegalPlaces = true;  // a learner sees where a card may go

    // --- developer switches, taken from the game's options at creation ---
    const bool RESET_SETTINGS;
    const bool PRINT_SETTINGS;

    // The stored name, or (while none is stored) a made one: "Jugador_"/"Player_" + 4 digits,
    // new at each read.
    std::string UserName();
    void SetUserName(const std::string& name);

    std::string SelectedLanguage();  // "es", "en", ...
    void SetSelectedLanguage(const std::string& code);
    void SetSelectedLanguage(LanguagesID id);

    std::string SelectedDeckStyle();  // "SpanishDeck", "LegacyDeck" or "EnglishDeck"
    void SetSelectedDeckStyle(const std::string& style);
    void SetSelectedDeckStyle(DeckStyle style);

    std::string SelectedTableColor();  // "Green", "Blue" or "Red"
    void SetSelectedTableColor(const std::string& color);
    void SetSelectedTableColor(TableColor color);

    // What the table is drawn with: the stored style and colour, or, when the stored text
    // names none (a hand-edited or newer file), SpanishDeck and Green, said once in the log.
    // The stored text is left as it is.
    DeckStyle DeckStyleInForce();
    TableColor TableColorInForce();

    bool PlaySounds();  // true exactly when the stored text is "True"
    // Also sets the level: Normal when on, Off when off.
    void SetPlaySounds(bool on);
    // The stored level; a store that has only PlaySounds (or an unknown level) reads as
    // Normal for "True" and Off otherwise. Setting it keeps PlaySounds in step.
    SoundLevel SoundLevelInForce();
    void SetSoundLevel(SoundLevel level);
    // Off -> Quiet -> Normal -> Loud -> Off.
    void NextSoundLevel();
    bool Deal8Cards();
    void SetDeal8Cards(bool on);

    int32_t WinCount();
    void SetWinCount(int32_t n);
    int32_t LoseCount();
    void SetLoseCount(int32_t n);
    int32_t DrawCount();
    void SetDrawCount(int32_t n);

    // The level of the computer opponent in local games ("Easy" or "Expert"); an unknown
    // stored text plays Easy and is left as it is.
    std::string ComputerLevelName();
    ComputerLevel ComputerLevelInForce();
    void SetComputerLevel(ComputerLevel level);
    void ToggleComputerLevel();
    // The local games against the computer at each level: wins, losses and ties of the player.
    enum class Result { Win, Loss, Tie };
    int32_t LevelCount(ComputerLevel level, Result result);
    void CountLevelResult(ComputerLevel level, Result result);
    // --- the desktop's comforts, each toggled by a tile of the settings panel ---
    bool FullScreen();
    void SetFullScreen(bool on);
    void ToggleFullScreen();
    TablePace TablePaceInForce();  // an unknown stored text reads as Normal
    void SetTablePace(TablePace pace);
    void ToggleTablePace();
    // The places that would take a held or highlighted card glow.
    bool ShowLegalPlaces();
    void SetShowLegalPlaces(bool on);
    void ToggleShowLegalPlaces();
    // Told whenever the full-screen setting changes (the window follows it).
    std::function<void(bool)> onFullScreenChanged;

    // Spanish -> Legacy -> English -> Spanish, then onDeckStyleChanged(_startDelay) (the deck
    // re-skins itself with a shake). An unknown stored style is left as it is.
    void NextDecktype(float _startDelay);
    // Green -> Blue -> Red -> Green, then onTableColorChanged (the table repaints). An unknown
    // colour is left alone.
    void ChangeTableColor();
    // Set by whoever draws the deck and the baize, which live above the settings.
    std::function<void(float startDelay)> onDeckStyleChanged;
    std::function<void()> onTableColorChanged;
    void TogglePlaySounds();
    void ToggleDeal8Cards();

    // All settings in one log line.
    void DebugPrintSettings();

  private:
    std::string Read(const char* key, const std::string& fallback);
    void Write(const char* key, const std::string& value);
    bool ReadBool(const char* key, bool fallback);
    int32_t ReadInt(const char* key, int32_t fallback);
    std::string MakeUserName();

    void NoteUnknown(const char* key, const std::string& text, const char* used,
                     std::optional<std::string>& lastNoted);

    SettingsContext& game_;
    std::string lastMadeName_;
    // The unknown stored text last reported per key, so a style read for each of the forty
    // cards is reported once.
    std::optional<std::string> notedDeckStyle_;
    std::optional<std::string> notedTableColor_;
};
