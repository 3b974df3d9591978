#include "levelscreens/GameForm.h"

#include "board/Bubble.h"
#include "board/GameFormMoveBubbleEventArgs.h"
#include "board/GameFormPurchaseContinueEventArgs.h"
#include "board/GameFormShootLaunchBubbleEventArgs.h"
#include "board/GameFormShowExtraScoreEventArgs.h"
#include "board/GameFormUpdateReadyBubbleEventArgs.h"
#include "board/GameLogic.h"
#include "board/StartGameEventArgs.h"
#include "board/effects/BoardEffects.h"
#include "board/effects/ExtraScore.h"
#include "board/effects/GuideLinePoint.h"
#include "forms/AddressablePreload.h"
#include "forms/MaskForm.h"
#include "forms/UIExtension.h"
#include "forms/UIHelper.h"
#include "frame/Config.h"
#include "frame/DebugUtils.h"
#include "frame/GMConfigManager.h"
#include "frame/GameEntry.h"
#include "frame/UIFormId.h"
#include "levelscreens/GameBooster.h"
#include "platform/assets/Asset.h"
#include "platform/core/Time.h"
#include "platform/templates/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace Korvani::Plinthra {

namespace {

void EmptyLayer(Engine::GameObject* layer, std::initializer_list<const Engine::GameObject*> keep) {
    if (layer == nullptr) {
        return;
    }
    const std::vector<Engine::GameObject*> children = layer->children();
    for (Engine::GameObject* child : children) {
        if (std::find(keep.begin(), keep.end(), child) == keep.end() && !child->isDestroying()) {
            // Out of the layer at once, so the board built right after is the layer's only content.
            child->SetActive(false);
            Engine::GameObject::Destroy(child);
        }
    }
}

// The preloaded template `key`; null (logged) without it.
std::shared_ptr<const Engine::Template> LoadTemplate(const char* key) {
    auto* cache = AddressablePreload::Instance();
    auto asset = cache != nullptr ? cache->GetAsset<Engine::TextAsset>(key) : nullptr;
    auto made = asset != nullptr ? Engine::Template::Parse(asset->text(), key) : nullptr;
    if (!made) {
        DebugUtils::LogError(DebugType::UI, std::string("the level screen has no template ") + key);
    }
    return made;
}

} // namespace

GameForm* GameForm::Current() {
    if (GameEntry::UI == nullptr) {
        return nullptr;
    }
    return dynamic_cast<GameForm*>(UIExtension::GetUIForm(GameEntry::UI, UIFormId::GameForm));
}

void GameForm::OnInit(const std::any& userData) {
    FormBase::OnInit(userData);
    Engine::GameObject* root = gameObject();
    m_bubbleLayer = root->FindChild("BubbleNode/Bubble");
    if (Engine::GameObject* layer = m_bubbleLayer.Get()) {
        m_smokeLayer = layer->FindChild("Smoke");
        m_cannonLayer = layer->FindChild("Cannon");
        m_line = layer->FindChild("line");
    }
    m_bot = root->FindChild("SafeArea/Bot");
    const char* slotPaths[] = {"Bottom/Slot0", "Bottom/Slot1", "Bottom/Slot2"};
    for (int i = 0; i < 3; ++i) {
        m_slots[i] = root->FindChild(slotPaths[i]);
    }
    m_pass = root->FindChild("PassBtn");
    m_effectLayer = root->FindChild("Effect");
    if (Engine::GameObject* pass = m_pass.Get()) {
        UIHelper::AddButtonListener(pass->GetComponent<Engine::Button>(), [] { GameLogic::Instance()->Pass(); });
    }
    if (!m_bubbleLayer || !m_smokeLayer || !m_cannonLayer || !m_line || !m_bot || !m_slots[0] || !m_slots[1] ||
        !m_slots[2] || !m_pass) {
        DebugUtils::LogError(DebugType::UI,
                             "the level screen's template " + AssetName() +
                                 " lacks a board layer, the bottom line, a shooter slot or the pass button");
    }
    MakeBoosters();
    MakeGuideLine();
}

