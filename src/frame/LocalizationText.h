// Keeps a label's text bound to a language-table id and its format arguments, and reads it again when the
// language changes.
#pragma once

#include "platform/scene/Behaviour.h"

#include <string>
#include <vector>

namespace Korvani::Plinthra {

// What a bound text needs of a label: the ui layer's label offers it.
class ILocalizedLabel {
public:
    virtual ~ILocalizedLabel() = default;
    virtual void SetLabelText(const std::string& text) = 0;
};

// One format argument, kept as the text it shows.
struct LocalizationArg {
    LocalizationArg(int value) : text(std::to_string(value)) {}       // NOLINT(google-explicit-constructor)
    LocalizationArg(long long value) : text(std::to_string(value)) {} // NOLINT(google-explicit-constructor)
    LocalizationArg(std::string value) : text(std::move(value)) {}    // NOLINT(google-explicit-constructor)
    LocalizationArg(const char* value) : text(value) {}               // NOLINT(google-explicit-constructor)
    std::string text;
};

class LocalizationText : public Engine::Behaviour {
public:
    void Awake() override;
    void OnDestroy() override;

    // Stores the binding and shows it at once; a key of 0 or less binds nothing and leaves the label.
    void SetText(ILocalizedLabel* label, int key, std::vector<LocalizationArg> args = {});
    void Localize();

    // "{0}", "{1}", ... replaced by the arguments; "{{" and "}}" are literal braces; a placeholder without an
    // argument is left as written.
    [[nodiscard]] static std::string Format(const std::string& format, const std::vector<LocalizationArg>& args);

    int key = 0;
    std::vector<LocalizationArg> args;
    ILocalizedLabel* label = nullptr;
    std::string text;
};

} // namespace Korvani::Plinthra
