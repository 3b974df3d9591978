/*
 * Binds a label to a table id: Awake registers with the LanguageManager and OnDestroy unregisters,
 * so a language change reaches the label only while it lives. SetText, Awake and the manager all
 * end in Localize, which reads the text, fills in the arguments and sets the scale.
 */
#include "frame/LocalizationText.h"

#include "frame/LanguageManager.h"
#include "frame/UtilityToolsComponent.h"
#include "platform/scene/Transform.h"

namespace Korvani::Plinthra {

void LocalizationText::Awake() {
    LanguageManager::Instance()->AddLocalize(this);
    Localize();
}

void LocalizationText::OnDestroy() {
    LanguageManager::Instance()->RemoveLocalize(this);
}

void LocalizationText::SetText(ILocalizedLabel* newLabel, int newKey, std::vector<LocalizationArg> newArgs) {
    label = newLabel;
    key = newKey;
    args = std::move(newArgs);
    Localize();
}

void LocalizationText::Localize() {
    if (key <= 0) {
        return;
    }
    text = UtilityToolsComponent::ReadLanguageconfig(key);
    if (label != nullptr) {
        // The member text keeps the unformatted template. Without arguments Format is bypassed, so
        // doubled braces are shown doubled.
        label->SetLabelText(args.empty() ? text : Format(text, args));
    }
    const float scale = LanguageManager::IsCompactScript(LanguageManager::Instance()->CurLanguage()) ? 0.9f : 1.0f;
    transform().localScale = {scale, scale, scale};
}

std::string LocalizationText::Format(const std::string& format, const std::vector<LocalizationArg>& values) {
    std::string out;
    out.reserve(format.size());
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
            out.push_back(c);
            ++i;
            continue;
        }
        if (c == '{') {
            const size_t close = format.find('}', i + 1);
            // One to three characters, checked below to be digits, keep std::stoul from throwing;
            // "{}" and "{1234}" are copied as written.
            if (close != std::string::npos && close > i + 1 && close - i - 1 <= 3) {
                const std::string digits = format.substr(i + 1, close - i - 1);
                if (digits.find_first_not_of("0123456789") == std::string::npos) {
                    const size_t index = std::stoul(digits);
                    if (index < values.size()) {
                        out += values[index].text;
                        // The loop's increment then steps past the closing brace. The argument
                        // went straight to the output, so braces inside it are not expanded.
                        i = close;
                        continue;
                    }
                }
            }
        }
        out.push_back(c);
    }
    return out;
}

} // namespace Korvani::Plinthra
