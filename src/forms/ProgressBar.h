// A slider with a label beside it that shows the progress as a whole percent, or a text of the caller's.
#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"

#include <string>

namespace Korvani::Plinthra {

class ProgressBar : public Engine::Behaviour {
public:
    Engine::WeakRef<Engine::Slider> slider;
    Engine::WeakRef<Engine::Label> progressText;

    // 0 to 1; the label shows it as "NN%".
    void SetProgress(float progress);
    void SetProgress(float progress, std::string tips);

    // progress x 100 rounded to the nearest whole number, halves to even, followed by "%".
    [[nodiscard]] static std::string PercentText(float progress);
};

} // namespace Korvani::Plinthra
