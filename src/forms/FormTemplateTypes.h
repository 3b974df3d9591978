// How templates name the game's form logics and components: a form with the form base's template settings,
// a plain component, and the forms' own components that read settings of their own.
#pragma once

#include "platform/templates/Template.h"
#include "platform/ui/Animator.h"

#include <string>

namespace Korvani::Plinthra::FormTemplateTypes {

// A form's logic with the form base's template settings: "fadeTime", "animator" (a node path) and
// "hideAnimationClip" (a state of that animator whose clip length the close fade takes).
template <class T> void RegisterForm(const char* name) {
    Engine::TemplateComponents::Register(name, [](Engine::GameObject& o, const nlohmann::json& j,
                                                  Engine::TemplateBuild& b, const std::string& path) {
        T* form = o.GetOrAddComponent<T>();
        if (auto it = j.find("fadeTime"); it != j.end()) {
            it->is_number() ? void(form->FadeTime = it->get<float>())
                            : b.Error(path, "\"fadeTime\" should be a number");
        }
        std::string animatorPath = j.value("animator", std::string());
        std::string clip = j.value("hideAnimationClip", std::string());
        if (animatorPath.empty()) {
            return;
        }
        Engine::WeakRef<T> weak = form;
        b.Later([&b, weak, animatorPath, clip, path] {
            T* f = weak.Get();
            Engine::GameObject* node = b.Node(animatorPath, path + " (animator)");
            Engine::Animator* animator = node != nullptr ? node->GetComponent<Engine::Animator>() : nullptr;
            if (f == nullptr || animator == nullptr) {
                return;
            }
            f->animator = animator;
            if (!clip.empty()) {
                const Engine::AnimatorState* state = animator->controller ? animator->controller->Find(clip) : nullptr;
                state != nullptr ? void(f->hideAnimationClip = state->clip)
                                 : b.Error(animatorPath, "has no state \"" + clip + "\"");
            }
        });
    });
}

template <class T> void RegisterPlain(const char* name) {
    Engine::TemplateComponents::Register(name, [](Engine::GameObject& o, const nlohmann::json&, Engine::TemplateBuild&,
                                                  const std::string&) { o.GetOrAddComponent<T>(); });
}

// "FormBgCloseBtn" ("disableDuration"), "UIAdapt" ("limitScale", "scale") and the widgets' components.
void RegisterComponents();

} // namespace Korvani::Plinthra::FormTemplateTypes
