// The form and object template reader: the bytes as a template file, instantiated in a headless engine with
// every reference looked up, then destroyed at the end of a frame.
#include "FuzzSupport.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"
#include "platform/templates/Template.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Plinthra::Fuzz::Check;
    Plinthra::Fuzz::QuietLog();
    Engine::Runtime& engine = Plinthra::Fuzz::HeadlessEngine();
    const auto parsed = Engine::Template::Parse(Plinthra::Fuzz::Text(data, size), "fuzz");
    if (!parsed) {
        return 0;
    }
    Check(parsed->HasNode(""), "a template has its root");
    Engine::GameObject* root = parsed->Instantiate();
    Check(root != nullptr, "a template that parsed instantiates");
    auto* instance = root->GetComponent<Engine::TemplateInstance>();
    Check(instance != nullptr, "an instance carries its references");
    for (const std::string& reference : parsed->references()) {
        Check(parsed->HasReference(reference), "every listed reference is there");
        (void)instance->Reference(reference);
    }
    engine.Frame();
    Engine::GameObject::Destroy(root);
    engine.Frame();
    return 0;
}
