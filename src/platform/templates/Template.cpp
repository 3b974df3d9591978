/*
 * Turns a JSON description of a node tree into live game objects with components. Parse checks the
 * structure once and stores it as an unchanging Template, which Load caches by path, and
 * Instantiate can then build from it repeatedly. Build makes each node with its rect, runs the
 * factory registered for each component type, then descends to the children. Links to other nodes
 * wait in the TemplateBuild until the tree is complete, and only after that does the root get its
 * active state. The TemplateInstance added to the root resolves named references within that one
 * copy.
 */
#include "platform/templates/Template.h"

#include "platform/core/DataFolder.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SkeletonAnimation.h"
#include "platform/ui/Slider.h"

#include <fstream>
#include <sstream>

namespace Engine {
namespace {

using nlohmann::json;
constexpr const char* kCategory = "Template";

// The root has the empty path, so a message about it reads node "".
std::string Where(std::string_view templateName, std::string_view path) {
    return "template \"" + std::string(templateName) + "\", node \"" + std::string(path) + "\"";
}

// --- property readers: a bad value is reported and the default kept ---------------------------------

struct Props {
    // These are references, so a Props must not outlive the call it is made in. NodeRef, whose
    // work happens later, copies what it needs.
    const json& j;
    const TemplateBuild& build;
    const std::string& path;

