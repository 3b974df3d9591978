/*
 * Pins down the object and behaviour rules of the scene layer: callback order, deferred
 * destruction, scene loading, lookup by path, transforms and active state. Small behaviours append
 * "object.Callback" strings to two global lists, and the tests compare those lists with the exact
 * sequence expected. The lists outlive a single test, so a test that compares one clears it first,
 * and often again after its setup frames so that only the change under test is left in it.
 * Destruction, loads and first starts take effect inside Step, which is why the checks stand on
 * both sides of it.
 */
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "support/GameHarness.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

using Engine::GameObject;
using Engine::World;
using Plinthra::Test::GameHarness;
using Plinthra::Test::HarnessOptions;

namespace {

// Holds one-off lifecycle calls, apart from the per-frame calls in g_frameCalls further down.
std::vector<std::string> g_calls;

class Recorder : public Engine::Behaviour {
public:
    void Awake() override { g_calls.push_back(gameObject()->name() + ".Awake"); }
    void OnEnable() override { g_calls.push_back(gameObject()->name() + ".OnEnable"); }
    void Start() override { g_calls.push_back(gameObject()->name() + ".Start"); }
    // Counted and not written to g_calls: an entry for each update would become the last one after
    // a step and break the checks on g_calls.back().
    void Update() override { ++updates; }
    void OnDisable() override { g_calls.push_back(gameObject()->name() + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(gameObject()->name() + ".OnDestroy"); }
    int updates = 0;
};

HarnessOptions EmptyWorld() {
    HarnessOptions o;
    o.bootGame = false;
    o.startScene = "Empty";
    World::RegisterScene("Empty", [] {});
    // The recorder made here runs only once "Other" is loaded, so finding "FromOther" proves that
    // the scene's builder ran.
    World::RegisterScene("Other", [] { GameObject::Create("FromOther")->AddComponent<Recorder>(); });
    return o;
}

} // namespace

TEST(Scene, CallbacksRunInEngineOrder) {
    g_calls.clear();
    GameHarness h(EmptyWorld());
    auto* r = GameObject::Create("A")->AddComponent<Recorder>();
    // Awake and OnEnable run inside AddComponent, before any frame; Start waits for the first
    // step.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A.Awake", "A.OnEnable"}));
    h.Step();
    EXPECT_EQ(g_calls.back(), "A.Start");
    // Start and the first Update fall in the same step, so one step already gives one update.
    EXPECT_EQ(r->updates, 1);
    r->gameObject()->SetActive(false);
    h.Step();
    EXPECT_EQ(r->updates, 1) << "an inactive object gets no updates";
    EXPECT_EQ(g_calls.back(), "A.OnDisable");
}

TEST(Scene, DestroyTakesEffectAtEndOfFrame) {
    g_calls.clear();
    GameHarness h(EmptyWorld());
    auto* parent = GameObject::Create("P");
    parent->AddComponent<Recorder>();
    auto* child = GameObject::Create("C", parent);
    child->AddComponent<Recorder>();
    // After the step that destroys them the raw pointers dangle, so only the weak references may
    // be asked whether the objects still exist.
    Engine::WeakRef<GameObject> weakParent(parent);
    Engine::WeakRef<GameObject> weakChild(child);
    h.Step();

    // Only the parent is named here. The child has to be destroyed through the tree, with its own
    // OnDestroy call.
    GameObject::Destroy(parent);
    EXPECT_TRUE(weakParent) << "still there until the frame ends";
    EXPECT_TRUE(parent->isDestroying());
    EXPECT_EQ(GameObject::Find("P"), nullptr) << "no longer found once destroying";
    h.Step();
    EXPECT_FALSE(weakParent);
    EXPECT_FALSE(weakChild) << "children go with their parent";
    EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "C.OnDestroy"), g_calls.end());
}

TEST(Scene, WeakRefSeesReusedSlotAsGone) {
    GameHarness h(EmptyWorld());
    auto* first = GameObject::Create("First");
    Engine::WeakRef<GameObject> ref(first);
    GameObject::Destroy(first);
    h.Step();
    auto* second = GameObject::Create("Second");
    // Checked after the second object exists, because a reference that only tested whether its
    // slot is filled would wrongly report true once the slot is taken again.
    EXPECT_FALSE(ref) << "a new object in the same slot is not the old one";
    EXPECT_TRUE(Engine::WeakRef<GameObject>(second));
}

