/*
 * Turns the dotted version text of the settings into one integer. The text is cut at its dots,
 * later parts are padded to at least two digits and joined to the first, and the result is parsed
 * again as a whole. Failure in either parse is reported and gives 0, so callers have no error to
 * handle.
 */
#include "frame/GlobalVariables.h"

#include "frame/DebugUtils.h"
#include "frame/GameSettings.h"

#include <charconv>

namespace {
bool ParseInt(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc{} && ptr == end && !text.empty();
}
} // namespace

int GlobalVariables::GetVersion() {
    return GetVersion(GameSettings::Get().appVersion);
}

int GlobalVariables::GetVersion(const std::string& versionText) {
    if (versionText.empty()) {
        return 0;
    }
    std::string joined;
    bool readable = true;
    std::size_t start = 0;
    for (bool first = true;; first = false) {
        const std::size_t dot = versionText.find('.', start);
        const std::string part = versionText.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (first) {
            joined = part;
        } else {
            int number = 0;
            if (!ParseInt(part, number)) {
                readable = false;
                break;
            }
            // For 1.2.13 the text grows from "1" to "102" to "10213"; without the padding 1.2
            // would give 12.
            joined += (number < 10 ? "0" : "") + std::to_string(number);
        }
        if (dot == std::string::npos) {
            break;
        }
        start = dot + 1;
    }
    int version = 0;
    // A first part that is not a number, or digits past the int range, must not stop the game either.
    if (!readable || !ParseInt(joined, version)) {
        DebugUtils::ReportCustomException("版本号转换出现错误！  版本号：" + versionText);
        return 0;
    }
    return version;
}
