// One in-level booster button under the board (three balls, full guide line, colour ball, dragon egg): shows
// the booster's icon and stock or its lock, and uses the booster on the board when tapped.
#pragma once

#include "frame/BoosterId.h"
#include "frame/SoundId.h"
#include "platform/framework/GameEvent.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"

#include <functional>
#include <optional>
#include <vector>

namespace Engine {
class Button;
class Image;
class Label;
} // namespace Engine

namespace Korvani::Plinthra {

class BuyBoosterEventArgs;
class DRBooster;
class TextTeachTriggerEventArgs;

class GameBooster : public Engine::Behaviour {
public:
    static constexpr int kThreeBall = BoosterId::ThreeBall;
    static constexpr int kGuideLine = BoosterId::GuideLine;
    static constexpr int kColorBall = BoosterId::ColorBall;
    static constexpr int kDragonEgg = BoosterId::DragonEgg;

    // Parts of the button, found by their node names ("Booster", "Booster/Num", "Bg", "Lock") when made.
    Engine::WeakRef<Engine::Image> booster;
    Engine::WeakRef<Engine::Button> boosterNode;
    Engine::WeakRef<Engine::GameObject> boosterBg;
    Engine::WeakRef<Engine::Label> boosterNum;
    Engine::WeakRef<Engine::GameObject> boosterLock;
    const DRBooster* config = nullptr;
    bool isTeachGo = false;

    void Awake() override;
    void OnDestroy() override;

    // The rows of the in-level boosters in id order, which the level screen binds to its buttons in turn.
    [[nodiscard]] static std::vector<const DRBooster*> InLevelBoosterRows();
    // Binds a booster row (none: the button stays locked).
    void Init(const DRBooster* row);
    void InitScale();
    // The buttons' scale on a screen of that size in pixels: 1 up to 2:1, larger on taller screens.
    [[nodiscard]] static float ScaleFor(int width, int height);
    void RefreshBoosterNum();
    void BtnClicked();
    void ColorBallBtnClicked();
    void GuideLineBtnClicked();
    void ThreeBallBtnClicked();
    void DragonEggBtnClicked();
    void BuyBooster(void* sender, BuyBoosterEventArgs& e);
    void TriggerTeach(void* sender, TextTeachTriggerEventArgs& e);

private:
    // The colour ball and the dragon egg share their toggle: on takes one from stock, off gives it back.
    void ToggleBallBooster(bool used, const std::function<void()>& putOn, const std::function<void()>& takeOff,
                           std::optional<UISoundId> sound);
    void OpenShop();
    void LogUse() const;

    Framework::EventSubscriptions m_events;
};

} // namespace Korvani::Plinthra
