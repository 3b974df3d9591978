/*
 * Runs the interface every frame: it lays out root canvases, turns input events into handler
 * calls, feeds typed text to the focused field and draws. Picking and drawing both start from
 * BuildLayers, one reading it from the top down and the other from the bottom up, so what is seen
 * in front is hit first. Presses, focus and the roots of the last layout live in statics that
 * Reset clears. Handlers may destroy objects, so these are held by weak references and fetched
 * again after calls.
 */
#include "platform/ui/UiSystem.h"

#include "platform/render/Renderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace Engine {
namespace {

// A graphic with the area its masks leave visible, in screen coordinates; no value means no mask
// applies. The pointer is raw because the lists are rebuilt for each use and not kept.
struct Entry {
    Graphic* graphic;
    std::optional<RectF> clip;
};

// Graphics that are sorted as one block. A root canvas opens one, and so does a nested canvas with
// overrideSorting; other nested canvases add to the block around them.
struct Layer {
    Canvas* canvas;
    int order;
    bool takesPointers;
    std::vector<Entry> entries;
};

struct PointerState {
    PointerEventData data;
};

// Keyed by pointer id. An entry exists from press to release, which is how moves without a press
// are told apart.
std::map<int, PointerState>& Pointers() {
    static std::map<int, PointerState> pointers;
    return pointers;
}
WeakRef<InputField>& Focus() {
    static WeakRef<InputField> field;
    return field;
}
// The session whose runtime already has the hooks, so that Install can be repeated without adding
// them twice.
std::uint64_t g_installedSession = 0;

bool HasRaycaster(const GameObject* o) {
    auto* r = o->GetComponent<GraphicRaycaster>();
    return r != nullptr && r->enabled();
}

// The upright box around the four corners. A rotated rectangle gets a box larger than itself, and
// a mask clips to that box.
RectF ScreenBox(const RectTransform& rt, const CameraView& view) {
    Vec3 corners[4];
    rt.GetWorldCorners(corners);
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const Vec3& c : corners) {
        const Vec2 s = view.WorldToScreen(c);
        x0 = std::min(x0, s.x);
        y0 = std::min(y0, s.y);
        x1 = std::max(x1, s.x);
        y1 = std::max(y1, s.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

RectF Intersect(const RectF& a, const RectF& b) {
    const float x0 = std::max(a.x, b.x);
    const float y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w);
    const float y1 = std::min(a.y + a.h, b.y + b.h);
    // Rectangles that do not meet get zero size, not a negative one: spans 0 to 10 and 20 to 30
    // give a left edge of 20 and a width of 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool Inside(const RectF& r, Vec2 p) {
    return p.x >= r.x && p.x <= r.x + r.w && p.y >= r.y && p.y <= r.y + r.h;
}

std::vector<Canvas*> RootCanvases() {
    std::vector<Canvas*> roots;
    for (Canvas* c : Canvas::All()) {
        if (c->enabled() && c->gameObject()->activeInHierarchy() && c->isRootCanvas()) {
            roots.push_back(c);
        }
    }
    // Canvases of equal order keep the sequence in which Canvas::All lists them.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return roots;
}

// Collects graphics parent first, then children in sibling order, so later entries lie on top. The
// layer is passed as an index because adding layers can move the vector's contents. Clip and
// pointers are passed by value, so changes reach only the subtree below.
void Visit(GameObject* o, std::size_t layer, std::optional<RectF> clip, bool pointers, std::vector<Layer>& layers,
           const CameraView& view) {
    if (auto* canvas = o->GetComponent<Canvas>(); canvas != nullptr && canvas->enabled()) {
        // A raycaster on an outer canvas also serves the canvases nested in it.
        pointers = pointers || HasRaycaster(o);
        if (canvas->overrideSorting && !canvas->isRootCanvas()) {
            layers.push_back({canvas, canvas->sortingOrder, pointers, {}});
            layer = layers.size() - 1;
        } else if (canvas->isRootCanvas()) {
            // BuildLayers opens the root's layer with false, since its raycaster is only looked up
            // here.
            layers[layer].takesPointers = pointers;
        }
    }
    if (auto* mask = o->GetComponent<RectMask>(); mask != nullptr && mask->enabled()) {
        if (const RectTransform* rt = RectOf(o)) {
            const RectF box = ScreenBox(*rt, view);
            // Nested masks narrow each other. The clip covers the mask's own graphics too, and
            // follows its children into layers with their own sorting.
            clip = clip ? Intersect(*clip, box) : box;
        }
    }
    for (Graphic* g : o->GetComponents<Graphic>()) {
        if (g->enabled()) {
            layers[layer].entries.push_back({g, clip});
        }
    }
    for (GameObject* child : o->children()) {
        // Checking the child alone is enough, because the walk starts at a root that is active in
        // the hierarchy.
        if (child->activeSelf() && !child->isDestroying()) {
            Visit(child, layer, clip, pointers, layers, view);
        }
    }
}

std::vector<Layer> BuildLayers() {
    std::vector<Layer> layers;
    for (Canvas* root : RootCanvases()) {
        layers.push_back({root, root->sortingOrder, false, {}});
        Visit(root->gameObject(), layers.size() - 1, std::nullopt, false, layers, root->view());
    }
    // Nested layers are ranked against all others, not just within their root: one with order 5
    // rises above another root with order 3. Equal orders keep the order of the walk.
    std::stable_sort(layers.begin(), layers.end(), [](const Layer& a, const Layer& b) { return a.order < b.order; });
    return layers;
}

// One refusing filter on the graphic's object or an ancestor is enough to reject the point. The
// climb ends after the root canvas's own object has been asked.
bool PassesFilters(const Graphic* g, Vec2 screen, const CameraView& view) {
    for (const GameObject* o = g->gameObject(); o != nullptr; o = o->parent()) {
        for (const auto& c : o->components()) {
            const auto* filter = dynamic_cast<const RaycastFilter*>(c.get());
            const auto* b = dynamic_cast<const Behaviour*>(c.get());
            // A filter that is not a Behaviour has no enabled switch and is asked regardless.
            if (filter != nullptr && (b == nullptr || b->enabled()) && !c->isDestroying() &&
                !filter->IsRaycastLocationValid(screen, view)) {
                return false;
            }
        }
        if (auto* canvas = o->GetComponent<Canvas>(); canvas != nullptr && canvas->isRootCanvas()) {
            break;
        }
    }
    return true;
}

// The nearest object from `start` upwards with an active handler of kind H.
template <class H> GameObject* FindHandler(GameObject* start) {
    // A null start, as when the pointer is over nothing, gives nullptr.
    for (GameObject* o = start; o != nullptr; o = o->parent()) {
        for (const auto& c : o->components()) {
            auto* b = dynamic_cast<Behaviour*>(c.get());
            if (dynamic_cast<H*>(c.get()) != nullptr && b != nullptr && b->isActiveAndEnabled() && !b->isDestroying()) {
                return o;
            }
        }
    }
    return nullptr;
}

// Calls every active handler of kind H on the object; true when there was one.
template <class H, class F> bool Execute(GameObject* o, F&& call) {
    if (o == nullptr) {
        return false;
    }
    // Gathered before the first call, because a handler may add or destroy components while the
    // list is being walked.
    std::vector<WeakRef<Behaviour>> targets;
    for (const auto& c : o->components()) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (b != nullptr && dynamic_cast<H*>(c.get()) != nullptr && b->isActiveAndEnabled() && !b->isDestroying()) {
            targets.emplace_back(b);
        }
    }
    for (const auto& t : targets) {
        // Only destruction is checked again: a component that an earlier handler merely disabled
        // still gets its call.
        if (Behaviour* b = t.Get(); b != nullptr && !b->isDestroying()) {
            call(*dynamic_cast<H*>(b));
        }
    }
    return !targets.empty();
}

// Makes the root rectangle cover the screen. At 1920 pixels wide, scale 2 and 100 pixels per unit,
// the width is 960 canvas units and the world scale 0.02, which gives 19.2 world units, exactly
// the screen's width.
void LayoutRoot(Canvas& canvas) {
    GameObject* o = canvas.gameObject();
    RectTransform* rt = RectOf(o);
    if (rt == nullptr) {
        rt = o->AddComponent<RectTransform>();
    }
    const CameraView view = canvas.view();
    // The lower limit keeps the divisions below from dividing by zero.
    const float s = std::max(canvas.scaleFactor(), 1e-6f);
    // Unchanged values mark nothing, so only a resized screen lays the canvas out again.
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta({view.screenWidth / s, view.screenHeight / s});
    Transform& t = o->transform();
    const float worldScale = s / view.PixelsPerUnit();
    Vec3 parentScale{1, 1, 1};
    if (GameObject* p = o->parent()) {
        parentScale = p->transform().lossyScale();
    }
    // Dividing by the parent's scale cancels it, so the canvas fits the screen wherever it hangs.
    // A parent scale of zero is left out of the sum.
    auto safe = [](float v, float d) { return d != 0.0f ? v / d : v; };
    t.localScale = {safe(worldScale, parentScale.x), safe(worldScale, parentScale.y), 1.0f};
    t.localRotation = 0;
    // Depth stays as the scene set it; only x and y follow the view.
    t.SetPosition({view.center.x, view.center.y, t.position().z});
}

// A running total of objects laid out, which Reset leaves alone; compare two readings to see the
// work done between them.
std::uint64_t g_layoutVisits = 0;

// The root canvases of the last pass: a canvas that was not one then is laid out whole.
std::vector<WeakRef<Canvas>>& LaidOutRoots() {
    static std::vector<WeakRef<Canvas>> roots;
    return roots;
}

Vec2 LayOutOne(GameObject* o, RectTransform* rt, const RectTransform* parentRect, Vec2 parentSize) {
    ++g_layoutVisits;
    o->ClearLayoutDirty();
    // An object without a rectangle hands its children a zero size and no parent rectangle.
    return rt != nullptr ? rt->KeepAnchoredPosition(parentRect, parentSize) : Vec2{};
}

// Down a marked subtree, each rectangle handing its size to its children. A switched-off child keeps its
// marks and is marked again when it comes back on.
void LayOutAll(GameObject* o, const RectTransform* rect, Vec2 size) {
    for (GameObject* child : o->children()) {
        if (!child->activeSelf()) {
            continue;
        }
        RectTransform* rt = RectOf(child);
        const Vec2 childSize = LayOutOne(child, rt, rect, size);
        LayOutAll(child, rt, childSize);
    }
}

// Only down the paths that lead to marked subtrees.
void LayOutMarked(GameObject* o, const RectTransform* rect, Vec2 size) {
    for (GameObject* child : o->children()) {
        if (!child->activeSelf() || (!child->layoutDirty() && !child->layoutDirtyBelow())) {
            continue;
        }
        // Must be read before LayOutOne, which clears the mark; otherwise the subtree would be
        // treated as only partly marked.
        const bool whole = child->layoutDirty();
        RectTransform* rt = RectOf(child);
        const Vec2 childSize = LayOutOne(child, rt, rect, size);
        if (whole) {
            LayOutAll(child, rt, childSize);
        } else {
            LayOutMarked(child, rt, childSize);
        }
    }
}

} // namespace