    // Null means the key is absent, which is no error: the readers then leave their output as it
    // was. A key whose value is JSON null is present, and is reported as being of the wrong type.
    [[nodiscard]] const json* Get(const char* key) const {
        auto it = j.find(key);
        return it != j.end() ? &*it : nullptr;
    }
    void Bad(const char* key, const char* wanted) const {
        build.Error(path, std::string("property \"") + key + "\" should be " + wanted);
    }
    void Float(const char* key, float& out) const {
        if (const json* v = Get(key)) {
            // The cast to void gives both arms of the conditional the same type, as Bad returns
            // nothing.
            v->is_number() ? void(out = v->get<float>()) : Bad(key, "a number");
        }
    }
    void Int(const char* key, int& out) const {
        if (const json* v = Get(key)) {
            // Stricter than Float: 2.0 is refused here because JSON holds it as a floating-point
            // number, while Float takes both 2 and 2.0.
            v->is_number_integer() ? void(out = v->get<int>()) : Bad(key, "an integer");
        }
    }
    void Bool(const char* key, bool& out) const {
        if (const json* v = Get(key)) {
            v->is_boolean() ? void(out = v->get<bool>()) : Bad(key, "true or false");
        }
    }
    void String(const char* key, std::string& out) const {
        if (const json* v = Get(key)) {
            v->is_string() ? void(out = v->get<std::string>()) : Bad(key, "a text");
        }
    }
    void Vec(const char* key, Vec2& out) const {
        if (const json* v = Get(key)) {
            // Both parts are checked before either is stored, so a bad pair never leaves out half
            // changed.
            if (v->is_array() && v->size() == 2 && (*v)[0].is_number() && (*v)[1].is_number()) {
                out = {(*v)[0].get<float>(), (*v)[1].get<float>()};
            } else {
                Bad(key, "[x, y]");
            }
        }
    }
    // True only when a valid colour was stored. An absent key and a bad value both give false, but
    // only the bad value is reported.
    bool Colour(const char* key, Color& out) const {
        const json* v = Get(key);
        if (v == nullptr) {
            return false;
        }
        if (v->is_string()) {
            const std::string s = v->get<std::string>();
            // The shape is checked in full before the conversion, so stoul cannot throw: it sees
            // six or eight hex digits, which fit an unsigned long, and no sign or space.
            if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
                const unsigned long n = std::stoul(s.substr(1), nullptr, 16);
                if (s.size() == 7) {
                    // The narrowing cast keeps the low byte. For "#FF8000", n >> 16 is 0xFF, so
                    // red is 255; n >> 8 is 0xFF80, cut to 0x80, so green is 128; blue is 0. Alpha
                    // is full.
                    out = {static_cast<std::uint8_t>(n >> 16), static_cast<std::uint8_t>(n >> 8),
                           static_cast<std::uint8_t>(n), 255};
                } else {
                    // The two alpha digits push the colours up by one byte: "#FF800040" gives 255,
                    // 128, 0 and an alpha of 64.
                    out = {static_cast<std::uint8_t>(n >> 24), static_cast<std::uint8_t>(n >> 16),
                           static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n)};
                }
                return true;
            }
        }
        Bad(key, "a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        return false;
    }
    // The table is taken as a reference to an array, so its length N is deduced. A name must match
    // exactly, case included; an unknown name and a value that is not a text end in the same
    // report, with out unchanged.
    template <class E, std::size_t N>
    void Enum(const char* key, E& out, const std::pair<const char*, E> (&names)[N]) const {
        if (const json* v = Get(key)) {
            if (v->is_string()) {
                for (const auto& [name, value] : names) {
                    if (*v == name) {
                        out = value;
                        return;
                    }
                }
            }
            Bad(key, "one of the known names");
        }
    }
    // A node named by path from the template's root, resolved once every node exists.
    template <class T> void NodeRef(const char* key, TemplateBuild& b, WeakRef<T>& out) const {
        const json* v = Get(key);
        if (v == nullptr) {
            return;
        }
        if (!v->is_string()) {
            Bad(key, "a node path");
            return;
        }
        // The step below runs after the factory has returned, when this Props and the strings it
        // refers to may be gone, so the target path and the description are copied. b and out are
        // held by reference and must stay where they are until RunLater has run.
        std::string target = v->get<std::string>();
        const std::string who = path + " (" + key + ")";
        b.Later([&b, &out, target, who] {
            // Node reports a missing path itself, so only a lacking component is reported here. In
            // both cases out keeps its earlier value.
            if (GameObject* o = b.Node(target, who)) {
                if (T* t = o->GetComponent<T>()) {
                    out = t;
                } else {
                    b.Error(target, "lacks the component that " + who + " needs");
                }
            }
        });
    }
};

// The properties that Image and Label have in common, read first by both factories.
void GraphicProps(Graphic& g, const Props& p) {
    p.Colour("color", g.color);
    p.Bool("raycastTarget", g.raycastTarget);
}

// Each factory reads its JSON into the fields of one component, so a property left out keeps the
// value the component already had. When a factory runs, the root is inactive, the node's rect is
// set and its children do not exist yet. A property that names another node therefore has to go
// through NodeRef.
void RegisterBuiltIns() {
    TemplateComponents::Register("Canvas", [](GameObject& o, const json& j, TemplateBuild& b, const std::string& path) {
        const Props p{j, b, path};
        auto& c = *o.GetOrAddComponent<Canvas>();
        p.Bool("overrideSorting", c.overrideSorting);
        p.Int("sortingOrder", c.sortingOrder);
        p.Vec("referenceResolution", c.referenceResolution);
        p.Float("matchWidthOrHeight", c.matchWidthOrHeight);
    });
    TemplateComponents::Register("GraphicRaycaster",
                                 [](GameObject& o, const json&, TemplateBuild&, const std::string&) {
                                     o.GetOrAddComponent<GraphicRaycaster>();
                                 });
    TemplateComponents::Register("RectMask", [](GameObject& o, const json&, TemplateBuild&, const std::string&) {
        o.GetOrAddComponent<RectMask>();
    });
    TemplateComponents::Register("CanvasGroup",
                                 [](GameObject& o, const json& j, TemplateBuild& b, const std::string& path) {
                                     const Props p{j, b, path};
                                     auto& g = *o.GetOrAddComponent<CanvasGroup>();
                                     p.Float("alpha", g.alpha);
                                     p.Bool("interactable", g.interactable);
                                     p.Bool("blocksRaycasts", g.blocksRaycasts);
                                     p.Bool("ignoreParentGroups", g.ignoreParentGroups);
                                 });
    TemplateComponents::Register("Image", [](GameObject& o, const json& j, TemplateBuild& b, const std::string& path) {
        const Props p{j, b, path};
        auto& img = *o.GetOrAddComponent<Image>();
        GraphicProps(img, p);
        // Read into a local, so SetSpriteByKey is called only when a key was given.
        std::string sprite;
        p.String("sprite", sprite);
        if (!sprite.empty()) {
            img.SetSpriteByKey(sprite);
        }
        static constexpr std::pair<const char*, ImageType> kTypes[] = {{"Simple", ImageType::Simple},
                                                                       {"Filled", ImageType::Filled}};
        static constexpr std::pair<const char*, FillMethod> kMethods[] = {{"Horizontal", FillMethod::Horizontal},
                                                                          {"Vertical", FillMethod::Vertical},
                                                                          {"Radial360", FillMethod::Radial360}};
        p.Enum("imageType", img.type, kTypes);
        p.Enum("fillMethod", img.fillMethod, kMethods);
        p.Int("fillOrigin", img.fillOrigin);
        p.Float("fillAmount", img.fillAmount);
        p.Bool("fillClockwise", img.fillClockwise);
        std::string material;
        p.String("material", material);
        // Only one material is known by name. Leaving the property out, or giving an empty text,
        // keeps the image's material and is not reported.
        if (material == UiMaterial::Grey()->name) {
            img.material = UiMaterial::Grey();
        } else if (!material.empty()) {
            b.Error(path, "unknown material \"" + material + "\"");
        }
        bool native = false;
        p.Bool("nativeSize", native);
        // Runs after the sprite key has been applied and after Build has set the rect, so whatever
        // size it sets comes last.
        if (native) {
            img.SetNativeSize();
        }
    });
    TemplateComponents::Register("Label", [](GameObject& o, const json& j, TemplateBuild& b, const std::string& path) {
        const Props p{j, b, path};
        auto& l = *o.GetOrAddComponent<Label>();
        GraphicProps(l, p);
        p.String("text", l.text);
        p.Float("fontSize", l.fontSize);
        static constexpr std::pair<const char*, TextAnchor> kAnchors[] = {
            {"UpperLeft", TextAnchor::UpperLeft},       {"UpperCenter", TextAnchor::UpperCenter},
            {"UpperRight", TextAnchor::UpperRight},     {"MiddleLeft", TextAnchor::MiddleLeft},
            {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
            {"LowerLeft", TextAnchor::LowerLeft},       {"LowerCenter", TextAnchor::LowerCenter},
            {"LowerRight", TextAnchor::LowerRight}};
        p.Enum("alignment", l.alignment, kAnchors);
        p.Bool("wrap", l.wrap);
        p.Bool("bold", l.bold);
        p.Float("outline", l.outline);
        p.Colour("outlineColor", l.outlineColor);
        // The results are stored before they are combined: in a single || expression, a valid top
        // colour would keep the bottom one from being read at all.
        const bool top = p.Colour("gradientTop", l.gradientTop);
        const bool bottom = p.Colour("gradientBottom", l.gradientBottom);
        // One valid colour is enough to switch the gradient on, the other then keeping its
        // default. With neither it is switched off.
        l.gradient = top || bottom;
    });
    TemplateComponents::Register("Button", [](GameObject& o, const json& j, TemplateBuild& b, const std::string& path) {
        const Props p{j, b, path};
        p.Bool("interactable", o.GetOrAddComponent<Button>()->interactable);
    });
    TemplateComponents::Register("ScrollView",
                                 [](GameObject& o, const json& j, TemplateBuild& b, const std::string& path) {
                                     const Props p{j, b, path};
                                     auto& s = *o.GetOrAddComponent<ScrollView>();
                                     p.Bool("horizontal", s.horizontal);
                                     p.Bool("vertical", s.vertical);
                                     p.Bool("inertia", s.inertia);
                                     p.Float("decelerationRate", s.decelerationRate);
                                     p.NodeRef("content", b, s.content);
                                     p.NodeRef("viewport", b, s.viewport);
                                 });
    TemplateComponents::Register("Slider", [](GameObject& o, const json& j, TemplateBuild& b, const std::string& path) {
        const Props p{j, b, path};
        auto& s = *o.GetOrAddComponent<Slider>();
        p.Float("minValue", s.minValue);
        p.Float("maxValue", s.maxValue);
        p.NodeRef("fillRect", b, s.fillRect);
        // The range is read first, so SetValue works with the final limits. It starts from the
        // current value and is called even when the JSON gives none. The link to fillRect is still
        // waiting for RunLater at this point.
        float value = s.value();
        p.Float("value", value);
        s.SetValue(value);
    });
    TemplateComponents::Register("InputField",
                                 [](GameObject& o, const json& j, TemplateBuild& b, const std::string& path) {
                                     const Props p{j, b, path};
                                     auto& f = *o.GetOrAddComponent<InputField>();
                                     p.Int("characterLimit", f.characterLimit);
                                     p.Bool("interactable", f.interactable);
                                     static constexpr std::pair<const char*, InputContentType> kTypes[] = {
                                         {"Standard", InputContentType::Standard},
                                         {"IntegerNumber", InputContentType::IntegerNumber},
                                         {"Alphanumeric", InputContentType::Alphanumeric},
                                         {"Password", InputContentType::Password}};
                                     p.Enum("contentType", f.contentType, kTypes);
                                     p.NodeRef("textComponent", b, f.textComponent);
                                     p.NodeRef("placeholder", b, f.placeholder);
                                 });
    TemplateComponents::Register("Animator", [](GameObject& o, const json& j, TemplateBuild& b,
                                                const std::string& path) {
        const Props p{j, b, path};
        auto& a = *o.GetOrAddComponent<Animator>();
        // A new controller is made on each call, so copies of a template do not share one.
        auto controller = std::make_shared<AnimatorController>();
        p.String("defaultState", controller->defaultState);
        if (const json* states = p.Get("states"); states != nullptr && states->is_array()) {
            for (const json& s : *states) {
                AnimatorState st;
                const Props sp{s, b, path};
                sp.String("name", st.name);
                // The clip takes the state's name unless "clip" gives another, so this line has to
                // stand between the two reads: a state "Open" without "clip" gets a clip named
                // "Open".
                st.clip.name = st.name;
                sp.String("clip", st.clip.name);
                sp.Float("length", st.clip.length);
                sp.Bool("loop", st.clip.loop);
                sp.String("next", st.next);
                // Transitions refer to states by name, so a nameless one is reported and left out
                // while the others stay. A list entry that is not an object ends up here too,
                // because no key can be found in it.
                if (st.name.empty()) {
                    b.Error(path, "an animator state has no name");
                    continue;
                }
                controller->states.push_back(std::move(st));
            }
        }
        if (const json* transitions = p.Get("transitions"); transitions != nullptr && transitions->is_array()) {
            for (const json& t : *transitions) {
                AnimatorTransition tr;
                const Props tp{t, b, path};
                tp.String("from", tr.from);
                tp.String("trigger", tr.trigger);
                tp.String("to", tr.to);
                // The states have been read by now, whatever the order in the JSON, so the names
                // can be checked. An empty "from" is accepted without a lookup, while "to" must
                // name a known state; otherwise just this transition is dropped.
                if (controller->Find(tr.to) == nullptr || (!tr.from.empty() && controller->Find(tr.from) == nullptr)) {
                    b.Error(path, "animator transition on \"" + tr.trigger + "\" names an unknown state");
                    continue;
                }
                controller->transitions.push_back(std::move(tr));
            }
        }
        // Handed over only when filled, so the animator is not given a controller that is still
        // changing.
        a.controller = std::move(controller);
        p.Float("speed", a.speed);
    });
    TemplateComponents::Register(
        "SkeletonAnimation", [](GameObject& o, const json& j, TemplateBuild& b, const std::string& path) {
            const Props p{j, b, path};
            auto& s = *o.GetOrAddComponent<SkeletonAnimation>();
            auto data = std::make_shared<SkeletonData>();
            if (const json* anims = p.Get("animations"); anims != nullptr && anims->is_object()) {
                // Maps each animation name to its length in seconds, as in {"idle": 1.5}. An entry
                // that is not a number is reported and left out; the rest still count.
                for (const auto& [name, seconds] : anims->items()) {
                    if (seconds.is_number()) {
                        data->animations[name] = seconds.get<float>();
                    } else {
                        b.Error(path, "animation \"" + name + "\" needs its length in seconds");
                    }
                }
            }
            // Has to be in place before SetAnimation is called below with the name of an
            // animation.
            s.skeleton = std::move(data);
            p.Float("timeScale", s.timeScale);
            std::string first;
            p.String("animation", first);
            // Loops unless the JSON says otherwise; without a starting animation the value goes
            // unused.
            bool loop = true;
            p.Bool("loop", loop);
            if (!first.empty()) {
                (void)s.SetAnimation(0, first, loop);
            }
        });
    TemplateComponents::Register("Camera", [](GameObject& o, const json& j, TemplateBuild& b, const std::string& path) {
        const Props p{j, b, path};
        p.Float("orthographicSize", o.GetOrAddComponent<Camera>()->orthographicSize);
    });
}

// A static inside a function is made on first use, so code registering a type during static
// initialisation finds the map ready. std::less<> allows a lookup by string_view without building
// a string.
std::map<std::string, TemplateComponents::Factory, std::less<>>& Factories() {
    static std::map<std::string, TemplateComponents::Factory, std::less<>> factories;
    return factories;
}

void EnsureBuiltIns() {
    static bool done = false;
    if (!done) {
        // Set before the registration, not after it: Register calls EnsureBuiltIns again, and with
        // the flag still false that would recurse without end.
        done = true;
        RegisterBuiltIns();
    }
}

// Keyed by the normalised full path that Load computes. The entries are shared, so the cache is
// only one of a template's possible owners.
std::map<std::string, std::shared_ptr<const Template>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<const Template>, std::less<>> cache;
    return cache;
}

// Checks a node and its subtree; the first problem is returned.
std::string CheckNode(const json& node, const std::string& path) {
    // Build and NodeAt read names, component types and children without checking them again, so
    // whatever they rely on has to be refused here.
    if (!node.is_object()) {
        return "node \"" + path + "\" is not an object";
    }
    auto name = node.find("name");
    // A slash separates the parts of a path, so a name containing one could not be told from a
    // child of another node, and NodeAt would never find it.
    if (name == node.end() || !name->is_string() || name->get<std::string>().empty() ||
        name->get<std::string>().find('/') != std::string::npos) {
        return "a node under \"" + path + "\" has no usable name";
    }
    if (auto c = node.find("components"); c != node.end()) {
        if (!c->is_array()) {
            return "node \"" + path + "\": components should be a list";
        }
        for (const json& comp : *c) {
            if (!comp.is_object() || !comp.contains("type") || !comp["type"].is_string()) {
                return "node \"" + path + "\": a component has no type";
            }
        }
    }
    if (auto r = node.find("rect"); r != node.end() && !r->is_object()) {
        return "node \"" + path + "\": rect should be an object";
    }
    if (auto ch = node.find("children"); ch != node.end()) {
        if (!ch->is_array()) {
            return "node \"" + path + "\": children should be a list";
        }
        for (const json& child : *ch) {
            // The child has not been checked yet and may have no name; "?" stands in so that
            // messages still have a path. The recursive call then reports the bad name.
            const std::string childName = child.is_object() && child.contains("name") && child["name"].is_string()
                                              ? child["name"].get<std::string>()
                                              : std::string("?");
            // The root's own name is not part of a path. With root "Menu", its child "Panel" has
            // the path "Panel", and the child "Title" below that has "Panel/Title".
            std::string problem = CheckNode(child, path.empty() ? childName : path + "/" + childName);
            if (!problem.empty()) {
                return problem;
            }
        }
    }
    // The empty text means that no problem was found in this node or below it.
    return {};
}

} // namespace

