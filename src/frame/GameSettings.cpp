/*
 * Holds the run's configuration in one shared object and fills it from a JSON file. LoadForRun
 * picks the file, Load reads it into a fresh set of values, and Set puts that set in place and
 * passes the certificate bundle on to the HTTP layer. A file that cannot be used still ends in
 * Set, with built-in values marked unreadable, so Get has something to return in every case.
 * Single keys of the wrong type are reported and skipped without failing the load.
 */
#include "frame/GameSettings.h"

#include "frame/DebugUtils.h"
#include "platform/core/DataFolder.h"
#include "platform/net/Http.h"
#include "platform/scene/Runtime.h"
#include "platform/storage/PlainFile.h"

#include <nlohmann/json.hpp>

namespace {
constexpr const char* kCategory = "Config";

// Built on first use, so it is ready however early a caller asks.
GameSettingsValues& Current() {
    static GameSettingsValues values;
    return values;
}

// Runs after each replacement, so the HTTP layer does not keep the bundle of earlier settings.
void Apply() {
    Engine::Http::SetCaBundle(Current().caBundle);
}

// Reads one key into `out` when present and of the right type; a wrong type is reported and ignored.
class Reader {
public:
    // The JSON object is held by reference and must outlive the reader; the source label is copied
    // because nested readers build theirs on the spot.
    Reader(const nlohmann::json& object, std::string source) : m_object(object), m_source(std::move(source)) {}

    // A missing key is silent and leaves `out` as it was, which is how the built-in values
    // survive.
    void Text(const char* key, std::string& out) const {
        if (const nlohmann::json* v = Find(key)) {
            if (v->is_string()) {
                out = v->get<std::string>();
            } else {
                WrongType(key, "a text");
            }
        }
    }
    void Flag(const char* key, bool& out) const {
        if (const nlohmann::json* v = Find(key)) {
            if (v->is_boolean()) {
                out = v->get<bool>();
            } else {
                WrongType(key, "true or false");
            }
        }
    }
    // Fields are read one by one, so an account with a bad "name" still gets its "id". The longer
    // label makes a warning name the place, as in "file: signInAccounts: google".
    void Account(const char* key, SignInAccount& out) const {
        const nlohmann::json* v = Find(key);
        if (v == nullptr) {
            return;
        }
        if (!v->is_object()) {
            WrongType(key, R"(an object with "id" and "name")");
            return;
        }
        Reader inner(*v, m_source + ": " + key);
        inner.Text("id", out.id);
        inner.Text("name", out.name);
        inner.Text("friends", out.friends);
    }
    // A missing or mistyped object becomes an empty one, so the caller can go on reading and
    // simply finds no keys.
    [[nodiscard]] Reader Object(const char* key) const {
        const nlohmann::json* v = Find(key);
        if (v != nullptr && !v->is_object()) {
            WrongType(key, "an object");
            v = nullptr;
        }
        // Static because the returned reader keeps a reference to it after this call ends.
        static const nlohmann::json kEmpty = nlohmann::json::object();
        return {v != nullptr ? *v : kEmpty, m_source + ": " + key};
    }

private:
    // The pointer is into the document and stays good while that is unchanged.
    [[nodiscard]] const nlohmann::json* Find(const char* key) const {
        auto it = m_object.find(key);
        return it == m_object.end() ? nullptr : &*it;
    }
    // Names the key and the expected type but not the value found, which could be a pass code.
    void WrongType(const char* key, const char* expected) const {
        DebugUtils::Warning(kCategory,
                            m_source + ": \"" + key + "\" should be " + expected + "; the built-in value stays");
    }

    const nlohmann::json& m_object;
    std::string m_source;
};
} // namespace

// The reference stays valid for the whole run, but what it shows changes with the next Set, Load
// or Reset.
const GameSettingsValues& GameSettings::Get() {
    return Current();
}

// Replaces the whole set, so nothing of the previous settings is left over.
void GameSettings::Set(GameSettingsValues values) {
    Current() = std::move(values);
    Apply();
}

void GameSettings::Reset() {
    Set(GameSettingsValues{});
}

