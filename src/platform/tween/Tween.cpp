/*
 * Plays values of scene objects over time, alone or on shared timelines. A factory wraps a starter
 * function in a core, which the returned handle and one shared registry both hold. A runtime hook
 * calls Update in the PreLateUpdate phase; Update passes each core to Step, which handles pause,
 * lost targets and delay, then MoveTo, which splits time into rounds, and RenderAt, which shows
 * the result. A core that joins a sequence leaves the registry and is moved by its parent through
 * MoveTo instead. A sequence takes new items until its own first MoveTo and ignores them
 * afterwards.
 */
#include "platform/tween/Tween.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace Engine {

// Read when a core is constructed, so a change reaches tweens made later and leaves existing ones
// as they are.
Ease Tweens::defaultEase = Ease::OutQuad;

namespace {
// Frame times add up in floats: a step this close to its end has reached it.
constexpr float kTimeSlack = 1e-5f;
} // namespace

// What a tween touches: kept weakly to see it die, and by address to kill tweens by target.
struct Touch {
    WeakRef<Object> ref;
    const Object* object = nullptr;
    // The game object of a touched component, or the touched object itself if it is a game object.
    // It lets a kill by game object reach tweens on its components.
    const GameObject* owner = nullptr;
};

// Playback state shared by single tweens and sequences: subclasses supply the length of one round
// and the way a moment in it is shown. `done` means the end was reached, while a false `active`
// means the core no longer plays. A child of a sequence can be done and still active, which is
// what lets a looping parent play it again.
class TweenCore {
public:
    virtual ~TweenCore() = default;

    Ease ease = Tweens::defaultEase;
    // Negative means endless. Rounds() reduces that to -1 and treats 0 as 1.
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    float delay = 0;
    bool unscaled = false;
    std::vector<Touch> touches;
    std::function<void()> onComplete;

    bool active = true;
    bool paused = false;
    // Set when a sequence adopts the core. Step then ignores it, so that it is not moved twice per
    // frame.
    bool nested = false;
    // Set by the first MoveTo, so it stays false during the delay. It also makes Begin run once,
    // however often the tween loops or is rewound.
    bool begun = false;
    bool done = false;
    bool completionCalled = false;
    bool delayTaken = false;
    float delayLeft = 0;
    // Seconds played since the delay ended, summed over the rounds. Until the end is reached,
    // completedLoops is the index of the round this time falls in.
    float total = 0;
    int completedLoops = 0;

    [[nodiscard]] virtual float LoopDuration() const = 0;
    virtual void Begin() = 0;
    // Shows the state at `t` seconds into one round; backward while a yoyo round plays in reverse.
    virtual void RenderAt(float t, bool forward) = 0;
    virtual void OnNewLoop(int /*index*/) {}

    // An empty list counts as alive, which lets a sequence without a target of its own run. An
    // object being destroyed counts as dead even while its weak reference still resolves.
    [[nodiscard]] virtual bool AllAlive() const {
        return std::all_of(touches.begin(), touches.end(), [](const Touch& t) {
            const Object* o = t.ref.Get();
            return o != nullptr && !o->isDestroying();
        });
    }
    [[nodiscard]] virtual bool TouchesTarget(const Object* target) const {
        return std::any_of(touches.begin(), touches.end(),
                           [target](const Touch& t) { return t.object == target || t.owner == target; });
    }

    [[nodiscard]] int Rounds() const { return loops < 0 ? -1 : std::max(loops, 1); }
    // Leaves out the tween's own delay. An endless tween gives infinity, which is why Kill checks
    // Rounds() before it moves to this time.
    [[nodiscard]] float TotalDuration() const {
        return Rounds() < 0 ? std::numeric_limits<float>::infinity() : LoopDuration() * static_cast<float>(Rounds());
    }

    // Odd rounds of a yoyo are mirrored: with rounds of 2 seconds, 0.5 seconds into round 1 shows
    // the state at 1.5, marked as backward.
    void RenderRound(int index, float within) {
        const float d = LoopDuration();
        if (loopType == LoopType::Yoyo && index % 2 == 1) {
            RenderAt(d - within, false);
        } else {
            RenderAt(within, true);
        }
    }

