// Stored key/value preferences (ints, floats, texts), kept in "prefs.json" in the folder beside the data
// folder. Writes go through the atomic file replace; a file that cannot be understood is moved aside.
#pragma once

#include <string>

namespace Engine {

class Prefs {
public:
    [[nodiscard]] static int GetInt(const std::string& key, int defaultValue = 0);
    [[nodiscard]] static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    [[nodiscard]] static std::string GetString(const std::string& key, const std::string& defaultValue = {});
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    [[nodiscard]] static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Writes the file now; changes are also written at the end of every frame that made one.
    static bool Save();

    // Reads the file of the current data folder (called by the engine at start-up).
    static void Load();
    static void SaveIfDirty();
};

} // namespace Engine