// --- build context ------------------------------------------------------------------------------------

GameObject* TemplateBuild::Node(std::string_view path, std::string_view wantedBy) const {
    // The root is null until Build has made the first object; a lookup before then is reported
    // like a missing node.
    GameObject* o = m_root != nullptr ? m_root->FindChild(path) : nullptr;
    if (o == nullptr) {
        Log::Error(kCategory, Where(m_name, path) + " does not exist (wanted by " + std::string(wantedBy) + ")");
    }
    return o;
}

void TemplateBuild::Error(std::string_view nodePath, std::string_view text) const {
    Log::Error(kCategory, Where(m_name, nodePath) + ": " + std::string(text));
}

void TemplateBuild::RunLater() {
    // The steps are taken out first, so one that postpones another step does not change the list
    // being walked; the new step then waits for a further RunLater. The clear is there because a
    // moved-from container has no promised contents.
    auto steps = std::move(m_later);
    m_later.clear();
    for (auto& s : steps) {
        s();
    }
}

void TemplateComponents::Register(std::string type, Factory factory) {
    // The built-in types go in before the caller's, so a caller that registers an existing name
    // replaces the built-in factory instead of being overwritten by it later.
    EnsureBuiltIns();
    Factories()[std::move(type)] = std::move(factory);
}

