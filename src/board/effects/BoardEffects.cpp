/*
 * Makes the board's effect components available to templates under their JSON names.
 * RegisterTemplateTypes hands Register one small field reader per effect; when a template is
 * built, that reader gets the new component and passes each node field to TakeNode. TakeNode only
 * notes the wish and links it in a later step, because the named node may not exist yet while the
 * component is being read. Problems with fields go to the template build as errors and do not stop
 * it.
 */
#include "board/effects/BoardEffects.h"

#include "board/effects/BubbleScore.h"
#include "board/effects/CatDrop.h"
#include "board/effects/ExtraScore.h"
#include "board/effects/GuideLinePoint.h"
#include "board/effects/MultiRemoveWord.h"
#include "board/effects/Smoke.h"
#include "board/effects/StarCollect.h"
#include "board/effects/StartBooster.h"
#include "platform/templates/Template.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/SkeletonAnimation.h"

#include <string>

namespace Korvani::Plinthra {
namespace {

using nlohmann::json;

// A field that names a node of the template carrying a component of type C, taken once every node exists.
template <class Effect, class C>
void TakeNode(const json& j, const char* key, Effect* effect, Engine::WeakRef<C> Effect::*field,
              Engine::TemplateBuild& b, const std::string& path) {
    // The field is optional: without the key the reference keeps its present value and no error is
    // raised.
    auto it = j.find(key);
    if (it == j.end()) {
        return;
    }
    if (!it->is_string()) {
        b.Error(path, std::string("\"") + key + "\" should name a node");
        return;
    }
    // The effect is held weakly because it could be destroyed before the deferred step runs.
    Engine::WeakRef<Effect> weak = effect;
    // The node name, path and key are copied, so the step does not depend on the JSON or on the
    // caller's strings. The build object is captured by reference and must still exist when its
    // deferred steps run.
    b.Later([&b, weak, field, node = it->get<std::string>(), path, key = std::string(key)] {
        Effect* e = weak.Get();
        // The key is added to the path to show which field asked for the node: "panel" and
        // "sprite" give "panel (sprite)".
        Engine::GameObject* o = b.Node(node, path + " (" + key + ")");
        if (e == nullptr || o == nullptr) {
            return;
        }
        // C is deduced from the member pointer, so the lookup asks for exactly the component type
        // that the field can hold.
        C* component = o->GetComponent<C>();
        if (component == nullptr) {
            b.Error(node, "has no component for \"" + key + "\"");
            return;
        }
        e->*field = component;
    });
}

// Ties a JSON name to an effect type. `fields` is a plain function pointer, so the readers passed
// in must be lambdas without captures. A component already on the object is reused, and its fields
// are then read into it.
template <class Effect>
void Register(const char* name, void (*fields)(const json&, Effect*, Engine::TemplateBuild&, const std::string&)) {
    Engine::TemplateComponents::Register(
        name, [fields](Engine::GameObject& o, const json& j, Engine::TemplateBuild& b, const std::string& path) {
            fields(j, o.GetOrAddComponent<Effect>(), b, path);
        });
}

} // namespace

void BoardEffects::RegisterTemplateTypes() {
    // Lets the method be called repeatedly: each name is registered by the first call only. The
    // flag is a plain bool without locking, so the calls should come from one thread.
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    Register<GuideLinePoint>("GuideLinePoint",
                             [](const json& j, GuideLinePoint* e, Engine::TemplateBuild& b, const std::string& p) {
                                 TakeNode(j, "sprite", e, &GuideLinePoint::sprite, b, p);
                             });
    Register<Smoke>("Smoke", [](const json& j, Smoke* e, Engine::TemplateBuild& b, const std::string& p) {
        TakeNode(j, "sprite", e, &Smoke::sprite, b, p);
    });
    Register<BubbleScore>("BubbleScore",
                          [](const json& j, BubbleScore* e, Engine::TemplateBuild& b, const std::string& p) {
                              TakeNode(j, "text", e, &BubbleScore::text, b, p);
                          });
    Register<ExtraScore>("ExtraScore",
                         [](const json& j, ExtraScore* e, Engine::TemplateBuild& b, const std::string& p) {
                             // Both fields are resolved independently, so a bad "sprite" does not
                             // keep "text" from being linked.
                             TakeNode(j, "sprite", e, &ExtraScore::sprite, b, p);
                             TakeNode(j, "text", e, &ExtraScore::text, b, p);
                         });
    Register<MultiRemoveWord>("MultiRemoveWord",
                              [](const json& j, MultiRemoveWord* e, Engine::TemplateBuild& b, const std::string& p) {
                                  TakeNode(j, "sprite", e, &MultiRemoveWord::sprite, b, p);
                              });
    // No node fields to read, but the registration is still needed so that a template can add the
    // component by name.
    Register<StarCollect>("StarCollect", [](const json&, StarCollect*, Engine::TemplateBuild&, const std::string&) {});
    Register<CatDrop>("CatDrop", [](const json& j, CatDrop* e, Engine::TemplateBuild& b, const std::string& p) {
        TakeNode(j, "catAnim", e, &CatDrop::catAnim, b, p);
    });
    Register<StartBooster>("StartBooster",
                           [](const json&, StartBooster*, Engine::TemplateBuild&, const std::string&) {});
}

} // namespace Korvani::Plinthra
