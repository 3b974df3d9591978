#include "levelscreens/GameSkillBtn.h"

#include "board/BoardEvents.h"
#include "board/GameLogic.h"
#include "board/LevelData.h"
#include "forms/MaskForm.h"
#include "forms/UIExtension.h"
#include "forms/UIFormStateManger.h"
#include "forms/UIFormStateType.h"
#include "forms/UIHelper.h"
#include "frame/DebugUtils.h"
#include "frame/GameEntry.h"
#include "frame/SoundExtension.h"
#include "frame/UIFormId.h"
#include "levelscreens/LevelScreenEvents.h"
#include "platform/core/Time.h"
#include "platform/framework/GameEvent.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <utility>

namespace Korvani::Plinthra {

void GameSkillBtn::Awake() {
    Engine::GameObject* root = gameObject();
    if (Engine::GameObject* fill = root->FindChild("Fill")) {
        m_fill = fill->GetComponent<Engine::Image>();
    }
    if (Engine::GameObject* num = root->FindChild("Num")) {
        m_num = num->GetComponent<Engine::Label>();
    }
    UIHelper::AddButtonListener(root->GetComponent<Engine::Button>(), [this] { BtnClicked(); });
    m_events.On<GameFormChargeSkillEventArgs>([this](void*, GameFormChargeSkillEventArgs& e) {
        if (e.color == m_index + 1) {
            AddCharge(1);
        }
    });
    m_events.On<GameFormFillSkillEventArgs>([this](void*, GameFormFillSkillEventArgs& e) {
        if (e.color == m_index + 1) {
            AddCharge(m_need);
        }
    });
    m_events.On<GameFormEmptyAllSkillsEventArgs>([this](void*, GameFormEmptyAllSkillsEventArgs&) { Empty(); });
    m_events.On<TextTeachTriggerEventArgs>([this](void*, TextTeachTriggerEventArgs& e) { TriggerTeach(e.trigger); });
    m_events.On<TextTeachEndEventArgs>([this](void*, TextTeachEndEventArgs&) { m_teachTarget = false; });
}

void GameSkillBtn::TriggerTeach(const std::string& trigger) {
    m_teachTarget = false;
    const auto cut = trigger.find('_');
    if (cut == std::string::npos || trigger.compare(0, cut, "1") != 0 || !gameObject()->activeInHierarchy()) {
        return;
    }
    const std::string number = trigger.substr(cut + 1, trigger.find('_', cut + 1) - cut - 1);
    int n = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), n);
    if (ec != std::errc{} || end != number.data() + number.size() || n != m_index + 1) {
        return;
    }
    m_teachTarget = true;
    auto* answer = TextTeachPosEventArgs::Acquire();
    answer->pos = transform().position();
    if (auto* events = Framework::Events()) {
        events->Fire(this, answer);
    } else {
        answer->Clear();
    }
}

void GameSkillBtn::OnDestroy() {
    m_events.Clear();
    Stop();
}

void GameSkillBtn::Stop() {
    StopAllRoutines();
    if (m_maskHeld) {
        m_maskHeld = false;
        MaskForm::Hide();
    }
}

void GameSkillBtn::Init(int index, const LevelData& level) {
    m_index = index;
    const auto at = static_cast<std::size_t>(index);
    const bool shown = at < level.Skill.size() && level.Skill[at] == 1;
    m_need = at < level.SkillChargeNum.size() ? std::max(level.SkillChargeNum[at], 0) : 0;
    if (shown && m_need == 0) {
        DebugUtils::LogError(DebugType::UI, "level " + std::to_string(level.Level) + " has skill " +
                                                std::to_string(index) + " without a charge count");
    }
    m_charge = 0;
    gameObject()->SetActive(shown);
    Refresh();
}

void GameSkillBtn::AddCharge(int charges) {
    if (m_need <= 0 || IsFull() || !gameObject()->activeInHierarchy()) {
        return;
    }
    m_charge = std::min(m_charge + charges, m_need);
    Refresh();
    if (!IsFull()) {
        return;
    }
    SoundExtension::PlayUISound(GameEntry::Sound, UISoundId::SkillFull);
    GameLogic* logic = GameLogic::Instance();
    if (logic->FirstCharge()) {
        logic->FirstCharge(false);
        if (auto* states = UIFormStateManger::Instance()) {
            states->PushState(UIFormStateType::TextTeachFormState, true);
        }
    }
}

void GameSkillBtn::Empty() {
    m_charge = 0;
    Refresh();
}

void GameSkillBtn::Refresh() {
    if (Engine::Image* fill = m_fill.Get()) {
        fill->fillAmount = m_need > 0 ? static_cast<float>(m_charge) / static_cast<float>(m_need) : 0.0f;
    }
    if (Engine::Label* num = m_num.Get()) {
        num->SetText(IsFull() ? std::string() : std::to_string(m_charge) + "/" + std::to_string(m_need));
    }
}

void GameSkillBtn::BtnClicked() {
    GameLogic* logic = GameLogic::Instance();
    if (logic->Teaching) {
        if (!m_teachTarget) {
            return;
        }
        m_teachTarget = false;
        SoundExtension::PlayUISound(GameEntry::Sound, UISoundId::ButtonClick);
        if (auto* events = Framework::Events()) {
            events->Fire(this, TextTeachEndEventArgs::Acquire());
        }
    }
    if (!IsFull()) {
        const std::pair<int, bool> offer{kFirstSkillBoosterId + m_index, logic->Teaching};
        if (!UIExtension::OpenUIForm(GameEntry::UI, UIFormId::BuyBoosterForm, offer)) {
            DebugUtils::LogError(DebugType::UI, "the skill shop did not open for skill " + std::to_string(m_index));
        }
        return;
    }
    if (m_maskHeld || !logic->CanUseSkill() || logic->BallNum() <= 0) {
        return;
    }
    logic->UseSkillNum(logic->UseSkillNum() + 1);
    Empty();
    MaskForm::Show();
    m_maskHeld = true;
    StartRoutine(UseSkill());
}

Engine::Routine GameSkillBtn::UseSkill() {
    GameLogic* logic = GameLogic::Instance();
    Engine::GameObject* flying = nullptr;
    Engine::Vec3 from = transform().position();
    if (Engine::GameObject* layer = effectLayer.Get(); layer != nullptr && logic->starItem) {
        flying = GameLogic::SpawnEffect(logic->starItem, layer, {}, kUseTime + 0.1f);
        if (flying != nullptr) {
            flying->transform().SetPosition(from);
        }
    }
    Engine::WeakRef<Engine::GameObject> fly = flying;
    for (float t = 0; t < kUseTime;) {
        co_await Engine::NextFrame{};
        t += Engine::Time::deltaTime();
        Engine::GameObject* end = target.Get();
        if (Engine::GameObject* f = fly.Get(); f != nullptr && end != nullptr) {
            const float u = std::min(t / kUseTime, 1.0f);
            f->transform().SetPosition(from + (end->transform().position() - from) * u);
        }
    }
    if (Engine::GameObject* f = fly.Get()) {
        Engine::GameObject::Destroy(f);
    }
    logic->ChangeShootBubbleToSkillBubble(m_index + 1);
    m_maskHeld = false;
    MaskForm::Hide();
}

} // namespace Korvani::Plinthra
