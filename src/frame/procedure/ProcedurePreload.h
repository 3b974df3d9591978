// Preload: loads the language, form and scene tables, holds start-up while an account deletion is pending,
// then hands over to the version check.
#pragma once

#include "frame/procedure/ProcedureBase.h"
#include "frame/procedure/TableLoader.h"

#include <array>
#include <string_view>

namespace Korvani::Plinthra {

class ProcedurePreload : public ProcedureBase {
public:
    static constexpr std::array<std::string_view, 3> DataTableNames = {"Languageconfig", "UIForm", "Scene"};

    [[nodiscard]] bool UseNativeDialog() const override { return true; }
    void OnEnter(Framework::ProcedureOwner& owner) override;
    void OnUpdate(Framework::ProcedureOwner& owner, float elapseSeconds, float realElapseSeconds) override;
    void OnLeave(Framework::ProcedureOwner& owner, bool isShutdown) override;

    // True while the deletion-in-progress dialog holds start-up.
    [[nodiscard]] bool IsWaitingForUndelete() const noexcept { return m_waitingUndelete; }

private:
    void EnterProcedureForceUpdate();

    TableLoader m_tables;
    Framework::EventSubscriptions m_subscriptions;
    Framework::ProcedureOwner* _ProcedureOwner = nullptr;
    bool _isEndProcedure = false;
    bool m_waitingUndelete = false;
};

} // namespace Korvani::Plinthra
