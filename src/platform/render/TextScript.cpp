/*
 * Sorts code points into scripts by Unicode range and reorders mixed text for right-to-left
 * layout. Both script detection and the search for left-to-right runs rest on ScriptOf.
 * ReverseLeftToRightRuns turns each run of such letters and digits back to front and leaves the
 * rest in place, so the run reads forwards once the line is laid out from the right.
 * BreakAndTurnRightToLeftLines breaks lines before reversing, since a later break would put a
 * run's last words on the upper line.
 */
#include "platform/render/TextScript.h"

#include "platform/render/Utf8.h"

#include <algorithm>
#include <vector>

namespace Engine {
namespace {

bool InRange(char32_t cp, char32_t first, char32_t last) noexcept {
    return cp >= first && cp <= last;
}

TextScript ScriptOf(char32_t cp) noexcept {
    if (InRange(cp, U'A', U'Z') || InRange(cp, U'a', U'z') || InRange(cp, 0x00C0, 0x024F) ||
        InRange(cp, 0x1E00, 0x1EFF)) {
        // The multiplication and division signs sit among the accented Latin letters but belong to
        // no script.
        return cp == 0x00D7 || cp == 0x00F7 ? TextScript::Common : TextScript::Latin;
    }
    if (InRange(cp, 0x0370, 0x03FF) || InRange(cp, 0x1F00, 0x1FFF)) {
        return TextScript::Greek;
    }
    if (InRange(cp, 0x0400, 0x052F)) {
        return TextScript::Cyrillic;
    }
    if (InRange(cp, 0x0590, 0x05FF) || InRange(cp, 0xFB1D, 0xFB4F)) {
        return TextScript::Hebrew;
    }
    if (InRange(cp, 0x0600, 0x06FF) || InRange(cp, 0x0750, 0x077F) || InRange(cp, 0x08A0, 0x08FF) ||
        InRange(cp, 0xFB50, 0xFDFF) || InRange(cp, 0xFE70, 0xFEFF)) {
        // Arabic-Indic digits and the Arabic comma belong to whichever script surrounds them.
        if (InRange(cp, 0x0660, 0x0669) || cp == 0x060C) {
            return TextScript::Common;
        }
        return TextScript::Arabic;
    }
    if (InRange(cp, 0x3040, 0x30FF) || InRange(cp, 0x31F0, 0x31FF) || InRange(cp, 0xFF66, 0xFF9F)) {
        return TextScript::Kana;
    }
    if (InRange(cp, 0x1100, 0x11FF) || InRange(cp, 0x3130, 0x318F) || InRange(cp, 0xAC00, 0xD7AF)) {
        return TextScript::Hangul;
    }
    if (InRange(cp, 0x4E00, 0x9FFF) || InRange(cp, 0x3400, 0x4DBF) || InRange(cp, 0xF900, 0xFAFF) ||
        InRange(cp, 0x20000, 0x2FA1F)) {
        return TextScript::Han;
    }
    return TextScript::Common;
}

// ScriptOf gives the first two ranges Common and the third Arabic, so digits need their own test
// to count as left-to-right.
bool IsDigit(char32_t cp) noexcept {
    return InRange(cp, U'0', U'9') || InRange(cp, 0x0660, 0x0669) || InRange(cp, 0x06F0, 0x06F9);
}

// What starts, ends and carries a left-to-right run.
bool IsStrongLeftToRight(char32_t cp) noexcept {
    const TextScript script = ScriptOf(cp);
    return IsDigit(cp) || script == TextScript::Latin || script == TextScript::Greek || script == TextScript::Cyrillic;
}

// What a run takes in between two of its characters.
bool JoinsARun(char32_t cp) noexcept {
    return cp == U' ' || cp == U'.' || cp == U',' || cp == U':' || cp == U'/' || cp == U'-' || cp == U'\'' ||
           cp == 0x060C;
}

} // namespace

// Reverses code points, not bytes, so multi-byte characters stay whole. Between Hebrew words,
// "Level 12" is one run and becomes "21 leveL"; in "12, " the comma and space stay outside the run
// when Hebrew follows.
std::string ReverseLeftToRightRuns(std::string_view utf8) {
    std::u32string text = DecodeUtf8(utf8);
    std::size_t at = 0;
    while (at < text.size()) {
        if (!IsStrongLeftToRight(text[at])) {
            ++at;
            continue;
        }
        // The run ends at its last strong character; joiners only count between two of them.
        std::size_t end = at + 1;
        std::size_t scan = end;
        while (scan < text.size()) {
            if (IsStrongLeftToRight(text[scan])) {
                end = ++scan;
            } else if (text[scan] == U'%' && IsDigit(text[scan - 1])) {
                // A percent sign counts only right after a digit, and it may end the run: "50%"
                // becomes "%05".
                end = ++scan;
            } else if (JoinsARun(text[scan])) {
                ++scan;
            } else {
                break;
            }
        }
        std::reverse(text.begin() + static_cast<std::ptrdiff_t>(at), text.begin() + static_cast<std::ptrdiff_t>(end));
        at = end;
    }
    std::string out;
    out.reserve(utf8.size());
    for (const char32_t cp : text) {
        out += EncodeUtf8(cp);
    }
    return out;
}

std::string BreakAndTurnRightToLeftLines(std::string_view utf8, int wrapWidth,
                                         const std::function<int(const std::string&)>& width) {
    const std::u32string text = DecodeUtf8(utf8);
    // With no width limit, or nothing left-to-right in the text, no breaks are added, even when
    // the text is wider than wrapWidth.
    if (wrapWidth <= 0 || std::none_of(text.begin(), text.end(), IsStrongLeftToRight)) {
        return ReverseLeftToRightRuns(utf8);
    }
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Using <= gives text that ends in a newline its last empty line; the word loop does the same,
    // so an empty paragraph still yields one line.
    while (start <= utf8.size()) {
        const std::size_t end = std::min(utf8.find('\n', start), utf8.size());
        const std::string_view paragraph = utf8.substr(start, end - start);
        std::string line;
        std::size_t at = 0;
        bool first = true;
        while (at <= paragraph.size()) {
            const std::size_t space = std::min(paragraph.find(' ', at), paragraph.size());
            const std::string_view word = paragraph.substr(at, space - at);
            std::string candidate = first ? std::string(word) : line + ' ' + std::string(word);
            // The first word of a line is never measured, so a word wider than wrapWidth gets a
            // line to itself. At 10 units a character and wrapWidth 50, "ab cd ef" splits into "ab
            // cd" (50 fits) and "ef" (80 did not).
            if (!first && width(candidate) > wrapWidth) {
                lines.push_back(std::move(line));
                candidate = std::string(word);
            }
            line = std::move(candidate);
            first = false;
            at = space + 1;
        }
        lines.push_back(std::move(line));
        start = end + 1;
    }
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        out += i == 0 ? "" : "\n";
        out += ReverseLeftToRightRuns(lines[i]);
    }
    return out;
}

