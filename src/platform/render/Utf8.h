// UTF-8 to code points, for script detection and per-glyph layout.
#pragma once

#include <string>
#include <string_view>

namespace Engine {

// Malformed bytes become U+FFFD so one bad byte never swallows the rest of a label.
[[nodiscard]] std::u32string DecodeUtf8(std::string_view utf8);
// One code point as UTF-8 (invalid ones as U+FFFD).
[[nodiscard]] std::string EncodeUtf8(char32_t codepoint);

} // namespace Engine