void GameForm::MakeBoosters() {
    const auto button = LoadTemplate("GameBooster");
    for (int i = 0; button && i < kBoosterCount; ++i) {
        if (Engine::GameObject* slot = gameObject()->FindChild("Bottom/Boosters/Slot" + std::to_string(i))) {
            m_boosters[i] = button->Instantiate(slot)->AddComponent<GameBooster>();
        } else {
            DebugUtils::LogError(DebugType::UI, "the level screen lacks booster slot " + std::to_string(i));
        }
    }
}

GameBooster* GameForm::Booster(int index) const {
    return index >= 0 && index < kBoosterCount ? m_boosters[index].Get() : nullptr;
}

void GameForm::InitBooster() {
    const std::vector<const DRBooster*> rows = GameBooster::InLevelBoosterRows();
    for (int i = 0; i < kBoosterCount; ++i) {
        if (GameBooster* button = m_boosters[i].Get()) {
            // A missing row leaves its button locked.
            button->Init(static_cast<std::size_t>(i) < rows.size() ? rows[static_cast<std::size_t>(i)] : nullptr);
        }
    }
}

void GameForm::MakeGuideLine() {
    // The dots' component type comes with the board's effects, which may not have been loaded yet.
    BoardEffects::RegisterTemplateTypes();
    m_guideDots.clear();
    const auto point = LoadTemplate("GuideLinePoint");
    for (int i = 0; point && m_line && i < Config::GuidelinePointNum; ++i) {
        GuideLinePoint* dot = point->Instantiate(m_line.Get())->GetComponent<GuideLinePoint>();
        if (dot == nullptr) {
            DebugUtils::LogError(DebugType::UI, "the guide line's dot template has no GuideLinePoint");
            return;
        }
        dot->Init();
        m_guideDots.emplace_back(dot);
    }
}

void GameForm::RefreshGuideLine(int color) {
    GameLogic* logic = GameLogic::Instance();
    if (const Bubble* ready = logic->ReadyBubble(); ready != nullptr && ready->Color() > 0) {
        color = ready->Color();
    }
    int type = 3;
    if (color > 0) {
        type = logic->GuideLineUsed() ? 2 : 1;
        if (color > 5) {
            color = 1;
        }
    }
    for (const auto& weak : m_guideDots) {
        if (GuideLinePoint* dot = weak.Get()) {
            dot->SetSprite(color, type);
        }
    }
}

void GameForm::ShowExtraScore(int score, Engine::Vec3 pos, float delayTM) {
    Engine::GameObject* layer = m_effectLayer.Get();
    const auto& item = GameLogic::Instance()->extraScore;
    if (layer == nullptr || !item) {
        return;
    }
    Engine::GameObject* made = item->Instantiate(layer);
    made->transform().SetPosition(pos);
    if (ExtraScore* popup = made->GetComponent<ExtraScore>()) {
        popup->ShowExtraScore(score, delayTM);
    } else {
        Engine::GameObject::Destroy(made);
    }
}

Engine::GameObject* GameForm::Slot(int index) const {
    return index >= 0 && index < 3 ? m_slots[index].Get() : nullptr;
}

void GameForm::OnOpen(const std::any& userData) {
    FormBase::OnOpen(userData);
    MaskForm::Hide();
    UIExtension::CloseUIForm(GameEntry::UI, UIFormId::LoadSceneForm);
    if (Engine::GameObject* pass = m_pass.Get()) {
        pass->SetActive(GMConfigManager::IsOpen());
    }
    GameLogic* logic = GameLogic::Instance();
    // The form has just been stretched over its group: lay it out before reading where its bottom line is.
    Engine::UiSystem::Layout();
    if (Engine::GameObject* bot = m_bot.Get()) {
        logic->ViewBot = bot->transform().position().y;
    }
    m_events.Clear();
    m_events.On<StartGameEventArgs>([this](void*, StartGameEventArgs&) { RefreshUI(); });
    m_events.On<GameFormMoveBubbleEventArgs>([this](void*, GameFormMoveBubbleEventArgs&) { OnMoveBubble(); });
    m_events.On<GameFormShootLaunchBubbleEventArgs>(
        [this](void*, GameFormShootLaunchBubbleEventArgs&) { OnShootLaunchBubble(); });
    m_events.On<GameFormPurchaseContinueEventArgs>(
        [this](void*, GameFormPurchaseContinueEventArgs&) { OnPurchaseContinue(); });
    m_events.On<GameFormUpdateReadyBubbleEventArgs>(
        [this](void*, GameFormUpdateReadyBubbleEventArgs& e) { RefreshGuideLine(e.color); });
    m_events.On<GameFormShowExtraScoreEventArgs>(
        [this](void*, GameFormShowExtraScoreEventArgs& e) { ShowExtraScore(e.score, e.pos, e.delayTM); });
    RefreshUI();
    InitBooster();
}

