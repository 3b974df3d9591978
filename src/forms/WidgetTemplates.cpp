/*
 * Lets JSON templates create and configure the form widgets by name. RegisterTemplateTypes gives
 * the template system one reader per widget; when a template names that widget, the reader gets
 * the component and a Settings view of its JSON, and copies the values it finds into the fields. A
 * missing key leaves the field as it was, and a value of the wrong kind is reported as well.
 * References to other nodes are filled in later, through callbacks queued on the build.
 */
#include "forms/WidgetTemplates.h"

#include "forms/CircleText.h"
#include "forms/CurvedText.h"
#include "forms/FontCurve.h"
#include "forms/ProgressBar.h"
#include "forms/SafeArea.h"
#include "forms/SafeAreaRect.h"
#include "forms/ScrollRectEx.h"
#include "forms/TextGradientColor.h"
#include "forms/VisibleScrollRect.h"
#include "platform/templates/Template.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <utility>

namespace Korvani::Plinthra {
namespace {

using Engine::TemplateBuild;
using nlohmann::json;

// Reads one setting when present; a wrong kind is reported and the default kept.
class Settings {
public:
    // Stores references, not copies, so a Settings must not outlive the call that made it. Work
    // put off until later has to capture what it needs by value or refer to the build itself.
    Settings(const json& j, TemplateBuild& b, const std::string& path) : m_j(j), m_b(b), m_path(path) {}

