/*
 * Builds the settings panel from a table of tiles and runs its opening and closing as overlapping
 * tweens. The constructor makes the nodes once and leaves them hidden; ShowPanel fills in the
 * words through Relabel and zooms the panel in, and HidePanel zooms it out before switching the
 * root off. The flag showing_ spans the whole time from the start of the opening to the end of the
 * closing. A language change passes through Relabel as well, then goes on to the host.
 */
#include "menus/panels/settings_panel.h"

#include <iterator>

#include "menus/panels/panel_host.h"
#include "menus/panels/panel_nodes.h"
#include "platform/engine.h"
#include "settings/game_config.h"
#include "settings/game_settings.h"
#include "settings/language_manager.h"
#include "table/table_context.h"

using platform::Ease;
using platform::Node;

namespace {

// The panel's picture is 1200 x 800; it stands a little below the middle, under the bar.
constexpr platform::Vec3 kPanelSize{10.2f, 6.8f, 0};
constexpr float kPanelY = -0.75f;
// Two rows of four tiles, each under its label, over the name field.
constexpr int kColumns = 4;
// The centres fall at -3.6, -1.2, 1.2 and 3.6; labels 2.25 wide leave 0.15 between neighbours.
constexpr float kColumn = 2.4f;  // between the tiles' centres
constexpr float kRowLabelY[] = {2.25f, 0.0f};
constexpr float kRowTileY[] = {1.3f, -0.95f};
constexpr float kTileSize = 1.3f;
// Measured from the panel's centre, like the rows; the panel's upper edge is at 6.8 / 2 = 3.4.
constexpr float kLanguageLabelY = 3.02f;
constexpr float kLabelHeight = 0.34f;
constexpr float kLabelWidth = 2.25f;
constexpr float kNameY = -2.5f;
constexpr platform::Vec3 kFieldSize{4.2f, 0.75f, 0};
constexpr platform::Vec3 kOKSize{1.5f, 0.75f, 0};

// Each filled entry makes one label and one tile. The option must be spelt as SettingsFlipOption
// compares it, and the label is a key for the language manager.
struct TilePlace {
    const char* option;  // null: a place kept free
    const char* label;
};
// Row by row.
constexpr TilePlace kTiles[] = {
    {"DeckType", "_CONF_TYPE_"},
    {"Deal8Cards", "_CONF_DEAL_"},
    {"TableColor", "_CONF_TABLE_"},
    {"SoundLevel", "_CONF_SOUNDS_"},
    {"ComputerLevel", "_CONF_LEVEL_"},
    {"TablePace", "_CONF_PACE_"},
    {"LegalPlaces", "_CONF_GLOW_"},
    {"FullScreen", "_CONF_FULLSCREEN_"},
};

// The text and the touch area must be set before UserNameInput is constructed, because it reads
// the text colour and adds the click there, and skips whichever is absent.
Node& Field(Node& panel) {
    Node& field = panels::Picture(panel, "inputFieldUserName", "Menus/Blocker", kFieldSize,
                                  {0.75f, kNameY, -0.02f});
    field.sprite->tint = platform::Color::FromHex(0x17301F, 0.9f);
    field.text = platform::Text{.text = "", .height = 0.4f, .color = panels::kCream};
    platform::TouchArea touch;
    touch.halfExtents = {kFieldSize.x / 2, kFieldSize.y / 2, 0};
    touch.handCursor = true;
    field.touch = touch;
    return field;
}

// Just inside the panel's top right corner: x is 5.1 - 0.25 = 4.85, y is -0.75 + 3.4 - 0.25 = 2.4.
// The panel's own offset is added because the button hangs from root, which keeps it out of the
// panel's zoom.
platform::Vec3 CloseButtonPlace() {
    return {kPanelSize.x / 2 - 0.25f, kPanelY + kPanelSize.y / 2 - 0.25f,
            panels::kPanelDepth - 0.1f};
}

}  // namespace

// Members are initialised in the order of the class, so nameField and nameOK must stay declared
// before userNameInput, which takes both. The tiles are made in the body because they use fitted,
// which is declared after them.
SettingsPanel::SettingsPanel(TableContext& game, const PanelHost& host, Node& parent)
    : root(parent.AddChild("SettingsPanel")),
      blocker(game, root, panels::kPanelDepth + 1),
      panel(panels::Picture(root, "Panel", "Menus/SettingsPanel", kPanelSize,
                            {0, kPanelY, panels::kPanelDepth})),
      closeButton(game, root, "buttonExitSettings",
                  panels::Look("Menus/ButtonClose", {1.1f, 1.1f, 0})),
      languageBar(game, root),
      nameLabel(panels::Label(panel, "LabelName", {-3.35f, kNameY, -0.02f}, panels::kCream, true)),
      nameHint(panels::Label(panel, "NameHint", {0.75f, kNameY - 0.65f, -0.02f})),
      nameField(Field(panel)),
      nameOK(game, panel, "buttonOK", panels::Look("Menus/DialogButtonOk", kOKSize, "_OK_", 0.36f)),
      userNameInput(game, nameField, nameOK.node(), game.config().reservedNameDevice, MachineId()),
      game_(game),
      host_(host) {
    closeButton.node().localPosition = CloseButtonPlace();
    panels::OnPress(closeButton, [this] { HidePanel(0); });
    nameOK.node().localPosition = {3.85f, kNameY, -0.02f};
    panels::OnPress(nameOK, [this] {
        userNameInput.SubmitUserName();
        game_.settings().DebugPrintSettings();
    });
    for (int i = 0; i < int(std::size(kTiles)); ++i) {
        if (!kTiles[i].option) continue;
        // For i = 5 the column is 1, x is (1 - 1.5) * 2.4 = -1.2, and the row below is 5 / 4 = 1.
        const float x = (i % kColumns - (kColumns - 1) / 2.0f) * kColumn;
        const int row = i / kColumns;
        labels.push_back(&panels::Label(panel, std::string("Label") + kTiles[i].option,
                                        {x, kRowLabelY[row], -0.02f}, panels::kCream, true));
        tiles.push_back(std::make_unique<SettingsFlipOption>(game, fitted, panel, kTiles[i].option,
                                                             x, kRowTileY[row], kTileSize));
    }
    // The bar hangs over the flying cards; its label stands on the panel's top edge, under it.
    labels.push_back(
        &panels::Label(panel, "LabelLanguage", {0, kLanguageLabelY, -0.02f}, panels::kGold, true));
    for (auto& b : languageBar.buttons) b->onPressedAgain = [this] { OnLanguageChanged(); };
    // The labels have no words yet; ShowPanel runs Relabel before it switches the root on.
    root.SetActive(false);
}

