/*
 * Draws one option tile and changes its option on a tap, choosing what to do by comparing the
 * option's name as a string. The constructor hooks the touch area to OnTap, which lets
 * ChangeOption write to Game_Settings and, once the tile is edge on, lets ShowFace read the value
 * back for the picture and the word. The tile keeps no copy of the value, so the settings remain
 * the one source of what it shows. ChangeOption, FacePicture and FaceWord test the same names and
 * must be kept in step.
 */
#include "menus/panels/settings_flip_option.h"

#include "menus/panels/panel_nodes.h"
#include "platform/engine.h"
#include "settings/game_settings.h"
#include "settings/language_manager.h"
#include "settings/sound_manager.h"
#include "table/table_context.h"

using platform::Ease;

namespace {

constexpr float kFaceWordHeight = 0.3f;
// Narrower than the 2.4 between tile centres in the settings panel, so the words of neighbouring
// tiles stay apart.
constexpr float kFaceWordWidth = 2.1f;

}  // namespace

// The name is moved into optionName, which the class declares first, so the node names are built
// from the member and the parameter must not be read again. The word sits 0.22 below the tile's
// lower edge: with y 1.3 and size 1.3 that is 1.3 - 0.65 - 0.22 = 0.43.
SettingsFlipOption::SettingsFlipOption(TableContext& game, panels::FittedTexts& fitted,
                                       platform::Node& parent, std::string name, float x, float y,
                                       float size)
    : optionName(std::move(name)),
      tile(panels::Picture(parent, "Tile" + optionName, "", {size, size, 0}, {x, y, -0.02f})),
      faceLabel(panels::Label(parent, "TileWord" + optionName, {x, y - size / 2 - 0.22f, -0.02f},
                              panels::kGold, true)),
      game_(game),
      fitted_(fitted) {
    platform::TouchArea touch;
    touch.halfExtents = {size / 2, size / 2, 0};
    touch.handCursor = true;
    // The callback holds this object's address, so the object must stay where it is while the tile
    // can be tapped.
    touch.onClick = [this] { OnTap(); };
    tile.touch = touch;
    ShowFace();
}

void SettingsFlipOption::OnTap() {
    platform::Tweens& tweens = game_.engine().tweens;
    // The turn takes 0.125 s each way but the swell two loops of 0.25 s, so it is the swell that
    // keeps further taps out longest.
    if (tweens.IsTweening(tile)) return;
    // The click honours the sound setting as it stands before the change.
    game_.sound().PlayAudioWithDelay(Audio::ButtonPush, 0);
    // The setting changes at once and only the picture waits for the turn.
    ChangeOption();
    game_.settings().DebugPrintSettings();
    tweens.Scale(tile, 1.4f, 0.25f).SetLoops(2, platform::LoopType::Yoyo);
    // At 90 degrees the tile is edge on, so the picture is swapped there unseen. InSine ends fast
    // and OutSine starts fast, which joins the two halves into one movement.
    tweens.LocalRotate(tile, {0, 90, 0}, 0.125f).SetEase(Ease::InSine).OnComplete([this] {
        ShowFace();
        game_.engine().tweens.LocalRotate(tile, {0, 0, 0}, 0.125f).SetEase(Ease::OutSine);
    });
}

// An unknown name changes nothing here, yet FacePicture and FaceWord would show it as the sound
// level, so a new option needs its branch in all three.
void SettingsFlipOption::ChangeOption() {
    Game_Settings& s = game_.settings();
    if (optionName == "DeckType") {
        s.NextDecktype(0.5f);  // the deck is redrawn half a second later
    } else if (optionName == "Deal8Cards") {
        s.ToggleDeal8Cards();
    } else if (optionName == "TableColor") {
        s.ChangeTableColor();
    } else if (optionName == "SoundLevel") {
        s.NextSoundLevel();
    } else if (optionName == "TablePace") {
        s.ToggleTablePace();
    } else if (optionName == "LegalPlaces") {
        s.ToggleShowLegalPlaces();
    } else if (optionName == "FullScreen") {
        s.ToggleFullScreen();
    } else if (optionName == "ComputerLevel") {
        s.ToggleComputerLevel();
    }
}

// The panel's Relabel calls this too, since the word depends on the language as well as on the
// value.
void SettingsFlipOption::ShowFace() {
    tile.sprite->picture = FacePicture();
    fitted_.Set(faceLabel, game_.languageManager().GetWord(FaceWord()),
                panels::Line(kFaceWordWidth, kFaceWordHeight));
}