    template <class T> void Number(const char* key, T& out) const {
        if (const json* v = Find(key)) {
            // The void cast gives both arms of the conditional the same type, as Bad returns
            // nothing. A fraction is accepted for an integer field and loses its decimals: 20.7
            // becomes 20.
            v->is_number() ? void(out = v->get<T>()) : Bad(key, "a number");
        }
    }
    void Flag(const char* key, bool& out) const {
        if (const json* v = Find(key)) {
            // Numbers do not pass as flags, so 1 or 0 is reported and the field stays unchanged.
            v->is_boolean() ? void(out = v->get<bool>()) : Bad(key, "true or false");
        }
    }
    // The table's size is deduced from the array, so adding a name needs no count. Matching is
    // exact, including case: "vertical" does not match "Vertical". A value that is not a string
    // and a name not in the table end in the same report.
    template <class E, std::size_t N>
    void Choice(const char* key, E& out, const std::pair<const char*, E> (&names)[N]) const {
        const json* v = Find(key);
        if (v == nullptr) {
            return;
        }
        if (v->is_string()) {
            for (const auto& [name, value] : names) {
                if (v->get<std::string>() == name) {
                    out = value;
                    return;
                }
            }
        }
        Bad(key, "one of the listed names");
    }
    // A node of the template by path, resolved once every node exists.
    template <class Owner, class C> void Node(const char* key, Owner* owner, Engine::WeakRef<C> Owner::*field) const {
        const json* v = Find(key);
        if (v == nullptr) {
            return;
        }
        if (!v->is_string()) {
            Bad(key, "a node path");
            return;
        }
        // The owner is held weakly because it may be destroyed before the queued callback runs.
        Engine::WeakRef<Owner> weak = owner;
        TemplateBuild& b = m_b;
        const std::string who = m_path + " (" + key + ")";
        // The callback captures the build through a local reference and copies the texts, so it
        // does not depend on this Settings, which is gone by then. The build itself must still
        // exist when the callback runs.
        m_b.Later([&b, weak, field, target = v->get<std::string>(), who] {
            Owner* o = weak.Get();
            Engine::GameObject* node = b.Node(target, who);
            if (o == nullptr || node == nullptr) {
                return;
            }
            // A field that refers to a GameObject takes the node itself; for other types the node
            // must carry the wanted component, or the error names both the target and the setting
            // that asked for it.
            if constexpr (std::is_same_v<C, Engine::GameObject>) {
                o->*field = node;
            } else if (C* c = node->GetComponent<C>()) {
                o->*field = c;
            } else {
                b.Error(target, "lacks the component that " + who + " needs");
            }
        });
    }
    void Colour(const char* key, TextFX::ColorF& out) const {
        const json* v = Find(key);
        if (v == nullptr) {
            return;
        }
        // Three numbers give an opaque colour, with alpha set to 1. The values are taken as they
        // are, without clamping. An element that is not a number sends the whole array to the
        // report at the end, so the colour is not half written.
        if (v->is_array() && (v->size() == 3 || v->size() == 4)) {
            bool numbers = true;
            for (const json& c : *v) {
                numbers = numbers && c.is_number();
            }
            if (numbers) {
                out = {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>(),
                       v->size() == 4 ? (*v)[3].get<float>() : 1.0f};
                return;
            }
        }
        if (v->is_string()) {
            const std::string s = v->get<std::string>();
            // The digits are checked before the conversion because std::stoul throws on text
            // without digits and also accepts signs, spaces and an 0x prefix, which are not wanted
            // here.
            if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
                const unsigned long n = std::stoul(s.substr(1), nullptr, 16);
                // Six digits are shifted left to make room for a full alpha, so both forms end up
                // as RRGGBBAA. "#FF8000" becomes FF8000FF, which gives red 1, green 128/255 or
                // about 0.5, blue 0 and alpha 1.
                const unsigned long rgba = s.size() == 7 ? (n << 8) | 0xFF : n;
                auto channel = [rgba](int shift) { return static_cast<float>((rgba >> shift) & 0xFF) / 255.0f; };
                out = {channel(24), channel(16), channel(8), channel(0)};
                return;
            }
        }
        Bad(key, "a colour \"#RRGGBB(AA)\" or [r, g, b, a] from 0 to 1");
    }
    // Returns a pointer into the JSON, or null when the key is absent. A key holding a JSON null
    // does count as present, so the typed readers report it. If the settings are not an object,
    // the lookup finds nothing and the defaults stand.
    [[nodiscard]] const json* Find(const char* key) const {
        const auto it = m_j.find(key);
        return it != m_j.end() ? &*it : nullptr;
    }
    void Bad(const char* key, const char* wanted) const {
        m_b.Error(m_path, "\"" + std::string(key) + "\" should be " + wanted);
    }

private:
    const json& m_j;
    TemplateBuild& m_b;
    const std::string& m_path;
};

// The reader is a plain function pointer, so the lambdas passed in must not capture anything.
template <class T> void Register(const char* name, void (*read)(const Settings&, T&)) {
    Engine::TemplateComponents::Register(
        name, [read](Engine::GameObject& o, const json& j, TemplateBuild& b, const std::string& path) {
            // A component already on the object is reused, so it is configured in place instead of
            // being added twice. The Settings temporary lasts until the reader returns.
            read(Settings{j, b, path}, *o.GetOrAddComponent<T>());
        });
}

} // namespace