// Common code points are passed over and the first other script wins: "3 да" gives Cyrillic, and
// Han followed by kana gives Han. Empty text gives Common.
TextScript DetectScript(std::u32string_view text) noexcept {
    for (const char32_t cp : text) {
        if (const TextScript script = ScriptOf(cp); script != TextScript::Common) {
            return script;
        }
    }
    return TextScript::Common;
}

TextScript DetectScript(std::string_view utf8) {
    return DetectScript(DecodeUtf8(utf8));
}

// Four-letter ISO 15924 tags; Common has none of its own here and shares Latn.
const char* ScriptTag(TextScript script) noexcept {
    switch (script) {
    case TextScript::Greek:
        return "Grek";
    case TextScript::Cyrillic:
        return "Cyrl";
    case TextScript::Hebrew:
        return "Hebr";
    case TextScript::Arabic:
        return "Arab";
    case TextScript::Han:
        return "Hani";
    case TextScript::Kana:
        return "Kana";
    case TextScript::Hangul:
        return "Hang";
    case TextScript::Common:
    case TextScript::Latin:
        break;
    }
    return "Latn";
}

bool IsRightToLeft(TextScript script) noexcept {
    return script == TextScript::Arabic || script == TextScript::Hebrew;
}

// The full-width range below stops at 0xFF65 because ScriptOf already counts the half-width kana
// from 0xFF66.
bool IsCjk(char32_t cp) noexcept {
    switch (ScriptOf(cp)) {
    case TextScript::Han:
    case TextScript::Kana:
    case TextScript::Hangul:
        return true;
    default:
        break;
    }
    // CJK punctuation, full-width forms and bopomofo only appear in CJK text and DejaVu lacks most of them.
    return InRange(cp, 0x3000, 0x303F) || InRange(cp, 0xFF00, 0xFF65) || InRange(cp, 0x3100, 0x312F) ||
           InRange(cp, 0xFFE0, 0xFFEF);
}

} // namespace Engine
