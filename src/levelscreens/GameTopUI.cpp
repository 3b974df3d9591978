/*
 * Shows the progress of a level attempt: Awake finds the nodes and measures the bar, InitTopUI
 * copies the level data and resets the display, and the setters then change text, bar and stars as
 * they are called. The star marks stand at each star score's share of the three-star score, and
 * SetScorePercent tests against the same shares, so a star lights when the bar's edge meets its
 * mark. Awake must run before InitTopUI, which needs the measured width, and InitTopUI before the
 * setters that read the copied data.
 */
#include "levelscreens/GameTopUI.h"

#include "board/GameLogic.h"
#include "board/GameTargetType.h"
#include "frame/DebugUtils.h"
#include "frame/GameEntry.h"
#include "frame/Global.h"
#include "frame/SoundExtension.h"
#include "frame/SoundId.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <string>

namespace Korvani::Plinthra {

namespace {

// A missing node or label is skipped silently; Awake has already logged missing nodes.
void SetText(Engine::GameObject* node, const std::string& text) {
    if (auto* label = node != nullptr ? node->GetComponent<Engine::Label>() : nullptr) {
        label->SetText(text);
    }
}

} // namespace

void GameTopUI::Awake() {
    Engine::GameObject* root = gameObject();
    m_goalImg = root->FindChild("Goal/Icon");
    m_goalNum = root->FindChild("Goal/Num");
    m_score = root->FindChild("Score");
    m_level = root->FindChild("Level");
    m_bar = root->FindChild("ScoreBar/Fill");
    for (int i = 0; i < 3; ++i) {
        m_starBg[i] = root->FindChild("ScoreBar/Star" + std::to_string(i + 1) + "Bg");
        m_star[i] = root->FindChild("ScoreBar/Star" + std::to_string(i + 1) + "Bg/Star");
    }
    if (!m_goalImg || !m_goalNum || !m_score || !m_level || !m_bar || !m_starBg[0] || !m_starBg[1] || !m_starBg[2] ||
        !m_star[0] || !m_star[1] || !m_star[2]) {
        DebugUtils::LogError(DebugType::UI, "the level screen's top panel lacks a label, the score bar or a star");
    }
    // If the track or its rect is missing, the width stays 0 and all three marks land at the bar's
    // start.
    if (Engine::GameObject* track = root->FindChild("ScoreBar")) {
        if (const auto* rect = track->GetComponent<Engine::RectTransform>()) {
            m_barW = rect->size().x;
        }
    }
}

void GameTopUI::InitTopUI() {
    // Must come first, because the bar, the goal counter and the goal picture below read this
    // copy. A new level needs another call.
    m_levelData = GameLogic::Instance()->GetLevelData();
    InitScoreBar();
    SetGoalNum(0);
    SetScore(0);
    SetLevel();
    SetTarget();
}

void GameTopUI::InitScoreBar() {
    if (auto* fill = m_bar ? m_bar->GetComponent<Engine::Image>() : nullptr) {
        fill->fillAmount = 0.0f;
    }
    const float top = static_cast<float>(m_levelData.Star3Score);
    // With a width of 400 and star scores of 1000, 2000 and 4000, the marks stand at 100, 200 and
    // 400. The test on top avoids a division by zero.
    const float marks[] = {top > 0 ? m_barW * static_cast<float>(m_levelData.Star1Score) / top : 0.0f,
                           top > 0 ? m_barW * static_cast<float>(m_levelData.Star2Score) / top : 0.0f, m_barW};
    for (int i = 0; i < 3; ++i) {
        if (auto* rect = m_starBg[i] ? m_starBg[i]->GetComponent<Engine::RectTransform>() : nullptr) {
            rect->SetAnchoredX(marks[i]);
        }
        if (Engine::GameObject* star = m_star[i].Get()) {
            // Hiding a star also rearms it: SetScorePercent takes an active star as one already
            // lit and sounded.
            star->SetActive(false);
        }
    }
}

void GameTopUI::SetGoalNum(int num) {
    const int goal = m_levelData.GoalNum;
    // A count past the goal is capped, so 12 of 10 reads 10/10.
    SetText(m_goalNum.Get(), std::to_string(std::min(num, goal)) + "/" + std::to_string(goal));
    if (num > 0) {
        // The old bounce is stopped first, or two routines would write the icon's scale in the
        // same frame.
        StopRoutine(m_bounce);
        m_bounce = StartRoutine(Bounce());
    }
}

Engine::Routine GameTopUI::Bounce() {
    // Starts from the icon's present scale, so a bounce that interrupts another goes on without a
    // jump.
    float from = 1.0f;
    if (Engine::GameObject* icon = m_goalImg.Get()) {
        from = icon->transform().localScale.x;
    }
    for (const float to : kBounce) {
        for (float t = 0; t < kBounceStep;) {
            co_await Engine::NextFrame{};
            t += Engine::Time::deltaTime();
            if (Engine::GameObject* icon = m_goalImg.Get()) {
                // The first leg from 1.0 to 1.2 passes 1.1 after 0.05 seconds. The five legs take
                // about half a second and end at 1.0, the normal size.
                const float s = from + (to - from) * std::min(t / kBounceStep, 1.0f);
                icon->transform().localScale = {s, s, 1.0f};
            }
        }
        from = to;
    }
}

void GameTopUI::SetScore(int num) {
    SetText(m_score.Get(), std::to_string(num));
}

void GameTopUI::SetLevel() {
    // The number comes from the global level, not from the copied level data.
    SetText(m_level.Get(), "Lv." + std::to_string(Global::Level));
}

void GameTopUI::SetTarget() {
    if (auto* image = m_goalImg ? m_goalImg->GetComponent<Engine::Image>() : nullptr) {
        (void)image->SetSpriteByKey(m_levelData.TargetType() == GameTargetType::Pet ? "xiaomiao" : "mubiao_xingxing");
        // Called after the sprite is set, so the size follows the new picture.
        image->SetNativeSize();
    }
}

void GameTopUI::SetScorePercent(float p) {
    // Only the upper end is limited; a score past the three-star mark keeps the bar full.
    p = std::min(p, 1.0f);
    if (auto* fill = m_bar ? m_bar->GetComponent<Engine::Image>() : nullptr) {
        fill->fillAmount = p;
    }
    const float top = static_cast<float>(m_levelData.Star3Score);
    const float reach[] = {top > 0 ? static_cast<float>(m_levelData.Star1Score) / top : 0.0f,
                           top > 0 ? static_cast<float>(m_levelData.Star2Score) / top : 0.0f, 1.0f};
    const UISoundId sounds[] = {UISoundId::ProgressStar1, UISoundId::ProgressStar2, UISoundId::ProgressStar3};
    // One call can light several stars: with shares of 0.25, 0.5 and 1, a jump from 0.2 to 0.6
    // lights the first two and plays both sounds. A lower p later moves the bar back but leaves
    // lit stars on.
    for (int i = 0; i < 3; ++i) {
        Engine::GameObject* star = m_star[i].Get();
        if (star != nullptr && !star->activeSelf() && p >= reach[i]) {
            star->SetActive(true);
            SoundExtension::PlayUISound(GameEntry::Sound, sounds[i]);
        }
    }
}

} // namespace Korvani::Plinthra