void UiSystem::Install() {
    Runtime* run = Runtime::Current();
    if (run == nullptr || g_installedSession == Runtime::Session()) {
        return;
    }
    // Recorded before the hooks are added. State from an earlier session is dropped, as its
    // presses and canvases no longer apply.
    g_installedSession = Runtime::Session();
    Reset();
    // After input is read and before any behaviour updates, so a tap is seen in the frame it arrives.
    run->AddHook(
        FramePhase::EarlyUpdate,
        [] {
            // Layout comes first so that hits are tested against current rectangles. Pointers come
            // before typing, so a press that takes the focus away affects text arriving in the
            // same frame.
            Layout();
            ProcessPointers(Input::FrameEvents());
            ProcessTyping(Input::FrameEvents());
        },
        100);
    // Drawn after the game's own drawing, so the interface stays on top.
    run->AddHook(
        FramePhase::Render,
        [] {
            Runtime* current = Runtime::Current();
            if (current != nullptr && current->renderer() != nullptr) {
                // Laid out again because behaviours may have changed rectangles since the early
                // pass.
                Layout();
                Draw(*current->renderer());
            }
        },
        100);
}

// Presses under way are forgotten without an up or end-drag call. With no previous roots, the next
// Layout lays out every canvas whole.
void UiSystem::Reset() {
    Pointers().clear();
    LaidOutRoots().clear();
    Focus().Reset();
}

