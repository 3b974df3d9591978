/*
 * Shows one start booster and lets the player pick it, using the looks locked, stock, free, buy
 * and selected. Awake finds the parts, Init hides the extras and binds the buttons, and Refresh
 * gives the tray its booster row and level; later changes set the flags or the count and end in
 * RefreshState, which derives the look from them. Picked ids are kept in Global::StartBooster,
 * shared outside the tray, while m_count is the stock without the piece that is selected.
 */
#include "levelscreens/StartBoosterTray.h"

#include "board/BoosterManager.h"
#include "forms/UIExpand.h"
#include "forms/UIExtension.h"
#include "forms/UIHelper.h"
#include "frame/DebugUtils.h"
#include "frame/GameEntry.h"
#include "frame/Global.h"
#include "frame/LocalizationText.h"
#include "frame/TextId.h"
#include "frame/UIFormId.h"
#include "frame/UtilityToolsComponent.h"
#include "frame/datatable/DRBooster.h"
#include "map/MapEvents.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

#include <algorithm>
#include <string>

namespace Korvani::Plinthra {

namespace {

void Show(Engine::Component* c, bool shown) {
    if (c != nullptr) {
        c->gameObject()->SetActive(shown);
    }
}

void Show(Engine::GameObject* o, bool shown) {
    if (o != nullptr) {
        o->SetActive(shown);
    }
}

} // namespace

void StartBoosterTray::Awake() {
    Engine::GameObject* root = gameObject();
    if (Engine::GameObject* bg = root->FindChild("NumBg")) {
        m_propNumBg = bg;
        if (Engine::GameObject* num = bg->FindChild("Num")) {
            m_propNumLabel = num->GetComponent<Engine::Label>();
        }
    }
    // A missing child or component gives null here; Show and the accessors accept that, so a
    // template may lack some of these parts.
    const auto button = [root](const char* name) -> Engine::Button* {
        Engine::GameObject* o = root->FindChild(name);
        return o != nullptr ? o->GetComponent<Engine::Button>() : nullptr;
    };
    m_button = button("Button");
    m_addImage = button("Add");
    m_selectImg = button("Select");
    m_unselectImg = button("Unselect");
    m_lockBtn = button("Lock");
    if (Engine::GameObject* icon = root->FindChild("Icon")) {
        m_icon = icon->GetComponent<Engine::Image>();
    }
    // Purchases are announced to all listeners, so the tray reacts only when the id is that of its
    // own booster.
    m_events.On<BuyBoosterEventArgs>([this](void*, BuyBoosterEventArgs& e) {
        if (m_config != nullptr && e.configId == m_config->Id()) {
            // The selected piece is still in the manager's stock, so it is taken off here: 3 owned
            // with one selected shows as 2.
            m_count = BoosterManager::Instance()->GetBoosterCount(m_config->Id()) - (m_isSelect ? 1 : 0);
            RefreshState();
        }
    });
}

void StartBoosterTray::OnDestroy() {
    m_events.Clear();
}

Engine::GameObject* StartBoosterTray::addImage() const {
    return m_addImage.Get() != nullptr ? m_addImage->gameObject() : nullptr;
}

Engine::GameObject* StartBoosterTray::selectImg() const {
    return m_selectImg.Get() != nullptr ? m_selectImg->gameObject() : nullptr;
}

Engine::GameObject* StartBoosterTray::lockBtn() const {
    return m_lockBtn.Get() != nullptr ? m_lockBtn->gameObject() : nullptr;
}

void StartBoosterTray::Init() {
    // Puts the tray in a neutral state with no booster look chosen; Refresh must follow with a row
    // before a click does anything, since the click handler returns while m_config is null.
    Show(m_propNumBg.Get(), true);
    Show(m_addImage.Get(), false);
    Show(m_selectImg.Get(), false);
    Show(m_lockBtn.Get(), false);
    Show(m_button.Get(), false);
    m_isSelect = false;
    m_isTeaching = false;
    BindButtons();
}

void StartBoosterTray::BindButtons() {
    for (Engine::Button* b :
         {m_button.Get(), m_addImage.Get(), m_selectImg.Get(), m_unselectImg.Get(), m_lockBtn.Get()}) {
        // Every button leads to the same handler, which decides from the tray's state and not from
        // which picture was pressed.
        UIHelper::AddButtonListener(b, [this] { StartBoosterBtnClicked(); });
    }
}

void StartBoosterTray::Refresh(const DRBooster* config, int level) {
    m_config = config;
    m_level = level;
    // A new row starts unselected and untaught, but Global::StartBooster is left as it is.
    m_isSelect = false;
    m_isTeaching = false;
    m_count = config != nullptr ? BoosterManager::Instance()->GetBoosterCount(config->Id()) : 0;
    if (config != nullptr && m_icon.Get() != nullptr && !m_icon->SetSpriteByKey(config->Icon())) {
        DebugUtils::Log(DebugType::UI,
                        "no sprite \"" + config->Icon() + "\" for start booster " + std::to_string(config->Id()));
    }
    RefreshState();
}

bool StartBoosterTray::IsUnlocked() const {
    // Strictly below: with an UnlockLevel of 5 the booster opens by level at 6, which is the
    // number the tip in StartBoosterBtnClicked shows. A booster the manager already counts as
    // unlocked is open at any level.
    return m_config != nullptr &&
           (BoosterManager::Instance()->IsBoosterUnlock(m_config->Id()) || m_config->UnlockLevel() < m_level);
}

void StartBoosterTray::ShowBadge(const std::string& text) {
    Show(m_propNumBg.Get(), true);
    if (Engine::Label* label = m_propNumLabel.Get()) {
        // A number, not the "free" text bound before: a language change must not bring that back.
        if (auto* bound = label->gameObject()->GetComponent<LocalizationText>()) {
            bound->key = 0;
        }
        label->SetText(text);
    }
}

void StartBoosterTray::RefreshState() {
    // Locked wins over selection, teaching and stock. A tray without a row counts as locked too,
    // because IsUnlocked is false for it.
    if (!IsUnlocked()) {
        Show(m_propNumBg.Get(), false);
        Show(m_addImage.Get(), false);
        Show(m_selectImg.Get(), false);
        Show(m_lockBtn.Get(), true);
        Show(m_button.Get(), false);
        return;
    }
    Show(m_addImage.Get(), false);
    Show(m_selectImg.Get(), false);
    Show(m_lockBtn.Get(), false);
    Show(m_button.Get(), true);
    // The order of these cases matters: a selected tray shows its mark even while taught or with
    // no stock left, and the free badge goes before the stock check so that a taught booster with
    // none owned is not offered for sale.
    if (m_isSelect) {
        Show(m_propNumBg.Get(), false);
        Show(m_selectImg.Get(), true);
    } else if (m_isTeaching) {
        // Free only while the tutorial offers it; the next refresh clears the mark.
        Show(m_propNumBg.Get(), true);
        UIExpand::SetLocalizationText(m_propNumLabel.Get(), TextId::kFree);
    } else if (m_count <= 0) {
        Show(m_propNumBg.Get(), false);
        Show(m_addImage.Get(), true);
    } else {
        ShowBadge(std::to_string(m_count));
    }
}

void StartBoosterTray::Teach() {
    // Only the mark is set. Init and Refresh clear it, so deselecting a taught tray brings the
    // free badge back.
    m_isTeaching = true;
    RefreshState();
}

void StartBoosterTray::Teach(int id) {
    if (IsBooster(id)) {
        Teach();
    }
}

bool StartBoosterTray::IsBooster(int id) const noexcept {
    return m_config != nullptr && m_config->Id() == id;
}

void StartBoosterTray::StartBoosterBtnClicked() {
    if (m_config == nullptr) {
        return;
    }
    if (!IsUnlocked()) {
        if (GameEntry::UtilityTools != nullptr) {
            GameEntry::UtilityTools->OpenTipForm("Unlock at level " + std::to_string(m_config->UnlockLevel() + 1));
        }
        return;
    }
    const int id = m_config->Id();
    // A second press undoes the selection: the piece goes back to the shown count and the id
    // leaves the shared list. No stock in the manager changes, as selecting did not use any.
    if (m_isSelect) {
        m_isSelect = false;
        ++m_count;
        std::erase(Global::StartBooster, id);
        RefreshState();
        return;
    }
    // The shop opens only when nothing allows a pick without stock. A taught tray needs none, and
    // neither does the level right after UnlockLevel: with an UnlockLevel of 5, a press on level 6
    // selects even at zero stock.
    if (!m_isTeaching && m_level != m_config->UnlockLevel() + 1 &&
        BoosterManager::Instance()->GetBoosterCount(id) <= 0) {
        const DRBooster* row = m_config;
        if (!UIExtension::OpenUIForm(GameEntry::UI, UIFormId::BuyMultiBoosterForm, row)) {
            DebugUtils::Log(DebugType::UI, "the booster shop could not be opened");
        }
        return;
    }
    Select();
}

void StartBoosterTray::Select() {
    if (m_config == nullptr) {
        return;
    }
    // The id may already be listed, since Refresh drops the selection mark without removing it;
    // the check keeps it there once.
    if (std::find(Global::StartBooster.begin(), Global::StartBooster.end(), m_config->Id()) ==
        Global::StartBooster.end()) {
        Global::StartBooster.push_back(m_config->Id());
    }
    // A free pick with no stock takes the count to -1. RefreshState looks at the selection first,
    // so that number is not shown, and deselecting brings it back to 0.
    --m_count;
    m_isSelect = true;
    RefreshState();
    // The guide has done its work once the taught booster is picked, whether by a press or through
    // AddNum.
    if (m_isTeaching) {
        UIExtension::CloseUIForm(GameEntry::UI, UIFormId::GuideForm);
    }
}

void StartBoosterTray::AddNum(int id, int num) {
    if (m_config == nullptr || id != m_config->Id()) {
        return;
    }
    // The manager must be raised before its count is read back. With 2 owned, one selected and 1
    // granted, the count becomes 3 - 1 = 2.
    BoosterManager::Instance()->AddBooster(id, num);
    // The selection holds one piece: a grant to a selected tray shows the rest once, not twice.
    m_count = BoosterManager::Instance()->GetBoosterCount(id) - (m_isSelect ? 1 : 0);
    UIHelper::GetNotifyAction(gameObject());
    if (!m_isSelect) {
        // Select takes the piece off the count itself: from no stock, a grant of 1 gives a count
        // of 1, then 0 with the tray selected.
        Select();
    } else {
        RefreshState();
    }
}

void StartBoosterTray::SetStartBooster(int num) {
    // Shows a plain number from the caller instead of the stock; m_count and the selection stay
    // untouched, so the next RefreshState replaces it.
    Show(m_addImage.Get(), false);
    Show(m_selectImg.Get(), false);
    if (num <= 0) {
        Show(m_propNumBg.Get(), false);
        return;
    }
    ShowBadge(std::to_string(num));
}

} // namespace Korvani::Plinthra
