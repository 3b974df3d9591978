// Tweens: a value of a scene object moved from where it is to a target over a time, with an ease, a delay
// and loops; sequences of them (append, join, insert, intervals, callbacks). Every tween is tied to the
// objects it touches: when one of them is destroyed, the tween dies without another step or callback.
// Tweens run after the frame's updates, on scaled game time unless told otherwise.
#pragma once

#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Ease.h"

#include <functional>
#include <memory>

namespace Engine {

class GameObject;
class RectTransform;
class Graphic;
class CanvasGroup;

enum class LoopType { Restart, Yoyo };
// Fast turns the short way to the target angle; FastBeyond360 the whole way, past a full turn if asked.
enum class RotateMode { Fast, FastBeyond360 };

class TweenCore;

// A handle; every call on a dead tween does nothing.
class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenCore> core) : m_core(std::move(core)) {}

    Tween& SetEase(Ease ease);
    // loops < 0: without end. Each loop plays the whole tween again (Restart) or back and forth (Yoyo).
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetDelay(float seconds);
    // true: real time, which runs on while the game's time scale is 0.
    Tween& SetUpdate(bool unscaledTime);
    // Dies with this object too (the owner of what its callbacks touch).
    Tween& SetLink(const Object* object);
    Tween& OnComplete(std::function<void()> callback);

    // Stops it; with `complete`, it first jumps to its end and calls its completion.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }
    void Pause();
    void Play();
    [[nodiscard]] bool IsActive() const;
    [[nodiscard]] bool IsPlaying() const;
    [[nodiscard]] float Duration(bool includeLoops = true) const;

    [[nodiscard]] const std::shared_ptr<TweenCore>& core() const noexcept { return m_core; }
    explicit operator bool() const { return IsActive(); }

protected:
    std::shared_ptr<TweenCore> m_core;
};

class Sequence : public Tween {
public:
    using Tween::Tween;

    // Tweens put into a sequence are played by it and are no longer controlled on their own.
    Sequence& Append(const Tween& tween);
    Sequence& Join(const Tween& tween); // starts with the last appended or joined one
    Sequence& Insert(float at, const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float at, std::function<void()> callback);
};

class Tweens {
public:
    static Ease defaultEase; // OutQuad

    // Position (local, world), anchored position, scale, rotation about the view axis.
    static Tween MoveLocal(GameObject* object, Vec3 to, float duration);
    static Tween MoveLocalX(GameObject* object, float x, float duration);
    static Tween MoveLocalY(GameObject* object, float y, float duration);
    static Tween Move(GameObject* object, Vec3 to, float duration);
    static Tween MoveX(GameObject* object, float x, float duration);
    static Tween MoveY(GameObject* object, float y, float duration);
    static Tween MoveAnchored(RectTransform* rect, Vec2 to, float duration);
    static Tween MoveAnchoredX(RectTransform* rect, float x, float duration);
    static Tween MoveAnchoredY(RectTransform* rect, float y, float duration);
    static Tween Scale(GameObject* object, Vec3 to, float duration);
    static Tween Scale(GameObject* object, float uniform, float duration);
    static Tween ScaleX(GameObject* object, float x, float duration);
    static Tween ScaleY(GameObject* object, float y, float duration);
    static Tween RotateLocal(GameObject* object, float degrees, float duration, RotateMode mode = RotateMode::Fast);
    // Alpha of an image or label (its colour's) or of an alpha group.
    static Tween Fade(Graphic* graphic, float alpha, float duration);
    static Tween Fade(CanvasGroup* group, float alpha, float duration);
    // Any float of a target: `get` is read when the tween starts.
    static Tween To(const Object* target, std::function<float()> get, std::function<void(float)> set, float to,
                    float duration);
    [[nodiscard]] static Sequence NewSequence(const Object* target = nullptr);

    // Kills every tween that touches `target` (for an object: also its components), sequences included.
    // Returns how many were killed.
    static int Kill(const Object* target, bool complete = false);
    static void KillAll();
    [[nodiscard]] static int ActiveCount();
    // The number of running tweens touching `target`.
    [[nodiscard]] static int CountFor(const Object* target);

    // Steps every tween; the frame loop calls this after the updates.
    static void Update(float scaledDelta, float unscaledDelta);
};

} // namespace Engine
