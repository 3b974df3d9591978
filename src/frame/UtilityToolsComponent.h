// The game's utility component on the entry object: the back key, texts by language-table id, the tip toast.
#pragma once

#include "platform/core/Device.h"
#include "platform/framework/FrameworkComponent.h"

#include <functional>
#include <string>

namespace Framework {
class UIFormLogic;
}

namespace Korvani::Plinthra {

// What the back key does while a form of a kind is the top-most that answers it.
enum class BackKeyAnswer {
    CloseForm, // the form closes (every form nobody set an answer for)
    BackEvent, // a root screen: the back event goes out instead
    Ignore,    // a tutorial on top swallows the key
};

class UtilityToolsComponent : public Framework::FrameworkComponent {
public:
    // The text of row `id` in the column of `language` (Unknown: the current language), with each
    // backslash-n pair turned into a line break; empty when the table or the row is missing.
    [[nodiscard]] static std::string
    ReadLanguageconfig(int id, Engine::SystemLanguage language = Engine::SystemLanguage::Unknown);

    // The back key (Escape, which Android's back button produces) went down this frame: answer it.
    void Update() override;
    // Answers for the top-most open form that answers the back key, as set for its kind.
    void ResponseReturnButton();
    // The toast with this text.
    void OpenTipForm(const std::string& tipContent);

    // The answer for forms of logic type T; the first answer set for a matching type wins.
    template <class T> static void SetBackKeyAnswer(BackKeyAnswer answer) {
        SetBackKeyAnswer([](const Framework::UIFormLogic* logic) { return dynamic_cast<const T*>(logic) != nullptr; },
                         answer);
    }
    static void SetBackKeyAnswer(std::function<bool(const Framework::UIFormLogic*)> matches, BackKeyAnswer answer);
};

} // namespace Korvani::Plinthra
