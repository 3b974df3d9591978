// The full-screen input blocker raised during transitions and staged board steps, and the uncounted waiting
// mask shown while a server or sign-in answer is awaited. Shows are counted: the blocker is up while the
// count is positive; a Hide without a Show takes the count below 0 (and is logged).
#pragma once

#include "platform/routine/Routine.h"
#include "platform/scene/Behaviour.h"

namespace Engine {
class GameObject;
}

namespace Korvani::Plinthra {

class MaskForm : public Engine::Behaviour {
public:
    // The mask of the start scene, or null before it starts.
    [[nodiscard]] static MaskForm* Instance();

    static void Show();
    static void Hide();
    [[nodiscard]] static bool IsShow();
    [[nodiscard]] static int ShowCount();
    static void ShowLoadingMask();
    static void HideLoadingMask();
    [[nodiscard]] static bool IsLoadingMaskShown();
    // A new run starts with the blocker down.
    static void ResetCount();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    [[nodiscard]] Engine::GameObject* mask() const noexcept { return m_mask.Get(); }
    [[nodiscard]] Engine::GameObject* loadingMask() const noexcept { return m_loadingMask.Get(); }

private:
    Engine::Routine MoveUnderDialogGroup();
    void Refresh();

    Engine::WeakRef<Engine::GameObject> m_mask;
    Engine::WeakRef<Engine::GameObject> m_loadingMask;
};

} // namespace Korvani::Plinthra
