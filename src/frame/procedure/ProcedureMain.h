// Main: the procedure the game stays in once start-up is done: opens the map, cancels pending local
// notifications; the popup queue runs only while it is current.
#pragma once

#include "frame/procedure/ProcedureBase.h"

namespace Korvani::Plinthra {

class ProcedureMain : public ProcedureBase {
public:
    ~ProcedureMain() override {
        if (instance == this) {
            instance = nullptr;
        }
    }
    [[nodiscard]] bool UseNativeDialog() const override { return false; }
    void OnEnter(Framework::ProcedureOwner& owner) override;
    void OnLeave(Framework::ProcedureOwner& owner, bool isShutdown) override;
    void OnDestroy(Framework::ProcedureOwner& owner) override;

    [[nodiscard]] static bool IsInMain() noexcept { return instance != nullptr && instance->_isInMainProcedure; }
    // Loads the main scene again and comes back to Main.
    static void ChangeState2Loading();

private:
    static inline ProcedureMain* instance = nullptr;
    bool _isInMainProcedure = false;
    Framework::ProcedureOwner* _procedureOwner = nullptr;
};

} // namespace Korvani::Plinthra