TEST(Scene, SingleLoadKeepsOnlySurvivors) {
    g_calls.clear();
    GameHarness h(EmptyWorld());
    auto* keep = GameObject::Create("Keep");
    auto* keepChild = GameObject::Create("KeepChild", keep);
    keepChild->DontDestroyOnLoad(); // marks the whole tree through its root
    GameObject::Create("Drop")->AddComponent<Recorder>();
    Engine::WeakRef<GameObject> keepRef(keep);

    // LoadScene only queues the load: the active scene stays "Empty" until the next step, which
    // destroys what does not survive, runs the new builder and completes op.
    auto op = World::Get().LoadScene("Other");
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(World::Get().activeSceneName(), "Empty");
    h.Step();
    EXPECT_TRUE(op->isDone);
    EXPECT_TRUE(op->succeeded);
    EXPECT_EQ(World::Get().activeSceneName(), "Other");
    EXPECT_TRUE(keepRef);
    // The raw pointer may still be used because the kept tree is the same object as before and not
    // a copy; the child must have come along with it.
    EXPECT_NE(keep->FindChild("KeepChild"), nullptr);
    EXPECT_EQ(GameObject::Find("Drop"), nullptr);
    EXPECT_NE(GameObject::Find("FromOther"), nullptr);
    EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "Drop.OnDestroy"), g_calls.end());
}

TEST(Scene, UnknownSceneFailsWithoutDroppingTheCurrentOne) {
    GameHarness h(EmptyWorld());
    GameObject::Create("Stay");
    // The operation still completes, so a caller that waits on isDone does not hang; succeeded is
    // what tells the two outcomes apart.
    auto op = World::Get().LoadScene("NoSuchScene");
    h.Step();
    EXPECT_TRUE(op->isDone);
    EXPECT_FALSE(op->succeeded);
    EXPECT_NE(GameObject::Find("Stay"), nullptr);
}

TEST(Scene, FindByPath) {
    GameHarness h(EmptyWorld());
    auto* a = GameObject::Create("A");
    auto* b = GameObject::Create("B", a);
    auto* c = GameObject::Create("C", b);
    EXPECT_EQ(GameObject::Find("A/B/C"), c);
    // A child path starts below the object it is asked on, so "A" is not part of it, while the
    // global path starts at a root.
    EXPECT_EQ(a->FindChild("B/C"), c);
    EXPECT_EQ(a->FindChild("B/X"), nullptr);
    b->SetActive(false);
    EXPECT_EQ(GameObject::Find("A/B/C"), nullptr) << "the global search skips inactive objects";
    EXPECT_EQ(a->FindChild("B/C"), c) << "a child path finds inactive ones";
}

TEST(Scene, TransformFollowsParent) {
    GameHarness h(EmptyWorld());
    auto* parent = GameObject::Create("P");
    parent->transform().localPosition = {10, 20, 0};
    parent->transform().localScale = {2, 2, 1};
    auto* child = GameObject::Create("C", parent);
    child->transform().localPosition = {1, 1, 0};
    // Parent position plus parent scale times local position: 10 + 2 * 1 = 12 and 20 + 2 * 1 = 22.
    EXPECT_EQ(child->transform().position(), (Engine::Vec3{12, 22, 0}));
    child->transform().SetPosition({0, 0, 0});
    // The inverse: setting a world position rewrites the local one, (0 - 10) / 2 = -5 and (0 - 20)
    // / 2 = -10.
    EXPECT_EQ(child->transform().localPosition, (Engine::Vec3{-5, -10, 0}));
}

