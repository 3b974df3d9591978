// The text tutorial (form 133): a text bubble, or on level 1 a hand, and an arrow at whatever answers the
// step's trigger (a skill button, a booster button, the skill bubbles). With its mask shown it takes every
// press and a press ends it; with the mask hidden the board sets `Teaching` and only the target, or a press on
// the text bubble, ends it. A step whose target cannot be pressed ends by itself, so it never holds the level.
// While it is the top-most form that answers the back key, back does nothing.
#pragma once

#include "forms/FormBase.h"
#include "platform/ui/PointerEvents.h"

#include <string>

namespace Engine {
class Label;
}

namespace Korvani::Plinthra {

class DRGuide;

class TextTeachForm : public FormBase, public Engine::PointerDownHandler {
public:
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    void OnPointerDown(Engine::PointerEventData& data) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

    // Presses count from now on; a step that waits for a target that never answered ends here.
    void ResumeClickable();
    void TeachEnd();
    void SetArrowPos(Engine::Vec3 worldPos);

    // The kind of a step's "Finish" (the part before the first underscore) and whether it leaves the board
    // and its buttons open to the player.
    [[nodiscard]] static std::string FinishKind(const std::string& finish);
    [[nodiscard]] static bool MaskShownFor(const std::string& finish);

    [[nodiscard]] const DRGuide* config() const noexcept { return _config; }
    [[nodiscard]] bool canClick() const noexcept { return _canClick; }
    [[nodiscard]] Engine::Label* tipText() const noexcept { return _tipText.Get(); }
    [[nodiscard]] Engine::GameObject* arrow() const noexcept { return _arrowTransform.Get(); }
    [[nodiscard]] Engine::GameObject* mask() const noexcept { return m_mask.Get(); }
    [[nodiscard]] Engine::GameObject* textBubble() const noexcept { return m_bg.Get(); }
    [[nodiscard]] Engine::GameObject* hand() const noexcept { return m_hand.Get(); }

    float _disableDuration = 0.5f;

private:
    Engine::WeakRef<Engine::GameObject> m_bg;
    Engine::WeakRef<Engine::GameObject> m_hand;
    Engine::WeakRef<Engine::Label> _tipText;
    Engine::WeakRef<Engine::GameObject> _arrowTransform;
    Engine::WeakRef<Engine::GameObject> m_mask;
    const DRGuide* _config = nullptr;
    bool _canClick = false;
    bool m_answered = false;
    bool m_ending = false;
    Framework::EventSubscriptions m_events;
    float m_openFor = 0.0f;
};

} // namespace Korvani::Plinthra
