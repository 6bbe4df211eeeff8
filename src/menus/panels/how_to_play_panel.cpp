/*
 * Shows one page at a time on a single set of nodes: ShowPage rewrites the texts and rebuilds the
 * little card picture from the list HowToPicture returns. The back and next buttons go through
 * ShowPage as well, which holds the range check for them. ShowPanel starts at the first page and
 * shrinks the panel into place; HidePanel blows it up again and switches the root off. The blocker
 * covers both movements, and showing_ stays true until the exit has ended.
 */
#include "menus/panels/how_to_play_panel.h"

#include <fmt/format.h>

#include "menus/panels/panel_host.h"
#include "menus/panels/panel_nodes.h"
#include "platform/engine.h"
#include "settings/game_settings.h"
#include "settings/language_manager.h"
#include "table/card_identity.h"
#include "table/deck.h"
#include "table/table_context.h"

using platform::Ease;
using platform::Node;

namespace {

constexpr platform::Vec3 kPanelSize{10.2f, 6.8f, 0};
constexpr float kPanelY = -0.2f;
constexpr float kCardScale = 0.4f;  // of a card's 2.6 x 4 on the table
constexpr float kTextWidth = 9.0f;
constexpr float kTextHeight = 0.32f;
constexpr int kTextLines = 3;
constexpr float kTextY = -1.15f;
// The keys' page has no picture: its list takes the picture's room.
constexpr int kKeysPage = HowToPlayPanel::kPages - 1;
// The larger line count goes with kKeysY, which lifts the text into the space the cards leave
// free.
constexpr int kKeysLines = 8;
constexpr float kKeysY = 0.3f;
constexpr float kRowY = -2.65f;
constexpr platform::Vec3 kPageButton{2.0f, 0.75f, 0};
constexpr platform::Vec3 kVideoButton{2.7f, 0.75f, 0};

}  // namespace

// The page buttons are children of the panel and scale with it, while the close button hangs on
// the root and has its own tween. The host is kept by reference, so it must outlive this panel.
HowToPlayPanel::HowToPlayPanel(TableContext& game, const PanelHost& host, Node& parent)
    : root(parent.AddChild("HowToPlayPanel")),
      blocker(game, root, panels::kPanelDepth + 1),
      panel(panels::Picture(root, "Panel", "Menus/SettingsPanel", kPanelSize,
                            {0, kPanelY, panels::kPanelDepth})),
      title(panels::Label(panel, "Title", {0, 2.6f, -0.02f}, panels::kGold, true)),
      picture(panel.AddChild("Picture")),
      text(panels::Label(panel, "Text", {0, kTextY, -0.02f})),
      pageCounter(panels::Label(panel, "PageCounter", {-1.35f, kRowY, -0.02f})),
      buttonBack(game, panel, "buttonBack",
                 panels::Look("Menus/DialogButtonCancel", kPageButton, "_HOWTO_BACK_")),
      buttonNext(game, panel, "buttonNext",
                 panels::Look("Menus/DialogButtonOk", kPageButton, "_HOWTO_NEXT_")),
      buttonVideo(game, panel, "buttonVideo",
                  panels::Look("Menus/DialogButtonOk", kVideoButton, "_HOWTO_VIDEO_")),
      closeButton(game, root, "buttonExitHowToPlay",
                  panels::Look("Menus/ButtonClose", {1.1f, 1.1f, 0})),
      game_(game),
      host_(host) {
    picture.localPosition = {0, 0.85f, -0.03f};
    text.text->height = kTextHeight;
    buttonBack.node().localPosition = {-3.7f, kRowY, -0.02f};
    buttonNext.node().localPosition = {3.7f, kRowY, -0.02f};
    buttonVideo.node().localPosition = {0.95f, kRowY, -0.02f};
    buttonVideo.face().sprite->tint = platform::Color::FromHex(0xC9A14A);
    // Being a child of the root, the button needs kPanelY added: 0.25 in from the panel's top
    // right corner comes to x = 4.85, y = 2.95.
    closeButton.node().localPosition = {
        kPanelSize.x / 2 - 0.25f, kPanelY + kPanelSize.y / 2 - 0.25f, panels::kPanelDepth - 0.1f};
    panels::OnPress(buttonBack, [this] { PreviousPage(); });
    panels::OnPress(buttonNext, [this] { NextPage(); });
    panels::OnPress(buttonVideo, [this] {
        if (host_.openHelpVideo) host_.openHelpVideo();
    });
    panels::OnPress(closeButton, [this] { HidePanel(0); });
    root.SetActive(false);
}

