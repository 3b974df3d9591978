// The start-up preload lists and the step counts behind the loading form's progress bar.
#pragma once

#include <array>
#include <string_view>
#include <vector>

namespace Korvani::Plinthra {

class PreloadConfig {
public:
    static constexpr std::array<std::string_view, 10> PreloadDataTableNames = {
        "UISound", "Level", "Lock", "Booster", "Guide", "Story", "StartBoosterGuide", "Lottery", "Achievement", "Music",
    };
    // Templates preloaded during start-up; none are, but they count in the total.
    static inline const std::vector<std::string_view> PreloadTemplateLabels{};

    static constexpr int CheckUserDataLength = 10;
    static constexpr int LoadMainSenceLength = 2;
    static constexpr int CheckForceUpdateLength = 5;

    // 10 + 5 + 10 + 0 = 25.
    [[nodiscard]] static int GetPreloadSize() noexcept {
        return CheckUserDataLength + CheckForceUpdateLength + static_cast<int>(PreloadDataTableNames.size()) +
               static_cast<int>(PreloadTemplateLabels.size());
    }
};

} // namespace Korvani::Plinthra
