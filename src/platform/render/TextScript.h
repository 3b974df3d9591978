// Which writing system a string is in, so text can be shaped with the right script and direction and drawn
// with a font that has its letters.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace Engine {

enum class TextScript { Common, Latin, Greek, Cyrillic, Hebrew, Arabic, Han, Kana, Hangul };

// The first script with letters of its own wins; digits, punctuation and spaces are Common.
[[nodiscard]] TextScript DetectScript(std::u32string_view text) noexcept;
[[nodiscard]] TextScript DetectScript(std::string_view utf8);

// ISO 15924 tag as HarfBuzz takes it ("Latn", "Arab", ...); Common shapes as Latin.
[[nodiscard]] const char* ScriptTag(TextScript script) noexcept;
[[nodiscard]] bool IsRightToLeft(TextScript script) noexcept;
// Right-to-left shaping lays out every character from the right, numbers and Latin words too. This turns each
// left-to-right run of a right-to-left string (digits, Latin, Greek or Cyrillic words, with the spaces and
// signs between them and a percent sign after a number) back to front, so that the shaped line reads them the
// right way round, as the bidirectional rules show them.
[[nodiscard]] std::string ReverseLeftToRightRuns(std::string_view utf8);
// The same for text wrapped into a box `wrapWidth` wide: lines are broken first, in reading order at spaces,
// each candidate measured by `width`, and each line's runs are turned on their own, joined by '\n'; a run
// the wrap splits keeps its first words on the first line. Text without a left-to-right run is only turned
// (left to the shaper's own wrapping).
[[nodiscard]] std::string BreakAndTurnRightToLeftLines(std::string_view utf8, int wrapWidth,
                                                       const std::function<int(const std::string&)>& width);
// Chinese, Japanese and Korean need the CJK font.
[[nodiscard]] bool IsCjk(char32_t codepoint) noexcept;

} // namespace Engine