void UiSystem::Layout() {
    std::vector<WeakRef<Canvas>>& previous = LaidOutRoots();
    std::vector<WeakRef<Canvas>> now;
    for (Canvas* root : RootCanvases()) {
        GameObject* o = root->gameObject();
        // Comes before the marks are read, since a changed screen size can mark the root here.
        LayoutRoot(*root);
        const bool wasRoot =
            std::any_of(previous.begin(), previous.end(), [root](const WeakRef<Canvas>& r) { return r.Get() == root; });
        if (!wasRoot || o->layoutDirty() || o->layoutDirtyBelow()) {
            const RectTransform* rt = RectOf(o);
            const Vec2 size = rt != nullptr ? rt->size() : Vec2{};
            if (!wasRoot || o->layoutDirty()) {
                LayOutAll(o, rt, size);
            } else {
                LayOutMarked(o, rt, size);
            }
            // The helpers clear marks on children only, so the root's own are cleared here.
            o->ClearLayoutDirty();
        }
        now.emplace_back(root);
    }
    // A canvas that was switched off drops out of this list and is laid out whole when it returns.
    previous = std::move(now);
}

std::uint64_t UiSystem::layoutVisits() {
    return g_layoutVisits;
}

std::vector<RaycastResult> UiSystem::RaycastAll(Vec2 screen) {
    std::vector<RaycastResult> hits;
    std::vector<Layer> layers = BuildLayers();
    // Walks layers and entries backwards, so the first hit is the one drawn last, on top.
    for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
        if (!layer->takesPointers) {
            continue;
        }
        const CameraView view = layer->canvas->view();
        // Computed for each layer, because canvases may have different views and the same screen
        // point then lies elsewhere in the world.
        const Vec3 world = view.ScreenToWorld(screen);
        for (auto e = layer->entries.rbegin(); e != layer->entries.rend(); ++e) {
            Graphic* g = e->graphic;
            if (!g->raycastTarget || !g->isActiveAndEnabled() || (e->clip && !Inside(*e->clip, screen)) ||
                !g->Contains(world) || !CanvasGroup::Resolve(g->gameObject()).blocksRaycasts ||
                !PassesFilters(g, screen, view)) {
                continue;
            }
            hits.push_back({g->gameObject(), g, layer->order, world});
        }
    }
    return hits;
}

