// The game's utility component on the entry object: the back key, texts by language-table id, the tip toast.
#pragma once

#include "platform/core/Device.h"
#include "platform/framework/FrameworkComponent.h"

#include <string>

namespace Korvani::Plinthra {

class UtilityToolsComponent : public Framework::FrameworkComponent {
public:
    // The text of row `id` in the column of `language` (Unknown: the current language), with each
    // backslash-n pair turned into a line break; empty when the table or the row is missing.
    [[nodiscard]] static std::string
    ReadLanguageconfig(int id, Engine::SystemLanguage language = Engine::SystemLanguage::Unknown);

    // The back key (Escape, which Android's back button produces) went down this frame: answer it.
    void Update() override;
    // Closes the top-most open form that answers the back key; a root screen gets the back event instead,
    // and a tutorial on top swallows the key.
    void ResponseReturnButton();
    // The toast with this text.
    void OpenTipForm(const std::string& tipContent);
};

} // namespace Korvani::Plinthra
