/*
 * Draws the baize as one sprite on a node under the engine's root, not the scene root, so scene
 * changes leave it standing. The constructor must set the sprite before Resize, which writes its
 * picture and reads its size.
 */
#include "settings/table.h"

#include "platform/engine.h"
#include "settings/game_settings.h"
#include "settings/settings_context.h"

namespace felt {

Table::Table(SettingsContext& game) : game_(game), node_(game.engine().root().AddChild("Table")) {
    node_.localPosition = {0, 0, kDepth};
    platform::Sprite sprite;
    sprite.size = {kPictureWidth, kPictureHeight, 0};
    node_.sprite = sprite;
    Resize();
}

Table::~Table() {
    node_.Destroy();
}

void Table::UpdateTableColor() {
    switch (game_.settings().TableColorInForce()) {
        case TableColor::Green:
            node_.sprite->picture = SpriteGreenTable;
            break;
        case TableColor::Blue:
            node_.sprite->picture = SpriteBlueTable;
            break;
        case TableColor::Red:
            node_.sprite->picture = SpriteRedTable;
            break;
    }
}

void Table::Resize() {
    UpdateTableColor();
    node_.localScale = {1, 1, 1};
    const platform::Camera& camera = game_.engine().camera;
    const float visibleHeight = 2 * camera.HalfHeight();
    const float visibleWidth =
        visibleHeight * float(camera.screenWidth) / float(camera.screenHeight);
    // View size over picture size: with a half-height of 5 on a 1920 x 1080 screen the view is
    // about 17.78 by 10, so the 16 by 10 picture is scaled by 1.11 and 1.
    node_.localScale = {visibleWidth / node_.sprite->size.x, visibleHeight / node_.sprite->size.y,
                        1};
    SCREEN_TYPE = camera.Aspect() >= kMobileAspect ? ScreenType::Mobile : ScreenType::Tablet;
}

}  // namespace felt
