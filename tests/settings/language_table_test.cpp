// The shipped word table: every key the game asks for, in every language, once, filled in,
// and translated (a word left in English in another language is a fault).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <pugixml.hpp>
#include <set>
#include <string>
#include <vector>

#include "settings/language_manager.h"

namespace {

const std::vector<std::string> kLanguages{"es", "en", "pt", "fr", "it", "de", "ru", "zh", "ja"};

std::string TablePath() {
    return std::string(TARABEL_ASSET_DIR) + "/Words/words.xml";
}

// The keys the program itself asks for, and the scene texts of the menus, the online screens,
// the end of a game and the splash.
const char* const kRequiredKeys[] = {
    "_OK_",           "_CANCEL_",          "_RATE_TITLE_",     "_RATE_MESSAGE_",  "_RATE_OK_",
    "_RATE_CANCEL_",  "_EMAIL_TITLE_",     "_EMAIL_MESSAGE_",  "_EMAIL_SUBJECT_", "_EMAIL_BODY_",
    "_ONLINE_TITLE_", "_ONLINE_MESSAGE_",  "_CONF_TYPE_",      "_CONF_DEAL_",     "_CONF_LANG_",
    "_CONF_SOUNDS_",  "_CONF_TABLE_",      "_ABOUT_TXT1_1_",   "_ABOUT_TXT1_2_",  "_ABOUT_TXT1_3_",
    "_ABOUT_TXT2_1_", "_ABOUT_TXT2_2_",    "_ABOUT_TXT2_3_",   "_VERSION_",       "_REMATCH_",
    "_SHARE_CODE_",   "_ENTER_CODE_",      "_CHAT_NO_CHAT_",   "_TAGLINE_",       "_PLAY_",
    "_PLAY_ONLINE_",  "_PLAY_LOCAL_",      "_WIFI_IS_BETTER_", "_YOU_WIN_",       "_YOU_LOSE_",
    "_TIE_",          "_PLAY_AGAIN_",      "_GOOD_GAME_BYE_",  "_RECORD_WINS_",   "_RECORD_LOSSES_",
    "_RECORD_TIES_",  "_RECORD_WIN_RATE_", "_HOWTO_TITLE_",    "_HOWTO_1_TEXT_",  "_CONF_LEVEL_",
    "_LEVEL_EASY_",   "_LEVEL_EXPERT_",
};

// Words that are the same in English and in that language.
const std::set<std::string> kSameAsEnglish{"OK", "No", "Version", "Normal", "Expert"};

// language -> key -> how many times the file gives it; and the words, as the game reads them.
struct Table {
    std::map<std::string, std::map<std::string, int>> counts;
    WordTables words;
};

Table Read() {
    Table t;
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_file(TablePath().c_str())) << TablePath();
    for (pugi::xml_node entry : doc.child("Data").children()) {
        if (entry.type() == pugi::node_element) {
            ++t.counts[entry.name()][entry.attribute("Key").value()];
        }
    }
    WordTableLoad load = LoadWordTable(TablePath(), kLanguages);
    EXPECT_EQ(load.problem, "");
    t.words = std::move(load.languages);
    return t;
}

TEST(WordTable, EveryKeyIsInEveryLanguageOnceAndFilledIn) {
    const Table t = Read();
    std::set<std::string> tags;
    for (const auto& [tag, keys] : t.counts) tags.insert(tag);
    EXPECT_EQ(tags, std::set<std::string>(kLanguages.begin(), kLanguages.end()));

    const auto& english = t.counts.at("en");
    for (const char* key : kRequiredKeys) EXPECT_TRUE(english.count(key)) << key;
    for (const std::string& language : kLanguages) {
        const auto& keys = t.counts.at(language);
        for (const auto& [key, n] : english) {
            EXPECT_EQ(keys.count(key) ? keys.at(key) : 0, 1) << language << " " << key;
        }
        for (const auto& [key, n] : keys) {
            EXPECT_TRUE(english.count(key)) << language << " has " << key << ", English not";
            EXPECT_TRUE(key.size() > 2 && key.front() == '_' && key.back() == '_') << key;
            const std::string& word = t.words.at(language).at(key);
            EXPECT_NE(word.find_first_not_of(" \n\t"), std::string::npos)
                << language << " " << key << " is empty";
        }
    }
}

TEST(WordTable, OtherLanguagesAreTranslatedWithTheSameLineBreaks) {
    const Table t = Read();
    const WordMap& english = t.words.at("en");
    for (const std::string& language : kLanguages) {
        if (language == "en") continue;
        for (const auto& [key, word] : t.words.at(language)) {
            if (!english.count(key)) continue;
            const std::string& en = english.at(key);
            if (!kSameAsEnglish.count(word)) {
                EXPECT_NE(word, en) << language << " " << key << " is still English";
            }
            // A panel lays its lines out by the English text; a lost break would spill.
            EXPECT_EQ(std::count(word.begin(), word.end(), '\n'),
                      std::count(en.begin(), en.end(), '\n'))
                << language << " " << key;
        }
    }
}

TEST(WordTable, TheChatHasItsPhrasesAndTheRefusal) {
    const Table t = Read();
    for (const std::string& language : kLanguages) {
        const WordMap& words = t.words.at(language);
        const auto phrases = std::count_if(words.begin(), words.end(), [](const auto& entry) {
            return entry.first.find("CHAT") != std::string::npos;
        });
        EXPECT_GE(phrases, 16) << language;  // fifteen phrases and the refusal
        EXPECT_TRUE(words.count("_CHAT_NO_CHAT_")) << language;
    }
}

}  // namespace