    // Plays up to `target` seconds after its start (delay excluded); sets `done` at its end.
    void MoveTo(float target) {
        // Begin captures the starting values, so it waits for the first movement: after a delay of
        // 2 seconds the tween starts from where its object is then, not from where it was at
        // creation.
        if (!begun) {
            begun = true;
            Begin();
        }
        const float d = LoopDuration();
        const int rounds = Rounds();
        if (target < total) {
            // Played backwards by a sequence going back and forth.
            total = std::max(0.0f, target);
            done = false;
            completionCalled = false;
            // With rounds of 2 seconds, going back to 3 gives round 1 at 1 second.
            completedLoops = d > 0 ? static_cast<int>(std::floor(total / d)) : 0;
            // A time at or past the last end still belongs to the last round, shown at its full
            // length, and not to a round that does not exist.
            if (rounds > 0) {
                completedLoops = std::min(completedLoops, rounds - 1);
            }
            RenderRound(completedLoops, std::min(d, total - static_cast<float>(completedLoops) * d));
            return;
        }
        total = target;
        if (d <= 0) {
            RenderAt(0, true);
            done = true;
            return;
        }
        // One long step can cross several rounds. With rounds of 1 second and a target of 2.5,
        // rounds 0 and 1 are each shown at their end, then round 2 at 0.5. The guard bounds the
        // work of a single call when an endless tween has very short rounds.
        for (int guard = 0; guard < 100000 && active; ++guard) {
            const float within = total - static_cast<float>(completedLoops) * d;
            if (within + kTimeSlack < d || (rounds > 0 && completedLoops >= rounds)) {
                RenderRound(completedLoops, within);
                return;
            }
            // The slack may count a round as finished slightly early. Raising 0.999995 to 1 here
            // keeps the next round from starting at a negative time.
            total = std::max(total, static_cast<float>(completedLoops + 1) * d);
            RenderRound(completedLoops, d);
            // Showing a state runs setters and callbacks, which may kill this tween or destroy a
            // target, so both are checked before going on to the next round.
            if (!active || !AllAlive()) {
                return;
            }
            ++completedLoops;
            if (rounds > 0 && completedLoops >= rounds) {
                done = true;
                return;
            }
            OnNewLoop(completedLoops);
        }
    }

    // Fires at most once until a rewind or a new parent round clears completionCalled. The flag is
    // set before the call, so a callback that leads back here does not run twice.
    void CallCompletion() {
        if (!completionCalled && onComplete && AllAlive()) {
            completionCalled = true;
            auto callback = onComplete; // it may kill or replace this tween
            callback();
        }
        completionCalled = true;
    }

    void Step(float dt) {
        if (!active || paused || nested) {
            return;
        }
        // Checked before the delay and before any movement, because the captured lambdas use raw
        // pointers to their objects. A tween that lost a target ends here without its completion.
        if (!AllAlive()) {
            active = false;
            return;
        }
        // The delay is latched on the first step, so a later SetDelay has no effect on a tween
        // that plays on its own.
        if (!delayTaken) {
            delayTaken = true;
            delayLeft = delay;
        }
        if (delayLeft > 0) {
            delayLeft -= dt;
            if (delayLeft > 0) {
                return;
            }
            // Time left over from the delay goes into the tween: with 0.1 seconds of delay left
            // and a step of 0.25, it moves by 0.15.
            dt = -delayLeft;
            delayLeft = 0;
        }
        MoveTo(total + dt);
        if (active && done) {
            // Cleared before the completion runs, so the callback sees IsActive() as false and a
            // Kill from inside it does nothing.
            active = false;
            if (AllAlive()) {
                CallCompletion();
            }
        }
    }

    // Completing skips what is left of the delay and also works while paused. An endless tween has
    // no end to jump to, so it just stops, as does one with a lost target.
    void Kill(bool complete) {
        if (!active) {
            return;
        }
        if (complete && Rounds() > 0 && AllAlive()) {
            MoveTo(TotalDuration());
            // The jump itself can run code that kills this tween. In that case its completion is
            // not called from here.
            if (!active) {
                return;
            }
            active = false;
            CallCompletion();
            return;
        }
        active = false;
    }
};

