// The small notices around a level: the goal banner (form 130), the picture tutorial (131), the booster
// unlock notice (127), the new-episode notice (134) and the how-is-it-going prompt (135). Each fires its close
// event when the form manager closes it, which ends the popup state that opened it.
#pragma once

#include "forms/AnswerDialog.h"
#include "forms/FormBase.h"
#include "platform/tween/Tween.h"

#include <optional>
#include <string_view>

namespace Engine {
class Button;
class Image;
class Label;
} // namespace Engine

namespace Korvani::Plinthra {

class DRBooster;
class DRLevel;

// Slides in with the level's goal and closes itself after a few seconds; its close button counts only after
// a short pause, so the tap that started the level does not dismiss it.
class TargetForm : public FormBase {
public:
    static constexpr float kSlideTime = 0.4f;
    static constexpr float kShowTime = 3.0f;
    static constexpr float kGrowTime = 0.2f;

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
    void ResumeClickable();

    [[nodiscard]] Engine::Label* tipText() const noexcept { return _tipText.Get(); }
    [[nodiscard]] Engine::Image* targetImage() const noexcept { return _targetImage.Get(); }
    [[nodiscard]] Engine::Button* closeButton() const noexcept { return _closeButton.Get(); }

    float _disableDuration = 0.5f;

private:
    void CloseBanner();

    Engine::WeakRef<Engine::GameObject> _aniTransform;
    Engine::WeakRef<Engine::Label> _tipText;
    Engine::WeakRef<Engine::Image> _targetImage;
    Engine::WeakRef<Engine::Button> _closeButton;
    const DRLevel* _config = nullptr;
    Engine::Sequence _ani;
    float m_openFor = 0.0f;
    bool m_clickable = false;
    bool m_closing = false;
};

// The level's picture tutorial: a picture and its text, closed by OK.
class GraphTeachForm : public FormBase {
public:
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;

    // The text id of a level's "GraphTeachText": a plain decimal number, read the same in every locale; none
    // (logged) for anything else.
    [[nodiscard]] static std::optional<int> ParseTextId(std::string_view field);

    [[nodiscard]] Engine::Label* tip() const noexcept { return m_tip.Get(); }
    [[nodiscard]] Engine::Image* teachImg() const noexcept { return m_teachImg.Get(); }
    [[nodiscard]] Engine::Button* okBtn() const noexcept { return m_okBtn.Get(); }

private:
    Engine::WeakRef<Engine::Label> m_tip;
    Engine::WeakRef<Engine::Image> m_teachImg;
    Engine::WeakRef<Engine::Button> m_okBtn;
    bool m_closing = false;
};

// A booster (or a skill) has been unlocked: its icon and name under a turning glow.
class BoosterUnlockForm : public FormBase {
public:
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    void PlaySound();

    [[nodiscard]] const DRBooster* config() const noexcept { return m_config; }
    [[nodiscard]] Engine::Label* title() const noexcept { return m_title.Get(); }
    [[nodiscard]] Engine::Label* tip() const noexcept { return m_tip.Get(); }
    [[nodiscard]] Engine::Label* nameText() const noexcept { return m_nameText.Get(); }
    [[nodiscard]] Engine::Button* okBtn() const noexcept { return m_okBtn.Get(); }
    [[nodiscard]] Engine::Button* closeBtn() const noexcept { return m_closeBtn.Get(); }

private:
    void CloseNotice();

    Engine::WeakRef<Engine::GameObject> m_aniNode;
    Engine::WeakRef<Engine::Label> m_title;
    Engine::WeakRef<Engine::Label> m_tip;
    Engine::WeakRef<Engine::Label> m_nameText;
    Engine::WeakRef<Engine::Image> m_booster;
    Engine::WeakRef<Engine::Button> m_okBtn;
    Engine::WeakRef<Engine::Button> m_closeBtn;
    Engine::WeakRef<Engine::GameObject> m_light;
    const DRBooster* m_config = nullptr;
    bool m_closing = false;
};

// The player's marker has reached a new episode.
class EpisodeStartForm : public FormBase {
public:
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    void OnClickCloseBtn() override;

    [[nodiscard]] Engine::Button* okBtn() const noexcept { return m_okBtn.Get(); }
    [[nodiscard]] Engine::Button* closeBtn() const noexcept { return m_closeBtn.Get(); }

private:
    Engine::WeakRef<Engine::GameObject> m_aniNode;
    Engine::WeakRef<Engine::Button> m_okBtn;
    Engine::WeakRef<Engine::Button> m_closeBtn;
    Engine::WeakRef<Engine::GameObject> m_light;
    bool m_closing = false;
};

// Asks whether the game is fun: yes leads to the rate dialog, anything else to the feedback dialog; the
// popup state ends when that one closes.
class HavingFunForm : public FormBase {
public:
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClickCloseBtn() override;
    void OnClickOk();

    [[nodiscard]] Engine::Button* okBtn() const noexcept { return m_dialog.okBtn.Get(); }
    [[nodiscard]] Engine::Button* noBtn() const noexcept { return m_dialog.noBtn.Get(); }
    [[nodiscard]] Engine::Button* closeBtn() const noexcept { return m_dialog.closeBtn.Get(); }

private:
    void Leave(bool toRate);

    AnswerDialog m_dialog;
    bool m_closing = false;
};

} // namespace Korvani::Plinthra
