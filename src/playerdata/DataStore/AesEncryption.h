// AES-256-CBC with PKCS#7 for the settings file, keyed by the configured pass phrase.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Korvani::Plinthra::DataStore {

class AesEncryption {
public:
    // The phrase padded with '0' to 32 characters, first 32 kept.
    [[nodiscard]] static std::string MakeKey(std::string_view passPhrase);
    // The phrase padded with '0' to 16 characters, first 16 kept.
    [[nodiscard]] static std::string MakeIv(std::string_view passPhrase);

    // Empty input comes back unchanged; nullopt when the cipher fails (a wrong key usually shows as bad padding).
    [[nodiscard]] static std::optional<std::string> Encrypt(std::string_view plain);
    [[nodiscard]] static std::optional<std::string> Decrypt(std::string_view cipher);

    // The configuration's settings pass phrase.
    [[nodiscard]] static const std::string& PassPhrase();
};

} // namespace Korvani::Plinthra::DataStore
