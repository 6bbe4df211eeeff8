#pragma once
// The key-value preference store: text values under text keys, kept in one file in the
// per-user preference folder. Every change is written at once and atomically (temporary file,
// flush, rename), so an interrupted write never loses the old values. A file that is not a JSON
// object is kept aside (renamed with a ".corrupt-<time>" suffix) and a fresh store started; in
// one whose values are not all text, the text ones are kept and a copy of the file is kept
// under the same kind of name.
#include <map>
#include <string>

namespace platform {

class Log;

class Prefs {
  public:
    // `dir` empty: memory only (tests). Otherwise the store lives in dir/prefs.json.
    Prefs(std::string dir, Log& log);

    bool HasKey(const std::string& key) const;
    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    void SetString(const std::string& key, const std::string& value);
    void DeleteKey(const std::string& key);
    void DeleteAll();

    const std::string& Path() const { return path_; }
    const std::map<std::string, std::string>& All() const { return values_; }

  private:
    void Load();
    void Save();
    std::string AsidePath() const;  // a ".corrupt-<time>" name not yet taken
    void SetAside(const std::string& problem);
    void KeepCopy(const std::string& text, const std::string& problem);
    std::string path_;
    Log& log_;
    std::map<std::string, std::string> values_;
};

}  // namespace platform
