/*
 * Owns the scene's objects and calls their behaviours. A behaviour gets a rising order number,
 * waits in the unstarted list until RunStarts, and is then merged by ListStarted into the
 * per-frame lists whose calls it has, so passes run in registration order. Removal leaves a null
 * hole, and Compact closes the holes between passes, keeping the stored slot numbers in step.
 * Destruction has two stages: MarkDestroy flags and queues, then EndOfFrame, a scene load or Clear
 * runs the callbacks and frees. A load requested through LoadScene is held until EndOfFrame has
 * done its destroying.
 */
#include "platform/scene/World.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace Engine {
namespace {
std::map<std::string, World::SceneBuilder>& builders() {
    static std::map<std::string, World::SceneBuilder> b;
    return b;
}
std::function<bool(const std::string&)>& provider() {
    static std::function<bool(const std::string&)> p;
    return p;
}

// A callback that throws must not take the frame down with it; the engine logs it as an exception.
template <class F> void Guarded(Behaviour* b, const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& ex) {
        Log::Write(LogLevel::Exception, "Engine",
                   std::string(what) + " of " + b->gameObject()->name() + " threw: " + ex.what());
    }
}
} // namespace

World& World::Get() {
    static World world;
    return world;
}

void World::RegisterScene(const std::string& name, SceneBuilder builder) {
    builders()[name] = std::move(builder);
}
void World::SetSceneProvider(std::function<bool(const std::string&)> p) {
    provider() = std::move(p);
}
// Once a provider is set every name passes, since only the provider's own answer at load time can
// tell.
bool World::HasScene(const std::string& name) {
    return builders().contains(name) || provider();
}

GameObject* World::Adopt(std::unique_ptr<GameObject> object) {
    GameObject* raw = object.get();
    raw->m_worldSlot = static_cast<std::uint32_t>(m_objects.size());
    m_objects.push_back(std::move(object));
    return raw;
}

void World::RegisterBehaviour(Behaviour* behaviour) {
    // Numbers only rise, and Clear doesn't reset them, so appending keeps kAll in registration
    // order. The other lists are joined later, by way of SwitchedOnOrOff.
    behaviour->m_order = m_nextOrder++;
    behaviour->m_slots[kAll] = static_cast<std::uint32_t>(m_lists[kAll].size());
    m_lists[kAll].push_back(behaviour);
}

// Meant for the three per-frame lists alone; another list would fall through to the LateUpdate
// flag. ListStarted also uses these bits to note which lists a behaviour joins.
std::uint8_t World::EmptyFlagOf(List list) {
    return list == kFixed    ? Behaviour::kEmptyFixedUpdate
           : list == kUpdate ? Behaviour::kEmptyUpdate
                             : Behaviour::kEmptyLateUpdate;
}

bool World::ByOrder(const Behaviour* a, const Behaviour* b) {
    return a->m_order < b->m_order;
}

// Switching off takes effect at once by leaving holes. Switching on only queues: a started
// behaviour waits in m_justStarted for ListStarted, an unstarted one goes to the list RunStarts
// reads. While Clear runs neither matters, as it empties the lists itself.
void World::SwitchedOnOrOff(Behaviour* behaviour, bool on) {
    if (m_clearing) {
        return;
    }
    if (!on) {
        for (const List k : {kUnstarted, kFixed, kUpdate, kLate}) {
            Unlist(behaviour, k);
        }
        return;
    }
    if (behaviour->m_started) {
        if (!behaviour->m_joining) {
            behaviour->m_joining = true;
            m_justStarted.push_back(behaviour);
        }
        return;
    }
    if (behaviour->m_slots[kUnstarted] != Behaviour::kNoSlot) {
        return;
    }
    // Only an entry that breaks the rising order calls for a sort. With the mark at 9, switching
    // on 7 raises the count and leaves the mark alone; switching on 12 just moves the mark to 12.
    if (behaviour->m_order < m_unstartedLastOrder) {
        ++m_unstartedOutOfOrder;
    }
    m_unstartedLastOrder = std::max(m_unstartedLastOrder, behaviour->m_order);
    behaviour->m_slots[kUnstarted] = static_cast<std::uint32_t>(m_lists[kUnstarted].size());
    m_lists[kUnstarted].push_back(behaviour);
}

