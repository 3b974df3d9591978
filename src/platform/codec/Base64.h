// Standard Base64 (RFC 4648 alphabet, '=' padding) for payloads that travel as text: save blobs, signed
// server fields.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class Base64 {
public:
    [[nodiscard]] static std::string Encode(std::string_view bytes);

    // Strict: no whitespace, length a multiple of four, at most two '=' and only at the end. Anything else
    // is logged and gives nullopt.
    [[nodiscard]] static std::optional<std::string> Decode(std::string_view text);
};

} // namespace Engine
