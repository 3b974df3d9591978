/*
 * Plays the game through screen touches, stepping the loop between them until the next form is on
 * top. The stages follow one another: login, story, then a level that has already been opened. To
 * press a button, its node is turned into a screen point through its canvas's view, a raycast
 * confirms that the node is what lies there, and only then is the tap sent. Nothing is kept
 * between calls; forms and bubbles are looked up again as the game moves on, and a stage returns
 * false when a wait runs out or a button can't be reached.
 */
#include "MapPlayer.h"

#include "board/Bubble.h"
#include "board/GameLogic.h"
#include "forms/UIExtension.h"
#include "frame/GameEntry.h"
#include "levelscreens/GameForm.h"
#include "levelscreens/LevelNoticeForms.h"
#include "map/MainForm.h"
#include "map/StoryForm.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "playerdata/LoginForm.h"

#include <cmath>
#include <map>
#include <numbers>

namespace Plinthra::Test {
namespace KP = Korvani::Plinthra;

std::string ShownForms() {
    std::string out;
    for (const std::string& n : GameHarness::VisibleForms()) {
        out += (out.empty() ? "" : ", ") + n;
    }
    return out.empty() ? "(none)" : out;
}

// Matches part of the name, so a form whose name merely contains the given text counts as well.
bool OnTop(const std::string& form) {
    return GameHarness::TopmostVisibleForm().find(form) != std::string::npos;
}

KP::MainForm* Map() {
    return dynamic_cast<KP::MainForm*>(KP::UIExtension::GetUIForm(KP::GameEntry::UI, KP::UIFormId::MainForm));
}

namespace {

// Climbs from the node to the nearest canvas and takes the view of that canvas's root, so nested
// canvases map to the screen like their root. A node under no canvas gets the default camera view.
Engine::CameraView ViewOf(const Engine::GameObject* node) {
    for (const Engine::GameObject* o = node; o != nullptr; o = o->parent()) {
        if (const auto* canvas = o->GetComponent<Engine::Canvas>()) {
            return const_cast<Engine::Canvas*>(canvas)->rootCanvas()->view();
        }
    }
    return Engine::CameraView::Default();
}

} // namespace

// The node must not be null. Corners 0 and 2 lie diagonally opposite, so their average is the
// centre wherever the pivot sits: (100, 200) and (180, 240) give (140, 220). Without a rect, the
// node's own position is used.
Engine::Vec2 Middle(const Engine::GameObject* node) {
    const auto* rect = node->GetComponent<Engine::RectTransform>();
    const Engine::CameraView view = ViewOf(node);
    if (rect == nullptr) {
        return view.WorldToScreen(node->transform().position());
    }
    Engine::Vec3 corners[4];
    rect->GetWorldCorners(corners);
    const Engine::Vec2 a = view.WorldToScreen(corners[0]);
    const Engine::Vec2 b = view.WorldToScreen(corners[2]);
    return {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
}

bool TapWhereShown(GameHarness& h, const Engine::GameObject* node) {
    if (node == nullptr) {
        return false;
    }
    const Engine::Vec2 at = Middle(node);
    const Engine::GameObject* hit = Engine::UiSystem::Raycast(at);
    // The raycast may meet a child, such as a button's label, so the climb accepts any descendant
    // of the node. If something else covers the point, the climb ends at null and no tap is sent.
    while (hit != nullptr && hit != node) {
        hit = hit->parent();
    }
    if (hit != node) {
        return false;
    }
    h.Tap(at.x, at.y);
    h.Step(2);
    return true;
}

bool PlayFromTheLoginScreen(GameHarness& h) {
    if (!h.StepUntil([] { return OnTop("LoginForm"); }, 1500)) {
        return false;
    }
    h.Step(30); // the fade-in
    auto* login = dynamic_cast<KP::LoginForm*>(KP::UIExtension::GetUIForm(KP::GameEntry::UI, KP::UIFormId::LoginForm));
    if (login == nullptr || login->loginBtn() == nullptr || !TapWhereShown(h, login->loginBtn()->gameObject())) {
        return false;
    }
    // On a first run the story lies over the map, so either form on top will do, as long as the
    // map itself exists.
    return h.StepUntil([] { return Map() != nullptr && (OnTop("MainForm") || OnTop("StoryForm")); }, 900);
}

bool ReadTheStory(GameHarness& h) {
    if (!h.StepUntil([] { return OnTop("StoryForm"); }, 300)) {
        return false;
    }
    h.Step(30);
    // The form is fetched again for each line because the tap before may have closed it. The limit
    // of 20 keeps a story that never ends from looping forever; the wait for the map then returns
    // false.
    for (int line = 0; line < 20 && OnTop("StoryForm"); ++line) {
        auto* story =
            dynamic_cast<KP::StoryForm*>(KP::UIExtension::GetUIForm(KP::GameEntry::UI, KP::UIFormId::StoryForm));
        if (story == nullptr || story->btn() == nullptr || !TapWhereShown(h, story->btn()->gameObject())) {
            return false;
        }
        h.Step(10);
    }
    return h.StepUntil([] { return OnTop("MainForm"); }, 120);
}

namespace {

// A zero point stands for an empty launcher; the level loop asks only after it has seen a ready
// bubble.
Engine::Vec2 Launcher(const KP::GameForm& form) {
    const KP::Bubble* ready = KP::GameLogic::Instance()->ReadyBubble();
    return ready != nullptr ? ViewOf(form.gameObject()).WorldToScreen(ready->transform().position()) : Engine::Vec2{};
}

} // namespace

bool PlayTheLevelToAWin(GameHarness& h) {
    KP::GameLogic& logic = *KP::GameLogic::Instance();
    // Rounds spent on tutorials use up the limit of 80 too, since continue still advances the
    // counter.
    for (int shot = 0; shot < 80 && !logic.LevelComplete(); ++shot) {
        // Until the launcher holds a bubble that can leave.
        if (!h.StepUntil(
                [&] {
                    auto* form = dynamic_cast<KP::GameForm*>(
                        KP::UIExtension::GetUIForm(KP::GameEntry::UI, KP::UIFormId::GameForm));
                    // A win or a tutorial ends the wait too, because the launcher may not become
                    // ready behind them. Once those are dealt with below, only the last
                    // alternative remains, so the form and the ready bubble are known to be
                    // non-null when aiming.
                    return logic.LevelComplete() || OnTop("TextTeachForm") || OnTop("GraphTeachForm") ||
                           (form != nullptr && logic.ReadyBubble() != nullptr && !logic.BubbleShot &&
                            logic.CanUseBooster() && OnTop("GameForm"));
                },
                900)) {
            return false;
        }
        if (logic.LevelComplete()) {
            break;
        }
        if (OnTop("GraphTeachForm")) {
            // The level's picture tutorial waits for its button.
            h.Step(40);
            auto* picture = dynamic_cast<KP::GraphTeachForm*>(
                KP::UIExtension::GetUIForm(KP::GameEntry::UI, KP::UIFormId::GraphTeachForm));
            if (picture == nullptr || picture->okBtn() == nullptr ||
                !TapWhereShown(h, picture->okBtn()->gameObject())) {
                return false;
            }
            h.Step(30);
            continue;
        }
        if (OnTop("TextTeachForm")) {
            // A tutorial over the level ends with a press on it.
            h.Step(40);
            h.Tap(270, 480);
            h.Step(30);
            continue;
        }
        auto* form = dynamic_cast<KP::GameForm*>(KP::UIExtension::GetUIForm(KP::GameEntry::UI, KP::UIFormId::GameForm));
        const KP::Bubble* ready = logic.ReadyBubble();
        const Engine::Vec2 p = Launcher(*form);
        // A sweep of aims; each reachable cell scored by the bubbles of the ready colour around it.
        int best = -1;
        Engine::Vec2 aim{};
        // Zero degrees is straight up, as screen y grows downwards. The aim point lies 300 pixels
        // from the launcher: 30 degrees gives 150 to the right and about 260 up.
        for (float degrees = -KP::GameForm::kMaxAimAngle; degrees <= KP::GameForm::kMaxAimAngle; degrees += 0.5f) {
            const double a = static_cast<double>(degrees) * std::numbers::pi / 180.0;
            const Engine::Vec2 at{p.x + static_cast<float>(std::sin(a)) * 300.0f,
                                  p.y - static_cast<float>(std::cos(a)) * 300.0f};
            const KP::AimPath path = form->TraceAim(at);
            if (!path.ok) {
                continue;
            }
            const int r = path.row;
            const int c = path.col;
            int same = 0;
            for (const KP::Bubble* n :
                 {logic.GetLeftUpBubble(r, c), logic.GetRightUpBubble(r, c), logic.GetLeftBubble(r, c),
                  logic.GetRightBubble(r, c), logic.GetLeftDownBubble(r, c), logic.GetRightDownBubble(r, c)}) {
                same += n != nullptr && n->Color() == ready->Color() ? 1 : 0;
            }
            // Matching neighbours outweigh the row, which only breaks ties in favour of lower row
            // numbers: two matches in row 7 score 1993, one match in row 0 scores 1000.
            const int score = same * 1000 - r;
            // Strictly greater, so among equal scores the leftmost aim, tried first, is kept.
            if (score > best) {
                best = score;
                aim = at;
            }
        }
        if (best < 0) {
            return false;
        }
        // Press low and to the side, drag over, release at the aim.
        h.PointerDown(p.x - 60.0f, p.y - 200.0f);
        // A step after each pointer change lets the game handle press, drag and release in
        // separate frames.
        h.Step(1);
        h.PointerMove((p.x + aim.x) / 2, (p.y + aim.y) / 2);
        h.Step(1);
        h.PointerMove(aim.x, aim.y);
        h.Step(1);
        h.PointerUp(aim.x, aim.y);
        h.Step(3);
    }
    // The win flag may come later than the cleared board that ends the loop, so it gets its own
    // wait.
    return h.StepUntil([&] { return logic.GameWin(); }, 900);
}

} // namespace Plinthra::Test
