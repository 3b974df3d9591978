/*
 * Drives one level button on the map: its number, stars, locked look and what a tap opens. Init
 * stores only the level's id, and config() looks the table row up again whenever it is needed. The
 * refresh methods and ShowEnter compare that id with the player's saved level, so a button without
 * a valid row stays inert. ShowEnter serves both taps and automatic entry, which differ in the
 * lottery detour and in the analytics.
 */
#include "map/LevelBtn.h"

#include "forms/UIExtension.h"
#include "forms/UIFormStateManger.h"
#include "forms/UIHelper.h"
#include "frame/Config.h"
#include "frame/DebugUtils.h"
#include "frame/GameEntry.h"
#include "frame/datatable/DRLevel.h"
#include "platform/framework/DataTable.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "playerdata/UserData.h"
#include "playerdata/UserDataManager.h"
#include "services/ads/GameAdManager.h"
#include "services/analytics/AnalyticsSenders.h"

#include <string>

namespace Korvani::Plinthra {
namespace {

// Null without a manager; the button then counts as locked and ShowEnter does nothing.
std::shared_ptr<UserData> Save() {
    UserDataManager* manager = UserDataManager::Instance();
    return manager != nullptr ? manager->GetUserData() : nullptr;
}

int Stars(int level) {
    UserDataManager* manager = UserDataManager::Instance();
    return manager != nullptr ? manager->GetLevelStar(level) : 0;
}

} // namespace

// A hard value of 1 selects the ordinary set and any other the hard set; a target of 1 selects the
// first picture and any other the second. So (1, 1) gives dtgk_ludian_guoguan_1 and (2, 3) gives
// dtgk_ludian_hard_2.
const char* LevelBtn::NormalSprite(int hard, int target) noexcept {
    if (hard == 1) {
        return target == 1 ? "dtgk_ludian_guoguan_1" : "dtgk_ludian_guoguan_2";
    }
    return target == 1 ? "dtgk_ludian_hard_1" : "dtgk_ludian_hard_2";
}

const char* LevelBtn::LockedSprite(int hard, int target) noexcept {
    if (hard == 1) {
        return target == 1 ? "dtgk_ludian_weikaiqi_1" : "dtgk_ludian_weikaiqi_2";
    }
    return target == 1 ? "dtgk_ludian_hard2_1" : "dtgk_ludian_hard2_2";
}

// Fills in only what is still empty, so references set beforehand are kept and a repeated Init
// does not add the stars twice.
void LevelBtn::FindParts() {
    if (!btn.Get()) {
        btn = gameObject()->GetComponent<Engine::Button>();
    }
    if (!level.Get()) {
        if (Engine::GameObject* label = gameObject()->FindChild("Level")) {
            level = label->GetComponent<Engine::Label>();
        }
    }
    if (stars.empty()) {
        for (const char* path : {"Stars/Star1", "Stars/Star2", "Stars/Star3"}) {
            if (Engine::GameObject* star = gameObject()->FindChild(path)) {
                stars.emplace_back(star);
            }
        }
    }
}

const DRLevel* LevelBtn::config() const {
    const auto* table = GameEntry::DataTable != nullptr ? GameEntry::DataTable->GetDataTable<DRLevel>() : nullptr;
    // An id of 0 marks a button without a level and is never looked up.
    return table != nullptr && m_levelId > 0 ? table->GetDataRow(m_levelId) : nullptr;
}

int LevelBtn::Id() const noexcept {
    return m_levelId;
}

bool LevelBtn::Interactable() const noexcept {
    const Engine::Button* button = btn.Get();
    return button != nullptr && button->interactable;
}

void LevelBtn::Init(const DRLevel* row) {
    FindParts();
    // Set before the null check, so a null row also clears the previous level and config() returns
    // null from then on.
    m_levelId = row != nullptr ? row->Id() : 0;
    if (row == nullptr) {
        return;
    }
    if (Engine::Label* number = level.Get()) {
        number->SetText(std::to_string(row->Id()));
    }
    gameObject()->SetName("LevelItem" + std::to_string(row->Id()));
    UIHelper::AddButtonListener(btn.Get(), [this] { ShowEnter(false); });
    // Both refreshes read the row through config(), so they must follow the assignment of
    // m_levelId.
    RefreshStar();
    RefreshBtnState();
}

void LevelBtn::RefreshStar() {
    const int best = config() != nullptr ? Stars(config()->Id()) : 0;
    for (std::size_t i = 0; i < stars.size(); ++i) {
        if (Engine::GameObject* star = stars[i].Get()) {
            // With a best result of 2, indexes 0 and 1 are lit and index 2 is switched off.
            star->SetActive(static_cast<int>(i) < best);
        }
    }
}

void LevelBtn::RefreshBtnState() {
    Engine::Button* button = btn.Get();
    if (button == nullptr || config() == nullptr) {
        return;
    }
    auto save = Save();
    // The player's current level is open as well as those below it: at saved level 7, button 7 can
    // be tapped and button 8 cannot.
    button->interactable = save != nullptr && save->Level() >= config()->Id();
    // The locked look stands in for a disabled sprite.
    if (auto* image = gameObject()->GetComponent<Engine::Image>()) {
        (void)image->SetSpriteByKey(button->interactable ? NormalSprite(config()->Hard(), config()->Tartget())
                                                         : LockedSprite(config()->Hard(), config()->Tartget()));
    }
    // An inactive button keeps its number hidden; OnEnable shows it later if the level is open.
    ShowLabel(button->interactable && gameObject()->activeSelf());
}

void LevelBtn::ShowLabel(bool show) {
    if (Engine::Label* number = level.Get()) {
        number->gameObject()->SetActive(show);
    }
}

void LevelBtn::OnEnable() {
    ShowLabel(Interactable());
}

void LevelBtn::OnDisable() {
    ShowLabel(false);
}

void LevelBtn::ShowEnter(bool isAuto) {
    auto save = Save();
    // Checked here as well as in the button state, because automatic entry does not depend on a
    // tap.
    if (save == nullptr || config() == nullptr || save->Level() < config()->Id()) {
        return;
    }
    const int id = config()->Id();
    GameAdManager* ads = GameAdManager::Instance();
    // The detour applies only to automatic entry into the level right after LOTTERY_START_LEVEL,
    // when the level before has stars, this one has none yet and a video is ready. If the constant
    // were 10, that would be level 11.
    if (isAuto && id == Config::LOTTERY_START_LEVEL + 1 && Stars(id - 1) > 0 && Stars(id) <= 0 && ads != nullptr &&
        ads->IsRewardVideoLoaded()) {
        if (UIFormStateManger* queue = UIFormStateManger::Instance()) {
            // The lottery is pushed first and the level's entry form after it, which carries the
            // level row along.
            queue->PushState(UIFormStateType::LotteryFormState);
            queue->PushState(UIFormStateType::EnterFormState, config());
        }
        return;
    }
    // A level is entered only with a life in hand; at zero the life shop opens instead.
    if (save->Life() > 0) {
        (void)UIExtension::OpenUIForm(GameEntry::UI, UIFormId::EnterForm, config());
        return;
    }
    (void)UIExtension::OpenUIForm(GameEntry::UI, UIFormId::BuyLifeForm);
    // Running out of lives is reported only for automatic entry, not for a player's tap.
    if (isAuto) {
        AnalyticsSenders::NoLifeLevel(save->Level());
    }
}

} // namespace Korvani::Plinthra