SettingsPanel::~SettingsPanel() = default;

// Null when no tile has that name, so the caller must test the result.
SettingsFlipOption* SettingsPanel::Tile(const std::string& optionName) {
    for (auto& t : tiles) {
        if (t->optionName == optionName) return t.get();
    }
    return nullptr;
}

void SettingsPanel::Relabel() {
    Language_Manager& words = game_.languageManager();
    // Advances only for filled places, as the constructor did, so after the loop it stands at the
    // language label: index 8 with the table's eight tiles.
    size_t label = 0;
    for (const TilePlace& place : kTiles) {
        if (!place.option) continue;
        fitted.Set(*labels[label++], words.GetWord(place.label),
                   panels::Line(kLabelWidth, kLabelHeight));
    }
    fitted.Set(*labels[label], words.GetWord("_CONF_LANG_"), panels::Line(4, 0.32f));
    fitted.Set(nameLabel, words.GetWord("_CONF_NAME_"), panels::Line(2.6f, kLabelHeight));
    fitted.Set(nameHint, words.GetWord("_CONF_NAME_HINT_"), panels::Line(kFieldSize.x + 1, 0.27f));
    nameOK.SetLabel("_OK_");
    // The box is only remembered here, not fitted; its 0.36 must equal the label height given to
    // Look in the constructor.
    fitted.Remember(*nameOK.label(), panels::LabelBox(kOKSize, 0.36f));
    for (auto& t : tiles) t->ShowFace();
    languageBar.FrameOnSelected();
    // This replaces whatever the field holds, so a name typed but not submitted is lost on a
    // relabel.
    userNameInput.ShowStoredName();
}

// With delay 0 the panel reaches its size at 0.5 s and touches are let through; the menu buttons
// are sent out at 0.4 s, and the close button grows from 0.75 s to 1 s. A call while the panel is
// showing does nothing.
void SettingsPanel::ShowPanel(float delay) {
    if (showing_) return;
    showing_ = true;
    platform::Tweens& tweens = game_.engine().tweens;
    Relabel();
    root.SetActive(true);
    blocker.Block(true);
    panel.localScale = {2, 2, 1};
    tweens.Scale(panel, 1, 0.5f).SetDelay(delay).OnComplete([this] { blocker.Block(false); });
    languageBar.DropIn(0.5f);
    closeButton.node().localScale = {0, 0, 1};
    tweens.DelayedCall(root, delay + 0.4f, [this] {
        if (moveMenuButtonsOut) moveMenuButtonsOut();
    });
    tweens.Scale(closeButton.node(), 1, 0.25f).SetEase(Ease::OutBack).SetDelay(delay + 0.75f);
}

// showing_ is cleared only when the zoom ends, at delay + 0.75, so until then NowShowing stays
// true and a ShowPanel is ignored.
void SettingsPanel::HidePanel(float delay) {
    if (!showing_) return;
    platform::Tweens& tweens = game_.engine().tweens;
    blocker.Block(true);
    // Without this the field would go on taking keys while the panel leaves.
    userNameInput.SetFocus(false);
    tweens.Scale(panel, 2, 0.75f).SetEase(Ease::InExpo).SetDelay(delay).OnComplete([this] {
        root.SetActive(false);
        blocker.Block(false);
        showing_ = false;
    });
    // The close button shrinks from 0.4 s to 0.65 s, so it is gone before the root is switched off
    // at 0.75 s.
    tweens.DelayedCall(root, delay + 0.4f, [this] {
        game_.engine().tweens.Scale(closeButton.node(), 0, 0.25f).SetEase(Ease::InBack);
        languageBar.Lift(0.35f);
    });
    tweens.DelayedCall(root, delay + 0.75f, [this] {
        if (bringMenuButtonsBack) bringMenuButtonsBack();
    });
}

void SettingsPanel::OnLanguageChanged() {
    Relabel();
    game_.settings().DebugPrintSettings();
    // Called last because the screen reloads in answer. The test matters: calling an empty
    // std::function throws.
    if (host_.onLanguageChanged) host_.onLanguageChanged();
}