namespace {

// Moves one value. The starter runs in Begin, reads the starting value and returns the function
// that RenderAt then calls with eased progress.
class Tweener final : public TweenCore {
public:
    using Starter = std::function<std::function<void(float)>()>;
    Tweener(float duration, Starter starter) : m_duration(std::max(0.0f, duration)), m_starter(std::move(starter)) {}

    [[nodiscard]] float LoopDuration() const override { return m_duration; }
    void Begin() override { m_apply = m_starter(); }
    void RenderAt(float t, bool /*forward*/) override {
        // A tween of zero duration has no progress to divide, so it goes straight to its target
        // value.
        const float p = m_duration > 0 ? t / m_duration : 1.0f;
        if (m_apply) {
            m_apply(Evaluate(ease, p));
        }
    }

private:
    float m_duration;
    Starter m_starter;
    std::function<void(float)> m_apply;
};

// A timeline of child tweens and callbacks, itself a core, so it can loop and be put into another
// sequence. It passes plain time on to its children, and each child applies its own ease.
class SequenceCore final : public TweenCore {
public:
    // Holds either a tween or a callback. `done` marks it as dealt with for the current pass, so
    // later frames skip it.
    struct Item {
        float start = 0;
        std::shared_ptr<TweenCore> tween;
        std::function<void()> callback;
        bool done = false;
    };

    SequenceCore() { ease = Ease::Linear; }

    [[nodiscard]] float LoopDuration() const override { return m_duration; }
    void Begin() override {}

    // Places an item and extends the timeline to cover it. A child added at 1 with a delay of 0.5
    // and a total of 2 seconds starts at 1.5 and stretches the sequence to at least 3.5.
    void Add(float start, std::shared_ptr<TweenCore> tween, std::function<void()> callback) {
        Item item;
        item.start = start;
        if (tween) {
            // An endless child would make the timeline infinite, so nothing could ever be appended
            // after it.
            if (tween->Rounds() < 0) {
                Log::Warning("Tween", "a tween without end cannot play inside a sequence; it plays once");
                tween->loops = 1;
            }
            item.start += tween->delay;
            m_duration = std::max(m_duration, item.start + tween->TotalDuration());
            tween->nested = true;
        } else {
            m_duration = std::max(m_duration, start);
        }
        item.tween = std::move(tween);
        item.callback = std::move(callback);
        // Forward playback stops at the first item that has not started, so the list must stay
        // sorted by start. upper_bound puts equal starts in the order they were added.
        auto at = std::upper_bound(m_items.begin(), m_items.end(), item.start,
                                   [](float s, const Item& i) { return s < i.start; });
        m_items.insert(at, std::move(item));
    }
    // m_lastAppend moves along with the items, so a Join after a prepended interval still lines up
    // with the tween it refers to.
    void Shift(float seconds) {
        for (Item& i : m_items) {
            i.start += seconds;
        }
        m_duration += seconds;
        m_lastAppend += seconds;
    }

    float m_duration = 0;
    // The start time that Join uses. Appending 1 second and then 2 seconds leaves it at 1 and the
    // duration at 3, so a joined tween starts at 1 beside the second one.
    float m_lastAppend = 0;

    void RenderAt(float t, bool forward) override {
        // A reversed pass moves children that have begun and fires no callback items. Clearing
        // `done` lets a later forward pass move those children again.
        if (!forward) {
            for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
                if (it->tween && it->tween->begun && it->tween->active) {
                    it->tween->MoveTo(std::clamp(t - it->start, 0.0f, it->tween->TotalDuration()));
                    it->done = false;
                }
            }
            m_last = t;
            return;
        }
        for (std::size_t i = 0; i < m_items.size(); ++i) {
            Item& item = m_items[i];
            if (item.start > t + kTimeSlack) {
                break;
            }
            if (item.done) {
                continue;
            }
            if (item.callback) {
                if (item.start > m_last || m_last < 0) {
                    // Marked before the call: a callback that completes this very sequence comes
                    // back into RenderAt and must not find itself still pending.
                    item.done = true;
                    auto callback = item.callback;
                    callback();
                }
            } else if (item.tween && item.tween->active) {
                TweenCore& child = *item.tween;
                float local = t - item.start;
                // A long frame is cut to the child's end: a child of 1 second that started at 0.5
                // is moved to 1, not 1.5, when the sequence reaches 2.
                if (local + kTimeSlack >= child.TotalDuration()) {
                    local = child.TotalDuration();
                    item.done = true;
                }
                child.MoveTo(local);
                if (child.done) {
                    child.CallCompletion();
                }
            } else {
                // A child killed on its own, or an empty callback, has nothing left to play and
                // does not hold up the items after it.
                item.done = true;
            }
            // The item just played may have killed the sequence or destroyed something that
            // another child touches.
            if (!active || !AllAlive()) {
                return;
            }
        }
        m_last = t;
    }

