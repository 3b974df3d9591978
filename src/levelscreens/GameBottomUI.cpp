#include "levelscreens/GameBottomUI.h"

#include "board/Bubble.h"
#include "board/GameLogic.h"
#include "forms/AddressablePreload.h"
#include "forms/UIHelper.h"
#include "frame/Config.h"
#include "frame/DebugUtils.h"
#include "frame/GameEntry.h"
#include "frame/SoundExtension.h"
#include "levelscreens/GameBooster.h"
#include "platform/assets/Asset.h"
#include "platform/core/Time.h"
#include "platform/templates/Template.h"
#include "platform/ui/Button.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Korvani::Plinthra {

void GameBottomUI::Build() {
    Engine::GameObject* root = gameObject();
    for (int i = 0; i < 3; ++i) {
        m_slots[i] = root->FindChild("Slot" + std::to_string(i));
    }
    m_switch = root->FindChild("SwitchBtn");
    if (Engine::GameObject* button = m_switch.Get()) {
        UIHelper::AddButtonListener(button->GetComponent<Engine::Button>(), [this] {
            if (GameLogic::Instance()->ThreeBallUsed) {
                (void)SwitchThreeBubble();
            } else {
                (void)SwitchBubble();
            }
        });
    } else {
        DebugUtils::LogError(DebugType::UI, "the level screen's bottom panel has no swap button");
    }
    auto* cache = AddressablePreload::Instance();
    auto asset = cache != nullptr ? cache->GetAsset<Engine::TextAsset>("GameBooster") : nullptr;
    auto made = asset != nullptr ? Engine::Template::Parse(asset->text(), "GameBooster") : nullptr;
    if (!made) {
        DebugUtils::LogError(DebugType::UI, "the level screen has no template GameBooster");
        return;
    }
    for (int i = 0; i < kBoosterCount; ++i) {
        if (Engine::GameObject* slot = root->FindChild("Boosters/Slot" + std::to_string(i))) {
            m_boosters[i] = made->Instantiate(slot)->AddComponent<GameBooster>();
        } else {
            DebugUtils::LogError(DebugType::UI, "the level screen lacks booster slot " + std::to_string(i));
        }
    }
}

void GameBottomUI::InitBooster() {
    const std::vector<const DRBooster*> rows = GameBooster::InLevelBoosterRows();
    for (int i = 0; i < kBoosterCount; ++i) {
        if (GameBooster* button = m_boosters[i].Get()) {
            // A missing row leaves its button locked.
            button->Init(static_cast<std::size_t>(i) < rows.size() ? rows[static_cast<std::size_t>(i)] : nullptr);
        }
    }
}

Engine::GameObject* GameBottomUI::Slot(int index) const {
    return index >= 0 && index < 3 ? m_slots[index].Get() : nullptr;
}

GameBooster* GameBottomUI::Booster(int index) const {
    return index >= 0 && index < kBoosterCount ? m_boosters[index].Get() : nullptr;
}

bool GameBottomUI::SwitchBubble() {
    return Switch();
}

bool GameBottomUI::SwitchThreeBubble() {
    return Switch();
}

bool GameBottomUI::Switch() {
    GameLogic* logic = GameLogic::Instance();
    Bubble* old = logic->ReadyBubble();
    if (m_switching || logic->BallNum() <= 1 || old == nullptr || !old->BubbleSwitchable()) {
        return false;
    }
    SoundExtension::PlayUISound(GameEntry::Sound, UISoundId::SwapBubble);
    if (!logic->LaunchBubble()) {
        return false;
    }
    logic->AddBubble(old);
    m_switching = true;
    m_move = StartRoutine(SwitchMove());
    return true;
}

Engine::Routine GameBottomUI::SwitchMove() {
    GameLogic* logic = GameLogic::Instance();
    struct Move {
        Engine::WeakRef<Bubble> bubble;
        Engine::Vec3 from;
        float fromScale;
        float toScale;
    };
    std::vector<Move> moves;
    const auto add = [&](Bubble* b, Engine::GameObject* slot, float scale) {
        if (b != nullptr && slot != nullptr) {
            b->gameObject()->SetParent(slot, true);
            moves.push_back({b, b->transform().localPosition, b->transform().localScale.x, scale});
        }
    };
    add(logic->ReadyBubble(), Slot(0), 1.0f);
    const std::vector<Bubble*> waiting = logic->ShootBubbleList();
    const float scales[] = {Config::WaitBubble1Scale, Config::WaitBubble2Scale};
    for (std::size_t i = 0; i < waiting.size() && i < 2; ++i) {
        add(waiting[i], Slot(static_cast<int>(i) + 1), scales[i]);
    }
    for (float t = 0; t < kSwitchTime;) {
        co_await Engine::NextFrame{};
        t += Engine::Time::deltaTime();
        const float u = std::min(t / kSwitchTime, 1.0f);
        for (const Move& m : moves) {
            if (Bubble* b = m.bubble.Get()) {
                b->transform().localPosition = m.from * (1.0f - u);
                b->SetScale(m.fromScale + (m.toScale - m.fromScale) * u);
            }
        }
    }
    m_switching = false;
    logic->LaunchBubbleEnd();
}

void GameBottomUI::StopSwitch() {
    if (m_switching) {
        StopRoutine(m_move);
        m_switching = false;
        GameLogic::Instance()->LaunchBubbleEnd();
    }
}

} // namespace Korvani::Plinthra
