// What a deployment changes, read at start from "config.json" beside the executable or from --config:
// the game server's base address, a CA bundle, the support mail, product values, the settings pass
// phrase, the developer pass code and the accounts that the desktop sign-in stand-ins report. A missing
// key keeps its built-in default; a missing or broken file is one log line and the defaults.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

// An account a desktop sign-in stand-in reports; an empty id means none.
struct SignInAccount {
    std::string id;
    std::string name;
    // Social account only: the local friends file its stand-in answers from (a relative path sits beside
    // the configuration file).
    std::string friends;
};

struct GameSettingsValues {
    // Scheme, host and port, e.g. "https://game.example:8443". Empty: every game-server request fails at
    // once and the game plays offline.
    std::string gameServer;
    // PEM file trusted instead of the system store; empty uses the system store.
    std::string caBundle;
    std::string supportMail = "support@quendal.example";
    std::string packageName = "com.quendal.game.plinthra";
    std::string appVersion = "1.0.0";
    bool amazonStore = false;
    // The service kits' keys: the analytics application id and upload server, the time server the analytics
    // clock is set by, and the ad-mediation application key.
    std::string analyticsAppId = "5f3c9a1e0b7d4e28a6c1f09b3d7e2a14";
    std::string analyticsServer = "https://analytics.quendal.example";
    std::string ntpHost = "time.quendal.example";
    std::string adAppKey = "1a2b3c4d5";
    // Secrets come from the configuration file alone: without one the developer panel stays shut and the
    // sealed settings file is left as it is.
    std::string settingsPassPhrase;
    std::string developerPassCode;
    SignInAccount googleAccount;
    SignInAccount facebookAccount;
    SignInAccount appleAccount;
    // Set when the configuration file could not be read, so the values above are the built-in ones: files
    // sealed with the configured pass phrase must then be left as they are.
    bool unreadable = false;
};

class GameSettings {
public:
    static constexpr const char* kFileName = "config.json";
    // A configuration is a few hundred bytes; anything near this is not one and is refused unread.
    static constexpr std::size_t kMaxFileBytes = 1024u * 1024u;

    [[nodiscard]] static const GameSettingsValues& Get();
    // Replaces every value and applies the CA bundle to the HTTP client.
    static void Set(GameSettingsValues values);
    // The built-in defaults.
    static void Reset();

    // The defaults overlaid with the file's keys. False (defaults kept, one error line) when the file is
    // missing or is not a JSON object; a key of the wrong type keeps its default with a warning.
    static bool Load(const std::filesystem::path& file);
    // The run's file: the --config flag when given, else "config.json" in the build's assets.
    static bool LoadForRun();

    // The game server's base address followed by `path`; empty while no server is configured.
    [[nodiscard]] static std::string GameServerUrl(std::string_view path);
};