    void OnNewLoop(int index) override {
        if (loopType == LoopType::Restart) {
            // Back to the start, the latest steps undone first.
            for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
                // Last to first matters when children share a value: if A moved x from 0 to 1 and
                // B from 1 to 2, B goes back to 1 first and A then to 0.
                if (it->tween && it->tween->begun && it->tween->active) {
                    it->tween->MoveTo(0);
                }
            }
        }
        // A yoyo clears its items only before a forward round (index 2, 4 and so on), since the
        // reversed round between still needs the children's positions. After the reset, callbacks
        // and completions can fire again in the new round.
        if (loopType == LoopType::Restart || index % 2 == 0) {
            for (Item& i : m_items) {
                i.done = false;
                if (i.tween) {
                    i.tween->total = 0;
                    i.tween->completedLoops = 0;
                    i.tween->done = false;
                    i.tween->completionCalled = false;
                }
            }
            m_last = -1;
        }
    }

    // One lost target in any child ends the whole sequence, not just that child.
    [[nodiscard]] bool AllAlive() const override {
        if (!TweenCore::AllAlive()) {
            return false;
        }
        return std::all_of(m_items.begin(), m_items.end(),
                           [](const Item& i) { return !i.tween || i.tween->AllAlive(); });
    }
    [[nodiscard]] bool TouchesTarget(const Object* target) const override {
        if (TweenCore::TouchesTarget(target)) {
            return true;
        }
        return std::any_of(m_items.begin(), m_items.end(),
                           [target](const Item& i) { return i.tween && i.tween->TouchesTarget(target); });
    }

private:
    std::vector<Item> m_items;
    float m_last = -1;
};

struct Registry {
    std::vector<std::shared_ptr<TweenCore>> tweens;
    std::uint64_t session = 0;
    bool updating = false;
};

Registry& Reg() {
    static Registry r;
    return r;
}

// Adds the update hook once per runtime session and drops the tweens of the session before. It
// must run before a new core is put in the registry, or the clear would remove that core as well.
void Install() {
    Registry& r = Reg();
    Runtime* run = Runtime::Current();
    if (run == nullptr || r.session == Runtime::Session()) {
        return;
    }
    r.session = Runtime::Session();
    r.tweens.clear();
    run->AddHook(FramePhase::PreLateUpdate, [] { Tweens::Update(Time::deltaTime(), Time::unscaledDeltaTime()); });
}

// Expects a non-null object; its callers check first. The owner stays null for an object that is
// neither a component nor a game object.
Touch MakeTouch(const Object* object) {
    Touch t;
    t.ref = const_cast<Object*>(object);
    t.object = object;
    if (const auto* c = dynamic_cast<const Component*>(object)) {
        t.owner = c->gameObject();
    } else {
        t.owner = dynamic_cast<const GameObject*>(object);
    }
    return t;
}

// Without a target the core is still returned, but inactive, so chained calls on the handle keep
// working and the next Update removes it.
std::shared_ptr<TweenCore> Register(std::shared_ptr<TweenCore> core, const Object* target) {
    Install();
    if (target != nullptr) {
        core->touches.push_back(MakeTouch(target));
    } else {
        core->active = false;
        Log::Warning("Tween", "a tween without a target does nothing");
    }
    Reg().tweens.push_back(core);
    return core;
}

Tween Make(const Object* target, float duration, Tweener::Starter starter) {
    return Tween(Register(std::make_shared<Tweener>(duration, std::move(starter)), target));
}

Vec3 Lerp(Vec3 a, Vec3 b, float p) {
    return a + (b - a) * p;
}

// The shortest signed turn, from -180 to 180. From 350 to 10 the difference of -340 becomes +20.
float ShortTurn(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) {
        d -= 360.0f;
    } else if (d < -180.0f) {
        d += 360.0f;
    }
    return d;
}

