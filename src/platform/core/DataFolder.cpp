/*
 * Settles the folders the game writes to and reads from, and keeps them in globals. Init has to
 * succeed before Path, PrefsFolder and IsGameFolder give useful answers, while AssetPath works on
 * its own and finds its default on first use.
 */
#include "platform/core/DataFolder.h"

#include "platform/core/Log.h"

#include <SDL.h>
#include <fstream>

namespace Engine {
namespace fs = std::filesystem;
namespace {
fs::path g_data;
fs::path g_assets;

bool CheckWritable(const fs::path& dir, std::string* error) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir, ec)) {
        *error = "cannot create the folder " + dir.string() + (ec ? ": " + ec.message() : "");
        return false;
    }
    fs::path probe = dir / ".write-test";
    {
        // The inner scope closes the probe before it is removed.
        std::ofstream out(probe, std::ios::binary | std::ios::trunc);
        out << "ok";
        if (!out) {
            *error = "the folder " + dir.string() + " cannot be written";
            return false;
        }
    }
    fs::remove(probe, ec);
    return true;
}

fs::path DefaultDataPath() {
    char* pref = SDL_GetPrefPath("Korvani", "Plinthra");
    if (pref == nullptr) {
        return fs::current_path() / "plinthra-data";
    }
    fs::path p = pref;
    SDL_free(pref);
    // SDL's path ends with a separator; keep a plain folder name so ".prefs" can sit beside it.
    return p.parent_path();
}
} // namespace

bool DataFolder::Init(const fs::path& dir, std::string* error) {
    // Stands in for a null error, so CheckWritable can write its reason without testing the
    // pointer.
    std::string local;
    if (error == nullptr) {
        error = &local;
    }
    fs::path chosen = dir.empty() ? DefaultDataPath() : dir;
    std::error_code ec;
    fs::path absolute = fs::absolute(chosen, ec);
    if (!ec) {
        chosen = absolute.lexically_normal();
    }
    // A path given as "saves/" keeps its trailing separator and has an empty filename. Without
    // this step, adding ".prefs" would give "saves/.prefs" inside the folder instead of
    // "saves.prefs" beside it.
    if (chosen.filename().empty()) {
        chosen = chosen.parent_path();
    }
    // Taken before CheckWritable, which creates the folder and puts a probe file in it.
    // SDL_GetPrefPath has already created the default folder, so on a first run that one counts as
    // fresh by being empty.
    bool fresh = !fs::exists(chosen, ec) || (fs::is_directory(chosen, ec) && fs::is_empty(chosen, ec));
    if (!CheckWritable(chosen, error)) {
        return false;
    }
    if (fresh) {
        std::ofstream(chosen / kMarkerFile) << "Plinthra data folder\n";
    }
    fs::path prefs = chosen;
    prefs += ".prefs";
    if (!CheckWritable(prefs, error)) {
        return false;
    }
    // Set only after both folders pass, so a failed Init keeps the previous path.
    g_data = chosen;
    return true;
}

const fs::path& DataFolder::Path() {
    return g_data;
}

fs::path DataFolder::PrefsFolder() {
    fs::path p = g_data;
    p += ".prefs";
    return p;
}

const fs::path& DataFolder::AssetPath() {
    // An empty path means not set yet, so SetAssetPath with an empty path brings the default back
    // on the next call.
    if (g_assets.empty()) {
        char* base = SDL_GetBasePath();
        if (base != nullptr) {
            g_assets = fs::path(base) / "assets";
            SDL_free(base);
        } else {
            g_assets = fs::current_path() / "assets";
        }
    }
    return g_assets;
}

void DataFolder::SetAssetPath(const fs::path& dir) {
    g_assets = dir;
}

} // namespace Engine

namespace Engine {

bool DataFolder::IsGameFolder() {
    std::error_code ec;
    // With the error code overload, a folder that cannot be examined counts as not the game's own
    // and nothing is thrown.
    return !g_data.empty() && fs::is_regular_file(g_data / kMarkerFile, ec);
}

} // namespace Engine
