// AES-256 in CBC mode with PKCS#7 padding, for local files the player should not edit by hand (settings,
// save copies). Keys and IVs are raw bytes; nothing here ever logs them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class Aes256Cbc {
public:
    static constexpr size_t KeySize = 32;
    static constexpr size_t IvSize = 16;
    static constexpr size_t BlockSize = 16;

    // nullopt when the key or IV has the wrong length (logged).
    [[nodiscard]] static std::optional<std::string> Encrypt(std::string_view plain, std::string_view key,
                                                            std::string_view iv);

    // nullopt when the key or IV has the wrong length, the cipher text is not whole blocks, or the padding
    // is wrong (which is what a wrong key usually produces; a wrong key may also give garbage).
    [[nodiscard]] static std::optional<std::string> Decrypt(std::string_view cipher, std::string_view key,
                                                            std::string_view iv);
};

} // namespace Engine