// The pointer leads into the map and stays valid while other types are added, because map entries
// do not move. Null means that the type is unknown.
const TemplateComponents::Factory* TemplateComponents::Find(std::string_view type) {
    EnsureBuiltIns();
    auto it = Factories().find(type);
    return it != Factories().end() ? &it->second : nullptr;
}

// --- templates ----------------------------------------------------------------------------------------

Template::Template(std::string name, nlohmann::json root, std::map<std::string, std::string, std::less<>> references)
    : m_name(std::move(name)), m_root(std::move(root)), m_references(std::move(references)) {}

// The first structural problem refuses the whole template. Wrong property values and unknown
// component types are not looked at here: they come up in each Build, which reports them and
// carries on.
std::shared_ptr<const Template> Template::Parse(std::string_view text, std::string name) {
    json doc;
    try {
        doc = json::parse(text.begin(), text.end());
    } catch (const json::exception& ex) {
        Log::Error(kCategory, "template \"" + name + "\" is not valid JSON: " + ex.what());
        return nullptr;
    }
    auto root = doc.is_object() ? doc.find("root") : doc.end();
    if (!doc.is_object() || root == doc.end()) {
        Log::Error(kCategory, "template \"" + name + "\" has no \"root\" node");
        return nullptr;
    }
    const std::string rootName = root->is_object() && root->contains("name") && (*root)["name"].is_string()
                                     ? (*root)["name"].get<std::string>()
                                     : std::string();
    if (std::string problem = CheckNode(*root, ""); !problem.empty()) {
        Log::Error(kCategory, "template \"" + name + "\": " + problem);
        return nullptr;
    }
    std::map<std::string, std::string, std::less<>> refs;
    if (auto r = doc.find("references"); r != doc.end()) {
        if (!r->is_object()) {
            Log::Error(kCategory, "template \"" + name + "\": references should map names to node paths");
            return nullptr;
        }
        for (const auto& [ref, path] : r->items()) {
            if (!path.is_string()) {
                Log::Error(kCategory, "template \"" + name + "\": reference \"" + ref + "\" is not a node path");
                return nullptr;
            }
            refs[ref] = path.get<std::string>();
        }
    }
    // name and the root's subtree are moved into the template, so from here on messages use
    // t->m_name, and neither doc nor root may be read. The template is made before the references
    // are checked because NodeAt searches the stored tree.
    auto t = std::shared_ptr<const Template>(new Template(std::move(name), std::move(*root), std::move(refs)));
    for (const auto& [ref, path] : t->m_references) {
        // Checked once at parse time, so a reference to a node that was never there shows up on
        // loading and not on first use.
        if (t->NodeAt(path) == nullptr) {
            Log::Error(kCategory, "template \"" + t->m_name + "\": reference \"" + ref +
                                      "\" names the missing node \"" + path + "\"");
            return nullptr;
        }
    }
    return t;
}

