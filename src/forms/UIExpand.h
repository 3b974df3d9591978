// Binds a label to a language-table id, so it shows that text in the current language and follows changes.
#pragma once

#include "frame/LocalizationText.h"

#include <vector>

namespace Engine {
class Label;
}

namespace Korvani::Plinthra {

class UIExpand {
public:
    static void SetLocalizationText(Engine::Label* label, int key, std::vector<LocalizationArg> args = {});
};

} // namespace Korvani::Plinthra