// Transform values by accessor, so every position, scale and rotation tween is one pattern.
template <class Get, class Set> Tween TransformTween(GameObject* object, float duration, Get get, Set set) {
    // The start value is read inside the starter and then fixed for the tween's life, so each
    // round of a loop runs between the same two values.
    return Make(object, duration, [object, get, set] {
        const auto from = get(object->transform());
        return std::function<void(float)>([object, from, set](float p) { set(object->transform(), from, p); });
    });
}

} // namespace

// --- handle ---------------------------------------------------------------------------------------

Tween& Tween::SetEase(Ease ease) {
    if (m_core) {
        m_core->ease = ease;
    }
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    // A sequence has already worked out its length from the child's loops and delay, so neither
    // can change once the child is nested.
    if (m_core && !m_core->nested) {
        m_core->loops = loops == 0 ? 1 : loops;
        m_core->loopType = type;
    }
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    if (m_core && !m_core->nested) {
        m_core->delay = std::max(0.0f, seconds);
    }
    return *this;
}
// Step is what uses this choice, so inside a sequence the parent's setting decides for its
// children.
Tween& Tween::SetUpdate(bool unscaledTime) {
    if (m_core) {
        m_core->unscaled = unscaledTime;
    }
    return *this;
}
Tween& Tween::SetLink(const Object* object) {
    if (m_core && object != nullptr) {
        m_core->touches.push_back(MakeTouch(object));
    }
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> callback) {
    if (m_core) {
        m_core->onComplete = std::move(callback);
    }
    return *this;
}
void Tween::Kill(bool complete) {
    if (m_core) {
        m_core->Kill(complete);
    }
}
void Tween::Pause() {
    if (m_core) {
        m_core->paused = true;
    }
}
void Tween::Play() {
    if (m_core) {
        m_core->paused = false;
    }
}
bool Tween::IsActive() const {
    return m_core && m_core->active;
}
bool Tween::IsPlaying() const {
    return IsActive() && !m_core->paused;
}
// Gives infinity for an endless tween when loops are included, and the length of one round
// otherwise.
float Tween::Duration(bool includeLoops) const {
    if (!m_core) {
        return 0;
    }
    return includeLoops ? m_core->TotalDuration() : m_core->LoopDuration();
}

// --- sequences ------------------------------------------------------------------------------------

namespace {
// Returns null once the sequence has begun or died, which turns later building calls into no-ops.
// The cast is unchecked: the core behind a Sequence handle must be a SequenceCore, as NewSequence
// makes it.
SequenceCore* AsSequence(const std::shared_ptr<TweenCore>& core) {
    return core && core->active && !core->begun ? static_cast<SequenceCore*>(core.get()) : nullptr;
}
// A tween still waiting out its delay has not begun and can be adopted; its full delay then counts
// from its place in the sequence.
bool Adoptable(const Tween& tween) {
    const auto& c = tween.core();
    if (!c || !c->active || c->nested || c->begun) {
        Log::Warning("Tween", "only a new tween that plays on its own can join a sequence");
        return false;
    }
    return true;
}
} // namespace

Sequence& Sequence::Append(const Tween& tween) {
    if (SequenceCore* s = AsSequence(m_core); s != nullptr && Adoptable(tween)) {
        // Must be stored before Add, which moves m_duration to the end of the new tween.
        s->m_lastAppend = s->m_duration;
        s->Add(s->m_duration, tween.core(), {});
    }
    return *this;
}
Sequence& Sequence::Join(const Tween& tween) {
    if (SequenceCore* s = AsSequence(m_core); s != nullptr && Adoptable(tween)) {
        s->Add(s->m_lastAppend, tween.core(), {});
    }
    return *this;
}
Sequence& Sequence::Insert(float at, const Tween& tween) {
    if (SequenceCore* s = AsSequence(m_core); s != nullptr && Adoptable(tween)) {
        s->Add(std::max(0.0f, at), tween.core(), {});
    }
    return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
    if (SequenceCore* s = AsSequence(m_core)) {
        // A Join after an interval starts where the interval starts: 2 seconds appended to a
        // sequence of 1 put the join at 1 and the next append at 3.
        s->m_lastAppend = s->m_duration;
        s->m_duration += std::max(0.0f, seconds);
    }
    return *this;
}
Sequence& Sequence::PrependInterval(float seconds) {
    if (SequenceCore* s = AsSequence(m_core)) {
        s->Shift(std::max(0.0f, seconds));
    }
    return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (SequenceCore* s = AsSequence(m_core)) {
        // Leaves m_lastAppend alone, so a Join after a callback still pairs with the tween before
        // it.
        s->Add(s->m_duration, nullptr, std::move(callback));
    }
    return *this;
}
Sequence& Sequence::InsertCallback(float at, std::function<void()> callback) {
    if (SequenceCore* s = AsSequence(m_core)) {
        s->Add(std::max(0.0f, at), nullptr, std::move(callback));
    }
    return *this;
}