GameObject* UiSystem::Raycast(Vec2 screen) {
    const auto hits = RaycastAll(screen);
    return hits.empty() ? nullptr : hits.front().gameObject;
}

// Follows each pointer from press to release. The press picks the objects that will get the click
// and the drag, moves past the threshold start the drag, and the release ends everything. Hits are
// tested afresh for every event, since earlier handlers may have changed the scene.
void UiSystem::ProcessPointers(const std::vector<InputEvent>& events) {
    for (const InputEvent& e : events) {
        if (e.type != InputEvent::Type::PointerDown && e.type != InputEvent::Type::PointerMove &&
            e.type != InputEvent::Type::PointerUp) {
            continue;
        }
        const Vec2 pos{e.x, e.y};
        auto it = Pointers().find(e.pointerId);
        if (e.type != InputEvent::Type::PointerDown && it == Pointers().end()) {
            continue; // a hover, or the rest of a press that began before this run
        }
        const auto hits = RaycastAll(pos);
        GameObject* over = hits.empty() ? nullptr : hits.front().gameObject;
        const Vec3 world = hits.empty() ? CameraView::Default().ScreenToWorld(pos) : hits.front().worldPosition;

        if (e.type == InputEvent::Type::PointerDown) {
            PointerEventData& d = Pointers()[e.pointerId].data;
            // Starts clean even if an earlier press with this id never got its release.
            d = PointerEventData{};
            d.pointerId = e.pointerId;
            d.position = d.pressPosition = pos;
            d.worldPosition = world;
            d.pointerEnter = over;
            // A press outside the focused field and its children ends the edit before any press
            // handler runs.
            if (InputField* field = focused()) {
                bool inside = false;
                for (GameObject* o = over; o != nullptr && !inside; o = o->parent()) {
                    inside = o == field->gameObject();
                }
                if (!inside) {
                    field->DeactivateInputField();
                }
            }
            GameObject* press = FindHandler<PointerDownHandler>(over);
            d.eligibleForClick = true;
            // An object that takes presses is preferred even when a click handler lies nearer;
            // without one, the nearest click handler is remembered for the release.
            d.pointerPress = press != nullptr ? press : FindHandler<PointerClickHandler>(over);
            // Chosen separately, so a button inside a scroll view can take the press while the
            // view takes the drag.
            d.pointerDrag = FindHandler<DragHandler>(over);
            Execute<PointerDownHandler>(press, [&d](PointerDownHandler& h) { h.OnPointerDown(d); });
            continue;
        }

        PointerEventData& d = it->second.data;
        // Needs the old position, so it comes before the update.
        d.delta = pos - d.position;
        d.position = pos;
        d.worldPosition = world;
        d.pointerEnter = over;
        if (e.type == InputEvent::Type::PointerMove) {
            GameObject* drag = d.pointerDrag.Get();
            if (drag != nullptr && !d.dragging) {
                const Vec2 moved = pos - d.pressPosition;
                // Measured straight from the press point, not along the path, so small trembling
                // does not add up to a drag.
                if (std::hypot(moved.x, moved.y) >= kDragThreshold) {
                    Execute<BeginDragHandler>(drag, [&d](BeginDragHandler& h) { h.OnBeginDrag(d); });
                    d.dragging = true;
                    // A drag taken by another object ends the press: no click comes of it.
                    if (GameObject* press = d.pointerPress.Get(); press != nullptr && press != drag) {
                        // If one object takes both press and drag, this is skipped and a click can
                        // still follow on release.
                        Execute<PointerUpHandler>(press, [&d](PointerUpHandler& h) { h.OnPointerUp(d); });
                        d.eligibleForClick = false;
                        // Cleared so that the release does not send a second OnPointerUp.
                        d.pointerPress.Reset();
                    }
                }
            }
            // Fetched again because OnBeginDrag may have destroyed the object. The move that
            // starts a drag also delivers its first OnDrag, whose delta covers only that last
            // move, not the distance since the press.
            if (d.dragging && (drag = d.pointerDrag.Get()) != nullptr) {
                Execute<DragHandler>(drag, [&d](DragHandler& h) { h.OnDrag(d); });
            }
            continue;
        }

        // Released.
        PointerEventData up = d;
        // Erased before the handlers run, which therefore get the copy; the reference d is dead
        // from here on.
        Pointers().erase(it);
        GameObject* press = up.pointerPress.Get();
        Execute<PointerUpHandler>(press, [&up](PointerUpHandler& h) { h.OnPointerUp(up); });
        // OnPointerUp may have destroyed the object, so the weak reference is read again.
        press = up.pointerPress.Get();
        // A click needs the release to lead to the same object as the press; sliding off a button
        // cancels it.
        if (press != nullptr && up.eligibleForClick && FindHandler<PointerClickHandler>(over) == press) {
            Execute<PointerClickHandler>(press, [&up](PointerClickHandler& h) { h.OnPointerClick(up); });
        }
        if (GameObject* drag = up.pointerDrag.Get(); drag != nullptr && up.dragging) {
            Execute<EndDragHandler>(drag, [&up](EndDragHandler& h) { h.OnEndDrag(up); });
        }
    }
}