void WidgetTemplates::RegisterTemplateTypes() {
    static bool done = false;
    // Later calls return here, so the types are registered once however often this is called.
    if (done) {
        return;
    }
    done = true;
    Register<VisibleScrollRect>("VisibleScrollRect", [](const Settings& s, VisibleScrollRect& v) {
        s.Flag("horizontal", v.horizontal);
        s.Flag("vertical", v.vertical);
        s.Flag("inertia", v.inertia);
        s.Number("decelerationRate", v.decelerationRate);
        // Node deduces the owner type from both the pointer and the member, and content belongs to
        // ScrollView, so the pointer is cast to that base to make the two agree.
        s.Node("content", static_cast<Engine::ScrollView*>(&v), &Engine::ScrollView::content);
        s.Node("viewport", static_cast<Engine::ScrollView*>(&v), &Engine::ScrollView::viewport);
        s.Node("ExcludeElement", &v, &VisibleScrollRect::ExcludeElement);
        static constexpr std::pair<const char*, Direction> kDirections[] = {{"Horizontal", Direction::Horizontal},
                                                                            {"Vertical", Direction::Vertical}};
        s.Choice("ListingDirection", v.ListingDirection, kDirections);
        s.Number("Height", v.Height);
        s.Number("Interval", v.Interval);
    });
    Register<ScrollRectEx>("ScrollRectEx", [](const Settings& s, ScrollRectEx& e) {
        s.Node("anotherScrollRect", &e, &ScrollRectEx::anotherScrollRect);
        s.Flag("isHorizontal", e.isHorizontal);
    });
    // There is nothing to configure, but the registration is still needed for a template to attach
    // the component by name.
    Register<SafeAreaRect>("SafeAreaRect", [](const Settings&, SafeAreaRect&) {});
    Register<SafeArea>("SafeArea", [](const Settings& s, SafeArea& a) { s.Node("canvas", &a, &SafeArea::canvas); });
    Register<ProgressBar>("ProgressBar", [](const Settings& s, ProgressBar& p) {
        s.Node("slider", &p, &ProgressBar::slider);
        s.Node("progressText", &p, &ProgressBar::progressText);
    });
    Register<FontCurve>("FontCurve", [](const Settings& s, FontCurve& f) {
        if (const json* keys = s.Find("curve")) {
            std::vector<Engine::Keyframe> frames;
            // An empty list is refused like a wrong kind. The loop then runs over an empty array,
            // so bad input is not read as keys.
            bool good = keys->is_array() && !keys->empty();
            for (const json& k : good ? *keys : json::array()) {
                if (!k.is_array() || k.size() != 4 || !k[0].is_number() || !k[1].is_number() || !k[2].is_number() ||
                    !k[3].is_number()) {
                    good = false;
                    break;
                }
                frames.push_back({k[0].get<float>(), k[1].get<float>(), k[2].get<float>(), k[3].get<float>()});
            }
            // The curve is replaced once all its keys have passed. One bad key, such as [0, 1]
            // with two numbers instead of four, keeps the old curve whole.
            good ? void(f.curve = Engine::AnimationCurve(std::move(frames)))
                 : s.Bad("curve", "a list of [time, value, inTangent, outTangent] keys");
        }
        s.Number("curveMultiplier", f.curveMultiplier);
    });
    Register<CircleText>("CircleText", [](const Settings& s, CircleText& c) {
        s.Number("radius", c.radius);
        s.Number("spaceCoff", c.spaceCoff);
    });
    Register<CurvedText>("CurvedText", [](const Settings& s, CurvedText& c) {
        s.Number("radius", c.radius);
        s.Number("singleAngle", c.singleAngle);
    });
    Register<TextFX::TextGradientColor>("TextGradientColor", [](const Settings& s, TextFX::TextGradientColor& g) {
        // These texts are what template files must contain, so renaming one breaks the templates
        // that use it, while the enumerators can be renamed freely.
        static constexpr std::pair<const char*, TextFX::GradientMode> kModes[] = {
            {"Local", TextFX::GradientMode::Local},
            {"GlobalTextArea", TextFX::GradientMode::GlobalTextArea},
            {"GlobalFullRect", TextFX::GradientMode::GlobalFullRect}};
        static constexpr std::pair<const char*, TextFX::GradientDirection> kDirections[] = {
            {"Vertical", TextFX::GradientDirection::Vertical}, {"Horizontal", TextFX::GradientDirection::Horizontal}};
        static constexpr std::pair<const char*, TextFX::ColorMode> kColorModes[] = {
            {"Override", TextFX::ColorMode::Override},
            {"Additive", TextFX::ColorMode::Additive},
            {"Multiply", TextFX::ColorMode::Multiply}};
        s.Choice("gradientMode", g.m_GradientMode, kModes);
        s.Choice("gradientDirection", g.m_GradientDirection, kDirections);
        s.Choice("colorMode", g.m_ColorMode, kColorModes);
        s.Colour("firstColor", g.m_FirstColor);
        s.Colour("secondColor", g.m_SecondColor);
        s.Flag("useGraphicAlpha", g.m_UseGraphicAlpha);
    });
}

} // namespace Korvani::Plinthra