// Entries before `from` keep their places, so RunStarts can tidy what lies ahead without losing
// its position. Holes must go before the sort, because ByOrder reads through each pointer.
void World::SortUnstarted(std::size_t from) {
    auto& list = m_lists[kUnstarted];
    const auto first = list.begin() + static_cast<std::ptrdiff_t>(from);
    const auto kept = std::remove(first, list.end(), nullptr);
    m_listHoles[kUnstarted] -= static_cast<std::size_t>(list.end() - kept);
    list.erase(kept, list.end());
    std::sort(first, list.end(), ByOrder);
    for (std::size_t i = from; i < list.size(); ++i) {
        list[i]->m_slots[kUnstarted] = static_cast<std::uint32_t>(i);
    }
}

void World::ListStarted() {
    if (m_justStarted.empty()) {
        return;
    }
    std::sort(m_justStarted.begin(), m_justStarted.end(), ByOrder);
    // RunStarts queues without setting m_joining, so a behaviour switched off and on inside its
    // own Start can be here twice. The sort has put the pair side by side.
    m_justStarted.erase(std::unique(m_justStarted.begin(), m_justStarted.end()), m_justStarted.end());
    // Which lists each one joins, decided before the merges move the slots: only a behaviour still on, into
    // a list it is not in and whose call it has.
    std::vector<std::uint8_t> joins(m_justStarted.size(), 0);
    for (std::size_t i = 0; i < m_justStarted.size(); ++i) {
        Behaviour* b = m_justStarted[i];
        b->m_joining = false;
        if (b->isDestroying() || !b->m_enabledCalled) {
            continue;
        }
        for (const List k : {kFixed, kUpdate, kLate}) {
            if (b->m_slots[k] == Behaviour::kNoSlot && (b->m_emptyCalls & EmptyFlagOf(k)) == 0) {
                joins[i] |= EmptyFlagOf(k);
            }
        }
    }
    for (const List k : {kFixed, kUpdate, kLate}) {
        // A merge of two lists in registration order, closing the holes on the way.
        std::vector<Behaviour*> merged;
        merged.reserve(m_lists[k].size() - m_listHoles[k] + m_justStarted.size());
        std::size_t next = 0;
        auto take = [&merged, k](Behaviour* b) {
            b->m_slots[k] = static_cast<std::uint32_t>(merged.size());
            merged.push_back(b);
        };
        // Takes the joiners that belong before the given order: with 2, 5, 9 listed and 3, 7
        // joining, the result is 2, 3, 5, 7, 9. `next` also moves past those that don't join this
        // list.
        auto takeJoining = [&](std::uint64_t below) {
            for (; next < m_justStarted.size() && m_justStarted[next]->m_order < below; ++next) {
                if ((joins[next] & EmptyFlagOf(k)) != 0) {
                    take(m_justStarted[next]);
                }
            }
        };
        for (Behaviour* b : m_lists[k]) {
            if (b == nullptr) {
                continue;
            }
            takeJoining(b->m_order);
            take(b);
        }
        takeJoining(m_nextOrder);
        m_lists[k] = std::move(merged);
        m_listHoles[k] = 0;
    }
    m_justStarted.clear();
}

void World::Unlist(Behaviour* behaviour, List list) {
    std::uint32_t& slot = behaviour->m_slots[list];
    if (slot != Behaviour::kNoSlot) {
        // A hole rather than an erase: the passes walk by index, and an erase would shift every
        // later slot number.
        m_lists[list][slot] = nullptr;
        slot = Behaviour::kNoSlot;
        ++m_listHoles[list];
    }
}

// Closes the holes while keeping the order. Entries shift, so it must not run inside a pass that
// is holding an index.
void World::Compact() {
    for (std::size_t k = 0; k < kListCount; ++k) {
        if (m_listHoles[k] == 0) {
            continue;
        }
        auto& list = m_lists[k];
        std::size_t kept = 0;
        for (Behaviour* b : list) {
            if (b != nullptr) {
                b->m_slots[k] = static_cast<std::uint32_t>(kept);
                list[kept++] = b;
            }
        }
        list.resize(kept);
        m_listHoles[k] = 0;
    }
    if (m_objectHoles > 0) {
        std::size_t kept = 0;
        for (auto& o : m_objects) {
            if (o) {
                o->m_worldSlot = static_cast<std::uint32_t>(kept);
                // Before the first hole the pointer is moved onto itself, which unique_ptr allows:
                // it releases the source before it resets.
                m_objects[kept++] = std::move(o);
            }
        }
        m_objects.resize(kept);
        m_objectHoles = 0;
    }
}

