// Message digests as lower-case hex, for request signatures and content checksums.
#pragma once

#include <string>
#include <string_view>

namespace Engine {

class Hash {
public:
    [[nodiscard]] static std::string Sha256Hex(std::string_view bytes);
    [[nodiscard]] static std::string Md5Hex(std::string_view bytes);
    // HMAC-SHA256 of `bytes` under `key`, the usual way servers sign a request. The key is never logged.
    [[nodiscard]] static std::string HmacSha256Hex(std::string_view key, std::string_view bytes);
};

} // namespace Engine
