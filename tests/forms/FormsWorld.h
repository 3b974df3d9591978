// The real game booted headless with the form and language tables loaded, and helpers to open forms by id
// and wait until they are up.
#pragma once

#include "forms/FormBase.h"
#include "forms/UIExtension.h"
#include "frame/GameEntry.h"
#include "frame/LoadedTables.h"
#include "frame/UIFormId.h"
#include "frame/datatable/DRLanguageconfig.h"
#include "frame/datatable/DRUIForm.h"
#include "frame/procedure/ProcedureLogin.h"
#include "platform/core/Log.h"
#include "platform/framework/Procedure.h"
#include "platform/framework/UIComponent.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Plinthra::Test {

class FormsWorld {
public:
    explicit FormsWorld(HarnessOptions options = Fixed()) : harness(std::move(options)) {
        // Start-up loads the tables itself; wait for the login screen so nothing reloads them under a test, then
        // put every start-up form away.
        const bool atLogin = harness.StepUntil(
            [] {
                auto* procedure = Korvani::Plinthra::GameEntry::Procedure;
                return procedure != nullptr && procedure->Manager().IsCurrent<Korvani::Plinthra::ProcedureLogin>() &&
                       IsOpen(Korvani::Plinthra::UIFormId::LoginForm);
            },
            600);
        EXPECT_TRUE(atLogin) << "start-up did not reach the login screen";
        UI()->CloseAllLoadedUIForms();
        harness.Step(2);
        m_log =
            Engine::Log::Subscribe([this](Engine::LogLevel level, std::string_view category, std::string_view text) {
                // Every image of every template reports its component name as a bad image type (a fault of the
                // template reader's own); it says nothing about the forms.
                if (level >= Engine::LogLevel::Error &&
                    text.find("property \"type\" should be one of the known names") == std::string_view::npos) {
                    errors.push_back(std::string(category) + ": " + std::string(text));
                }
            });
    }
    ~FormsWorld() { Engine::Log::Unsubscribe(m_log); }

    static HarnessOptions Fixed() {
        HarnessOptions o;
        o.fixedDelta = 0.02f;
        return o;
    }

    [[nodiscard]] static Framework::UIComponent* UI() { return Korvani::Plinthra::GameEntry::UI; }

    // Opens by id and steps until the form is up; null when it did not open.
    template <class T = Korvani::Plinthra::FormBase>
    T* Open(Korvani::Plinthra::UIFormId id, const std::any& userData = {}) {
        if (!Korvani::Plinthra::UIExtension::OpenUIForm(UI(), id, userData)) {
            return nullptr;
        }
        T* form = nullptr;
        harness.StepUntil(
            [&] {
                form = dynamic_cast<T*>(Korvani::Plinthra::UIExtension::GetUIForm(UI(), id));
                return form != nullptr;
            },
            10);
        return form;
    }
    [[nodiscard]] static bool IsOpen(Korvani::Plinthra::UIFormId id) {
        return Korvani::Plinthra::UIExtension::GetUIForm(UI(), id) != nullptr;
    }

    GameHarness harness;
    std::vector<std::string> errors;

private:
    int m_log = 0;
};

} // namespace Plinthra::Test

// The text id the dialogs of the tests show.
[[nodiscard]] inline int TextIdOk() {
    return 100038;
}
