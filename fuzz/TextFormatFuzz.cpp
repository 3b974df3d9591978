// Text formatting with arguments: the bytes split into a format and its arguments ("\x1f" between them), as
// a translated text from the table with the game's values.
#include "FuzzSupport.h"

#include "frame/LocalizationText.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Plinthra::Fuzz::Check;
    Plinthra::Fuzz::QuietLog();
    const std::string_view bytes = Plinthra::Fuzz::Text(data, size);
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at = bytes.find('\x1f'); at != std::string_view::npos; at = bytes.find('\x1f', start)) {
        parts.emplace_back(bytes.substr(start, at - start));
        start = at + 1;
    }
    parts.emplace_back(bytes.substr(start));
    const std::string format = parts.front();
    std::vector<Korvani::Plinthra::LocalizationArg> args;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        args.emplace_back(parts[i]);
    }
    const std::string once = Korvani::Plinthra::LocalizationText::Format(format, args);
    Check(once == Korvani::Plinthra::LocalizationText::Format(format, args), "the same text, the same result");
    if (args.empty() && format.find('{') == std::string::npos && format.find('}') == std::string::npos) {
        Check(once == format, "a text without braces stays as it is");
    }
    return 0;
}