namespace {

std::vector<std::string> g_frameCalls;

// Records its per-frame calls by name; each kind can be switched off to stand for a behaviour without it.
class FrameRecorder : public Engine::Behaviour {
public:
    void Update() override { g_frameCalls.push_back(gameObject()->name() + ".Update"); }
    void LateUpdate() override { g_frameCalls.push_back(gameObject()->name() + ".LateUpdate"); }
};
class LateOnly : public Engine::Behaviour {
public:
    void LateUpdate() override { g_frameCalls.push_back(gameObject()->name() + ".LateUpdate"); }
};
// Has no per-frame calls, so after its start it must leave no trace in the list, while still
// holding a place in the creation order.
class StartOnly : public Engine::Behaviour {
public:
    void Start() override { g_frameCalls.push_back(gameObject()->name() + ".Start"); }
};

} // namespace

// The kept active state of an object deep in a tree follows every change above it: its parent or grandparent
// switched off and on, a move under an inactive parent and back out, and its own switch while a parent is off.
TEST(Scene, ActiveStateFollowsEveryChangeAboveTheObject) {
    struct Case {
        const char* name;
        // Receives every object of the tree, so that each case is a single lambda naming just the
        // ones it changes.
        std::function<void(GameObject* top, GameObject* middle, GameObject* leaf, GameObject* elsewhere)> change;
        bool active;
        std::vector<std::string> calls; // of the leaf's behaviour, in the change
    };
    const Case cases[] = {
        {"grandparent off",
         [](GameObject* top, auto*, auto*, auto*) { top->SetActive(false); },
         false,
         {"Leaf.OnDisable"}},
        {"grandparent off and on",
         [](GameObject* top, auto*, auto*, auto*) {
             top->SetActive(false);
             // The leaf's own switch was never touched, so turning the grandparent back on is
             // enough to enable it again.
             top->SetActive(true);
         },
         true,
         {"Leaf.OnDisable", "Leaf.OnEnable"}},
        {"parent off",
         [](auto*, GameObject* middle, auto*, auto*) { middle->SetActive(false); },
         false,
         {"Leaf.OnDisable"}},
        {"moved under an inactive object",
         [](auto*, auto*, GameObject* leaf, GameObject* elsewhere) { leaf->SetParent(elsewhere); },
         false,
         {"Leaf.OnDisable"}},
        {"moved under an inactive object and back",
         [](auto*, GameObject* middle, GameObject* leaf, GameObject* elsewhere) {
             leaf->SetParent(elsewhere);
             // Back under an active parent the leaf is active at once; each of the two moves makes
             // exactly one call.
             leaf->SetParent(middle);
         },
         true,
         {"Leaf.OnDisable", "Leaf.OnEnable"}},
        {"switched off while its parent is off, then the parent on",
         [](auto*, GameObject* middle, GameObject* leaf, auto*) {
             middle->SetActive(false);
             // The leaf is already inactive through its parent, so this makes no second OnDisable.
             // It does record the leaf's own switch, which keeps the leaf off when the parent
             // comes back on.
             leaf->SetActive(false);
             middle->SetActive(true);
         },
         false,
         {"Leaf.OnDisable"}},
        {"grandparent off, parent off, grandparent on",
         [](GameObject* top, GameObject* middle, auto*, auto*) {
             top->SetActive(false);
             middle->SetActive(false);
             // The middle object is still off by its own switch, so nothing below it may wake up,
             // not even for a short OnEnable and OnDisable pair.
             top->SetActive(true);
         },
         false,
         {"Leaf.OnDisable"}},
    };
    for (const Case& c : cases) {
        GameHarness h(EmptyWorld());
        auto* top = GameObject::Create("Top");
        auto* middle = GameObject::Create("Middle", top);
        auto* leaf = GameObject::Create("Leaf", middle);
        // Carries no behaviour; it shows that the state travels past the leaf to objects deeper
        // down.
        auto* below = GameObject::Create("Below", leaf);
        auto* elsewhere = GameObject::Create("Elsewhere");
        elsewhere->SetActive(false);
        auto* recorder = leaf->AddComponent<Recorder>();
        // Gets Start and the first update out of the way, so that the later step can add one
        // update at most.
        h.Step();
        // Drops Awake, OnEnable and Start, leaving only the calls made by the change.
        g_calls.clear();
        const int before = recorder->updates;

        c.change(top, middle, leaf, elsewhere);
        // Compared before the next step, so the enable and disable calls must come from within the
        // change itself, not from the next frame.
        EXPECT_EQ(g_calls, c.calls) << c.name;
        EXPECT_EQ(leaf->activeInHierarchy(), c.active) << c.name;
        EXPECT_EQ(below->activeInHierarchy(), c.active) << c.name << ": the object below follows";
        EXPECT_EQ(recorder->isActiveAndEnabled(), c.active) << c.name;
        h.Step();
        // A behaviour that ends up active gets exactly one update in the step, also when it was
        // off for a moment; an inactive one gets none.
        EXPECT_EQ(recorder->updates, before + (c.active ? 1 : 0)) << c.name;
        // The path names the place the leaf was built in, so it may be found only when the leaf is
        // active and still hangs there.
        EXPECT_EQ(GameObject::Find("Top/Middle/Leaf/Below") != nullptr,
                  c.active && below->parent() == leaf && leaf->parent() == middle)
            << c.name;
    }
}

