// The skill shop (form 129), opened with the pair (skill booster id 1007..1010, free go) by a skill button
// that is not full. A purchase spends the row's price in diamonds (nothing on a free go) and fills that
// skill; the goods-received dialog follows.
#pragma once

#include "forms/FormBase.h"
#include "frame/BoosterId.h"
#include "map/ShopGoldCounter.h"

#include <utility>

namespace Engine {
class Button;
class Image;
class Label;
} // namespace Engine

namespace Korvani::Plinthra {

class DRBooster;

class BuyBoosterForm : public FormBase {
public:
    static constexpr int kFirstSkillId = BoosterId::FirstSkill;
    static constexpr int kSkillCount = SkillColor::Count;
    using OpenData = std::pair<int, bool>;

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    void OnClickCloseBtn() override;

    // True when bought; too few diamonds buy nothing.
    bool Buy();

    [[nodiscard]] int configId() const noexcept;
    [[nodiscard]] bool isFree() const noexcept { return m_isFree; }
    [[nodiscard]] Engine::Button* okBtn() const noexcept { return m_okBtn.Get(); }
    [[nodiscard]] Engine::Button* closeBtn() const noexcept { return m_closeBtn.Get(); }
    [[nodiscard]] Engine::Label* priceText() const noexcept { return m_price.Get(); }
    [[nodiscard]] Engine::Label* btnText() const noexcept { return m_btnText.Get(); }
    [[nodiscard]] Engine::GameObject* line() const noexcept { return m_line.Get(); }
    [[nodiscard]] const ShopGoldCounter& counter() const noexcept { return m_gold; }

private:
    Engine::WeakRef<Engine::GameObject> m_aniNode;
    Engine::WeakRef<Engine::Label> m_title;
    Engine::WeakRef<Engine::Label> m_price;
    Engine::WeakRef<Engine::Label> m_name;
    Engine::WeakRef<Engine::Label> m_btnText;
    Engine::WeakRef<Engine::Image> m_booster;
    Engine::WeakRef<Engine::Button> m_okBtn;
    Engine::WeakRef<Engine::Button> m_closeBtn;
    Engine::WeakRef<Engine::GameObject> m_line;
    ShopGoldCounter m_gold;
    const DRBooster* m_config = nullptr;
    bool m_isFree = false;
    // A second tap while the dialog leaves must not buy or close twice.
    bool m_closing = false;
};

} // namespace Korvani::Plinthra
