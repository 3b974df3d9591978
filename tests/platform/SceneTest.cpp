#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using Engine::GameObject;
using Engine::World;
using Plinthra::Test::GameHarness;
using Plinthra::Test::HarnessOptions;

namespace {

std::vector<std::string> g_calls;

class Recorder : public Engine::Behaviour {
public:
    void Awake() override { g_calls.push_back(gameObject()->name() + ".Awake"); }
    void OnEnable() override { g_calls.push_back(gameObject()->name() + ".OnEnable"); }
    void Start() override { g_calls.push_back(gameObject()->name() + ".Start"); }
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
    World::RegisterScene("Other", [] { GameObject::Create("FromOther")->AddComponent<Recorder>(); });
    return o;
}

} // namespace

TEST(Scene, CallbacksRunInEngineOrder) {
    g_calls.clear();
    GameHarness h(EmptyWorld());
    auto* r = GameObject::Create("A")->AddComponent<Recorder>();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A.Awake", "A.OnEnable"}));
    h.Step();
    EXPECT_EQ(g_calls.back(), "A.Start");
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
    Engine::WeakRef<GameObject> weakParent(parent);
    Engine::WeakRef<GameObject> weakChild(child);
    h.Step();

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

    auto op = World::Get().LoadScene("Other");
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(World::Get().activeSceneName(), "Empty");
    h.Step();
    EXPECT_TRUE(op->isDone);
    EXPECT_TRUE(op->succeeded);
    EXPECT_EQ(World::Get().activeSceneName(), "Other");
    EXPECT_TRUE(keepRef);
    EXPECT_NE(keep->FindChild("KeepChild"), nullptr);
    EXPECT_EQ(GameObject::Find("Drop"), nullptr);
    EXPECT_NE(GameObject::Find("FromOther"), nullptr);
    EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "Drop.OnDestroy"), g_calls.end());
}

TEST(Scene, UnknownSceneFailsWithoutDroppingTheCurrentOne) {
    GameHarness h(EmptyWorld());
    GameObject::Create("Stay");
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
    EXPECT_EQ(child->transform().position(), (Engine::Vec3{12, 22, 0}));
    child->transform().SetPosition({0, 0, 0});
    EXPECT_EQ(child->transform().localPosition, (Engine::Vec3{-5, -10, 0}));
}
