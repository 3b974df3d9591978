// The skill shop (form 129), opened with the pair (skill booster id 1007..1010, tutorial flag) by a skill
// button that is not full. A purchase spends the row's price in diamonds and fills that skill.
#pragma once

#include "forms/CommonTipsForm.h"
#include "frame/BoosterId.h"

#include <utility>

namespace Korvani::Plinthra {

class BuyBoosterForm : public CommonTipsForm {
public:
    static constexpr int kFirstSkillId = BoosterId::FirstSkill;
    static constexpr int kSkillCount = SkillColor::Count;
    using OpenData = std::pair<int, bool>;

    void OnOpen(const std::any& userData) override;
    void ConfirmButtonClicked() override { Buy(); }
    void CancelButtonClicked() override { Close(); }

    // True when bought; too few diamonds buy nothing.
    bool Buy();

    [[nodiscard]] int configId() const noexcept { return m_configId; }
    [[nodiscard]] bool isTeachGo() const noexcept { return m_isTeachGo; }

private:
    int m_configId = 0;
    bool m_isTeachGo = false;
    bool m_bought = false;
};

} // namespace Korvani::Plinthra