// --- factories ------------------------------------------------------------------------------------

Tween Tweens::MoveLocal(GameObject* object, Vec3 to, float duration) {
    return TransformTween(
        object, duration, [](Transform& t) { return t.localPosition; },
        [to](Transform& t, Vec3 from, float p) { t.localPosition = Lerp(from, to, p); });
}
Tween Tweens::MoveLocalX(GameObject* object, float x, float duration) {
    return TransformTween(
        object, duration, [](Transform& t) { return t.localPosition.x; },
        [x](Transform& t, float from, float p) { t.localPosition.x = from + (x - from) * p; });
}
Tween Tweens::MoveLocalY(GameObject* object, float y, float duration) {
    return TransformTween(
        object, duration, [](Transform& t) { return t.localPosition.y; },
        [y](Transform& t, float from, float p) { t.localPosition.y = from + (y - from) * p; });
}
Tween Tweens::Move(GameObject* object, Vec3 to, float duration) {
    return TransformTween(
        object, duration, [](Transform& t) { return t.position(); },
        [to](Transform& t, Vec3 from, float p) { t.SetPosition(Lerp(from, to, p)); });
}
Tween Tweens::MoveX(GameObject* object, float x, float duration) {
    return TransformTween(
        object, duration, [](Transform& t) { return t.position(); },
        [x](Transform& t, Vec3 from, float p) {
            // The position is read again on each step and just x is replaced, so a MoveY on the
            // same object can run at the same time. MoveY does the same for y.
            Vec3 now = t.position();
            now.x = from.x + (x - from.x) * p;
            t.SetPosition(now);
        });
}
Tween Tweens::MoveY(GameObject* object, float y, float duration) {
    return TransformTween(
        object, duration, [](Transform& t) { return t.position(); },
        [y](Transform& t, Vec3 from, float p) {
            Vec3 now = t.position();
            now.y = from.y + (y - from.y) * p;
            t.SetPosition(now);
        });
}
Tween Tweens::MoveAnchored(RectTransform* rect, Vec2 to, float duration) {
    return Make(rect, duration, [rect, to] {
        const Vec2 from = rect->anchoredPosition();
        return std::function<void(float)>(
            [rect, from, to](float p) { rect->SetAnchoredPosition(from + (to - from) * p); });
    });
}
Tween Tweens::MoveAnchoredX(RectTransform* rect, float x, float duration) {
    return Make(rect, duration, [rect, x] {
        const float from = rect->anchoredPosition().x;
        return std::function<void(float)>([rect, from, x](float p) { rect->SetAnchoredX(from + (x - from) * p); });
    });
}
Tween Tweens::MoveAnchoredY(RectTransform* rect, float y, float duration) {
    return Make(rect, duration, [rect, y] {
        const float from = rect->anchoredPosition().y;
        return std::function<void(float)>([rect, from, y](float p) { rect->SetAnchoredY(from + (y - from) * p); });
    });
}
Tween Tweens::Scale(GameObject* object, Vec3 to, float duration) {
    return TransformTween(
        object, duration, [](Transform& t) { return t.localScale; },
        [to](Transform& t, Vec3 from, float p) { t.localScale = Lerp(from, to, p); });
}
Tween Tweens::Scale(GameObject* object, float uniform, float duration) {
    return Scale(object, Vec3{uniform, uniform, uniform}, duration);
}
Tween Tweens::ScaleX(GameObject* object, float x, float duration) {
    return TransformTween(
        object, duration, [](Transform& t) { return t.localScale.x; },
        [x](Transform& t, float from, float p) { t.localScale.x = from + (x - from) * p; });
}
Tween Tweens::ScaleY(GameObject* object, float y, float duration) {
    return TransformTween(
        object, duration, [](Transform& t) { return t.localScale.y; },
        [y](Transform& t, float from, float p) { t.localScale.y = from + (y - from) * p; });
}
Tween Tweens::RotateLocal(GameObject* object, float degrees, float duration, RotateMode mode) {
    return TransformTween(
        object, duration, [](Transform& t) { return t.localRotation; },
        [degrees, mode](Transform& t, float from, float p) {
            // Fast ends at the nearest equivalent angle: from 350 to 10 it finishes at 370. The
            // other mode covers the plain difference, so 0 to 720 makes two turns.
            const float turn = mode == RotateMode::Fast ? ShortTurn(from, degrees) : degrees - from;
            t.localRotation = from + turn * p;
        });
}
Tween Tweens::Fade(Graphic* graphic, float alpha, float duration) {
    return Make(graphic, duration, [graphic, alpha] {
        const float from = graphic->alpha();
        return std::function<void(float)>(
            [graphic, from, alpha](float p) { graphic->SetAlpha(from + (alpha - from) * p); });
    });
}
Tween Tweens::Fade(CanvasGroup* group, float alpha, float duration) {
    return Make(group, duration, [group, alpha] {
        const float from = group->alpha;
        return std::function<void(float)>([group, from, alpha](float p) { group->alpha = from + (alpha - from) * p; });
    });
}
Tween Tweens::To(const Object* target, std::function<float()> get, std::function<void(float)> set, float to,
                 float duration) {
    return Make(target, duration, [get = std::move(get), set = std::move(set), to] {
        // Without a getter the value starts from 0. Without a setter nothing is written, but time
        // and completion still run.
        const float from = get ? get() : 0.0f;
        return std::function<void(float)>([set, from, to](float p) {
            if (set) {
                set(from + (to - from) * p);
            }
        });
    });
}