std::vector<GameObject*> World::Roots() const {
    std::vector<GameObject*> roots;
    for (const auto& o : m_objects) {
        if (o && o->parent() == nullptr && !o->isDestroying()) {
            roots.push_back(o.get());
        }
    }
    return roots;
}

template <class F> void World::ForEachLive(List list, std::uint8_t emptyFlag, F&& f) {
    // Behaviours added during the pass wait for the next one: they have not started yet. A started one
    // switched back on during the pass joins at once, so it is called in this pass when its place is still
    // to come.
    auto& behaviours = m_lists[list];
    const bool perFrame = list != kAll;
    const std::size_t count = behaviours.size();
    // kAll stops at the size it had at the start, so newcomers are left out. The per-frame lists
    // are measured afresh each turn, because ListStarted may have replaced their contents.
    for (std::size_t i = 0; i < (perFrame ? behaviours.size() : count);) {
        Behaviour* b = behaviours[i];
        if (b == nullptr || b->isDestroying() || !b->m_started || !b->isActiveAndEnabled()) {
            ++i;
            continue;
        }
        f(b);
        // The default, empty call ran: this behaviour is not asked again.
        if ((b->m_emptyCalls & emptyFlag) != 0) {
            Unlist(b, list);
        }
        if (perFrame && !m_justStarted.empty()) {
            const std::uint64_t order = b->m_order;
            ListStarted();
            // The merge may have moved everything, so the place is found by order, which works
            // even if the behaviour has just been unlisted. If 5 ran and 3 and 7 joined, the pass
            // goes on at 7 and 3 waits for the next. The merge left no holes, so the search can
            // read each pointer.
            i = static_cast<std::size_t>(
                std::upper_bound(behaviours.begin(), behaviours.end(), order,
                                 [](std::uint64_t o, const Behaviour* other) { return o < other->m_order; }) -
                behaviours.begin());
            continue;
        }
        ++i;
    }
}

void World::RunStarts() {
    // A Start may create objects whose Start must also run before their first update. Each round starts, in
    // registration order, the behaviours registered before it that are on when their turn comes.
    auto& unstarted = m_lists[kUnstarted];
    for (int round = 0; round < 16 && !unstarted.empty(); ++round) {
        if (m_unstartedSortedAt != m_unstartedOutOfOrder) {
            SortUnstarted(0);
            m_unstartedSortedAt = m_unstartedOutOfOrder;
        }
        std::uint64_t sortedAt = m_unstartedOutOfOrder;
        // Anything registered from here on gets this number or a higher one and so falls to the
        // next round.
        const std::uint64_t limit = m_nextOrder;
        std::uint64_t reached = 0;
        bool any = false;
        for (std::size_t i = 0; i < unstarted.size(); ++i) {
            Behaviour* b = unstarted[i];
            if (b == nullptr || b->m_order < reached) {
                continue; // switched on behind the round's place: the next round takes it
            }
            if (b->m_order >= limit) {
                break;
            }
            // If 8 is starting and switches on 3 and 12 while 20 waits, the rest is sorted to 3,
            // 12, 20: 3 is passed over as below 8, and 12 starts before 20.
            reached = b->m_order;
            if (b->m_started || b->isDestroying() || !b->isActiveAndEnabled()) {
                continue;
            }
            // Marked and unlisted before the call, so a Start that throws isn't repeated, and
            // switching off and on within it takes the started path.
            b->m_started = true;
            Unlist(b, kUnstarted);
            m_justStarted.push_back(b);
            any = true;
            Guarded(b, "Start", [b] { b->Start(); });
            if (sortedAt != m_unstartedOutOfOrder) {
                // One switched on ahead of the round's place starts in this round, in its turn; the whole
                // list is put in order again before the next round.
                SortUnstarted(i + 1);
                sortedAt = m_unstartedOutOfOrder;
            }
        }
        if (!any) {
            break;
        }
    }
    if (unstarted.empty()) {
        m_listHoles[kUnstarted] = 0;
        m_unstartedLastOrder = 0;
    }
    ListStarted();
}

