/*
 * Loads or parses JSON interface templates, instantiates them into trees of game objects and
 * checks the nodes, components and named references that come out. Each test creates a GameHarness
 * first, since the objects and frames belong to its world. Failures are expected as a null result
 * together with a log line, which ErrorLog gathers while it is in scope, so it is created just
 * before the calls whose errors count. The sprite provider is state shared by the whole program:
 * the first test installs a stub and resets it. The last test draws the panel with real art and
 * probes single pixels.
 */
#include "UiArtSprites.h"
#include "support/GameHarness.h"

#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/render/Renderer.h"
#include "platform/templates/Template.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace Engine;
using Plinthra::Test::GameHarness;
using Plinthra::Test::HarnessOptions;

namespace {

// Frames last a fixed 0.02 s and the game is not booted; rendering is off unless asked for, as
// only the drawing test needs a renderer.
HarnessOptions Bare(bool render = false) {
    HarnessOptions o;
    o.bootGame = false;
    o.fixedDelta = 0.02f;
    o.render = render;
    return o;
}

// The error lines logged while it lives.
class ErrorLog {
public:
    ErrorLog() {
        // The callback holds this object's address, so the log must stay where it was built until
        // the destructor unsubscribes it.
        m_token = Log::Subscribe([this](LogLevel level, std::string_view, std::string_view text) {
            // Levels above Error pass as well, and the text is copied into an owning string.
            if (level >= LogLevel::Error) {
                lines.emplace_back(text);
            }
        });
    }
    ~ErrorLog() { Log::Unsubscribe(m_token); }
    // All the parts must occur in one and the same line, in any order. {"Odd", "\"B\"", "size"} is
    // not met by one line with "Odd" and another with "size".
    [[nodiscard]] bool Has(std::initializer_list<std::string_view> parts) const {
        for (const std::string& l : lines) {
            bool all = true;
            for (std::string_view p : parts) {
                all = all && l.find(p) != std::string::npos;
            }
            if (all) {
                return true;
            }
        }
        return false;
    }
    std::vector<std::string> lines;

private:
    int m_token = 0;
};

GameObject* MakeCanvas() {
    GameObject* o = GameObject::Create("Canvas");
    o->AddComponent<Canvas>();
    o->AddComponent<GraphicRaycaster>();
    return o;
}

// Serves both as the path to load and as the text that error lines must contain to name their
// template.
constexpr const char* kPanel = "ui/test/Panel.json";

} // namespace

