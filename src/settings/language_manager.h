#pragma once
// The words the user reads, by key, in the nine languages. The word table is an XML file
// shipped in assets: a top element "Data" holding one element per word, named by its
// language code, with the attributes "Key" and "Val":
//     <Data> <es Key="_OK_" Val="Aceptar"/> <en Key="_OK_" Val="OK"/> ... </Data>
// A backslash followed by n in a word is a line break. Keys begin and end with "_".
//
// A missing or damaged file is said in one log line; the game goes on and every key then
// reads "NOT_FOUND".
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class Engine;
class Node;
}  // namespace platform
class Game_Settings;

// Key -> word, for one language.
using WordMap = std::map<std::string, std::string>;
// Language code -> its words.
using WordTables = std::map<std::string, WordMap>;

struct WordTableLoad {
    WordTables languages;  // a (maybe empty) map for every code asked for
    std::string problem;   // empty when the file was read whole
};

// Reads the word table at `path` for the given language codes. Never throws: what went wrong
// is in `problem` ("file not found", "not well-formed XML at line 12: ...", ...).
WordTableLoad LoadWordTable(const std::string& path, const std::vector<std::string>& languageIDs);

class Language_Manager {
  public:
    // Loads the word table from the game's assets at once.
    Language_Manager(platform::Engine& engine, Game_Settings& settings);

    // The codes tables are built for, and the word-table file under the asset folder.
    std::vector<std::string> languageIDs{"es", "en", "pt", "fr", "it", "de", "ru", "zh", "ja"};
    std::string languagesXMLFile = "Words/words.xml";
    // Built by Load.
    WordTables languages;

    // (Re)reads languagesXMLFile; on trouble logs one line naming the file and what is wrong.
    void Load();

    // The word for `key` in the selected language; a text not beginning with "_" is returned
    // as it is, a key the table lacks gives "NOT_FOUND".
    std::string GetWord(const std::string& key);

    // The stored language when it is one of languageIDs; otherwise the settings' default
    // language, with a log line (once per unknown stored text). The stored text is left alone.
    std::string SelectedLanguageInForce();

  private:
    platform::Engine& engine_;
    Game_Settings& settings_;
    std::optional<std::string> notedLanguage_;
};

// A scene's fixed text written as a key: Start replaces the text of the node's text object by
// its word, once, when the scene starts. A language change shows on it when its scene is built
// again. Does nothing to a node without text.
struct Language_3DText {
    static void Start(platform::Node& textNode, Language_Manager& words);
};