void World::RunFixedUpdate() {
    ForEachLive(kFixed, Behaviour::kEmptyFixedUpdate,
                [](Behaviour* b) { Guarded(b, "FixedUpdate", [b] { b->FixedUpdate(); }); });
}
void World::RunUpdate() {
    ForEachLive(kUpdate, Behaviour::kEmptyUpdate, [](Behaviour* b) { Guarded(b, "Update", [b] { b->Update(); }); });
}
void World::RunLateUpdate() {
    ForEachLive(kLate, Behaviour::kEmptyLateUpdate,
                [](Behaviour* b) { Guarded(b, "LateUpdate", [b] { b->LateUpdate(); }); });
}
void World::BroadcastFocus(bool hasFocus) {
    ForEachLive(kAll, 0, [hasFocus](Behaviour* b) {
        Guarded(b, "OnApplicationFocus", [&] { b->OnApplicationFocus(hasFocus); });
    });
}
void World::BroadcastPause(bool paused) {
    ForEachLive(kAll, 0,
                [paused](Behaviour* b) { Guarded(b, "OnApplicationPause", [&] { b->OnApplicationPause(paused); }); });
}
// Unlike the other broadcasts, this one also reaches an awoken behaviour that is switched off or
// not yet started.
void World::BroadcastQuit() {
    const auto& all = m_lists[kAll];
    const std::size_t count = all.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = all[i];
        if (b != nullptr && !b->isDestroying() && b->m_awoken) {
            Guarded(b, "OnApplicationQuit", [b] { b->OnApplicationQuit(); });
        }
    }
}

// Only flags and queues; nothing is freed here. The early return keeps a subtree already marked
// from being queued twice. Components are flagged but not queued, since they go with their object.
void World::MarkDestroy(GameObject* object) {
    if (object == nullptr || object->isDestroying()) {
        return;
    }
    object->m_destroying = true;
    // The parent is queued before its children so that its destroy step runs while they still exist.
    m_pendingObjects.emplace_back(object);
    for (GameObject* child : object->m_children) {
        MarkDestroy(child);
    }
    for (auto& c : object->m_components) {
        c->m_destroying = true;
    }
}

void World::MarkDestroy(Component* component) {
    if (component == nullptr || component->isDestroying()) {
        return;
    }
    component->m_destroying = true;
    m_pendingComponents.emplace_back(component);
    // A rectangle going away changes where the subtree lies.
    if (component->m_gameObject != nullptr) {
        component->m_gameObject->MarkLayoutDirty();
    }
}

// Runs the callbacks and drops the raw pointers held in the lists, but leaves the freeing to the
// caller. OnDisable goes only to a behaviour that was enabled, OnDestroy only to one that has
// awoken. Unlisting comes after the callbacks, so whatever they list again is removed too.
void World::DestroyComponentNow(Component* component) {
    if (auto* b = dynamic_cast<Behaviour*>(component)) {
        if (b->m_enabledCalled) {
            b->m_enabledCalled = false;
            Guarded(b, "OnDisable", [b] { b->OnDisable(); });
        }
        if (b->m_awoken) {
            Guarded(b, "OnDestroy", [b] { b->OnDestroy(); });
        }
        Routines::StopAll(b);
        for (std::size_t k = 0; k < kListCount; ++k) {
            Unlist(b, static_cast<List>(k));
        }
        if (!m_justStarted.empty()) {
            std::erase(m_justStarted, b);
        }
    }
}

void World::DestroyNow(GameObject* object) {
    // The object's own components go first, so their destroy step still finds the children alive.
    for (std::size_t i = 0; i < object->m_components.size(); ++i) {
        object->m_components[i]->m_destroying = true;
        DestroyComponentNow(object->m_components[i].get());
    }
    // Each child takes itself out of m_children below, which is what ends this loop.
    while (!object->m_children.empty()) {
        GameObject* child = object->m_children.back();
        child->m_destroying = true;
        DestroyNow(child);
    }
    if (object->m_parent != nullptr) {
        // Children go last first, so the search from the back finds them at once.
        auto& siblings = object->m_parent->m_children;
        if (auto it = std::find(siblings.rbegin(), siblings.rend(), object); it != siblings.rend()) {
            siblings.erase(std::next(it).base());
        }
        object->m_parent = nullptr;
    }
    const std::uint32_t slot = object->m_worldSlot;
    if (slot < m_objects.size() && m_objects[slot].get() == object) {
        // Moving the pointer out leaves the slot null and counted as a hole before the object is
        // deleted at the end of this block; `object` must not be used after that.
        std::unique_ptr<GameObject> owned = std::move(m_objects[slot]);
        ++m_objectHoles;
    }
}

