/*
 * Binds a counter node and its label from a shop template, writes the save's gold into the label
 * and plays a short scale bounce on the node. Find has to run first, since the other methods reach
 * the node and label through the weak references it fills. Listen draws once and then redraws on
 * each gold event.
 */
#include "map/ShopGoldCounter.h"

#include "platform/scene/World.h"
#include "platform/templates/Template.h"
#include "platform/ui/Label.h"
#include "playerdata/PlayerDataEvents.h"
#include "playerdata/UserData.h"
#include "playerdata/UserDataManager.h"

#include <string>

namespace Korvani::Plinthra {

void ShopGoldCounter::Find(const Engine::TemplateInstance& refs) {
    m_node = refs.Child("GoldNode/GoldBg");
    m_text = refs.Child<Engine::Label>("GoldNode/GoldBg/Text");
}

void ShopGoldCounter::Listen() {
    Refresh();
    // Dropping the old subscription first keeps a repeated Listen from refreshing twice per event.
    m_events.Clear();
    m_events.On<UpdateGoldEventArgs>([this](void*, UpdateGoldEventArgs&) { Refresh(); });
}

void ShopGoldCounter::Refresh() {
    const auto save = UserDataManager::Instance()->HeldUserData();
    if (Engine::Label* label = m_text.Get(); label != nullptr && save != nullptr) {
        label->SetText(std::to_string(save->Gold()));
    }
}

void ShopGoldCounter::Pop() {
    Engine::GameObject* counter = m_node.Get();
    if (counter == nullptr || Engine::World::Get().activeSceneName().find("Game") == std::string::npos) {
        return;
    }
    // Ends a bounce still running, so two never fight over the scale.
    Stop();
    counter->SetActive(true);
    // Grows from 0.8 to 1.05 in 0.08 s, then settles at 1.0 in 0.12 s.
    counter->transform().localScale = {0.8f, 0.8f, 0.8f};
    m_goldSeq = Engine::Tweens::NewSequence(counter);
    m_goldSeq.Append(Engine::Tweens::Scale(counter, 1.05f, 0.08f));
    m_goldSeq.Append(Engine::Tweens::Scale(counter, 1.0f, 0.12f));
}

void ShopGoldCounter::Stop() {
    m_goldSeq.Kill();
    m_goldSeq = {};
    Engine::Tweens::Kill(m_node.Get());
}

void ShopGoldCounter::Hide() {
    if (Engine::GameObject* counter = m_node.Get()) {
        counter->SetActive(false);
    }
}

} // namespace Korvani::Plinthra
