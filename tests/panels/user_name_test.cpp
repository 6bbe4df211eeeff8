// The user-name field: what typing leaves of a name, which names are valid, and what an
// invalid one does to the field and the stored name.
#include <fstream>

#include "panels_fixture.h"

namespace {

struct UserName : PanelsTest {
    UserNameInput& input() { return panels->settings.userNameInput; }
    // Types the text into the field as the keyboard would, then presses OK.
    void Submit(const std::string& typed) {
        UserNameInput& in = input();
        in.SetFocus(true);
        while (!in.FieldText().empty()) in.OnBackspace();
        in.OnTextInput(typed);
        in.SubmitUserName();
    }
};

TEST_F(UserName, TypedNamesAreCleanedAndStored) {
    struct Case {
        const char* typed;
        const char* stored;
    } cases[] = {
        {"  Ana Maria  ", "Ana Maria"},
        {"R-2!", "R2"},
        {"el_gato_7", "el_gato_7"},
        {"José", "Jos"},  // letters outside ASCII go
        {"¡Olé! 3", "Ol 3"},
    };
    for (const Case& c : cases) {
        Submit(c.typed);
        EXPECT_EQ(settings().UserName(), c.stored) << c.typed;
        EXPECT_EQ(input().FieldText(), c.stored);
        EXPECT_TRUE(input().buttonOK.touch->enabled);
    }
}

TEST_F(UserName, AnInvalidNameShakesTheFieldAndIsReplacedByAMadeName) {
    settings().SetUserName("Before");
    h->engine.log.ClearRecent();
    Submit("!!! ---");
    EXPECT_EQ(LogLines("TARABEL515: InValid Username. Now is = Before"), 1);
    const std::string made = settings().UserName();
    EXPECT_EQ(made.rfind("Player_", 0), 0u) << made;
    EXPECT_EQ(settings().UserName(), made);  // stored, not made again at each read
    // One sound for the characters refused as they were typed, one for the empty name.
    EXPECT_EQ(h->Played("PumPumPum"), 2);
    EXPECT_FALSE(input().buttonOK.touch->enabled);
    Run(0.2f);
    EXPECT_NE(input().inputFieldUserName.localPosition.x, 0.75f);  // shaking
    Run(0.3f);
    EXPECT_FLOAT_EQ(input().inputFieldUserName.localPosition.x, 0.75f);
    EXPECT_EQ(input().FieldText(), made);
    EXPECT_TRUE(input().buttonOK.touch->enabled);
}

TEST_F(UserName, TheReservedNameIsValidOnlyOnTheConfiguredMachine) {
    const std::string makers = "0123456789abcdef0123456789abcdef";
    struct Case {
        std::string configured, device;
        bool valid;
    } cases[] = {
        {makers, makers, true},
        {makers, "ffffffffffffffffffffffffffffffff", false},
        {"", "", false},  // no configured machine: nobody has it
    };
    for (const Case& c : cases) {
        UserNameInput in(h->game, input().inputFieldUserName, input().buttonOK, c.configured,
                         c.device);
        EXPECT_EQ(in.IsUserNameValid(kReservedUserName), c.valid) << c.device;
        EXPECT_TRUE(in.IsUserNameValid("Someone Else"));
        EXPECT_FALSE(in.IsUserNameValid(""));
        EXPECT_FALSE(in.IsUserNameValid("R-2"));
    }
}

TEST_F(UserName, TheFieldTakesKeysOnlyWithTheFocus) {
    settings().SetUserName("Bea");
    input().ShowStoredName();
    input().OnTextInput("x");
    EXPECT_EQ(input().FieldText(), "Bea");
    Tap(panels->settings.nameField);  // the panel is hidden: the tap reaches nothing
    EXPECT_FALSE(input().HasFocus());
    panels->settings.ShowPanel(0);
    Run(1.5f);
    platform::Keys& keys = h->engine.keys;
    EXPECT_FALSE(keys.Type({.typed = "x"}));  // nobody listens without the focus
    Tap(panels->settings.nameField);
    EXPECT_TRUE(input().HasFocus());
    EXPECT_TRUE(input().Selected()) << "the focus selects the whole name";
    EXPECT_TRUE(keys.Type({.typed = "Beatrix"}));  // typed over the selected name
    EXPECT_TRUE(keys.Type({.backspace = true}));
    EXPECT_TRUE(keys.Type({.typed = "z"}));
    EXPECT_EQ(input().inputFieldUserName.text->text, "Beatriz|");
    EXPECT_TRUE(keys.Press(platform::GameKey::Enter));
    EXPECT_EQ(settings().UserName(), "Beatriz");
    EXPECT_EQ(input().inputFieldUserName.text->text, "Beatriz");
    // Once more with the OK button; a second tap puts the caret after the name.
    Tap(panels->settings.nameField);
    Tap(panels->settings.nameField);
    EXPECT_FALSE(input().Selected());
    keys.Type({.typed = " 2"});
    Tap(panels->settings.nameOK);
    Run(0.3f);
    EXPECT_EQ(settings().UserName(), "Beatriz 2");
}

// "Ana María-1" typed over a selected old name: the old name goes, the í and the hyphen are
// refused as they are typed (a sound, a shake) and the rest is kept.
TEST_F(UserName, TypingReplacesTheSelectedNameAndRefusesWhatTheRuleDoesNotAllow) {
    settings().SetUserName("Player_003");
    panels->settings.ShowPanel(0);
    Run(1.5f);
    platform::Keys& keys = h->engine.keys;
    Tap(panels->settings.nameField);
    const float rest = input().inputFieldUserName.localPosition.x;
    for (const char* c : {"A", "n", "a", " ", "M", "a", "r", "í", "a", "-", "1"}) {
        keys.Type({.typed = c});
    }
    EXPECT_EQ(input().FieldText(), "Ana Mara1");
    EXPECT_EQ(h->Played("PumPumPum"), 2);
    Run(0.1f);
    EXPECT_NE(input().inputFieldUserName.localPosition.x, rest) << "the field shakes";
    Run(0.5f);
    EXPECT_FLOAT_EQ(input().inputFieldUserName.localPosition.x, rest);
    // Ctrl+A selects all again; Ctrl+V pastes the clipboard, cleaned by the same rule.
    EXPECT_TRUE(keys.Press(platform::GameKey::SelectAll));
    EXPECT_TRUE(input().Selected());
    keys.Type({.typed = "Bo"});
    h->desktop.clipboard = "_Lu\n7";
    EXPECT_TRUE(keys.Press(platform::GameKey::Paste));
    EXPECT_EQ(input().FieldText(), "Bo_Lu 7");
    EXPECT_TRUE(keys.Press(platform::GameKey::Enter));
    EXPECT_EQ(settings().UserName(), "Bo_Lu 7");
}

TEST_F(UserName, TheSuggestedNameStaysWhenTheLanguageChanges) {
    settings().SetUserName("");
    input().ShowStoredName();
    const std::string suggested = input().FieldText();
    EXPECT_FALSE(suggested.empty());
    settings().SetSelectedLanguage("es");
    input().ShowStoredName();
    EXPECT_EQ(input().FieldText(), suggested);
}

TEST(MachineIdentity, IsTheFirstLineOfTheMachineIdFile) {
    const std::string path = ::testing::TempDir() + "/tarabel_machine_id";
    { std::ofstream(path) << "0123456789abcdef0123456789abcdef\n"; }
    EXPECT_EQ(MachineId(path), "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(MachineId(path + ".missing"), "");
}

}  // namespace