TEST(Template, InstantiatesTheTreeWithItsComponentsAndReferences) {
    GameHarness h(Bare());
    // The stub gives each key a 300 x 84 sprite that carries the key, so no art is needed and a
    // check further down can tell which sprite the template asked for.
    SpriteProvider::Set([](std::string_view key) {
        auto s = std::make_shared<Sprite>();
        s->key = std::string(key);
        s->width = 300;
        s->height = 84;
        return s;
    });
    auto panel = Template::Load(kPanel);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Template::Load(kPanel), panel) << "loaded once";
    // Paths start below the root, whose own name TestPanel is left out, and must spell out each
    // level: Tip lies under Ani/Bg/TipBg, so "Ani/Tip" finds nothing.
    EXPECT_TRUE(panel->HasNode("Ani/Bg/TipBg/Tip"));
    EXPECT_FALSE(panel->HasNode("Ani/Tip"));
    EXPECT_TRUE(panel->HasReference("okBtn"));

    GameObject* root = panel->Instantiate(MakeCanvas());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name(), "TestPanel");
    auto* instance = root->GetComponent<TemplateInstance>();
    ASSERT_NE(instance, nullptr);
    // A reference is a name for a node, so okBtn and the path Ani/Bg/BtnOk must give the same
    // object. The typed form goes on to fetch a component from that node.
    EXPECT_EQ(instance->Reference("okBtn"), root->FindChild("Ani/Bg/BtnOk"));
    EXPECT_NE(instance->Reference<Button>("okBtn"), nullptr);
    auto* tip = instance->Reference<Label>("tip");
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->text, "Pop three bubbles of one colour to clear them.");
    EXPECT_EQ(tip->color, (Color{0x5A, 0x3A, 0x22, 255}));
    auto* title = root->FindChild("Ani/Bg/Ribbon/Title")->GetComponent<Label>();
    EXPECT_TRUE(title->gradient);
    EXPECT_FLOAT_EQ(title->outline, 2.0f);

    // The panel root has a canvas of its own below the one from MakeCanvas, and the sorting order
    // checked is that of the nested one.
    auto* canvas = root->GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(canvas->overrideSorting);
    EXPECT_EQ(canvas->effectiveSortingOrder(), 3);
    auto* okImage = root->FindChild("Ani/Bg/BtnOk")->GetComponent<Image>();
    ASSERT_NE(okImage->sprite, nullptr);
    EXPECT_EQ(okImage->sprite->key, "button_green");
    EXPECT_EQ(root->FindChild("Dim")->GetComponent<Image>()->color, (Color{0x10, 0x14, 0x2A, 0x99}));

    GameObject* list = root->FindChild("List");
    EXPECT_FALSE(list->activeSelf()) << "kept inactive as the template says";
    // A property that points at another node has to arrive as that node's component: here the
    // rectangle of List/Content, below the label on Name/Text.
    EXPECT_EQ(list->GetComponent<ScrollView>()->content.Get(), RectOf(root->FindChild("List/Content")));
    auto* field = root->FindChild("Name")->GetComponent<InputField>();
    EXPECT_EQ(field->textComponent.Get(), root->FindChild("Name/Text")->GetComponent<Label>());
    EXPECT_EQ(field->characterLimit, 8);

    // A frame runs before any rectangle is read, so the sizes compared are those that hold after a
    // frame's work.
    h.Step(1);
    const RectF r = RectOf(root->FindChild("Ani/Bg/BtnOk"))->rect();
    EXPECT_FLOAT_EQ(r.w, 150);
    EXPECT_FLOAT_EQ(r.h, 64);
    EXPECT_NEAR(RectOf(root->FindChild("Ani/Bg"))->size().x, 440, 1e-3f) << "stretched over its parent";
    // The stub would otherwise stay in place for later tests.
    SpriteProvider::Reset();
}

TEST(Template, AMissingPathOrReferenceIsAClearError) {
    GameHarness h(Bare());
    auto panel = Template::Load(kPanel);
    ASSERT_NE(panel, nullptr);
    GameObject* root = panel->Instantiate(MakeCanvas());
    auto* instance = root->GetComponent<TemplateInstance>();
    // Listening starts only after instantiation, so the count at the end covers the lookups alone.
    ErrorLog errors;
    EXPECT_EQ(instance->Child("Ani/Bg/Nope"), nullptr);
    EXPECT_TRUE(errors.Has({kPanel, "Ani/Bg/Nope"}));
    EXPECT_EQ(instance->Reference("cancelBtn"), nullptr);
    EXPECT_TRUE(errors.Has({kPanel, "cancelBtn"}));
    EXPECT_EQ(instance->Child<Button>("Ani/Bg/TipBg"), nullptr) << "there, but not a button";
    EXPECT_TRUE(errors.Has({kPanel, "Ani/Bg/TipBg"}));
    // Three failed lookups give three lines, so each reports itself once.
    EXPECT_EQ(errors.lines.size(), 3u);
}

TEST(Template, BrokenTemplatesFailToLoadNamingWhy) {
    GameHarness h(Bare());
    struct Case {
        const char* name;
        const char* json;
        const char* says;
    };
    // The name doubles as the template's label in the log, so each line must say both which
    // template failed and why. In the last case the tree has only B below its root, so the
    // reference to "B/C" leads nowhere.
    const std::vector<Case> cases = {
        {"NotJson", "{ \"root\": ", "not valid JSON"},
        {"NoRoot", "{\"nodes\": []}", "no \"root\""},
        {"NamelessChild", R"({"root": {"name": "A", "children": [{"rect": {}}]}})", "no usable name"},
        {"SlashInName", R"({"root": {"name": "A", "children": [{"name": "B/C"}]}})", "no usable name"},
        {"TypelessComponent", R"({"root": {"name": "A", "components": [{"alpha": 1}]}})", "has no type"},
        {"DanglingReference", R"({"root": {"name": "A", "children": [{"name": "B"}]}, "references": {"x": "B/C"}})",
         "missing node \"B/C\""},
    };
    for (const Case& c : cases) {
        // A fresh log for each case keeps a line from an earlier case from satisfying this one.
        ErrorLog errors;
        EXPECT_EQ(Template::Parse(c.json, c.name), nullptr) << c.name;
        // When nothing was logged this check fails with an empty list, so the message must not
        // reach for its first line.
        EXPECT_TRUE(errors.Has({c.name, c.says})) << c.name << ": " << (errors.lines.empty() ? "" : errors.lines[0]);
    }
    ErrorLog errors;
    EXPECT_EQ(Template::Load("ui/test/NoSuchPanel.json"), nullptr);
    EXPECT_TRUE(errors.Has({"ui/test/NoSuchPanel.json", "cannot be read"}));
}

