// One scoring bucket under the board: a trigger area that takes falling bubbles, scores them by its tag
// (101..105) and shows the running score of the bubbles that arrived while its label is up.
#pragma once

#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tween.h"

namespace Engine {
class Label;
class Transform;
} // namespace Engine

namespace Korvani::Plinthra {

class Bubble;

class Bucket : public Engine::Behaviour {
public:
    int tag = 0;
    Engine::WeakRef<Engine::GameObject> particles;
    Engine::WeakRef<Engine::GameObject> scoreTemplate;
    Engine::WeakRef<Engine::Label> scoreText;
    Engine::WeakRef<Engine::GameObject> aniNode;

    // Points a bubble earns in the bucket of this tag; 0 for a tag outside 101..105.
    [[nodiscard]] static int PointsOf(int tag) noexcept;
    // The five buckets across the bottom of the view (world units), under `parent`, unless it has them.
    static void EnsureBuckets(Engine::GameObject* parent, float left, float right, float bottom, float height);

    void Awake() override;
    void OnDestroy() override;

    // The trigger area, centred on the bucket's world position.
    void SetArea(float halfWidth, float halfHeight);
    void InitAniNode(Engine::GameObject* node) { aniNode = node; }
    void BubbleInBucket(Engine::GameObject* go);
    void ShowBucketScore(int score);
    // The number on show, 0 when no label is up.
    [[nodiscard]] int ShownScore() const noexcept { return m_shown; }

private:
    Engine::Body m_area;
    Engine::Sequence m_labelSeq;
    Engine::WeakRef<Engine::GameObject> m_label;
    int m_shown = 0;
};

} // namespace Korvani::Plinthra
