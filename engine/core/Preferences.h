#pragma once

#include <map>
#include <string>

namespace pz {

// The key-value preference store of integers, kept as a small file in the data folder. Every
// change is written at once, atomically, so a crash never loses or half-writes it.
class Preferences {
public:
    static constexpr const char* FileName = "preferences.json";

    // Reads the store from the data folder; a damaged file logs a warning and starts empty. A
    // value that is not a whole number an int can hold (4294967296, 0.5, "0") reads as unset,
    // with one warning for the file.
    static void Load();
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    static const std::map<std::string, int>& All();

private:
    static void Save();
};

} // namespace pz