void World::EndOfFrame() {
    // Destroy callbacks may destroy more; keep going until the queue is empty.
    for (int round = 0; round < 16 && (!m_pendingObjects.empty() || !m_pendingComponents.empty()); ++round) {
        // Taken out first, so what the callbacks queue lands in a fresh list for the next round
        // instead of changing the one being walked.
        auto components = std::move(m_pendingComponents);
        m_pendingComponents.clear();
        for (const auto& ref : components) {
            // Components of objects already gone in this pass are gone with them.
            Component* c = ref.Get();
            if (c == nullptr) {
                continue;
            }
            GameObject* owner = c->gameObject();
            DestroyComponentNow(c);
            auto& list = owner->m_components;
            std::erase_if(list, [c](const auto& p) { return p.get() == c; });
        }
        auto objects = std::move(m_pendingObjects);
        m_pendingObjects.clear();
        for (auto& ref : objects) {
            if (GameObject* o = ref.Get()) {
                DestroyNow(o);
            }
        }
    }
    Compact();
    ApplyPendingLoad();
}

std::shared_ptr<SceneLoadOperation> World::LoadScene(const std::string& name) {
    auto op = std::make_shared<SceneLoadOperation>();
    op->sceneName = name;
    // One load can wait at a time. The replaced operation is marked done so that a caller polling
    // it doesn't wait for ever; `succeeded` isn't set.
    if (m_pendingLoad) {
        Log::Warning("Engine", "scene load of " + m_pendingLoad->sceneName + " replaced by " + name);
        m_pendingLoad->isDone = true;
    }
    m_pendingLoad = op;
    return op;
}

void World::ApplyPendingLoad() {
    if (!m_pendingLoad) {
        return;
    }
    // Taken out before loading, so a LoadScene called while the scene is being built is kept for
    // the next EndOfFrame.
    auto op = std::move(m_pendingLoad);
    m_pendingLoad.reset();
    op->succeeded = LoadSceneImmediate(op->sceneName);
    op->progress = 1.0f;
    op->isDone = true;
}

bool World::LoadSceneImmediate(const std::string& name) {
    auto builder = builders().find(name);
    // Checked before the teardown, so an unknown name leaves the current scene standing. A
    // provider is asked only afterwards, so its refusal comes when the old scene is already gone.
    // A registered builder wins over the provider.
    if (builder == builders().end() && !provider()) {
        Log::Error("Engine", "no scene named " + name);
        return false;
    }
    // Single mode: everything but the survivors goes, with its destroy callbacks, before the new scene starts.
    for (GameObject* root : Roots()) {
        if (root->m_scene != kSurvivorScene) {
            MarkDestroy(root);
        }
    }
    auto objects = std::move(m_pendingObjects);
    m_pendingObjects.clear();
    for (auto& ref : objects) {
        if (GameObject* o = ref.Get()) {
            DestroyNow(o);
        }
    }
    Compact();
    m_activeScene = m_nextScene++;
    m_activeSceneName = name;
    if (builder != builders().end()) {
        builder->second();
        return true;
    }
    if (!provider()(name)) {
        Log::Error("Engine", "no scene named " + name);
        return false;
    }
    return true;
}

void World::Clear() {
    m_clearing = true;
    m_pendingLoad.reset();
    for (GameObject* root : Roots()) {
        MarkDestroy(root);
    }
    // Destroy callbacks may create objects, so the roots are gathered anew each round. Whatever
    // outlasts 16 rounds is freed by the clear below without DestroyNow's callbacks.
    for (int round = 0; round < 16 && ObjectCount() > 0; ++round) {
        for (GameObject* root : Roots()) {
            MarkDestroy(root);
        }
        auto objects = std::move(m_pendingObjects);
        m_pendingObjects.clear();
        for (auto& ref : objects) {
            if (GameObject* o = ref.Get()) {
                DestroyNow(o);
            }
        }
    }
    m_objects.clear();
    m_objectHoles = 0;
    for (std::size_t k = 0; k < kListCount; ++k) {
        m_lists[k].clear();
        m_listHoles[k] = 0;
    }
    m_justStarted.clear();
    m_unstartedLastOrder = 0;
    m_pendingComponents.clear();
    m_pendingObjects.clear();
    m_activeScene = 0;
    m_activeSceneName.clear();
    m_clearing = false;
}

} // namespace Engine