// Per-frame calls keep the order the behaviours were made in, through destruction and new behaviours, for
// behaviours with and without calls of their own.
TEST(Scene, FrameCallsKeepCreationOrderThroughDestruction) {
    g_frameCalls.clear();
    GameHarness h(EmptyWorld());
    GameObject::Create("A")->AddComponent<FrameRecorder>();
    auto* b = GameObject::Create("B");
    b->AddComponent<FrameRecorder>();
    GameObject::Create("C")->AddComponent<StartOnly>();
    GameObject::Create("D")->AddComponent<LateOnly>();
    GameObject::Create("E")->AddComponent<FrameRecorder>();
    h.Step();
    // A frame runs in three passes, first all starts, then all updates, then all late updates,
    // each in creation order. C appears in the first pass only and D in the last only.
    EXPECT_EQ(g_frameCalls, (std::vector<std::string>{"C.Start", "A.Update", "B.Update", "E.Update", "A.LateUpdate",
                                                      "B.LateUpdate", "D.LateUpdate", "E.LateUpdate"}));
    GameObject::Destroy(b);
    // Finishes the destruction of B before F is made, so F is added to an order that has already
    // lost an entry. F must come last and not take B's place.
    h.Step();
    GameObject::Create("F")->AddComponent<FrameRecorder>();
    auto* g = GameObject::Create("G");
    g->AddComponent<StartOnly>();
    // Switched off before its first frame, so its Start is still owed and must not show up in the
    // next step.
    g->SetActive(false);
    g_frameCalls.clear();
    h.Step();
    EXPECT_EQ(g_frameCalls, (std::vector<std::string>{"A.Update", "E.Update", "F.Update", "A.LateUpdate",
                                                      "D.LateUpdate", "E.LateUpdate", "F.LateUpdate"}));
    g_frameCalls.clear();
    g->SetActive(true);
    h.Step();
    EXPECT_EQ(g_frameCalls.front(), "G.Start") << "a behaviour made inactive starts when it first becomes active";
}

namespace {
// Switches its target on in its first Update.
class Switcher : public Engine::Behaviour {
public:
    Engine::WeakRef<GameObject> target;
    void Update() override {
        g_frameCalls.push_back(gameObject()->name() + ".Update");
        // The target is empty until the test sets it, and the activeSelf check lets the switch
        // happen once and not on every update.
        if (GameObject* t = target.Get(); t != nullptr && !t->activeSelf()) {
            t->SetActive(true);
        }
    }
};
} // namespace