bool GameSettings::Load(const std::filesystem::path& file) {
    // Starting from fresh values means a key absent from this file falls back to its built-in
    // value, not to one loaded earlier.
    GameSettingsValues values;
    const std::string source = file.string();
    // Whatever fails below, the run goes on with the built-in values and says so.
    values.unreadable = true;
    std::string error;
    // The size limit keeps a wrong or huge file from being read into memory whole.
    std::optional<std::string> text = Engine::PlainFile::Read(file, kMaxFileBytes, &error);
    if (!text) {
        DebugUtils::Error(kCategory, "configuration file " + source + " " + error + "; using the built-in values");
        Set(std::move(values));
        return false;
    }
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(*text);
    } catch (const nlohmann::json::parse_error& ex) {
        // The parser's own message quotes the text around the fault, which may hold pass codes: only where
        // and what kind.
        DebugUtils::Error(kCategory, "configuration file " + source + " is not valid JSON (error " +
                                         std::to_string(ex.id) + " at byte " + std::to_string(ex.byte) +
                                         "); using the built-in values");
        Set(std::move(values));
        return false;
    } catch (const nlohmann::json::exception& ex) {
        DebugUtils::Error(kCategory, "configuration file " + source + " is not valid JSON (error " +
                                         std::to_string(ex.id) + "); using the built-in values");
        Set(std::move(values));
        return false;
    }
    // Text such as "[1]" or "7" is valid JSON but has no keys to read.
    if (!document.is_object()) {
        DebugUtils::Error(kCategory,
                          "configuration file " + source + " does not hold a JSON object; using the built-in values");
        Set(std::move(values));
        return false;
    }
    // From here on the file counts as read, and later problems concern single keys.
    values.unreadable = false;
    Reader read(document, source);
    read.Text("gameServer", values.gameServer);
    read.Text("caBundle", values.caBundle);
    read.Text("supportMail", values.supportMail);
    read.Text("packageName", values.packageName);
    read.Text("appVersion", values.appVersion);
    read.Flag("amazonStore", values.amazonStore);
    read.Text("analyticsAppId", values.analyticsAppId);
    read.Text("analyticsServer", values.analyticsServer);
    read.Text("ntpHost", values.ntpHost);
    read.Text("adAppKey", values.adAppKey);
    read.Text("settingsPassPhrase", values.settingsPassPhrase);
    read.Text("developerPassCode", values.developerPassCode);
    if (values.settingsPassPhrase.empty()) {
        DebugUtils::Error(kCategory, "configuration file " + source +
                                         " names no settingsPassPhrase; the sealed settings are left as they are");
        // The other values are still used and the load still returns true; the mark alone records
        // that the pass phrase is missing.
        values.unreadable = true;
    }
    Reader accounts = read.Object("signInAccounts");
    accounts.Account("google", values.googleAccount);
    accounts.Account("facebook", values.facebookAccount);
    accounts.Account("apple", values.appleAccount);
    if (!values.facebookAccount.friends.empty() &&
        std::filesystem::path(values.facebookAccount.friends).is_relative()) {
        // Taken relative to the configuration file: with "conf/game.json", "friends.json" becomes
        // "conf/friends.json".
        values.facebookAccount.friends = (file.parent_path() / values.facebookAccount.friends).string();
    }
    // A relative bundle sits beside the configuration file, wherever the game is started from.
    if (!values.caBundle.empty() && std::filesystem::path(values.caBundle).is_relative()) {
        values.caBundle = (file.parent_path() / values.caBundle).string();
    }
    // Comes after the paths are resolved, since Set hands the bundle path straight to the HTTP
    // layer.
    Set(std::move(values));
    // Reads through Current because `values` has been moved from.
    DebugUtils::Info(kCategory, Current().gameServer.empty()
                                    ? "offline (no game server in " + source + "): the save stays on this machine"
                                    : "online: the game server set in " + source + " keeps a copy of the save");
    return true;
}

// A file named in the runtime's options wins; without a runtime or such an option, the default
// name in the asset folder is used.
bool GameSettings::LoadForRun() {
    std::filesystem::path file;
    if (const Engine::Runtime* runtime = Engine::Runtime::Current()) {
        file = runtime->options().configFile;
    }
    if (file.empty()) {
        file = Engine::DataFolder::AssetPath() / kFileName;
    }
    return Load(file);
}

// Empty means offline, and callers test for that before sending anything.
std::string GameSettings::GameServerUrl(std::string_view path) {
    std::string base = Current().gameServer;
    if (base.empty()) {
        return {};
    }
    // The path brings its own leading slash, so the server's trailing ones are dropped:
    // "host/api//" with "/version" gives "host/api/version".
    while (!base.empty() && base.back() == '/') {
        base.pop_back();
    }
    return base.append(path);
}
