#pragma once
// The baize behind the cards: painted in the chosen colour, stretched over the whole view, and
// the judge of whether this screen is laid out as a phone or a tablet. Lives the whole run.
#include <string>

namespace platform {
class Node;
}
class SettingsContext;

namespace felt {

class Table {
  public:
    enum class ScreenType { UnSet = 0, Mobile = 1, Tablet = 2 };

    // Builds the baize under the engine's root and sizes it (Resize).
    explicit Table(SettingsContext& game);
    ~Table();
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    std::string SpriteGreenTable = "Table/TableGreen";
    std::string SpriteBlueTable = "Table/TableBlue";
    std::string SpriteRedTable = "Table/TableRed";
    // Fixed once, when the table sizes itself at creation.
    ScreenType SCREEN_TYPE = ScreenType::UnSet;

    // Shows the picture of the stored colour; an unknown one shows green (the settings log it).
    void UpdateTableColor();
    // Repaints, stretches the picture over the camera's view and decides the screen type.
    // The view keeps its aspect for the whole run (a resized window is fitted with bars), so
    // this is done once.
    void Resize();

    platform::Node& node() { return node_; }

    // Depth of the baize: behind every card and button.
    static constexpr float kDepth = 33;
    // Size of the baize pictures in world units at scale 1 (1600 x 1000 at 100 per unit).
    static constexpr float kPictureWidth = 16;
    static constexpr float kPictureHeight = 10;
    // Screens at least this wide for their height are phones.
    static constexpr float kMobileAspect = 1.7f;

  private:
    SettingsContext& game_;
    platform::Node& node_;
};

}  // namespace felt
