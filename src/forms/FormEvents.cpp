/*
 * Fills a pooled progress event with its text, fraction and user data, and logs the fraction
 * unscaled, so 0.5 appears as "Progress:0.500000".
 */
#include "forms/FormEvents.h"

#include "frame/DebugUtils.h"

namespace Korvani::Plinthra {

LoadingFormUpdateProgressEventArgs* LoadingFormUpdateProgressEventArgs::Fill(std::string description, float progress,
                                                                             std::any userData) {
    LoadingFormUpdateProgressEventArgs* e = Acquire();
    e->Description = std::move(description);
    e->Progress = progress;
    e->UserData = std::move(userData);
    DebugUtils::Log(DebugType::UI, "Progress:" + std::to_string(progress));
    return e;
}

} // namespace Korvani::Plinthra
