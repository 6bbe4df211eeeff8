#include "menus/panels/settings_panel.h"

#include "menus/panels/panel_host.h"
#include "menus/panels/panel_nodes.h"
#include "platform/engine.h"
#include "settings/game_settings.h"
#include "settings/language_manager.h"
#include "table/table_context.h"

using platform::Ease;
using platform::Node;

namespace {

// The panel's picture is 1200 x 800; it stands a little below the middle, under the bar.
constexpr platform::Vec3 kPanelSize{10.2f, 6.8f, 0};
constexpr float kPanelY = -0.75f;
constexpr float kColumn = 2.4f;  // between the tiles' centres
constexpr float kLabelY = 2.3f;
constexpr float kTileY = 0.95f;
constexpr float kLabelHeight = 0.38f;
constexpr float kLabelWidth = 2.25f;
constexpr float kNameY = -1.75f;
constexpr platform::Vec3 kFieldSize{4.2f, 0.8f, 0};
constexpr platform::Vec3 kOKSize{1.5f, 0.8f, 0};

const char* const kOptions[] = {"DeckType", "Deal8Cards", "TableColor", "PlaySounds"};
const char* const kOptionLabels[] = {"_CONF_TYPE_", "_CONF_DEAL_", "_CONF_TABLE_", "_CONF_SOUNDS_"};

Node& Field(Node& panel) {
    Node& field = panels::Picture(panel, "inputFieldUserName", "Menus/Blocker", kFieldSize,
                                  {0.75f, kNameY, -0.02f});
    field.sprite->tint = platform::Color::FromHex(0x17301F, 0.9f);
    field.text = platform::Text{.text = "", .height = 0.4f, .color = panels::kCream};
    platform::TouchArea touch;
    touch.halfExtents = {kFieldSize.x / 2, kFieldSize.y / 2, 0};
    field.touch = touch;
    return field;
}

}  // namespace

SettingsPanel::SettingsPanel(TableContext& game, const PanelHost& host, Node& parent)
    : root(parent.AddChild("SettingsPanel")),
      Blocker(panels::Blocker(root, game.engine().camera.HalfWidth(),
                              game.engine().camera.HalfHeight(), panels::kPanelDepth + 1)),
      panel(panels::Picture(root, "Panel", "Menus/SettingsPanel", kPanelSize,
                            {0, kPanelY, panels::kPanelDepth})),
      closeButton(panels::Button(game, root, "buttonExitSettings", "Menus/ButtonClose",
                                 {1.1f, 1.1f, 0},
                                 {kPanelSize.x / 2 - 0.25f, kPanelY + kPanelSize.y / 2 - 0.25f,
                                  panels::kPanelDepth - 0.1f},
                                 [this] { HidePanel(0); })),
      languageBar(game, root),
      nameLabel(panels::Label(panel, "LabelName", {-3.35f, kNameY, -0.02f}, kLabelHeight,
                              panels::kCream, true)),
      nameHint(
          panels::Label(panel, "NameHint", {0.75f, kNameY - 0.75f, -0.02f}, 0.27f, panels::kCream)),
      nameField(Field(panel)),
      nameOK(panels::Button(game, panel, "buttonOK", "Menus/DialogButtonOk", kOKSize,
                            {3.85f, kNameY, -0.02f},
                            [this] {
                                userNameInput.SubmitUserName();
                                game_.settings().DebugPrintSettings();
                            })),
      userNameInput(game, nameField, nameOK, host.makersDeviceId, MachineId()),
      game_(game),
      host_(host) {
    for (int i = 0; i < 4; ++i) {
        const float x = (i - 1.5f) * kColumn;
        labels.push_back(&panels::Label(panel, std::string("Label") + kOptions[i],
                                        {x, kLabelY, -0.02f}, kLabelHeight, panels::kCream, true));
        tiles.push_back(
            std::make_unique<SettingsFlipOption>(game, host, panel, kOptions[i], x, kTileY));
    }
    Node& bar = languageBar.Bar;
    labels.push_back(
        &panels::Label(bar, "LabelLanguage", {0, -0.95f, -0.01f}, 0.3f, panels::kCream, true));
    panels::Label(nameOK, "Word", {0, 0, -0.01f}, 0.36f, panels::kCream, true);
    for (auto& b : languageBar.buttons) b->onPressedAgain = [this] { OnLanguageChanged(); };
    root.SetActive(false);
}

SettingsPanel::~SettingsPanel() = default;

SettingsFlipOption* SettingsPanel::Tile(const std::string& optionName) {
    for (auto& t : tiles) {
        if (t->optionName == optionName) return t.get();
    }
    return nullptr;
}

void SettingsPanel::Relabel() {
    Language_Manager& words = game_.languageManager();
    for (int i = 0; i < 4; ++i) {
        panels::FitText(host_, *labels[i], words.GetWord(kOptionLabels[i]), kLabelHeight,
                        kLabelWidth);
    }
    panels::FitText(host_, *labels[4], words.GetWord("_CONF_LANG_"), 0.3f, 3);
    panels::FitText(host_, nameLabel, words.GetWord("_CONF_NAME_"), kLabelHeight, 2.6f);
    panels::FitText(host_, nameHint, words.GetWord("_CONF_NAME_HINT_"), 0.27f, kFieldSize.x + 1);
    panels::FitText(host_, *nameOK.Find("Word"), words.GetWord("_OK_"), 0.36f, kOKSize.x - 0.3f);
    for (auto& t : tiles) t->ShowFace();
    languageBar.FrameOnSelected();
    userNameInput.ShowStoredName();
}

void SettingsPanel::ShowPanel(float delay) {
    if (NowShowing) return;
    NowShowing = true;
    platform::Tweens& tweens = game_.engine().tweens;
    Relabel();
    root.SetActive(true);
    Blocker.touch->enabled = true;
    panel.localScale = {2, 2, 1};
    tweens.Scale(panel, 1, 0.5f).SetDelay(delay).OnComplete([this] {
        Blocker.touch->enabled = false;
    });
    languageBar.DropIn(0.5f);
    closeButton.localScale = {0, 0, 1};
    tweens.DelayedCall(root, delay + 0.4f, [this] {
        if (host_.hideMenuButtons) host_.hideMenuButtons(0);
    });
    tweens.Scale(closeButton, 1, 0.25f).SetEase(Ease::OutBack).SetDelay(delay + 0.75f);
}

void SettingsPanel::HidePanel(float delay) {
    if (!NowShowing) return;
    platform::Tweens& tweens = game_.engine().tweens;
    Blocker.touch->enabled = true;
    userNameInput.SetFocus(false);
    tweens.Scale(panel, 2, 0.75f).SetEase(Ease::InExpo).SetDelay(delay).OnComplete([this] {
        root.SetActive(false);
        Blocker.touch->enabled = false;
        NowShowing = false;
    });
    tweens.DelayedCall(root, delay + 0.4f, [this] {
        game_.engine().tweens.Scale(closeButton, 0, 0.25f).SetEase(Ease::InBack);
        languageBar.Lift(0.35f);
    });
    if (host_.showMenuButtons) host_.showMenuButtons(delay + 0.75f);
}

void SettingsPanel::OnLanguageChanged() {
    Relabel();
    game_.settings().DebugPrintSettings();
    if (host_.onLanguageChanged) host_.onLanguageChanged();
}