std::shared_ptr<const Template> Template::Load(const std::filesystem::path& file) {
    const std::filesystem::path full = file.is_absolute() ? file : DataFolder::AssetPath() / file;
    // The path is tidied as text, so "ui/./a.json" and "ui/x/../a.json" share one entry. Symbolic
    // links are not followed, so two links to one file are cached separately.
    const std::string key = full.lexically_normal().string();
    if (auto it = Cache().find(key); it != Cache().end()) {
        return it->second;
    }
    std::ifstream in(full, std::ios::binary);
    if (!in) {
        Log::Error(kCategory, "template \"" + file.generic_string() + "\" cannot be read from " + full.string());
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    auto t = Parse(text.str(), file.generic_string());
    // Only a good template is stored; after a failure the next Load reads the file again.
    if (t) {
        Cache()[key] = t;
    }
    return t;
}

// Drops only the cache's own hold. Templates that callers still keep live on, and the next Load
// reads the file afresh.
void Template::ClearCache() {
    Cache().clear();
}

const nlohmann::json* Template::NodeAt(std::string_view path) const {
    const json* node = &m_root;
    // Takes one part per round. "Panel/Title" gives the part "Panel" and leaves "Title"; that has
    // no slash, so the next part is all of it and the rest becomes empty, which ends the loop. An
    // empty path skips the loop and gives the root, and "Panel/" finds the same node as "Panel".
    while (!path.empty()) {
        const std::string_view part = path.substr(0, path.find('/'));
        path = part.size() < path.size() ? path.substr(part.size() + 1) : std::string_view{};
        const json* next = nullptr;
        if (auto ch = node->find("children"); ch != node->end()) {
            for (const json& c : *ch) {
                // CheckNode has made sure that each child has a text as its name. Among siblings
                // of the same name the first one wins.
                if (c["name"].get<std::string>() == part) {
                    next = &c;
                    break;
                }
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        node = next;
    }
    return node;
}

bool Template::HasNode(std::string_view path) const {
    return NodeAt(path) != nullptr;
}

bool Template::HasReference(std::string_view reference) const {
    return m_references.find(reference) != m_references.end();
}

// The names come out in the map's sorted order, not in that of the document.
std::vector<std::string> Template::references() const {
    std::vector<std::string> out;
    for (const auto& [ref, path] : m_references) {
        out.push_back(ref);
    }
    return out;
}

// Goes depth first: a node gets its parent, rect and components before its children are made. Only
// the call from Instantiate sets isRoot, and the same TemplateBuild is passed down, so links from
// the whole tree collect in one place.
GameObject* Template::Build(const json& node, GameObject* parent, const std::string& path, TemplateBuild* build,
                            bool isRoot) const {
    GameObject* o = GameObject::Create(node["name"].get<std::string>(), parent);
    // The root must be entered in the TemplateBuild before the first factory runs: the assignment
    // replaces the whole object, postponed steps included, and later lookups start from this root.
    if (isRoot) {
        // Built inactive, so every component has its properties before it wakes.
        o->SetActive(false);
        *build = TemplateBuild(m_name, o);
    } else {
        o->SetActive(node.value("active", true));
    }
    auto* rt = o->AddComponent<RectTransform>();
    if (auto r = node.find("rect"); r != node.end()) {
        const Props p{*r, *build, path};
        // Each value starts from what the transform already has, so a property left out is simply
        // set back unchanged. The minimum and maximum anchors go in as a pair.
        Vec2 anchorMin = rt->anchorMin();
        Vec2 anchorMax = rt->anchorMax();
        Vec2 pivot = rt->pivot();
        Vec2 size = rt->sizeDelta();
        p.Vec("anchorMin", anchorMin);
        p.Vec("anchorMax", anchorMax);
        p.Vec("pivot", pivot);
        p.Vec("size", size);
        rt->SetAnchors(anchorMin, anchorMax);
        rt->SetPivot(pivot);
        rt->SetSizeDelta(size);
        // Position and scale start from fixed values, not from the current ones: without them in
        // the JSON the node sits at 0, 0 with a scale of 1, 1. A node with no rect gets the same
        // position below.
        Vec2 pos{0, 0};
        p.Vec("position", pos);
        rt->SetAnchoredPosition(pos);
        Vec2 scale{1, 1};
        p.Vec("scale", scale);
        o->transform().localScale = {scale.x, scale.y, 1};
        // Read straight into the transform, so leaving it out keeps the rotation it has.
        p.Float("rotation", o->transform().localRotation);
    } else {
        rt->SetAnchoredPosition({0, 0});
    }
    if (auto comps = node.find("components"); comps != node.end()) {
        for (const json& c : *comps) {
            const std::string type = c["type"].get<std::string>();
            // An unknown type costs only that component: it is reported, and the node's other
            // components and its children are still built.
            if (const TemplateComponents::Factory* f = TemplateComponents::Find(type)) {
                (*f)(*o, c, *build, path);
            } else {
                build->Error(path, "unknown component type \"" + type + "\"");
            }
        }
    }
    if (auto ch = node.find("children"); ch != node.end()) {
        for (const json& child : *ch) {
            const std::string name = child["name"].get<std::string>();
            // Paths are put together by the same rule as in CheckNode, so messages from parsing
            // and from building name a node alike.
            Build(child, o, path.empty() ? name : path + "/" + name, build, false);
        }
    }
    return o;
}

GameObject* Template::Instantiate(GameObject* parent) const {
    EnsureBuiltIns();
    // Starts with no root object; Build puts in the real one as soon as it has made it.
    TemplateBuild build(m_name, nullptr);
    GameObject* root = Build(m_root, parent, "", &build, true);
    // Must stand between Build and the activation: the named nodes exist only now, and components
    // should have their links before the root becomes active.
    build.RunLater();
    auto* instance = root->AddComponent<TemplateInstance>();
    // The name and the reference paths are copied, so the instance keeps working after the
    // template is gone.
    instance->templateName = m_name;
    instance->referencePaths = m_references;
    // The root's own "active" is applied only here, because Build forced it inactive. A root
    // marked false stays inactive until someone activates it.
    root->SetActive(m_root.value("active", true));
    return root;
}

// --- instances ----------------------------------------------------------------------------------------

GameObject* TemplateInstance::Reference(std::string_view name) const {
    auto it = referencePaths.find(name);
    if (it == referencePaths.end()) {
        Log::Error(kCategory, "template \"" + templateName + "\" has no reference \"" + std::string(name) + "\"");
        return nullptr;
    }
    // Parse checked the path against the JSON, but the lookup is made in the live objects, which
    // may have changed since then. That is why a known reference can still give null.
    GameObject* o = gameObject()->FindChild(it->second);
    if (o == nullptr) {
        Log::Error(kCategory, Where(templateName, it->second) + " of reference \"" + std::string(name) +
                                  "\" is gone from this instance");
    }
    return o;
}

// Takes a path directly, without a declared reference, and searches the live objects below this
// instance and not the template's JSON. A miss is logged and gives null.
GameObject* TemplateInstance::Child(std::string_view path) const {
    GameObject* o = gameObject()->FindChild(path);
    if (o == nullptr) {
        Log::Error(kCategory, Where(templateName, path) + " does not exist");
    }
    return o;
}

void TemplateInstance::MissingComponent(std::string_view where) const {
    Log::Error(kCategory,
               "template \"" + templateName + "\": \"" + std::string(where) + "\" lacks the component asked for");
}

} // namespace Engine
