/*
 * Binds an in-level booster row to a button and carries a tap through to the board. The level
 * screen passes a row to Init, which shows either the lock or the icon and stock; until then the
 * button has no row and its handlers return early. A tap goes through BtnClicked, which checks the
 * tutorial and the board before choosing a method by booster id. Stock is kept in BoosterManager
 * and the "used" marks in GameLogic, so the button only holds its row and the teaching flag. While
 * that flag is set, uses neither need nor change the stock.
 */
#include "levelscreens/GameBooster.h"

#include "board/BoardEvents.h"
#include "board/BoosterManager.h"
#include "board/Bubble.h"
#include "board/GameLogic.h"
#include "forms/AddressableManager.h"
#include "forms/UIExtension.h"
#include "forms/UIHelper.h"
#include "frame/DebugUtils.h"
#include "frame/GameEntry.h"
#include "frame/Global.h"
#include "frame/SoundExtension.h"
#include "frame/UIFormId.h"
#include "frame/datatable/DRBooster.h"
#include "levelscreens/LevelScreenEvents.h"
#include "map/MapEvents.h"
#include "platform/core/Screen.h"
#include "platform/framework/DataTable.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "services/analytics/AnalyticsSenders.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>

namespace Korvani::Plinthra {

namespace {

// With no event manager there is nobody to hand the event to, so its contents are cleared here
// instead.
void Fire(Framework::GameEventArgs* e) {
    if (auto* events = Framework::Events()) {
        events->Fire(nullptr, e);
    } else {
        e->Clear();
    }
}

void SetShown(Engine::GameObject* object, bool shown) {
    if (object != nullptr) {
        object->SetActive(shown);
    }
}

// The booster id a tutorial trigger "2_<id>" names, or 0 for any other trigger.
int TeachTarget(std::string_view trigger) {
    // The id must be a whole number between the first and second underscore: "2_101" and "2_101_3"
    // both give 101, while "2_", "2_10x", "3_101" and a number too large for an int give 0.
    const auto cut = trigger.find('_');
    if (trigger.empty() || cut == std::string_view::npos || trigger.substr(0, cut) != "2") {
        return 0;
    }
    std::string_view second = trigger.substr(cut + 1);
    second = second.substr(0, second.find('_'));
    int id = 0;
    const auto [end, ec] = std::from_chars(second.data(), second.data() + second.size(), id);
    return ec == std::errc{} && end == second.data() + second.size() ? id : 0;
}

} // namespace

// The handlers are subscribed before a row is bound, which is why they test config first. A
// missing part is logged, and the later methods check the parts before using them.
void GameBooster::Awake() {
    Engine::GameObject* root = gameObject();
    if (Engine::GameObject* node = root->FindChild("Booster")) {
        booster = node->GetComponent<Engine::Image>();
        boosterNode = node->GetComponent<Engine::Button>();
        if (Engine::GameObject* num = node->FindChild("Num")) {
            boosterNum = num->GetComponent<Engine::Label>();
        }
    }
    boosterBg = root->FindChild("Bg");
    boosterLock = root->FindChild("Lock");
    if (!booster || !boosterNode || !boosterNum || !boosterBg || !boosterLock) {
        DebugUtils::LogError(DebugType::UI, "a booster button lacks its icon, button, count, background or lock");
    }
    m_events.On<BuyBoosterEventArgs>([this](void* sender, BuyBoosterEventArgs& e) { BuyBooster(sender, e); });
    m_events.On<TextTeachTriggerEventArgs>(
        [this](void* sender, TextTeachTriggerEventArgs& e) { TriggerTeach(sender, e); });
    InitScale();
}

void GameBooster::OnDestroy() {
    // The handlers capture this button, so they have to go before it does.
    m_events.Clear();
}

// The first test divides whole numbers, so anything below 2:1 keeps scale 1. A 1080 by 2340 screen
// gives ratio 2.1667, and 0.3889 / 0.3889 * 0.33 + 1 = 1.33. Exactly 2:1 already gives about 1.19,
// so the scale steps up there and does not grow smoothly from 1.
float GameBooster::ScaleFor(int width, int height) {
    if (width <= 0 || height / width < 2) {
        return 1.0f;
    }
    const float ratio = static_cast<float>(height) / static_cast<float>(width);
    return (ratio - 1.7777778f) / 0.38888896f * 0.33f + 1.0f;
}

void GameBooster::InitScale() {
    const float s = ScaleFor(Engine::Screen::width(), Engine::Screen::height());
    transform().localScale = {s, s, s};
}

std::vector<const DRBooster*> GameBooster::InLevelBoosterRows() {
    auto* tables = GameEntry::DataTable;
    const auto* table = tables != nullptr ? tables->GetDataTable<DRBooster>() : nullptr;
    if (table == nullptr) {
        DebugUtils::LogError(DebugType::UI, "the booster buttons have no booster table");
        return {};
    }
    std::vector<const DRBooster*> rows;
    for (const DRBooster* row : table->GetAllDataRows()) {
        if (row->Type() == 1) {
            rows.push_back(row);
        }
    }
    // Sorting ties a button's place to the booster id, whatever order the table returns its rows
    // in.
    std::sort(rows.begin(), rows.end(), [](const DRBooster* a, const DRBooster* b) { return a->Id() < b->Id(); });
    return rows;
}

void GameBooster::Init(const DRBooster* row) {
    config = row;
    isTeachGo = false;
    // Either the manager's unlock or the level is enough. The level test is strict: a row with
    // unlock level 10 opens by level at 11, not at 10.
    const bool available = row != nullptr && (BoosterManager::Instance()->IsBoosterUnlock(row->Id()) ||
                                              row->UnlockLevel() < Global::Level);
    if (!available) {
        SetShown(boosterLock.Get(), true);
        // The count sits under the same node as the button, so hiding the node hides both.
        SetShown(boosterNode.Get() != nullptr ? boosterNode->gameObject() : nullptr, false);
        SetShown(boosterBg.Get(), false);
        return;
    }
    if (Engine::Image* icon = booster.Get()) {
        icon->SetSpriteByKey(row->Icon());
    }
    RefreshBoosterNum();
    SetShown(boosterLock.Get(), false);
    SetShown(boosterNode.Get() != nullptr ? boosterNode->gameObject() : nullptr, true);
    SetShown(boosterBg.Get(), true);
    UIHelper::AddButtonListener(
        boosterNode.Get(), [this] { BtnClicked(); }, false, true, true);
}

void GameBooster::RefreshBoosterNum() {
    Engine::Label* label = boosterNum.Get();
    if (label == nullptr || config == nullptr) {
        return;
    }
    const int count = BoosterManager::Instance()->GetBoosterCount(config->Id());
    // An empty stock shows "+", and a tap then opens the shop for the four boosters handled here.
    label->text = count <= 0 ? std::string("+") : std::to_string(count);
}

void GameBooster::BuyBooster(void*, BuyBoosterEventArgs& e) {
    if (config != nullptr && e.configId == config->Id()) {
        RefreshBoosterNum();
    }
}

// Answers only for its own booster: marks the button as the one being taught, which lets its tap
// through BtnClicked, and sends back its position.
void GameBooster::TriggerTeach(void*, TextTeachTriggerEventArgs& e) {
    if (config == nullptr || TeachTarget(e.trigger) != config->Id()) {
        return;
    }
    // A locked button shows only its lock and cannot be used: it does not answer.
    if (!gameObject()->activeInHierarchy() || boosterNode.Get() == nullptr ||
        !boosterNode->gameObject()->activeInHierarchy()) {
        return;
    }
    isTeachGo = true;
    auto* answer = TextTeachPosEventArgs::Acquire();
    answer->pos = transform().position();
    Fire(answer);
}

// During a tutorial only the button that answered the trigger reacts. The teaching step is
// announced as ended before the board is asked whether it can take a booster.
void GameBooster::BtnClicked() {
    GameLogic* logic = GameLogic::Instance();
    if (config == nullptr || (logic->Teaching && !isTeachGo)) {
        return;
    }
    if (logic->Teaching) {
        Fire(TextTeachEndEventArgs::Acquire());
    }
    if (!logic->CanUseBooster()) {
        return;
    }
    switch (config->Id()) {
    case kColorBall:
        ColorBallBtnClicked();
        break;
    case kGuideLine:
        GuideLineBtnClicked();
        break;
    case kThreeBall:
        ThreeBallBtnClicked();
        break;
    case kDragonEgg:
        DragonEggBtnClicked();
        break;
    default:
        DebugUtils::LogError(DebugType::UI, "booster " + std::to_string(config->Id()) + " has no in-level use");
        break;
    }
}

// With 3 in stock, putting the booster on leaves 2 and taking it off returns to 3; in a tutorial
// it stays at 3 throughout. The stock and bubble checks come before putOn, so a refused tap
// changes nothing on the board and costs nothing.
void GameBooster::ToggleBallBooster(bool used, const std::function<void()>& putOn, const std::function<void()>& takeOff,
                                    std::optional<UISoundId> sound) {
    GameLogic* logic = GameLogic::Instance();
    int change = 0;
    if (used) {
        takeOff();
        if (Bubble* ready = logic->ReadyBubble()) {
            ready->SetStandardBubbleImg();
        }
        Fire(GameFormUpdateReadyBubbleEventArgs::Acquire());
        change = 1;
    } else {
        if (!isTeachGo && BoosterManager::Instance()->GetBoosterCount(config->Id()) <= 0) {
            OpenShop();
            return;
        }
        if (!logic->BubbleSwitchable()) {
            return;
        }
        putOn();
        if (sound) {
            (void)SoundExtension::PlayUISound(GameEntry::Sound, *sound);
        }
        change = -1;
    }
    if (!isTeachGo) {
        BoosterManager::Instance()->AddBooster(config->Id(), change);
    }
    RefreshBoosterNum();
}

void GameBooster::ColorBallBtnClicked() {
    GameLogic* logic = GameLogic::Instance();
    ToggleBallBooster(
        logic->ColorBallUsed, [logic] { logic->SetColorBubble(); }, [logic] { logic->ColorBallUsed = false; },
        UISoundId::ColorBallReady);
}

void GameBooster::DragonEggBtnClicked() {
    GameLogic* logic = GameLogic::Instance();
    ToggleBallBooster(
        logic->DragonEggUsed, [logic] { logic->SetDragonBubble(); }, [logic] { logic->DragonEggUsed = false; },
        std::nullopt);
}

void GameBooster::GuideLineBtnClicked() {
    GameLogic* logic = GameLogic::Instance();
    // The guide line cannot be taken back, so a second tap must stop here before it takes another
    // from stock.
    if (logic->GuideLineUsed()) {
        return;
    }
    if (!isTeachGo && BoosterManager::Instance()->GetBoosterCount(kGuideLine) <= 0) {
        OpenShop();
        return;
    }
    logic->GuideLineUsed(true);
    if (!isTeachGo) {
        BoosterManager::Instance()->AddBooster(kGuideLine, -1);
    }
    RefreshBoosterNum();
    if (!isTeachGo) {
        LogUse();
    }
    auto* e = GameFormUpdateReadyBubbleEventArgs::Acquire();
    e->color = -1;
    Fire(e);
}

void GameBooster::ThreeBallBtnClicked() {
    GameLogic* logic = GameLogic::Instance();
    if (logic->ThreeBallUsed) {
        return;
    }
    if (!isTeachGo && BoosterManager::Instance()->GetBoosterCount(kThreeBall) <= 0) {
        OpenShop();
        return;
    }
    // Set before the event goes out, so a listener that reads the mark already finds three-ball
    // mode. It also stops a second tap from costing another.
    logic->ThreeBallUsed = true;
    if (!isTeachGo) {
        BoosterManager::Instance()->AddBooster(kThreeBall, -1);
    }
    RefreshBoosterNum();
    if (!isTeachGo) {
        LogUse();
    }
    Fire(GameFormChangeToThreeBallEventArgs::Acquire());
}

// The button's own row goes along as the form's data, so the shop knows which booster ran out.
void GameBooster::OpenShop() {
    (void)UIExtension::OpenUIForm(GameEntry::UI, UIFormId::BuyMultiBoosterForm, config);
}

void GameBooster::LogUse() const {
    // Needs a bound row; BtnClicked has checked that before it calls the methods that report a
    // use.
    AnalyticsSenders::RecUse(config->Id());
}

} // namespace Korvani::Plinthra
