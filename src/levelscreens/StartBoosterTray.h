// One start-booster tray of the entry and retry dialogs: locked, or its stock (or the buy picture when none is
// left), or selected for the coming attempt. Buying through the diamond shop refreshes it.
#pragma once

#include "platform/framework/GameEvent.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"

namespace Engine {
class Button;
class Image;
class Label;
} // namespace Engine

namespace Korvani::Plinthra {

class DRBooster;

class StartBoosterTray : public Engine::Behaviour {
public:
    void Awake() override;
    void OnDestroy() override;

    void Init();
    void Refresh(const DRBooster* config, int level);
    void RefreshState();
    void StartBoosterBtnClicked();
    void Select();
    // A video won one of this booster: the stock rises and the tray ends selected.
    void AddNum(int id, int num);
    void SetStartBooster(int num);
    // The tutorial overlay points at this tray: its selection is free and the badge says so.
    void Teach();
    // Marks the tray as taught when `id` is its booster.
    void Teach(int id);
    [[nodiscard]] bool IsBooster(int id) const noexcept;
    [[nodiscard]] bool IsTeaching() const noexcept { return m_isTeaching; }

    [[nodiscard]] bool IsUnlocked() const;
    [[nodiscard]] const DRBooster* config() const noexcept { return m_config; }
    [[nodiscard]] int count() const noexcept { return m_count; }
    [[nodiscard]] bool isSelect() const noexcept { return m_isSelect; }
    [[nodiscard]] bool isTeaching() const noexcept { return m_isTeaching; }
    [[nodiscard]] Engine::Button* button() const noexcept { return m_button.Get(); }
    [[nodiscard]] Engine::Label* propNumLabel() const noexcept { return m_propNumLabel.Get(); }
    [[nodiscard]] Engine::GameObject* propNumBg() const noexcept { return m_propNumBg.Get(); }
    [[nodiscard]] Engine::GameObject* addImage() const;
    [[nodiscard]] Engine::GameObject* selectImg() const;
    [[nodiscard]] Engine::GameObject* lockBtn() const;

private:
    void BindButtons();
    void ShowBadge(const std::string& text);

    Engine::WeakRef<Engine::GameObject> m_propNumBg;
    Engine::WeakRef<Engine::Label> m_propNumLabel;
    Engine::WeakRef<Engine::Button> m_addImage;
    Engine::WeakRef<Engine::Button> m_selectImg;
    Engine::WeakRef<Engine::Button> m_unselectImg;
    Engine::WeakRef<Engine::Button> m_lockBtn;
    Engine::WeakRef<Engine::Image> m_icon;
    Engine::WeakRef<Engine::Button> m_button;
    const DRBooster* m_config = nullptr;
    int m_level = 0;
    int m_count = 0;
    bool m_isSelect = false;
    bool m_isTeaching = false;
    Framework::EventSubscriptions m_events;
};

} // namespace Korvani::Plinthra
