/*
 * Keeps the preferences as one JSON object in memory, guarded by a mutex. Load replaces that
 * object from the file, and the setters and deletions change only memory and raise a dirty flag.
 * Save writes the whole object, and SaveIfDirty does so only when the flag is up. The getters
 * return the caller's default when a key is missing or holds another type.
 */
#include "platform/core/Prefs.h"

#include "platform/core/DataFolder.h"
#include "platform/core/Log.h"
#include "platform/storage/AtomicFile.h"

#include <cstdint>
#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>

namespace Engine {
namespace {
// Recursive because SaveIfDirty calls Save while already holding it.
std::recursive_mutex g_mutex;
nlohmann::json g_values = nlohmann::json::object();
bool g_dirty = false;

std::filesystem::path FilePath() {
    return DataFolder::PrefsFolder() / "prefs.json";
}
} // namespace

void Prefs::Load() {
    std::lock_guard lock(g_mutex);
    // Emptied first, so that each early return below leaves defaults and not values from an
    // earlier load.
    g_values = nlohmann::json::object();
    g_dirty = false;
    auto path = FilePath();
    const auto readable = [](std::string_view bytes) {
        // With exceptions turned off, bad text yields a discarded value. The root must also be an
        // object, because the lookups go by key: "[1]" is valid JSON but is refused.
        auto parsed = nlohmann::json::parse(bytes, nullptr, false);
        return !parsed.is_discarded() && parsed.is_object();
    };
    auto text = AtomicFile::Read(path, readable);
    if (!text) {
        // A missing file is the normal first start and passes silently; only a file that exists
        // but gave no text is reported.
        if (std::error_code ec; std::filesystem::exists(path, ec)) {
            // Too big or unreadable: kept for inspection, and the next save starts clean.
            auto aside = AtomicFile::MoveAside(path);
            Log::Error("Prefs", "the stored preferences could not be read; starting with defaults" +
                                    (aside ? " and keeping the old file as " + aside->string() : std::string()));
        }
        return;
    }
    auto parsed = nlohmann::json::parse(*text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        auto aside = AtomicFile::MoveAside(path);
        Log::Error("Prefs", "the stored preferences could not be read; starting with defaults" +
                                (aside ? " and keeping the old file as " + aside->string() : std::string()));
        return;
    }
    g_values = std::move(parsed);
}

bool Prefs::Save() {
    std::lock_guard lock(g_mutex);
    // A failed write returns with the dirty flag as it was, so pending changes are tried again by
    // the next SaveIfDirty.
    if (!AtomicFile::Write(FilePath(), g_values.dump(1))) {
        return false;
    }
    g_dirty = false;
    return true;
}

void Prefs::SaveIfDirty() {
    std::lock_guard lock(g_mutex);
    if (g_dirty) {
        Save();
    }
}

int Prefs::GetInt(const std::string& key, int defaultValue) {
    std::lock_guard lock(g_mutex);
    auto it = g_values.find(key);
    if (it == g_values.end() || !it->is_number()) {
        return defaultValue;
    }
    // A hand-edited file may hold any number; one that an int cannot hold reads as the default.
    const double value = it->get<double>();
    // The limits lie one beyond the int range because the cast drops the fraction: 2147483647.5
    // passes and becomes 2147483647, while 2147483648 gives the default. The negated form also
    // turns away NaN, which fails both comparisons.
    if (!(value > static_cast<double>(std::numeric_limits<int>::min()) - 1.0 &&
          value < static_cast<double>(std::numeric_limits<int>::max()) + 1.0)) {
        return defaultValue;
    }
    // A fraction is cut toward zero, so 2.9 reads as 2 and -2.9 as -2.
    return it->is_number_float() ? static_cast<int>(value) : static_cast<int>(it->get<std::int64_t>());
}

float Prefs::GetFloat(const std::string& key, float defaultValue) {
    std::lock_guard lock(g_mutex);
    auto it = g_values.find(key);
    // Whole numbers count too: a stored 3 reads as 3.0.
    return it != g_values.end() && it->is_number() ? it->get<float>() : defaultValue;
}

std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
    std::lock_guard lock(g_mutex);
    auto it = g_values.find(key);
    return it != g_values.end() && it->is_string() ? it->get<std::string>() : defaultValue;
}

void Prefs::SetInt(const std::string& key, int value) {
    std::lock_guard lock(g_mutex);
    // Replaces an existing value even if it had another type.
    g_values[key] = value;
    g_dirty = true;
}

void Prefs::SetFloat(const std::string& key, float value) {
    std::lock_guard lock(g_mutex);
    g_values[key] = value;
    g_dirty = true;
}

void Prefs::SetString(const std::string& key, const std::string& value) {
    std::lock_guard lock(g_mutex);
    g_values[key] = value;
    g_dirty = true;
}

bool Prefs::HasKey(const std::string& key) {
    std::lock_guard lock(g_mutex);
    return g_values.contains(key);
}

void Prefs::DeleteKey(const std::string& key) {
    std::lock_guard lock(g_mutex);
    // Deleting an absent key leaves the flag alone and so causes no write.
    if (g_values.erase(key) > 0) {
        g_dirty = true;
    }
}

void Prefs::DeleteAll() {
    std::lock_guard lock(g_mutex);
    g_values = nlohmann::json::object();
    g_dirty = true;
}

} // namespace Engine