// Within a switch the default answers for the values not named, so a new enum value shows the
// default's picture until it has a case.
std::string SettingsFlipOption::FacePicture() {
    Game_Settings& s = game_.settings();
    if (optionName == "DeckType") {
        switch (s.DeckStyleInForce()) {
            case DeckStyle::LegacyDeck:
                return "Menus/TileDeckLegacy";
            case DeckStyle::EnglishDeck:
                return "Menus/TileDeckEnglish";
            default:
                return "Menus/TileDeckSpanish";
        }
    }
    if (optionName == "Deal8Cards")
        return s.Deal8Cards() ? "Menus/TileDeal8On" : "Menus/TileDeal8Off";
    if (optionName == "TableColor") {
        switch (s.TableColorInForce()) {
            case TableColor::Blue:
                return "Menus/TileTableBlue";
            case TableColor::Red:
                return "Menus/TileTableRed";
            default:
                return "Menus/TileTableGreen";
        }
    }
    if (optionName == "ComputerLevel") {
        return s.ComputerLevelInForce() == ComputerLevel::Expert ? "Menus/TileLevelExpert"
                                                                 : "Menus/TileLevelEasy";
    }
    if (optionName == "TablePace") {
        return s.TablePaceInForce() == TablePace::Fast ? "Menus/TilePaceFast"
                                                       : "Menus/TilePaceNormal";
    }
    if (optionName == "LegalPlaces")
        return s.ShowLegalPlaces() ? "Menus/TileGlowOn" : "Menus/TileGlowOff";
    if (optionName == "FullScreen")
        return s.FullScreen() ? "Menus/TileFullScreenOn" : "Menus/TileFullScreenOff";
    // The sound level is what remains after the seven names above; a branch for another option
    // must stand before this switch.
    switch (s.SoundLevelInForce()) {
        case SoundLevel::Off:
            return "Menus/TileSoundsOff";
        case SoundLevel::Quiet:
            return "Menus/TileSoundsQuiet";
        case SoundLevel::Loud:
            return "Menus/TileSoundsLoud";
        default:
            return "Menus/TileSoundsOn";
    }
}

// Returns the key that ShowFace looks up, not the words themselves. The cases mirror FacePicture's
// so that picture and word agree: for Expert one gives Menus/TileLevelExpert, the other
// _LEVEL_EXPERT_.
std::string SettingsFlipOption::FaceWord() {
    Game_Settings& s = game_.settings();
    if (optionName == "DeckType") {
        switch (s.DeckStyleInForce()) {
            case DeckStyle::LegacyDeck:
                return "_DECK_LEGACY_";
            case DeckStyle::EnglishDeck:
                return "_DECK_ENGLISH_";
            default:
                return "_DECK_SPANISH_";
        }
    }
    // Switched off, this option is worded as its alternative, _DEAL_9_, rather than as a plain
    // off.
    if (optionName == "Deal8Cards") return s.Deal8Cards() ? "_DEAL_8_" : "_DEAL_9_";
    if (optionName == "TableColor") {
        switch (s.TableColorInForce()) {
            case TableColor::Blue:
                return "_TABLE_BLUE_";
            case TableColor::Red:
                return "_TABLE_RED_";
            default:
                return "_TABLE_GREEN_";
        }
    }
    if (optionName == "ComputerLevel") {
        return s.ComputerLevelInForce() == ComputerLevel::Expert ? "_LEVEL_EXPERT_"
                                                                 : "_LEVEL_EASY_";
    }
    if (optionName == "TablePace")
        return s.TablePaceInForce() == TablePace::Fast ? "_PACE_FAST_" : "_PACE_NORMAL_";
    if (optionName == "LegalPlaces") return s.ShowLegalPlaces() ? "_GLOW_ON_" : "_GLOW_OFF_";
    if (optionName == "FullScreen") return s.FullScreen() ? "_FULLSCREEN_ON_" : "_FULLSCREEN_OFF_";
    switch (s.SoundLevelInForce()) {
        case SoundLevel::Off:
            return "_SOUNDS_OFF_";
        case SoundLevel::Quiet:
            return "_SOUNDS_QUIET_";
        case SoundLevel::Loud:
            return "_SOUNDS_LOUD_";
        default:
            return "_SOUNDS_NORMAL_";
    }
}
