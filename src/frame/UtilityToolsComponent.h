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
};

} // namespace Korvani::Plinthra