// An index out of range changes nothing, which is why NextPage and PreviousPage can pass page + 1
// and page - 1 unchecked.
void HowToPlayPanel::ShowPage(int index) {
    if (index < 0 || index >= kPages) return;
    page = index;
    Language_Manager& words = game_.languageManager();
    // Pages count from 0 but the word keys from 1: page 2 reads _HOWTO_3_TITLE_ and
    // _HOWTO_3_TEXT_.
    fitted.Set(title, words.GetWord(fmt::format("_HOWTO_{}_TITLE_", page + 1)),
               panels::Line(kPanelSize.x - 2.2f, 0.42f));
    const bool keys = page == kKeysPage;
    text.localPosition.y = keys ? kKeysY : kTextY;
    fitted.Set(text, words.GetWord(fmt::format("_HOWTO_{}_TEXT_", page + 1)),
               panels::Lines(kTextWidth, kTextHeight, keys ? kKeysLines : kTextLines));
    fitted.Set(pageCounter, fmt::format("{} / {}", page + 1, kPages), panels::Line(1.5f, 0.3f));
    // The labels are set anew on each page shown, and only then are their nodes handed to fitted
    // with the box that suits each button's size.
    buttonBack.SetLabel("_HOWTO_BACK_");
    buttonNext.SetLabel("_HOWTO_NEXT_");
    buttonVideo.SetLabel("_HOWTO_VIDEO_");
    fitted.Remember(*buttonBack.label(), panels::LabelBox(kPageButton, 0.34f));
    fitted.Remember(*buttonNext.label(), panels::LabelBox(kPageButton, 0.34f));
    fitted.Remember(*buttonVideo.label(), panels::LabelBox(kVideoButton, 0.34f));
    buttonBack.SetShown(page > 0);
    buttonNext.SetShown(page < kPages - 1);

    // The last page's cards must go first, or the new ones would be added on top of them. The
    // keys' page gets an empty list and so stays without a picture.
    picture.DestroyChildren();
    const std::string style = Name(game_.settings().DeckStyleInForce());
    const auto& suits = game_.deck().myDeckStyles.at(style);
    int n = 0;
    for (const HowToCard& c : HowToPicture(page)) {
        Node& node = picture.AddChild(fmt::format("Card{}", n));
        // Later cards lie over earlier ones, as in a fanned hand.
        node.localPosition = {c.x, c.y, -0.01f * float(n++)};
        // The tilt is in degrees, turning about the picture's depth. In the fanned hand of the
        // first page the leftmost card stands at x = -2.48, y = -0.8 with a tilt of 16.
        node.localEuler = {0, 0, c.tilt};
        // Id 0 is no card, so it has to be dealt with before the suit and rank are worked out from
        // the id. The arrow points right; a tilt of 180 makes it point left, as on the page about
        // the centre.
        if (c.id == 0) {
            node.text =
                platform::Text{.text = "→", .height = 1.0f, .color = panels::kGold, .bold = true};
            continue;
        }
        // A face-down card carries a real id too, but it has no effect on the picture: the back is
        // used whatever the id.
        const std::string path =
            c.faceDown
                ? kCardBackPicture
                : CardPicturePath(style, suits[SuitPositionOfCardId(c.id)], RankOfCardId(c.id));
        // At 0.4 of table size a card measures 1.04 x 1.6.
        node.sprite =
            platform::Sprite{.picture = path, .size = {2.6f * kCardScale, 4 * kCardScale, 0}};
    }
}

// With no delay the panel shrinks from double size until 0.5 s, when the blocker lifts; the menu
// buttons leave at 0.4 and the close button grows from 0.75 to 1.
void HowToPlayPanel::ShowPanel(float delay) {
    if (showing_) return;
    showing_ = true;
    platform::Tweens& tweens = game_.engine().tweens;
    // The page is filled in before the root is switched on, so the panel does not appear with its
    // former page.
    ShowPage(0);
    root.SetActive(true);
    blocker.Block(true);
    panel.localScale = {2, 2, 1};
    tweens.Scale(panel, 1, 0.5f).SetDelay(delay).OnComplete([this] { blocker.Block(false); });
    tweens.DelayedCall(root, delay + 0.4f, [this] {
        if (moveMenuButtonsOut) moveMenuButtonsOut();
    });
    closeButton.node().localScale = {0, 0, 1};
    tweens.Scale(closeButton.node(), 1, 0.25f).SetEase(Ease::OutBack).SetDelay(delay + 0.75f);
}

void HowToPlayPanel::HidePanel(float delay) {
    if (!showing_) return;
    platform::Tweens& tweens = game_.engine().tweens;
    blocker.Block(true);
    tweens.Scale(closeButton.node(), 0, 0.25f).SetEase(Ease::InBack).SetDelay(delay);
    // The root goes off only once the panel has finished growing; until then showing_ keeps
    // ShowPanel from starting over.
    tweens.Scale(panel, 2, 0.75f).SetEase(Ease::InExpo).SetDelay(delay).OnComplete([this] {
        root.SetActive(false);
        blocker.Block(false);
        showing_ = false;
    });
    tweens.DelayedCall(root, delay + 0.75f, [this] {
        if (bringMenuButtonsBack) bringMenuButtonsBack();
    });
}