// A behaviour that was switched off before its first frame takes its place in the creation order once it
// runs, whether it is switched on between frames or by another behaviour's update.
TEST(Scene, BehavioursSwitchedOnLateUpdateInCreationOrder) {
    g_frameCalls.clear();
    GameHarness h(EmptyWorld());
    GameObject::Create("A")->AddComponent<FrameRecorder>();
    auto* b = GameObject::Create("B");
    b->AddComponent<FrameRecorder>();
    // B and D are both off before any frame has run, so neither is started in the first step.
    b->SetActive(false);
    auto* c = GameObject::Create("C");
    auto* switcher = c->AddComponent<Switcher>();
    auto* d = GameObject::Create("D");
    d->AddComponent<FrameRecorder>();
    d->SetActive(false);
    GameObject::Create("E")->AddComponent<FrameRecorder>();
    h.Step();
    EXPECT_EQ(g_frameCalls,
              (std::vector<std::string>{"A.Update", "C.Update", "E.Update", "A.LateUpdate", "E.LateUpdate"}));
    g_frameCalls.clear();
    // Switched on between frames, so B gets its start and its update in the very next step, placed
    // between A and C although it is the last to begin running.
    b->SetActive(true);
    switcher->target = d;
    h.Step();
    // D is switched on during this frame's updates: it starts next frame, as any new behaviour does.
    EXPECT_EQ(g_frameCalls, (std::vector<std::string>{"A.Update", "B.Update", "C.Update", "E.Update", "A.LateUpdate",
                                                      "B.LateUpdate", "E.LateUpdate"}));
    g_frameCalls.clear();
    h.Step();
    // D now has its place between C and E in both passes, not at the end where a list kept in
    // order of activation would put it.
    EXPECT_EQ(g_frameCalls, (std::vector<std::string>{"A.Update", "B.Update", "C.Update", "D.Update", "E.Update",
                                                      "A.LateUpdate", "B.LateUpdate", "D.LateUpdate", "E.LateUpdate"}));
}

namespace {
// Records its update and switches the objects it was given on or off in it, once.
class Toggler : public Engine::Behaviour {
public:
    // Pairs of an object and the state to give it. The references are weak, so an object destroyed
    // in the meantime is skipped.
    std::vector<std::pair<Engine::WeakRef<GameObject>, bool>> switches;
    void Update() override {
        g_frameCalls.push_back(gameObject()->name() + ".Update");
        for (auto& [ref, on] : switches) {
            if (GameObject* o = ref.Get()) {
                o->SetActive(on);
            }
        }
        // Emptied so that the switches apply in one frame only; the test fills the list again
        // between steps.
        switches.clear();
    }
};
// Switches its target on in its Start.
class StartSwitcher : public Engine::Behaviour {
public:
    Engine::WeakRef<GameObject> target;
    void Start() override {
        g_frameCalls.push_back(gameObject()->name() + ".Start");
        if (GameObject* t = target.Get()) {
            t->SetActive(true);
        }
    }
};
} // namespace

