#pragma once
// One flip tile of the settings panel, bound to an option by name ("DeckType", "Deal8Cards",
// "TableColor", "SoundLevel", "TablePace", "LegalPlaces", "FullScreen" or "ComputerLevel"). A tap
// changes the option once: the tile clicks, swells and turns a quarter turn and back while its face
// changes to the new value. A tap while the tile still moves is ignored, so a double tap changes
// the option only once.
#include <string>

namespace platform {
class Node;
}
class TableContext;
namespace panels {
class FittedTexts;
}

class SettingsFlipOption {
  public:
    SettingsFlipOption(TableContext& game, panels::FittedTexts& fitted, platform::Node& parent,
                       std::string optionName, float x, float y, float size);

    const std::string optionName;
    platform::Node& tile;       // the face picture and the touch area
    platform::Node& faceLabel;  // the chosen value in words, under the tile

    void OnTap();
    // The face and its word for the option's present value.
    void ShowFace();

  private:
    std::string FacePicture();
    std::string FaceWord();
    void ChangeOption();

    TableContext& game_;
    panels::FittedTexts& fitted_;
};
