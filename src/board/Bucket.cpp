/*
 * Builds the row of five scoring buckets and turns falling bubbles into points. A bubble entering
 * a bucket's trigger area reaches BubbleInBucket, which filters it, shows its points on the bucket
 * and then passes bubble and points to GameLogic. The first score creates a label with a
 * one-second animation, and scores arriving during it are added to the same label. A bucket must
 * stand at its final position before SetArea, which reads that position to place the physics body.
 */
#include "board/Bucket.h"

#include "board/Bubble.h"
#include "board/BucketMaterial.h"
#include "board/GameLogic.h"
#include "frame/GameEntry.h"
#include "frame/SoundExtension.h"
#include "platform/timer/Timers.h"
#include "platform/ui/Label.h"

#include <array>
#include <string>

namespace Korvani::Plinthra {

int Bucket::PointsOf(int tag) noexcept {
    constexpr std::array<int, 5> points{100, 300, 500, 300, 100};
    // The range test comes before the subtraction is used as an index. Tag 103 gives index 2 and
    // so 500 points.
    return tag >= 101 && tag <= 105 ? points[static_cast<std::size_t>(tag - 101)] : 0;
}

void Bucket::EnsureBuckets(Engine::GameObject* parent, float left, float right, float bottom, float height) {
    if (parent == nullptr || parent->FindChild("Buckets") != nullptr) {
        return;
    }
    Engine::GameObject* row = Engine::GameObject::Create("Buckets", parent);
    // With left -5 and right 5 the width is 2, and the half-step below puts the centres at -4, -2,
    // 0, 2 and 4.
    const float width = (right - left) / 5.0f;
    for (int k = 0; k < 5; ++k) {
        Engine::GameObject* o = Engine::GameObject::Create("Bucket" + std::to_string(101 + k), row);
        o->transform().SetPosition({left + width * (static_cast<float>(k) + 0.5f), bottom + height / 2.0f, 0});
        auto* bucket = o->AddComponent<Bucket>();
        bucket->tag = 101 + k;
        bucket->SetArea(width / 2.0f, height / 2.0f);
    }
}

void Bucket::Awake() {
    if (auto* p = particles.Get()) {
        p->SetActive(false);
    }
}

void Bucket::OnDestroy() {
    // The label's closing callback captures this bucket as a raw pointer, so the sequence must not
    // outlive it.
    m_labelSeq.Kill();
}

void Bucket::SetArea(float halfWidth, float halfHeight) {
    const Engine::Vec3 at = transform().position();
    m_area = Engine::Body(Engine::PhysicsWorld::Main(), Engine::BodyType::Static, {at.x, at.y});
    Engine::ShapeOptions options;
    options.trigger = true;
    options.category = kBucketLayer;
    options.mask = kBubbleLayer;
    m_area.AddBox({halfWidth, halfHeight}, {}, options);
    // The callback holds a weak reference, so a contact reported after the bucket is gone does
    // nothing. Bodies on the bubble layer must carry a Bubble pointer or null in userData, because
    // the cast cannot check the type.
    Engine::WeakRef<Bucket> self = this;
    m_area.OnTriggerEnter([self](Engine::Body& other) {
        auto* bubble = static_cast<Bubble*>(other.userData);
        if (Bucket* b = self.Get(); b != nullptr && bubble != nullptr) {
            b->BubbleInBucket(bubble->gameObject());
        }
    });
}

void Bucket::BubbleInBucket(Engine::GameObject* go) {
    Bubble* bubble = go != nullptr ? go->GetComponent<Bubble>() : nullptr;
    // A bubble lands from above; a reward shot rising through the bucket from the launcher does not.
    if (bubble == nullptr || !bubble->Falling() || bubble->rigidbody.velocity().y > 0.0f) {
        return;
    }
    const int p = PointsOf(tag);
    ShowBucketScore(p);
    GameLogic::Instance()->BubbleInBucket(bubble, p);
}

void Bucket::ShowBucketScore(int score) {
    if (m_label.Get() == nullptr) {
        Engine::GameObject* parent = aniNode.Get() != nullptr ? aniNode.Get() : gameObject();
        // The scene's label template is not made yet; a plain label stands in.
        Engine::GameObject* label = Engine::GameObject::Create("Score", parent);
        Engine::GameObject* textNode = label->FindChild("Text");
        if (textNode == nullptr) {
            textNode = Engine::GameObject::Create("Text", label);
        }
        Engine::Label* text = textNode->GetComponent<Engine::Label>();
        if (text == nullptr) {
            text = textNode->AddComponent<Engine::Label>();
        }
        m_label = label;
        scoreText = text;
        m_shown = score;
        text->SetText(std::to_string(m_shown));
        const float y = label->transform().localPosition.y;
        m_labelSeq = Engine::Tweens::NewSequence(label);
        // The rise fills 0 to 0.8 s while the three scale steps run inside it, ending at 0.29 s;
        // the fade then takes it to 1.0 s, when the callback removes the label.
        m_labelSeq.Append(Engine::Tweens::MoveLocalY(label, y + 30.0f, 0.8f))
            .Join(Engine::Tweens::Scale(label, 1.1f, 0.08f))
            .Insert(0.08f, Engine::Tweens::ScaleY(label, 1.32f, 0.08f))
            .Insert(0.16f, Engine::Tweens::ScaleY(label, 1.1f, 0.13f))
            .Append(Engine::Tweens::Fade(text, 0.0f, 0.2f))
            .AppendCallback([this] {
                if (auto* l = m_label.Get()) {
                    Engine::GameObject::Destroy(l);
                }
                // Emptying the reference makes the next score build a new label, counting from 0
                // again.
                m_label.Reset();
                scoreText.Reset();
                m_shown = 0;
            });
        (void)SoundExtension::PlayUISound(GameEntry::Sound, UISoundId::ScorePopup);
    } else {
        // The running animation is not restarted. Two bubbles in bucket 102 within the second show
        // 300, then 600.
        m_shown += score;
        if (auto* text = scoreText.Get()) {
            text->SetText(std::to_string(m_shown));
        }
    }
    if (auto* p = particles.Get()) {
        p->SetActive(true);
        Engine::WeakRef<Engine::GameObject> node = p;
        Engine::Timers::After(1.0, [node] {
            if (auto* o = node.Get()) {
                o->SetActive(false);
            }
        });
    }
}

} // namespace Korvani::Plinthra
