#include "levelscreens/GameForm.h"

#include "board/GameLogic.h"
#include "board/StartGameEventArgs.h"
#include "forms/AddressableManager.h"
#include "forms/MaskForm.h"
#include "frame/DebugUtils.h"
#include "platform/core/Time.h"
#include "platform/templates/Template.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Korvani::Plinthra {

namespace {

Engine::WeakRef<GameForm>& OpenScreen() {
    static Engine::WeakRef<GameForm> screen;
    return screen;
}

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

} // namespace

GameForm* GameForm::Open() {
    auto asset = AddressableManager::LoadSys<Engine::TextAsset>(kAssetName);
    auto form = asset != nullptr ? Engine::Template::Parse(asset->text(), std::string(kAssetName)) : nullptr;
    if (!form) {
        DebugUtils::LogError(DebugType::UI, "the level screen cannot open: no template " + std::string(kAssetName));
        return nullptr;
    }
    Engine::GameObject* root = form->Instantiate(nullptr);
    auto* screen = root->AddComponent<GameForm>();
    screen->OnOpen(nullptr);
    return screen;
}

GameForm* GameForm::Current() {
    return OpenScreen().Get();
}

void GameForm::Awake() {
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
    if (!m_bubbleLayer || !m_smokeLayer || !m_cannonLayer || !m_line || !m_bot || !m_slots[0] || !m_slots[1] ||
        !m_slots[2]) {
        DebugUtils::LogError(DebugType::UI, "the level screen's template lacks a board layer or a shooter slot");
    }
    // The line below which a falling bubble counts as fallen, once the screen is laid out.
    Engine::UiSystem::Layout();
    if (Engine::GameObject* bot = m_bot.Get()) {
        GameLogic::Instance()->ViewBot = bot->transform().position().y;
    }
    OpenScreen() = this;
}

void GameForm::OnDestroy() {
    m_events.Clear();
}

Engine::GameObject* GameForm::Slot(int index) const {
    return index >= 0 && index < 3 ? m_slots[index].Get() : nullptr;
}

void GameForm::OnOpen(void*) {
    MaskForm::Hide();
    m_events.On<StartGameEventArgs>([this](void*, StartGameEventArgs&) { RefreshUI(); });
    RefreshUI();
}

void GameForm::RefreshUI() {
    GameLogic* logic = GameLogic::Instance();
    logic->DisableTouch();
    Engine::GameObject* smoke = m_smokeLayer.Get();
    Engine::GameObject* cannon = m_cannonLayer.Get();
    EmptyLayer(smoke, {});
    EmptyLayer(m_bubbleLayer.Get(), {m_line.Get(), smoke, cannon});
    EmptyLayer(cannon, {});
    logic->CreateGameBubbles(m_bubbleLayer.Get(), smoke, cannon);
    logic->CreateShootBubble(Slot(0));
    logic->CreateWaitBubble(Slot(1), Slot(2));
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

void GameForm::Close() {
    m_events.Clear();
    Engine::GameObject::Destroy(gameObject());
}

} // namespace Korvani::Plinthra
