// The standard dialog and button motions, and the one way buttons are wired: action, bounce, click sound.
#pragma once

#include <functional>
#include <vector>

namespace Engine {
class Button;
class GameObject;
} // namespace Engine

namespace Korvani::Plinthra {

class UIHelper {
public:
    using Callback = std::function<void()>;

    // Drops in from above: y 1000, then -50, 12, 0.
    static void GetUpDlgInAction(Engine::GameObject* aniNode, Callback callback = {});
    // Dips, then rises out to y 1000.
    static void GetUpDlgOutAction(Engine::GameObject* aniNode, Callback callback = {});
    static void GetDlgScaleInAction(Engine::GameObject* aniNode, Callback callback = {});
    static void GetLeftDlgInAction(Engine::GameObject* aniNode, Callback callback = {});
    static void GetLeftDlgOutAction(Engine::GameObject* aniNode, Callback callback = {});
    static void GetNotifyAction(Engine::GameObject* aniNode);
    // Pulses without end.
    static void GetButtonStandbyAction(Engine::GameObject* aniNode);

    // Each click runs `action`, then the bounce, then UI sound 1.
    static void AddButtonListener(Engine::Button* btn, Callback action, bool showAni = true, bool playSound = true,
                                  bool removeAllListener = true);
    // The click bounce around the button's current scale; the button takes no taps meanwhile.
    static void ButtonClick(Engine::Button* aniNode);
    // Every child not in `excludeObj`, last to first.
    static void DestroyAllChildren(Engine::GameObject* go, const std::vector<Engine::GameObject*>& excludeObj = {});
};

} // namespace Korvani::Plinthra
