// Writes seed inputs for the readers whose files the game makes at run time rather than ships: each written by
// the game's own writer into <folder>/<target>/, so a seed is what a real device holds.
//   plinthra_fuzz_seeds FOLDER
#include "FuzzSupport.h"

#include "platform/codec/Base64.h"
#include "platform/codec/Gzip.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Prefs.h"
#include "platform/storage/SqliteScript.h"
#include "playerdata/DataStore/DataService.h"
#include "playerdata/DataStore/JsonSettingHelper.h"
#include "playerdata/UserData.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {
namespace fs = std::filesystem;
using namespace Korvani::Plinthra;

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, not an error.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Stores one seed in the folder of its target, creating that folder when needed, so calls for the
// same target can follow in any order.
void Put(const fs::path& folder, const std::string& target, const std::string& name, std::string_view bytes) {
    fs::create_directories(folder / target);
    Plinthra::Fuzz::WriteFile(folder / target / name, bytes);
}
} // namespace

// Derives the save seeds from two players, a new one and one with progress, in plain, packed and
// Base64 form. Settings, preferences and databases are first written to disk and their bytes
// copied out, while the short server replies are literal text. Returns 2 for a wrong argument
// count and 1 when the data folder cannot be set up.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    Plinthra::Fuzz::QuietLog();
    const fs::path out = argv[1];
    std::string error;
    if (!Engine::DataFolder::Init(Plinthra::Fuzz::ScratchFolder() / "data", &error)) {
        std::fprintf(stderr, "seeds: %s\n", error.c_str());
        return 1;
    }

    const std::string save = UserData().Serialize();
    Put(out, "UserData", "new_player.json", save);
    const auto packed = Engine::Gzip::Compress(save);
    // Checked before packed is dereferenced, here and again for the new player's server reply.
    Plinthra::Fuzz::Check(packed.has_value(), "the save compresses");
    Put(out, "Gzip", "save.gz", *packed);
    Put(out, "Base64", "save.txt", Engine::Base64::Encode(save));
    // Base64 over gzip is the same layering that the userData member of the fetch replies carries.
    Put(out, "Base64", "cloud_copy.txt", Engine::Base64::Encode(*packed));

    {
        DataStore::JsonSettingHelper settings(Plinthra::Fuzz::ScratchFolder() /
                                              DataStore::JsonSettingHelper::kFileName);
        settings.SetBool("MusicMuted", true);
        settings.SetInt("Language", 3);
        settings.SetFloat("SoundVolume", 0.5f);
        // The name mixes ASCII with one two-byte and one three-byte UTF-8 character.
        settings.SetString("PlayerName", "Ana \xc3\xa9\xe6\x96\x87");
        // Save has to come before ReadFile, which takes the seed from the disk and not from the
        // helper.
        Plinthra::Fuzz::Check(settings.Save(), "the settings file is written");
        Put(out, "JsonSettingHelper", "Plinthra.dat", ReadFile(settings.FilePath()));
        // The encoded table alone, without the file's header and encryption, because the settings
        // target also hands its input straight to DataService::Decode.
        Put(out, "JsonSettingHelper", "table.bin",
            DataStore::DataService::Encode(
                {{"MusicMuted", true}, {"Language", 3}, {"SoundVolume", 0.5f}, {"PlayerName", std::string("Ana")}}));
    }

    Engine::Prefs::SetInt("UserLocalTime", 1);
    Engine::Prefs::SetFloat("Volume", 0.25f);
    Engine::Prefs::SetString("Language", "German");
    Plinthra::Fuzz::Check(Engine::Prefs::Save(), "the preferences are written");
    Put(out, "Prefs", "prefs.json", ReadFile(Engine::DataFolder::PrefsFolder() / "prefs.json"));

    // The game server's replies, as the fixture server and the live one send them.
    UserData played;
    played.Level(12);
    played.Gold(340);
    played.Life(3);
    // Fills the eleven levels below the current one, 12. Level 1 gets 2 stars and a score of 1007,
    // level 2 gets 3 stars, level 3 gets 1, and level 11 ends at 11007.
    for (int level = 1; level < 12; ++level) {
        played.Star()[std::to_string(level)] = 1 + level % 3;
        played.HighScore()[std::to_string(level)] = 1000 * level + 7;
    }
    const std::string playedBytes = played.Serialize();
    const auto playedPacked = Engine::Gzip::Compress(playedBytes);
    Plinthra::Fuzz::Check(playedPacked.has_value(), "the played save compresses");
    const std::string blob = Engine::Base64::Encode(*playedPacked);
    // Here mapData and taskData are empty strings. The new player's reply below has the texts "{}"
    // and "[]" instead, so both forms of having no data are seeded.
    Put(out, "CloudCopy", "fetch_reply.json",
        nlohmann::json{{"mapData", ""}, {"taskData", ""}, {"userData", blob}}.dump());
    Put(out, "CloudCopy", "fetch_reply_new_player.json",
        nlohmann::json{{"mapData", "{}"}, {"taskData", "[]"}, {"userData", Engine::Base64::Encode(*packed)}}.dump());
    // The inner layers of the copy are seeds of their own too: the packed bytes, then the plain
    // save.
    Put(out, "CloudCopy", "save.gz", *playedPacked);
    Put(out, "CloudCopy", "save.json", playedBytes);
    Put(out, "CloudCopy", "no_save.txt", "-1");
    int n = 0;
    // From a full reply to one with a single member at the largest 32-bit int, an empty object,
    // and a bare number that is no object.
    for (const char* reply : {R"({"level":12,"activity":0,"userData":0})", R"({"level":3,"activity":1,"userData":1})",
                              R"({"level":2147483647})", "{}", "-1"}) {
        Put(out, "CheckReply", "reply_" + std::to_string(++n) + ".json", reply);
    }
    // Numbering starts again at reply_1, as each target has its own folder.
    n = 0;
    // The fourth reply has spaces around its fields and a trailing newline, and the last has two
    // fields instead of four.
    for (const char* reply : {"10213#1#x#10000", "10300#0#x#10000", "10300#1#x#10213", " 10213 #1#x# 9999\n", "1#2"}) {
        Put(out, "VersionReply", "reply_" + std::to_string(++n) + ".txt", reply);
    }

    n = 0;
    // A leap day's last second, the Unix epoch, and both ends of the four-digit years from 0001.
    for (const char* reply :
         {"2024-02-29 23:59:59", "1970-01-01 00:00:00", "0001-01-01 00:00:00", "9999-12-31 23:59:59"}) {
        Put(out, "ParseDateTime", "reply_" + std::to_string(++n) + ".txt", reply);
    }
    // The previous version's database, with a player row and level rows, and without rows.
    const std::string schema =
        "CREATE TABLE UserData (Life INTEGER, Level TEXT, Gold INTEGER, Music INTEGER, "
        "ThreeBall INTEGER, ThreeBallUnlocked INTEGER, Achievement2 INTEGER, StarNum INTEGER);"
        "CREATE TABLE LevelData (Level INTEGER, Star INTEGER, HighScore INTEGER, Passed INTEGER);";
    // Both databases share the schema, so empty.db has the tables but no player row to migrate.
    const std::pair<const char*, std::string> databases[] = {
        {"played.db", schema + "INSERT INTO UserData VALUES (3, '4', 120, 1, 2, 1, 1, 7);"
                               "INSERT INTO LevelData VALUES (1, 3, 1000, 1), (2, 2, 2000, 1), (3, 1, 300, 1);"},
        {"empty.db", schema},
    };
    for (const auto& [name, sql] : databases) {
        const fs::path db = Plinthra::Fuzz::ScratchFolder() / name;
        // SQLite builds a database as a file, so each is made in the scratch folder and then
        // copied out byte for byte.
        Plinthra::Fuzz::Check(Engine::SqliteScript::Run(db, sql, &error), "the old database is written");
        Put(out, "OldDatabase", name, ReadFile(db));
    }

    std::printf("seeds written to %s\n", out.string().c_str());
    return 0;
}
