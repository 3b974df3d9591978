/*
 * Turns a step count into a fraction and posts it as an event, or does nothing when there is no
 * event system.
 */
#include "frame/procedure/StartupProgress.h"

#include "forms/FormEvents.h"
#include "frame/PreloadConfig.h"
#include "platform/framework/GameEvent.h"

namespace Korvani::Plinthra::StartupProgress {

void Fire(int loaded, std::string description) {
    auto* events = Framework::Events();
    if (events == nullptr) {
        return;
    }
    // The casts keep the fraction: 3 of 12 gives 0.25, not 0.
    float progress = static_cast<float>(loaded) / static_cast<float>(PreloadConfig::GetPreloadSize());
    events->Fire(nullptr, LoadingFormUpdateProgressEventArgs::Fill(std::move(description), progress));
}

} // namespace Korvani::Plinthra::StartupProgress
