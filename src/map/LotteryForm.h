// The prize wheel (form 117): one spin per watched video, at most five a day and ten minutes apart; a spin
// draws a row of the lottery table by weight, grants it when the wheel stops, and the claim flies the prize
// to the map's counter.
#pragma once

#include "forms/FormBase.h"
#include "frame/datatable/DRLottery.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Engine {
class Button;
class Image;
class Label;
} // namespace Engine

namespace Korvani::Plinthra {

class LotteryForm : public FormBase {
public:
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
    void OnClickCloseBtn() override;

    void OnClickWatchAd();
    void WatchVideoFinish();
    void Spin();
    void Claim();

    // The row index a draw of `r` (1 to the sum of weights) picks; none when no row takes it.
    [[nodiscard]] static std::optional<std::size_t> PickRow(const std::vector<const DRLottery*>& rows, std::int64_t r);
    // A draw over the rows by their weights; none when the weights sum to 0 or less.
    [[nodiscard]] static std::optional<std::size_t> Draw(const std::vector<const DRLottery*>& rows);
    [[nodiscard]] static std::vector<const DRLottery*> Rows();

    [[nodiscard]] bool canSpinNow() const noexcept { return canSpin; }
    [[nodiscard]] bool spinning() const noexcept { return m_maskHeld; }
    [[nodiscard]] Engine::GameObject* content() const noexcept { return m_content.Get(); }
    [[nodiscard]] Engine::Button* rotateBtn() const noexcept { return m_rotateBtn.Get(); }
    [[nodiscard]] Engine::Button* countDownBtn() const noexcept { return m_countDownBtn.Get(); }
    [[nodiscard]] Engine::Button* spinBtn() const noexcept { return m_spinBtn.Get(); }
    [[nodiscard]] Engine::Button* cliamBtn() const noexcept { return m_cliamBtn.Get(); }
    [[nodiscard]] Engine::Label* countDownBtnText() const noexcept { return m_countDownBtnText.Get(); }
    [[nodiscard]] Engine::Label* rewardTip() const noexcept { return m_rewardTip.Get(); }
    [[nodiscard]] Engine::GameObject* rewardNode() const noexcept { return m_rewardNode.Get(); }
    [[nodiscard]] std::optional<std::size_t> lastPrize() const noexcept { return m_prize; }

private:
    void LayoutWheel();
    void StartLight();
    void CheckCountDown();
    void SpinEnd(std::size_t index);
    void ShowPrize();
    void ShowOfferButtons();
    void ReleaseMask();
    static void FireRefresh(void* sender);

    Engine::WeakRef<Engine::GameObject> m_aniNode;
    Engine::WeakRef<Engine::Label> m_title;
    Engine::WeakRef<Engine::GameObject> m_content;
    Engine::WeakRef<Engine::GameObject> m_tip;
    Engine::WeakRef<Engine::Button> m_rotateBtn;
    Engine::WeakRef<Engine::Button> m_countDownBtn;
    Engine::WeakRef<Engine::Button> m_spinBtn;
    Engine::WeakRef<Engine::Button> m_closeBtn;
    Engine::WeakRef<Engine::GameObject> m_rewardNode;
    Engine::WeakRef<Engine::GameObject> m_light;
    Engine::WeakRef<Engine::Image> m_rewardIcon;
    Engine::WeakRef<Engine::Button> m_cliamBtn;
    Engine::WeakRef<Engine::Label> m_rewardTip;
    Engine::WeakRef<Engine::Label> m_rotateBtnText;
    Engine::WeakRef<Engine::Label> m_countDownBtnText;
    Engine::WeakRef<Engine::Label> m_spinBtnText;
    Engine::WeakRef<Engine::Label> m_cliamBtnText;

    std::int64_t nextRefreshTime = 0;
    bool isCountDown = false;
    float deltaTime = 1.0f;
    // A watched video's spin, kept while the form object lives (closing does not take it away).
    bool canSpin = false;
    // The spin's input mask is up; whatever ends the spin lowers it.
    bool m_maskHeld = false;
    bool m_claimMaskHeld = false;
    std::optional<std::size_t> m_prize;
    std::optional<DRLottery> m_prizeRow;
};

} // namespace Korvani::Plinthra
