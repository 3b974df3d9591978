/*
 * Writes a fraction to the slider and a text to the label, skipping whichever is not set. The
 * one-argument SetProgress makes the percent text and hands both to the other.
 */
#include "forms/ProgressBar.h"

#include "frame/DebugUtils.h"

#include <algorithm>
#include <cmath>

namespace Korvani::Plinthra {

std::string ProgressBar::PercentText(float progress) {
    if (!std::isfinite(progress)) {
        return "0%";
    }
    // 0.125 gives 12.5 and so 12%, while 0.375 gives 37.5 and so 38%. The clamp keeps huge values
    // within what the cast to long long can hold.
    const float percent = std::nearbyint(std::clamp(progress * 100.0f, -1e9f, 1e9f));
    return std::to_string(static_cast<long long>(percent)) + "%";
}

void ProgressBar::SetProgress(float progress) {
    SetProgress(progress, PercentText(progress));
}

void ProgressBar::SetProgress(float progress, std::string tips) {
    if (!std::isfinite(progress)) {
        DebugUtils::LogError(DebugType::UI, "progress bar \"" + gameObject()->name() + "\" given no number", true,
                             true);
        // Only the slider's value is replaced; the label still shows the text passed in.
        progress = 0;
    }
    if (Engine::Slider* s = slider.Get()) {
        s->SetValue(progress);
    }
    if (Engine::Label* text = progressText.Get()) {
        text->SetText(std::move(tips));
    }
}

} // namespace Korvani::Plinthra
