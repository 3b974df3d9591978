/*
 * Builds short tween sequences that move or scale a node, and wires buttons so that a click runs
 * an action, a bounce and a sound. The dialog motions share one pattern: stop the node's running
 * tweens, set a start pose where the motion needs one, then hand a list of steps to RunX, RunY or
 * RunScale. A null node or button makes a call return at once, and a callback passed with it is
 * then not run.
 */
#include "forms/UIHelper.h"

#include "frame/GameEntry.h"
#include "frame/SoundExtension.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace Korvani::Plinthra {
namespace {

using Engine::Tweens;

// One leg of a motion: the absolute value to reach, not an offset, and the time it takes.
struct Step {
    float to;
    float seconds;
};

// The steps are appended, so they play one after another and the total time is their sum. The
// callback goes in last and runs after the final step; an empty one is left out, since calling an
// empty std::function throws.
void RunY(Engine::GameObject* node, std::initializer_list<Step> steps, UIHelper::Callback callback) {
    Engine::Sequence sequence = Tweens::NewSequence(node);
    for (const Step& s : steps) {
        sequence.Append(Tweens::MoveLocalY(node, s.to, s.seconds));
    }
    if (callback) {
        sequence.AppendCallback(std::move(callback));
    }
}

void RunX(Engine::GameObject* node, std::initializer_list<Step> steps, UIHelper::Callback callback) {
    Engine::Sequence sequence = Tweens::NewSequence(node);
    for (const Step& s : steps) {
        sequence.Append(Tweens::MoveLocalX(node, s.to, s.seconds));
    }
    if (callback) {
        sequence.AppendCallback(std::move(callback));
    }
}

Engine::Sequence RunScale(Engine::GameObject* node, std::initializer_list<Step> steps, UIHelper::Callback callback) {
    Engine::Sequence sequence = Tweens::NewSequence(node);
    for (const Step& s : steps) {
        sequence.Append(Tweens::Scale(node, s.to, s.seconds));
    }
    if (callback) {
        sequence.AppendCallback(std::move(callback));
    }
    return sequence;
}

} // namespace

void UIHelper::GetUpDlgInAction(Engine::GameObject* aniNode, Callback callback) {
    if (aniNode == nullptr) {
        return;
    }
    Tweens::Kill(aniNode);
    // The start pose is set after the old tweens are killed, so they cannot move the node away
    // from it. The drop then takes 0.14 + 0.14 + 0.12 = 0.4 seconds.
    aniNode->transform().localPosition = {0, 1000, 0};
    RunY(aniNode, {{-50, 0.14f}, {12, 0.14f}, {0, 0.12f}}, std::move(callback));
}

void UIHelper::GetUpDlgOutAction(Engine::GameObject* aniNode, Callback callback) {
    if (aniNode == nullptr) {
        return;
    }
    Tweens::Kill(aniNode);
    // No start pose is set, so the exit begins wherever the node stands, even halfway through its
    // entrance.
    RunY(aniNode, {{-40, 0.2f}, {1000, 0.15f}}, std::move(callback));
}

void UIHelper::GetDlgScaleInAction(Engine::GameObject* aniNode, Callback callback) {
    if (aniNode == nullptr) {
        return;
    }
    Tweens::Kill(aniNode);
    // Starts slightly small, grows past full size to 1.06, then settles at 1, in 0.12 seconds
    // altogether.
    aniNode->transform().localScale = {0.88f, 0.88f, 0.88f};
    RunScale(aniNode, {{1.06f, 0.08f}, {1, 0.04f}}, std::move(callback));
}

void UIHelper::GetLeftDlgInAction(Engine::GameObject* aniNode, Callback callback) {
    if (aniNode == nullptr) {
        return;
    }
    Tweens::Kill(aniNode);
    aniNode->transform().localPosition = {-720, 0, 0};
    RunX(aniNode, {{36, 0.16f}, {-4, 0.12f}, {0, 0.08f}}, std::move(callback));
}

void UIHelper::GetLeftDlgOutAction(Engine::GameObject* aniNode, Callback callback) {
    if (aniNode == nullptr) {
        return;
    }
    Tweens::Kill(aniNode);
    RunX(aniNode, {{16, 0.16f}, {-720, 0.12f}}, std::move(callback));
}

void UIHelper::GetNotifyAction(Engine::GameObject* aniNode) {
    if (aniNode == nullptr) {
        return;
    }
    // Swings of shrinking size around 1, ending exactly at 1 after half a second. Tweens already
    // running on the node are not stopped first.
    RunScale(aniNode, {{1.2f, 0.1f}, {0.9f, 0.1f}, {1.1f, 0.1f}, {0.95f, 0.1f}, {1, 0.1f}}, {});
}

void UIHelper::GetButtonStandbyAction(Engine::GameObject* aniNode) {
    if (aniNode == nullptr) {
        return;
    }
    Tweens::Kill(aniNode);
    aniNode->transform().localScale = {1, 1, 1};
    // Both legs last one second and the cycle ends at the scale it began with, so the loop repeats
    // without a jump.
    RunScale(aniNode, {{0.96f, 1}, {1, 1}}, {}).SetLoops(-1);
}

void UIHelper::AddButtonListener(Engine::Button* btn, Callback action, bool showAni, bool playSound,
                                 bool removeAllListener) {
    if (btn == nullptr) {
        return;
    }
    if (removeAllListener) {
        // Clearing first means that wiring the same button again replaces the old action instead
        // of running both on a click.
        btn->RemoveAllListeners();
    }
    // The listener holds a weak reference because the button can be gone by the time the action
    // returns.
    Engine::WeakRef<Engine::Button> weak = btn;
    btn->AddListener([weak, action = std::move(action), showAni, playSound] {
        if (action) {
            action();
        }
        if (showAni) {
            // The action may have destroyed the button.
            if (Engine::Button* b = weak.Get()) {
                ButtonClick(b);
            }
        }
        if (playSound) {
            SoundExtension::PlayUISound(GameEntry::Sound, UISoundId::ButtonClick);
        }
    });
}

void UIHelper::ButtonClick(Engine::Button* aniNode) {
    if (aniNode == nullptr) {
        return;
    }
    Engine::GameObject* node = aniNode->gameObject();
    const float s = node->transform().localScale.x;
    aniNode->SetEnabled(!aniNode->interactable);
    Engine::WeakRef<Engine::Button> weak = aniNode;
    // The steps are multiples of the starting scale, so a button at 0.5 goes through 0.6, 0.45,
    // 0.55 and 0.475 and returns to 0.5.
    RunScale(node, {{s * 1.2f, 0.1f}, {s * 0.9f, 0.1f}, {s * 1.1f, 0.1f}, {s * 0.95f, 0.1f}, {s, 0.1f}}, [weak] {
        if (Engine::Button* b = weak.Get()) {
            b->SetEnabled(true);
        }
    });
}

void UIHelper::DestroyAllChildren(Engine::GameObject* go, const std::vector<Engine::GameObject*>& excludeObj) {
    if (go == nullptr) {
        return;
    }
    // Works on a copy of the child list, so destroying children cannot disturb the iteration.
    const std::vector<Engine::GameObject*> children = go->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (std::find(excludeObj.begin(), excludeObj.end(), *it) == excludeObj.end()) {
            Engine::GameObject::Destroy(*it);
        }
    }
}

} // namespace Korvani::Plinthra
