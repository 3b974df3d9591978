// The update prompt (form 50), opened with a bool: true for a forced update (no dismiss button). Its
// confirm opens the game's store page and leaves the prompt open; dismissing the optional one lets
// start-up go on.
#pragma once

#include "forms/CommonTipsForm.h"

namespace Korvani::Plinthra {

class ForceUpdateFrom : public CommonTipsForm {
public:
    static constexpr int kTitleText = 120018;
    static constexpr int kButtonText = 660011;
    static constexpr int kContentText = 660010;

    void OnOpen(const std::any& userData) override;
    void ConfirmButtonClicked() override;
    void CancelButtonClicked() override;

    [[nodiscard]] bool IsForced() const noexcept { return m_forced; }
    [[nodiscard]] static std::string StoreAddress();

private:
    bool m_forced = false;
};

} // namespace Korvani::Plinthra