TEST(Template, BadPropertiesAreReportedAndTheRestIsBuilt) {
    GameHarness h(Bare());
    // Parsing accepts an unknown component type and values of the wrong kind; they are reported
    // when the tree is built, which is why the log starts after this call.
    auto t = Template::Parse(R"({"root": {"name": "A", "components": [{"type": "Sparkle"}],
        "children": [{"name": "B", "rect": {"size": "big"}, "components": [{"type": "Label", "color": "red",
        "text": "hi"}]}]}})",
                             "Odd");
    ASSERT_NE(t, nullptr);
    ErrorLog errors;
    GameObject* root = t->Instantiate();
    // Messages quote the node's path below the root, so the root itself appears as "" and its
    // child as "B".
    EXPECT_TRUE(errors.Has({"Odd", "\"\"", "Sparkle"})) << "unknown component, on the root node";
    EXPECT_TRUE(errors.Has({"Odd", "\"B\"", "size"}));
    EXPECT_TRUE(errors.Has({"Odd", "\"B\"", "color"}));
    auto* label = root->FindChild("B")->GetComponent<Label>();
    ASSERT_NE(label, nullptr);
    // The text stands after the bad colour in the same component and must still be applied: one
    // bad property does not stop the others.
    EXPECT_EQ(label->text, "hi");
    EXPECT_EQ(label->color, (Color{255, 255, 255, 255})) << "the default stays";
}

TEST(Template, PanelDrawnWithTheGameSpritesMatchesItsLayout) {
    GameHarness h(Bare(true));
    Renderer* renderer = h.runtime().renderer();
    ASSERT_NE(renderer, nullptr);
    Plinthra::Test::UiArtSprites art;
    std::string error;
    ASSERT_TRUE(art.Load(*renderer, &error)) << error;
    // The art is loaded and installed before the panel is instantiated, so its images find their
    // sprites.
    art.Install();
    GameObject* canvas = MakeCanvas();
    auto panel = Template::Load(kPanel);
    ASSERT_NE(panel, nullptr);
    GameObject* root = panel->Instantiate(canvas);
    // The light field probed near the top edge has to be active to be drawn.
    root->FindChild("Name")->SetActive(true);
    h.Step(2);
    std::filesystem::create_directories("screenshots");
    EXPECT_TRUE(renderer->SaveScreenshot("screenshots/ui_template_panel.png"));

    const std::vector<std::uint8_t> px = renderer->ReadPixels();
    // Pixels are four bytes each in rows of 540, counted from the top: (20, 600) starts at byte
    // (600 * 540 + 20) * 4 = 1296080.
    auto at = [&](int x, int y) {
        const std::size_t i = (static_cast<std::size_t>(y) * 540 + static_cast<std::size_t>(x)) * 4;
        return Color{px[i], px[i + 1], px[i + 2], px[i + 3]};
    };
    // The panel (440 x 420) is centred: its bottom is at 690, the buttons 36 above it, 88 either side of the
    // centre; probed beside their words.
    const Color play = at(270 + 88 + 60, 690 - 60);
    // The probe is at x 418, y 630, which is 24 above the button's lower edge at 654. Comparing
    // channels with a margin of 40 leaves room for shading in the art.
    EXPECT_GT(play.g, play.r + 40) << "green play button on the right";
    const Color later = at(270 - 88 - 60, 690 - 60);
    EXPECT_GT(later.b, later.r + 40) << "blue button on the left";
    // The panel's top is at 690 - 420 = 270, so y 54 lies well above it, where the name field is.
    const Color inset = at(270 + 150, 54);
    EXPECT_GT(inset.r, 150) << "light text field at the top";
    // The panel spans x 50 to 490, so x 20 shows only the backdrop.
    const Color outside = at(20, 600);
    EXPECT_LT(outside.r, 60) << "dimmed backdrop beside the panel";
}