// Behaviours that ran and were switched off come back in creation order, whether switched on between frames
// in another order or by another behaviour's update: one whose place in the pass is still to come runs in
// it, one whose place has passed runs from the next pass on. Behaviours switched on before their first frame
// start in creation order too, also one that another's Start switches on.
TEST(Scene, BehavioursSwitchedOffAndOnKeepCreationOrder) {
    g_frameCalls.clear();
    GameHarness h(EmptyWorld());
    // A and D have no LateUpdate, so in the lists below they are missing from the second pass.
    auto* a = GameObject::Create("A")->AddComponent<Toggler>();
    auto* b = GameObject::Create("B");
    b->AddComponent<FrameRecorder>();
    auto* c = GameObject::Create("C");
    c->AddComponent<FrameRecorder>();
    auto* d = GameObject::Create("D")->AddComponent<Toggler>();
    auto* e = GameObject::Create("E");
    e->AddComponent<FrameRecorder>();
    h.Step();
    for (GameObject* o : {b, c, e}) {
        o->SetActive(false);
    }
    h.Step();
    g_frameCalls.clear();
    // E comes on before B on purpose: the order of these two calls must not show in the frame. C
    // stays off.
    e->SetActive(true);
    b->SetActive(true);
    h.Step();
    EXPECT_EQ(g_frameCalls, (std::vector<std::string>{"A.Update", "B.Update", "D.Update", "E.Update", "B.LateUpdate",
                                                      "E.LateUpdate"}));
    g_frameCalls.clear();
    // A runs before C's place, so C joins the same pass. D runs after B's place, so B has already
    // had its update when it is switched off and loses only its late update.
    a->switches = {{c, true}};
    d->switches = {{b, false}};
    h.Step();
    EXPECT_EQ(g_frameCalls, (std::vector<std::string>{"A.Update", "B.Update", "C.Update", "D.Update", "E.Update",
                                                      "C.LateUpdate", "E.LateUpdate"}));
    g_frameCalls.clear();
    // The mirror case: D switches B on after B's place in the update pass has gone by, so B misses
    // that update but is in time for the late pass, which begins afterwards.
    d->switches = {{b, true}};
    h.Step();
    EXPECT_EQ(g_frameCalls, (std::vector<std::string>{"A.Update", "C.Update", "D.Update", "E.Update", "B.LateUpdate",
                                                      "C.LateUpdate", "E.LateUpdate"}));
    g_frameCalls.clear();
    h.Step();
    EXPECT_EQ(g_frameCalls.front(), "A.Update");
    EXPECT_EQ(g_frameCalls[1], "B.Update");

    auto* f = GameObject::Create("F");
    auto* switcher = f->AddComponent<StartSwitcher>();
    auto* g = GameObject::Create("G");
    g->AddComponent<StartOnly>();
    // This object is called "H" although its variable is k, as h is already the harness.
    auto* k = GameObject::Create("H");
    k->AddComponent<StartOnly>();
    for (GameObject* o : {f, g, k}) {
        o->SetActive(false);
    }
    // G is not switched on by the test. Only F's Start does so, while the start pass is already
    // running.
    switcher->target = g;
    h.Step();
    g_frameCalls.clear();
    // H comes on before F, the reverse of creation order, and G joins later still, yet the starts
    // must come out as F, G, H.
    k->SetActive(true);
    f->SetActive(true);
    h.Step();
    // Must stop the test on failure, as the range below reads three entries past begin().
    ASSERT_GE(g_frameCalls.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(g_frameCalls.begin(), g_frameCalls.begin() + 3),
              (std::vector<std::string>{"F.Start", "G.Start", "H.Start"}));
}

// Destroying many objects at once, siblings and whole subtrees, leaves the others whole and in order.
TEST(Scene, DestroyingManyObjectsLeavesTheRestInOrder) {
    GameHarness h(EmptyWorld());
    // A baseline, since the world may already hold objects of its own; the counts below are taken
    // relative to it.
    const std::size_t before = World::Get().ObjectCount();
    auto* board = GameObject::Create("Board");
    // After the next step the entries with an even index point at destroyed objects, so only odd
    // ones may be used from there on.
    std::vector<GameObject*> cells;
    for (int i = 0; i < 60; ++i) {
        cells.push_back(GameObject::Create("Cell" + std::to_string(i), board));
        GameObject::Create("Bubble", cells.back())->AddComponent<Recorder>();
    }
    h.Step();
    for (int i = 0; i < 60; i += 2) {
        GameObject::Destroy(cells[static_cast<std::size_t>(i)]);
    }
    // Destroys just the component: the bubble object stays and is still counted below.
    GameObject::Destroy(cells[1]->children().front()->GetComponent<Recorder>());
    h.Step();
    std::vector<std::string> left;
    for (GameObject* c : board->children()) {
        left.push_back(c->name());
    }
    std::vector<std::string> expected;
    for (int i = 1; i < 60; i += 2) {
        expected.push_back("Cell" + std::to_string(i));
    }
    EXPECT_EQ(left, expected);
    // One board plus 30 remaining cells with a bubble each, 61 objects above the baseline.
    EXPECT_EQ(World::Get().ObjectCount(), before + 1 + 30 * 2);
    EXPECT_EQ(cells[1]->children().front()->GetComponent<Recorder>(), nullptr);
    // The search returns the earliest recorder left: cells 0 and 2 are gone and cell 1 lost its
    // component, which leaves the one in cell 3.
    EXPECT_EQ(World::Get().FindObjectOfType<Recorder>()->gameObject(), cells[3]->children().front());
    GameObject::Destroy(board);
    h.Step();
    // Destroying the board takes all 60 remaining descendants with it, back to the baseline.
    EXPECT_EQ(World::Get().ObjectCount(), before);
    EXPECT_EQ(World::Get().FindObjectOfType<Recorder>(), nullptr);
}