Sequence Tweens::NewSequence(const Object* target) {
    Install();
    auto core = std::make_shared<SequenceCore>();
    // The target is optional here, unlike for a single tween, because the children bring their own
    // targets.
    if (target != nullptr) {
        core->touches.push_back(MakeTouch(target));
    }
    Reg().tweens.push_back(core);
    return Sequence(core);
}

// --- the running set ------------------------------------------------------------------------------

int Tweens::Kill(const Object* target, bool complete) {
    if (target == nullptr) {
        return 0;
    }
    // Completions may create tweens and so change the registry, hence the copy. Tweens created by
    // them are not in it and survive this kill. A nested tween is reached through its sequence,
    // which dies as a whole and counts once.
    const auto list = Reg().tweens;
    int killed = 0;
    for (const auto& t : list) {
        if (t->active && !t->nested && t->TouchesTarget(target)) {
            t->Kill(complete);
            ++killed;
        }
    }
    return killed;
}

void Tweens::KillAll() {
    for (const auto& t : Reg().tweens) {
        // Handles may outlive the registry entry, and an Update in progress walks its own copy of
        // the list; clearing the flag stops the tween for both. No completion is called.
        t->active = false;
    }
    Reg().tweens.clear();
}

// Counts a sequence as one, whatever it contains, and includes paused tweens.
int Tweens::ActiveCount() {
    return static_cast<int>(
        std::count_if(Reg().tweens.begin(), Reg().tweens.end(), [](const auto& t) { return t->active && !t->nested; }));
}

int Tweens::CountFor(const Object* target) {
    return static_cast<int>(std::count_if(Reg().tweens.begin(), Reg().tweens.end(), [target](const auto& t) {
        return t->active && !t->nested && t->TouchesTarget(target);
    }));
}

void Tweens::Update(float scaledDelta, float unscaledDelta) {
    Registry& r = Reg();
    // Tweens made during this pass start with the next one.
    const auto list = r.tweens;
    for (const auto& t : list) {
        t->Step(t->unscaled ? unscaledDelta : scaledDelta);
    }
    // Removal waits until the pass is over. Nested tweens go too, since their sequence now keeps
    // them alive.
    std::erase_if(r.tweens, [](const auto& t) { return !t->active || t->nested; });
}

} // namespace Engine
