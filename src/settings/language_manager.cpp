/*
 * Loads the word table, an XML file whose word elements are named after their language code, and
 * looks words up in the user's language. LoadWordTable returns a problem text beside whatever it
 * could read; Load keeps the words and logs the problem. GetWord picks the language through
 * SelectedLanguageInForce at each call, so a changed setting takes effect on the next lookup.
 */
#include "settings/language_manager.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <pugixml.hpp>

#include "platform/engine.h"
#include "platform/node.h"
#include "settings/game_settings.h"

namespace {

constexpr const char* kNotFound = "NOT_FOUND";

// "\n" written as two characters in the file becomes a real line break.
std::string WithLineBreaks(std::string word) {
    // Each replacement leaves one character where two stood, so the search goes on at + 1, just
    // past the new break.
    for (size_t at = word.find("\\n"); at != std::string::npos; at = word.find("\\n", at + 1)) {
        word.replace(at, 2, "\n");
    }
    return word;
}

int LineOf(const std::string& text, ptrdiff_t offset) {
    const auto end = text.begin() + std::clamp<ptrdiff_t>(offset, 0, ptrdiff_t(text.size()));
    return 1 + int(std::count(text.begin(), end, '\n'));
}

}  // namespace

WordTableLoad LoadWordTable(const std::string& path, const std::vector<std::string>& languageIDs) {
    WordTableLoad load;
    // Creates an entry for each code first, so a table that fails to load still has every language
    // and lookups end in kNotFound.
    for (const std::string& code : languageIDs) load.languages[code];

    std::ifstream in(path, std::ios::binary);
    if (!in) {
        load.problem = "file not found";
        return load;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    if (!parsed) {
        load.problem = fmt::format("not well-formed XML at line {}: {}",
                                   LineOf(text, parsed.offset), parsed.description());
        return load;
    }
    const pugi::xml_node data = doc.child("Data");
    if (!data) {
        load.problem = "no top element \"Data\"";
        return load;
    }
    std::vector<std::string> empty;
    for (const std::string& code : languageIDs) {
        WordMap& words = load.languages[code];
        for (pugi::xml_node entry : data.children(code.c_str())) {
            // pugixml gives "" for a missing attribute, so an entry without Key lands under the
            // empty key, which GetWord does not look up.
            words.emplace(entry.attribute("Key").value(),
                          WithLineBreaks(entry.attribute("Val").value()));
        }
        if (words.empty()) empty.push_back(code);
    }
    // A language without words sets the problem but leaves the others usable.
    if (!empty.empty()) load.problem = fmt::format("no words for {}", fmt::join(empty, ", "));
    return load;
}

Language_Manager::Language_Manager(platform::Engine& engine, Game_Settings& settings)
    : engine_(engine), settings_(settings) {
    Load();
}

void Language_Manager::Load() {
    const std::string path =
        (std::filesystem::path(engine_.resources.AssetDir()) / languagesXMLFile).string();
    WordTableLoad load = LoadWordTable(path, languageIDs);
    languages = std::move(load.languages);
    if (!load.problem.empty()) {
        engine_.log.Line(fmt::format("TARABEL515: Word table {}: {}; texts show {}", path,
                                     load.problem, kNotFound));
    }
}

std::string Language_Manager::GetWord(const std::string& key) {
    // Only text starting with '_' is a key; anything else is returned unchanged.
    if (key.empty() || key[0] != '_') return key;
    const auto language = languages.find(SelectedLanguageInForce());
    if (language == languages.end()) return kNotFound;
    const auto word = language->second.find(key);
    return word == language->second.end() ? kNotFound : word->second;
}

std::string Language_Manager::SelectedLanguageInForce() {
    const std::string stored = settings_.SelectedLanguage();
    if (std::find(languageIDs.begin(), languageIDs.end(), stored) != languageIDs.end()) {
        return stored;
    }
    const std::string fallback = Name(settings_._selectedLanguage);
    if (notedLanguage_ != stored) {
        notedLanguage_ = stored;
        engine_.log.Line(fmt::format(
            "TARABEL515: Stored SelectedLanguage \"{}\" is unknown, using {}", stored, fallback));
    }
    return fallback;
}

void Language_3DText::Start(platform::Node& textNode, Language_Manager& words) {
    // The word overwrites its key in the node, so a second call leaves it as it is, unless the
    // word itself starts with '_'.
    if (textNode.text) textNode.text->text = words.GetWord(textNode.text->text);
}