void GameForm::OnClose(bool isShutdown, const std::any& userData) {
    m_events.Clear();
    StopAllRoutines();
    if (m_launching) {
        // A move cut short must not leave the shooter locked for the next level.
        m_launching = false;
        GameLogic::Instance()->LaunchBubbleEnd();
    }
    FormBase::OnClose(isShutdown, userData);
}

void GameForm::RefreshUI() {
    GameLogic* logic = GameLogic::Instance();
    logic->DisableTouch();
    Engine::GameObject* smoke = m_smokeLayer.Get();
    Engine::GameObject* cannon = m_cannonLayer.Get();
    EmptyLayer(smoke, {});
    EmptyLayer(m_bubbleLayer.Get(), {m_line.Get(), smoke, cannon});
    EmptyLayer(cannon, {});
    if (logic->GetLevelData().BubbleMap.empty()) {
        // Opened outside a level: nothing to build.
        return;
    }
    logic->CreateGameBubbles(m_bubbleLayer.Get(), smoke, cannon);
    logic->CreateShootBubble(Slot(0));
    logic->CreateWaitBubble(Slot(1), Slot(2));
    RefreshGuideLine(0);
}

void GameForm::OnMoveBubble() {
    // The board raised the mask for this move.
    MaskForm::Hide();
    GameLogic::Instance()->ResetCurrentRowTotal();
}

void GameForm::OnPurchaseContinue() {
    // The bought shots need a shooter again: a new ready bubble and the waiting one(s).
    GameLogic* logic = GameLogic::Instance();
    logic->CreateShootBubble(Slot(0));
    logic->CreateWaitBubble(Slot(1), Slot(2));
    if (logic->ThreeBallUsed) {
        logic->CreateWaitBubble(Slot(1), Slot(2));
    }
    RefreshGuideLine(0);
}

void GameForm::OnShootLaunchBubble() {
    GameLogic* logic = GameLogic::Instance();
    Bubble* ready = logic->ReadyBubble();
    if (ready == nullptr) {
        if (!logic->LaunchBubble() || logic->ReadyBubble() == nullptr) {
            return;
        }
        m_launching = true;
        StartRoutine(MoveIntoLauncher(logic->ReadyBubble(), true));
    } else if (!ready->Falling()) {
        // The board has already brought the next bubble up for its reward shots; only move it into place.
        StartRoutine(MoveIntoLauncher(ready, false));
    }
}

Engine::Routine GameForm::MoveIntoLauncher(Engine::WeakRef<Bubble> bubble, bool launched) {
    Engine::GameObject* slot = Slot(0);
    if (Bubble* b = bubble.Get(); slot != nullptr && b != nullptr) {
        b->gameObject()->SetParent(slot, true);
        const Engine::Vec3 from = b->transform().localPosition;
        for (float t = 0; t < kLaunchMoveTime;) {
            co_await Engine::NextFrame{};
            t += Engine::Time::deltaTime();
            b = bubble.Get();
            // A bubble that has left the launcher meanwhile (a reward shot) is the board's again.
            if (b == nullptr || b->Falling() || b != GameLogic::Instance()->ReadyBubble()) {
                b = nullptr;
                break;
            }
            b->transform().localPosition = from * (1.0f - std::min(t / kLaunchMoveTime, 1.0f));
        }
        if (b != nullptr) {
            b->SetScale(1.0f);
            RefreshGuideLine(0);
        }
    }
    if (launched) {
        m_launching = false;
        GameLogic::Instance()->LaunchBubbleEnd();
    }
}

void GameForm::OnApplicationPause(bool paused) {
    GameLogic* logic = GameLogic::Instance();
    const auto now = static_cast<float>(Engine::Time::time());
    if (paused) {
        logic->PauseStartTime = now;
    } else if (logic->IsPlaying() && logic->PauseStartTime != 0.0f) {
        logic->PauseDuration += now - logic->PauseStartTime;
    }
}

} // namespace Korvani::Plinthra
