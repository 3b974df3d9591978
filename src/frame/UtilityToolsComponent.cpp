/*
 * Looks up translated texts, answers the back key and opens tip forms. On a back press the topmost
 * form that wants the key is found, and the registered rules decide whether it is closed, a
 * general back event is fired or nothing happens. The form is not closed here: an event carries
 * the request to whoever listens. The rules are shared by the whole program, not held per
 * component.
 */
#include "frame/UtilityToolsComponent.h"

#include "forms/FormEvents.h"
#include "forms/UIExtension.h"
#include "frame/FrameEvents.h"
#include "frame/GameEntry.h"
#include "frame/LanguageManager.h"
#include "frame/datatable/DRLanguageconfig.h"
#include "platform/core/Input.h"
#include "platform/framework/GameEvent.h"
#include "platform/framework/UIComponent.h"

#include <algorithm>
#include <vector>

namespace Korvani::Plinthra {
namespace {

// English has no return of its own in the switch, so a value outside the enum gets the English
// text too. The reference points into the row and lasts no longer than it.
const std::string& Column(const DRLanguageconfig& row, LanguageColumn column) {
    switch (column) {
    case LanguageColumn::De:
        return row.De();
    case LanguageColumn::Fr:
        return row.Fr();
    case LanguageColumn::Es:
        return row.Es();
    case LanguageColumn::Pt:
        return row.Pt();
    case LanguageColumn::Jp:
        return row.Jp();
    case LanguageColumn::Kr:
        return row.Kr();
    case LanguageColumn::Ru:
        return row.Ru();
    case LanguageColumn::Ar:
        return row.Ar();
    case LanguageColumn::Cn:
        return row.Cn();
    case LanguageColumn::Tw:
        return row.Tw();
    case LanguageColumn::It:
        return row.It();
    case LanguageColumn::En:
        break;
    }
    return row.En();
}

struct BackKeyRule {
    std::function<bool(const Framework::UIFormLogic*)> matches;
    BackKeyAnswer answer;
};

// Built on first use, so a rule can be added even during static initialisation elsewhere.
std::vector<BackKeyRule>& BackKeyRules() {
    static std::vector<BackKeyRule> rules;
    return rules;
}

// The first matching rule wins, in order of registration, so a later rule for the same form has no
// effect. A form without a match is closed.
BackKeyAnswer AnswerOf(const Framework::UIFormLogic* logic) {
    for (const BackKeyRule& rule : BackKeyRules()) {
        if (rule.matches(logic)) {
            return rule.answer;
        }
    }
    return BackKeyAnswer::CloseForm;
}

} // namespace

void UtilityToolsComponent::SetBackKeyAnswer(std::function<bool(const Framework::UIFormLogic*)> matches,
                                             BackKeyAnswer answer) {
    BackKeyRules().push_back({std::move(matches), answer});
}

std::string UtilityToolsComponent::ReadLanguageconfig(int id, Engine::SystemLanguage language) {
    Framework::DataTableComponent* tables = GameEntry::DataTable != nullptr
                                                ? GameEntry::DataTable
                                                : Framework::Components::Get<Framework::DataTableComponent>();
    if (tables == nullptr) {
        return {};
    }
    const auto* table = tables->GetDataTable<DRLanguageconfig>();
    const DRLanguageconfig* row = table != nullptr ? table->GetDataRow(id) : nullptr;
    if (row == nullptr) {
        return {};
    }
    // Unknown stands for the current language rather than for a fallback to English.
    if (language == Engine::SystemLanguage::Unknown) {
        language = LanguageManager::Instance()->CurLanguage();
    }
    const std::string& raw = Column(*row, LanguageManager::ColumnOf(language));
    std::string text;
    text.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        // The table spells a line break as a backslash and an n, which become one character here:
        // Hi\nyou shrinks from 7 to 6. Other backslashes, including one at the very end, are kept.
        if (raw[i] == '\\' && i + 1 < raw.size() && raw[i + 1] == 'n') {
            text.push_back('\n');
            ++i;
        } else {
            text.push_back(raw[i]);
        }
    }
    return text;
}

void UtilityToolsComponent::Update() {
    if (Engine::Input::GetKeyDown(Engine::Key::Back)) {
        ResponseReturnButton();
    }
}

void UtilityToolsComponent::ResponseReturnButton() {
    Framework::UIComponent* ui = GameEntry::UI;
    if (ui == nullptr) {
        return;
    }
    std::vector<Framework::UIForm*> answering;
    for (Framework::UIForm* form : ui->GetAllLoadedUIForms()) {
        // Forms without a group are left out, because the sort below reads the group's depth.
        if (form->UIResponseReturn() == 1 && form->uiGroup() != nullptr) {
            answering.push_back(form);
        }
    }
    if (answering.empty()) {
        return;
    }
    // Group depth decides first, then depth within the group: a form at 0 in a group of depth 2
    // comes before one at 5 in a group of depth 1.
    std::stable_sort(answering.begin(), answering.end(), [](Framework::UIForm* a, Framework::UIForm* b) {
        if (a->uiGroup() != b->uiGroup()) {
            return a->uiGroup()->Depth() > b->uiGroup()->Depth();
        }
        return a->DepthInUIGroup() > b->DepthInUIGroup();
    });
    Framework::UIForm* target = answering.front();
    const BackKeyAnswer answer = AnswerOf(target->Logic());
    // The press ends here; forms lower down are not asked in its place.
    if (answer == BackKeyAnswer::Ignore) {
        return;
    }
    Framework::EventComponent* events = GameEntry::Event != nullptr ? GameEntry::Event : Framework::Events();
    if (events == nullptr) {
        return;
    }
    if (answer == BackKeyAnswer::BackEvent) {
        // Carries no form name, unlike the close event below, which names the target's asset.
        events->Fire(this, BackFormEventArgs::Acquire());
        return;
    }
    events->Fire(this, CloseUIFormEventArgs::Create(target->UIFormAssetName()));
}

void UtilityToolsComponent::OpenTipForm(const std::string& tipContent) {
    UIExtension::OpenUIForm(GameEntry::UI, UIFormId::TipForm, tipContent);
}

} // namespace Korvani::Plinthra
