/*
 * Plays a story one table row per tap, showing the row's text and the one character who speaks it.
 * OnInit collects the characters and the button, OnOpen rewinds, and Next advances until the table
 * has no further row, then closes the form.
 */
#include "map/StoryForm.h"

#include "forms/UIExpand.h"
#include "forms/UIHelper.h"
#include "frame/GameEntry.h"
#include "frame/datatable/DRStory.h"
#include "map/MapEvents.h"
#include "platform/framework/DataTable.h"
#include "platform/templates/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace Korvani::Plinthra {

void StoryForm::OnInit(const std::any& userData) {
    FormBase::OnInit(userData);
    auto* refs = GetComponent<Engine::TemplateInstance>();
    if (refs == nullptr) {
        return;
    }
    struct Speaker {
        const char* path;
        int name;
    };
    // The order sets the speaker numbers the table uses: Cat 1, Princess 2, Dragon 3.
    for (const Speaker& s : {Speaker{"SafeArea/Bg/Cat", kCatName}, Speaker{"SafeArea/Bg/Princess", kPrincessName},
                             Speaker{"SafeArea/Bg/Dragon", kDragonName}}) {
        Engine::GameObject* who = refs->Child(s.path);
        // A missing character still takes its slot, otherwise the later ones would shift to wrong
        // numbers.
        chars.emplace_back(who);
        if (who != nullptr) {
            if (Engine::GameObject* name = who->FindChild("Name")) {
                UIExpand::SetLocalizationText(name->GetComponent<Engine::Label>(), s.name);
            }
        }
    }
    m_text = refs->Child<Engine::Label>("SafeArea/Bg/Text");
    m_btn = refs->Child<Engine::Button>("Btn");
    UIHelper::AddButtonListener(m_btn.Get(), [this] { Next(); });
}

void StoryForm::OnOpen(const std::any& userData) {
    FormBase::OnOpen(userData);
    // Next adds one before reading, so the first row shown is row 1.
    step = 0;
    Next();
}

void StoryForm::OnClose(bool isShutdown, const std::any& userData) {
    FormBase::OnClose(isShutdown, userData);
    // The map is told to refresh the player's position only on an ordinary close, not during
    // shutdown.
    if (!isShutdown) {
        if (auto* events = Framework::Events()) {
            events->Fire(this, MainFormRefreshUserPosEventArgs::Acquire());
        }
    }
}

void StoryForm::Next() {
    if (!Visible()) {
        return;
    }
    ++step;
    auto* tables = GameEntry::DataTable;
    const auto* table = tables != nullptr ? tables->GetDataTable<DRStory>() : nullptr;
    const DRStory* row = table != nullptr ? table->GetDataRow(step) : nullptr;
    // The end of the story and a missing table both come here, so row numbers must run without
    // gaps.
    if (row == nullptr) {
        Close();
        return;
    }
    UIExpand::SetLocalizationText(m_text.Get(), row->Text());
    for (std::size_t i = 0; i < chars.size(); ++i) {
        if (Engine::GameObject* who = chars[i].Get()) {
            // A row with Char 2 shows index 1 and hides the others.
            who->SetActive(row->Char() == static_cast<int>(i) + 1);
        }
    }
}

// Reads the speaker back from which character is active, as the same 1-based number; 0 means none
// is.
int StoryForm::Speaker() const {
    for (std::size_t i = 0; i < chars.size(); ++i) {
        if (const Engine::GameObject* who = chars[i].Get(); who != nullptr && who->activeSelf()) {
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

} // namespace Korvani::Plinthra
