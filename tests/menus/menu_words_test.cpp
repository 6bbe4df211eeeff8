// Every text the menus show, in every language and on both screen shapes: a real word (never
// "NOT_FOUND" or empty) that stays inside the plate, band or box it is drawn on.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "menus_fixture.h"

namespace {

// The window size handed to the headless setup. The suite uses a 16:9 and a 4:3 size, since a
// layout that fits one shape may not fit the other.
struct Screen {
    int width, height;
};

class MenuWordsTest : public ::testing::TestWithParam<std::tuple<Screen, const char*>> {};

// Walks the active nodes under `node`, calling fn with each shown text.
void ForEachText(const platform::Node& node, const std::function<void(const platform::Node&)>& fn) {
    // An inactive node ends the walk for its whole branch, so a closed dialog's texts are checked
    // only after the test has opened it.
    if (!node.active()) return;
    // A node without a parent is passed over because CheckText reads the parent for its name and
    // its plate.
    if (node.text && node.text->visible && node.parent()) fn(node);
    for (const auto& child : node.children()) ForEachText(*child, fn);
}

// Checks the texts on show at the moment of each Check call and adds up, over all calls, how many
// were measured against a plate. It keeps a reference to the fixture, which must outlive it.
class Checker {
  public:
    Checker(menustest::MenusTest& t, std::string language)
        : t_(t), language_(std::move(language)) {}

    void Check(const std::string& where) {
        // The menus' own nodes: the scene's, and the main menu's and offline notice's, which
        // live the whole run.
        for (const platform::Node* root :
             {&t_.engine.sceneRoot(), t_.engine.root().Find("Buttons_Manager_Main_Menu"),
              t_.engine.root().Find("Cashier")}) {
            // A failed ASSERT returns from Check only: the roots after it are skipped and the test
            // goes on with its next step.
            ASSERT_NE(root, nullptr);
            ForEachText(*root, [&](const platform::Node& n) { CheckText(n, where); });
        }
    }
    void CheckText(const platform::Node& n, const std::string& where) {
        {
            const platform::Text& text = *n.text;
            const std::string at =
                language_ + " " + where + ": " + n.parent()->name() + "/" + n.name();
            EXPECT_NE(text.text, "NOT_FOUND") << at;
            EXPECT_FALSE(text.text.empty()) << at;
            const platform::Node& under = *n.parent();
            // Only a text whose direct parent draws a picture has bounds to keep to. Others have
            // passed the word checks by now and are left out of the count.
            if (!under.sprite || under.sprite->picture.empty()) return;
            const float width = t_.desktop.TextWidth(text.text, text.height, text.bold);
            const size_t lines = 1 + std::count(text.text.begin(), text.text.end(), '\n');
            EXPECT_LE(width, under.sprite->size.x) << at << " \"" << text.text << "\"";
            // Lines are counted as line breaks plus one and take the bare text height each: two
            // lines of height 0.5 need a plate at least 1.0 high.
            EXPECT_LE(float(lines) * text.height, under.sprite->size.y) << at;
            ++checked;
        }
    }
    int checked = 0;

  private:
    menustest::MenusTest& t_;
    std::string language_;
};

// A menus test made for one screen size.
class SizedMenusTest : public menustest::MenusTest {
  public:
    explicit SizedMenusTest(Screen s) : MenusTest({.width = s.width, .height = s.height}) {}
    // TestBody is pure virtual in gtest's Test class, and this empty one lets the fixture be built
    // as a plain local object inside another test. gtest does not call SetUp or TearDown on such
    // an object.
    void TestBody() override {}
};

TEST_P(MenuWordsTest, EveryShownTextIsAWordThatFitsWhereItIsDrawn) {
    const auto [screen, language] = GetParam();
    {
        SizedMenusTest t(screen);
        // Both hooks say yes so that the store and leaderboard buttons, which otherwise stay away,
        // come in and have their words checked too.
        t.menus().hooks.ShowStoreButton = [] { return true; };
        t.menus().hooks.IsSignedIn = [] { return true; };
        t.game.settings().SetSelectedLanguage(language);
        Checker check(t, language);
        t.ToMainMenu();
        check.Check("main menu");
        t.ToMiscMenu();
        check.Check("secondary menu");
        for (const char* button : {"buttonRate", "buttonEmail"}) {
            t.Tap(t.Menu(button));
            t.Run(0.8f);
            check.Check(button);
            t.Press(platform::GameKey::Escape);
            // Escape closes the dialog, and the menu's buttons need this time to return before the
            // next one can be tapped.
            t.Run(2.5f);
        }
        // The network is off while the screen loads so that its "Wi-Fi is better" text shows. It
        // has to be on again before the tap, or the online button would lead to the offline notice
        // over the main menu instead of the dialog.
        t.desktop.network = false;
        t.Load(GameScene::_05_Hostess_, 0.5f);
        check.Check("game choice");
        t.desktop.network = true;
        t.Tap(*t.Find("Hostess/PlayOnlineButton"));
        t.Run(0.8f);
        check.Check("no-online dialog");
        // Guards against an empty pass: if the walk found few texts on plates, the checks above
        // would hold without having tested much.
        EXPECT_GT(check.checked, 30) << language;
    }
}

// Two screens by nine languages give 18 runs, each with a fresh game.
INSTANTIATE_TEST_SUITE_P(EveryLanguage, MenuWordsTest,
                         ::testing::Combine(::testing::Values(Screen{1280, 720}, Screen{1024, 768}),
                                            ::testing::Values("es", "en", "pt", "fr", "it", "de",
                                                              "ru", "zh", "ja")));

}  // namespace