void UiSystem::Draw(Renderer& renderer) {
    struct Drawn {
        Graphic* graphic;
        UiDrawContext context;
    };
    // Everything visible is listed first, because what can be skipped is only known by looking
    // from the top down.
    std::vector<Drawn> drawn;
    for (const Layer& layer : BuildLayers()) {
        const CameraView view = layer.canvas->view();
        for (const Entry& e : layer.entries) {
            Graphic* g = e.graphic;
            if (!g->isActiveAndEnabled()) {
                continue;
            }
            const float alpha = CanvasGroup::Resolve(g->gameObject()).alpha;
            if (alpha <= 0.0f) {
                continue;
            }
            drawn.push_back({g, UiDrawContext{renderer, view, alpha, e.clip}});
        }
    }
    // A screen-filling opaque picture (a form's background over the one below) hides everything drawn before
    // it: a static screen then costs one background, not every one stacked under it.
    std::size_t first = drawn.size();
    // Stops just above the topmost picture that hides the rest, and the next line steps back onto
    // it. With five graphics and index 2 hiding all below, first falls from 5 to 3 and then
    // becomes 2; with none it ends at 0.
    while (first > 0 && !drawn[first - 1].graphic->HidesAllBelow(drawn[first - 1].context)) {
        --first;
    }
    first = first > 0 ? first - 1 : 0;
    for (std::size_t i = first; i < drawn.size(); ++i) {
        drawn[i].graphic->Draw(drawn[i].context);
    }
    // Lifts the last graphic's clip so that it does not cut later drawing.
    renderer.SetClip(nullptr);
}

void UiSystem::SetFocused(InputField* field) {
    Focus() = field;
}

InputField* UiSystem::focused() {
    InputField* f = Focus().Get();
    // A disabled field counts as unfocused but is still remembered, so it has the focus again once
    // enabled.
    return f != nullptr && f->isActiveAndEnabled() ? f : nullptr;
}

void UiSystem::ProcessTyping(const std::vector<InputEvent>& events) {
    for (const InputEvent& e : events) {
        // Looked up for every event: Enter ends the edit, and what follows it goes nowhere.
        InputField* field = focused();
        if (field == nullptr) {
            // Without a focused field the rest of the frame's events are dropped, not kept for
            // later.
            return;
        }
        if (e.type == InputEvent::Type::Text) {
            field->InsertText(e.text);
        } else if (e.type == InputEvent::Type::KeyDown && e.key == Key::Backspace) {
            field->Backspace();
        } else if (e.type == InputEvent::Type::KeyDown && e.key == Key::Enter) {
            field->DeactivateInputField();
        }
    }
}

// Passes text straight to the focused field, outside the frame's events; with no focus the text is
// lost.
void UiSystem::SubmitText(std::string_view utf8) {
    if (InputField* f = focused()) {
        f->InsertText(utf8);
    }
}

} // namespace Engine
