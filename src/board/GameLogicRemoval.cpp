// Removal and scoring: each kind of bubble's rule when it goes, its effect, and the points.
#include "board/GameLogic.h"

#include "board/BoardEvents.h"
#include "board/Bubble.h"
#include "board/BubbleTypes.h"
#include "board/GameLogicShared.h"
#include "frame/BoosterId.h"
#include "platform/core/Random.h"
#include "platform/timer/Timers.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"

#include <algorithm>

namespace Korvani::Plinthra {
using GameLogicShared::PlaySound;

namespace {

// The switch bubble's score; the shared configuration does not carry it yet.
constexpr int kSwitchBubbleScore = 50;

} // namespace

// --- removal and scoring ---

void GameLogic::RemoveBubble(Bubble* bubble, float tm, bool force) {
    // The Removed mark set below makes a second request for the same bubble stop here, so it is
    // counted and scored once.
    if (bubble == nullptr || bubble->Removed() || !bubble->IsRemoveable()) {
        return;
    }
    // A bubble freed from its chain in this shot is refused by the removal; it is not counted either.
    if (bubble->Kind() == BubbleKind::Bubble && bubble->LockGroup() >= 0) {
        return;
    }
    // Counted before the delay, so the turn does not settle while the bubble waits. Each way out
    // of the callback has to give the count back: ReleaseRemoval when the bubble is gone,
    // DoRemoveBubble otherwise.
    m_turn.AddRemoval();
    bubble->Removed(true);
    Engine::WeakRef<Bubble> ref = bubble;
    // Bubbles are pooled, so the reference alone could find the same object in a new use. The life
    // number taken now tells the two apart.
    const std::uint32_t life = bubble->Life();
    LevelDelay(
        tm,
        [this, ref, life, force] {
            Bubble* b = ref.Get();
            if (b == nullptr || b->Life() != life) {
                ReleaseRemoval();
                return;
            }
            DoRemoveBubble(b, force, true, "removeBubble", true);
        },
        true);
}

void GameLogic::ReleaseRemoval() {
    // The turn's answer to the release decides whether the loose bubbles are dropped, so a group's
    // pops need not each search the board.
    if (m_turn.ReleaseRemoval()) {
        DropUnconnectedBubbles();
    }
}

void GameLogic::DoRemoveBubble(Bubble* bubble, bool force, bool processRemoveCount, const std::string& from,
                               bool removeNearBy) {
    const bool refused = bubble == nullptr || !bubble->IsRemoveable() ||
                         (bubble->Kind() == BubbleKind::Bubble && bubble->LockGroup() >= 0);
    if (refused) {
        // A counted removal that is refused still ends: the shot must settle.
        if (processRemoveCount) {
            ReleaseRemoval();
        }
        return;
    }
    // Kind, colour, star and place are read up front, because the rules below and
    // ShowBubbleRemoveEffect change or empty the bubble.
    const BubbleKind kind = bubble->Kind();
    const bool skill = bubble->SkillRemove();
    const bool hasStar = bubble->Star() != nullptr;
    const int color = bubble->Color();
    const Engine::Vec3 pos = bubble->WorldPosition();
    const int row = bubble->Row();
    const int col = bubble->Col();
    auto near = [&] {
        // FindHitOfType passes false here, so a special bubble hit by the shot leaves the crystals
        // and gifts around it alone.
        if (removeNearBy) {
            RemoveNearbyCrystals(row, col, color);
            RemoveNearbyGiftBubbles(row, col, color);
        }
    };
    auto charge = [&] {
        // A bubble taken by a skill charges nothing, so one skill does not feed the next.
        if (!skill) {
            ChargeSkill(color);
        }
    };
    // The star rule: a star pays the star score (the skill score when a skill took it) and is collected.
    auto starRule = [&](int base) {
        // Calling this collects the star as well as choosing the points. A case that uses it must
        // not call RemoveStar too, or the turn would wait for two collections.
        if (hasStar) {
            RemoveStar(bubble);
            return skill ? Config::SkillRemoveScore : Config::StarBubbleScore;
        }
        return skill ? Config::SkillRemoveScore : base;
    };
    const bool petLevel = _levelData.TargetType() == GameTargetType::Pet;
    int s = 0;
    switch (kind) {
    case BubbleKind::Animal: {
        s = skill ? Config::SkillRemoveScore : Config::AnimalBubbleScore;
        near();
        charge();
        SpawnEffect(shine2, bubble->gameObject()->parent(), bubble->transform().localPosition, 1.0f);
        auto* e = GameFormCollectAnimalEventArgs::Acquire();
        e->pos = pos;
        FireEvent(e);
        // On a pet level the turn counts the animal as being collected until SetGoalNum releases
        // it.
        if (petLevel) {
            m_turn.AddCollecting();
        }
        if (hasStar) {
            RemoveStar(bubble);
        }
        PlaySound(UISoundId::AnimalRescued);
        break;
    }
    case BubbleKind::Skill:
        if (hasStar) {
            RemoveStar(bubble);
        }
        // ProcessSkillBubble takes over from here. This case returns before the shared effect and
        // score at the end, so it has to release the count itself.
        ProcessSkillBubble(row, col);
        if (processRemoveCount) {
            ReleaseRemoval();
        }
        return;
    case BubbleKind::Lock:
        s = starRule(Config::IceBubbleScore);
        bubble->RemoveChain(0.0f);
        PlaySound(UISoundId::ChainBreak);
        break;
    case BubbleKind::Ice:
        // An ordinary hit breaks the ice and leaves the bubble on the board without points. Its
        // Removed mark is taken back, or RemoveBubble would refuse it from then on. Force or a
        // skill takes bubble and ice together.
        if (!force && !skill) {
            bubble->RemoveIce();
            bubble->Removed(false);
            // The flag keeps several ice bubbles broken together from each playing the sound.
            if (!IceBreakEffectPlayed) {
                IceBreakEffectPlayed = true;
                PlaySound(UISoundId::IceBreak);
            }
            if (processRemoveCount) {
                ReleaseRemoval();
            }
            return;
        }
        s = starRule(Config::IceBubbleScore);
        break;
    case BubbleKind::Dec:
    case BubbleKind::Add: {
        const bool add = kind == BubbleKind::Add;
        s = starRule(add ? Config::AddBubbleScore : Config::DecBubbleScore);
        if (!hasStar) {
            charge();
        }
        near();
        if (add) {
            BallNum(_ballNum + 2);
            PlaySound(UISoundId::ShotsPlus);
        } else {
            BallNum(_ballNum - 2);
            // Keeps the launcher in step with the shots left. From 1 shot, taking two would pass
            // zero, so the count is put at 0 and both the ready and the waiting bubbles go. From
            // 3, one shot remains, which is the ready bubble, so the queue is cleared. From 4 with
            // ThreeBallUsed, the second waiting bubble goes and the first stays beside the ready
            // one.
            if (_ballNum <= 0) {
                _readyBubble.Reset();
                _shootBubbleList.clear();
                BallNum(0);
            } else if (_ballNum == 2 && ThreeBallUsed) {
                if (_shootBubbleList.size() > 1) {
                    _shootBubbleList.erase(_shootBubbleList.begin() + 1);
                }
            } else if (_ballNum == 1) {
                _shootBubbleList.clear();
            }
            PlaySound(UISoundId::ShotsMinus);
        }
        auto* e = GameFormBallNumChangeEventArgs::Acquire();
        e->add = add;
        e->pos = pos;
        FireEvent(e);
        break;
    }
    case BubbleKind::ChargeSkill:
        s = starRule(Config::AddBubbleScore);
        if (!hasStar) {
            // Fills the skill of this colour in one step, where the other kinds charge it.
            FillSkill(color);
        }
        near();
        break;
    case BubbleKind::Bubble:
    case BubbleKind::Vary:
    case BubbleKind::GroupVary:
        s = starRule(kind == BubbleKind::Bubble ? Config::StandardBubbleScore : Config::VaryBubbleScore);
        if (!hasStar) {
            charge();
        }
        near();
        break;
    case BubbleKind::Crystal:
        s = skill ? Config::SkillRemoveScore : Config::StarBubbleScore;
        if (hasStar) {
            RemoveStar(bubble);
        }
        break;
    case BubbleKind::Death: {
        // Makes CheckGameWin fail the level. The bubble itself brings no points.
        _hitDeathBubble = true;
        auto* e = GameFormShowDeathEventArgs::Acquire();
        e->pos = pos;
        FireEvent(e);
        break;
    }
    case BubbleKind::Smoke:
        s = skill ? Config::SkillRemoveScore : Config::SmokeBubbleScore;
        bubble->RemoveSmoke();
        break;
    case BubbleKind::Cloud:
    case BubbleKind::ColorCloud:
        s = Config::CloudBubbleScore;
        bubble->RemoveCloud();
        if (hasStar) {
            RemoveStar(bubble);
        }
        charge();
        // A colour cloud is silent here because RemoveMatchBubbles plays the sound once for its
        // whole group.
        if (kind == BubbleKind::Cloud) {
            PlaySound(UISoundId::CloudRemove);
        }
        break;
    case BubbleKind::EmptySkill:
        FireEvent(GameFormEmptyAllSkillsEventArgs::Acquire());
        break;
    case BubbleKind::Switch:
        s = skill ? Config::SkillRemoveScore : kSwitchBubbleScore;
        if (hasStar) {
            RemoveStar(bubble);
        }
        bubble->ShowSwitchBubbleBreakEffect();
        break;
    case BubbleKind::Mask:
    case BubbleKind::Hide:
        s = kind == BubbleKind::Mask ? Config::MaskBubbleScore : Config::HideBubbleScore;
        charge();
        if (hasStar) {
            RemoveStar(bubble);
        }
        near();
        if (kind == BubbleKind::Mask) {
            bubble->ShowMaskBubbleBreakEffect();
        }
        break;
    default:
        // The rest (iron, thorn, chain, cannon, gift, the ready bubble's boosters) pop without a rule of
        // their own.
        break;
    }
    // The count is given back when the pop animation ends, not now. The serial keeps a release
    // left over from one level from lowering the counts of the next.
    std::function<void()> release;
    if (processRemoveCount) {
        const std::uint64_t serial = m_levelSerial;
        release = [this, serial] {
            if (serial == m_levelSerial) {
                ReleaseRemoval();
            }
        };
    }
    ShowBubbleRemoveEffect(bubble, s, std::move(release), from);
    // The points count at once, while their popup waits for the animation.
    AddScore(s);
}

// Takes a bubble away without its kind's rule. No removal was counted for it, so no release is
// passed on.
void GameLogic::DirectRemove(Bubble* bubble, const std::string& from) {
    if (bubble == nullptr) {
        return;
    }
    ShowBubbleRemoveEffect(bubble, Config::SkillRemoveScore, nullptr, from);
    bubble->DirectRemove();
}

void GameLogic::ShowBubbleRemoveEffect(Bubble* bubble, int addScore, std::function<void()> callback,
                                       const std::string& from) {
    // A bubble taken in the middle of its bump gives its place in the move count back here, since
    // the tweens on its object are killed below.
    if (bubble->HitMove()) {
        bubble->HitMove(false);
        DecreaseBubbleMoveCount();
    }
    Engine::GameObject* object = bubble->gameObject();
    SpawnEffect(bubbleRemove, object->parent(), object->transform().localPosition, 0.4f);
    bubble->SetEmpty();
    Engine::Tweens::Kill(object);
    // The dragon egg's removals pass this name and show no popup for the single bubble.
    const bool popup = from != "dragonEggRemove";
    const std::uint32_t life = bubble->Life();
    Engine::WeakRef<Bubble> ref = bubble;
    Engine::Sequence seq = Engine::Tweens::NewSequence(object);
    // The pop lasts 0.06 + 0.08 = 0.14 seconds, then the object is hidden and the callback runs;
    // the popup follows 0.2 seconds later.
    seq.Append(Engine::Tweens::Scale(object, 1.12f, 0.06f)).Append(Engine::Tweens::Scale(object, 0.2f, 0.08f));
    if (Engine::CanvasGroup* group = bubble->CG()) {
        seq.Join(Engine::Tweens::Fade(group, 0.0f, 0.08f));
    }
    seq.AppendCallback([ref, life, callback = std::move(callback)] {
           if (Bubble* b = ref.Get(); b != nullptr && b->Life() == life) {
               b->gameObject()->SetActive(false);
           }
           // Kept outside the life check: a counted removal has to end even if the bubble has been
           // reused meanwhile.
           if (callback) {
               callback();
           }
       })
        .AppendInterval(0.2f)
        .AppendCallback([ref, life, popup, addScore] {
            Bubble* b = ref.Get();
            if (b == nullptr || b->Life() != life) {
                return;
            }
            if (popup) {
                b->ShowBubbleScore(addScore);
            }
            // Pooled after the sequence has let go of it.
            Engine::Timers::After(0.0, [ref, life] {
                if (Bubble* gone = ref.Get(); gone != nullptr && gone->Life() == life) {
                    gone->Delete();
                }
            });
        });
}

// Frees a lock group ring by ring, walking outwards from the start bubble through neighbours with
// the same group number. Each further ring starts later, so the chain seems to run open.
void GameLogic::RemoveChain(Bubble* startBubble) {
    if (startBubble == nullptr) {
        return;
    }
    ResetBubbleSearchStatus();
    const int group = startBubble->LockGroup();
    std::vector<int> rings;
    std::vector<Bubble*> chained;
    std::vector<Bubble*> queue{startBubble};
    for (std::size_t head = 0; head < queue.size(); ++head) {
        Bubble* e = queue[head];
        int r = 0;
        // Neighbours of the start get round 0 and so no added delay; their own neighbours get
        // round 1 and wait one base step. The rings list holds the round plus one, so a ring's
        // sound follows its break by one step.
        if (e != startBubble) {
            r = e->SearchRound() + 1;
            e->Searched(true);
            if (std::find(rings.begin(), rings.end(), r) == rings.end()) {
                rings.push_back(r);
            }
            e->RemoveDelayTM(Config::CHAIN_REMOVE_DELAY_BASE * static_cast<float>(e->SearchRound()));
            AddToSet(chained, e);
        }
        for (const Neighbour n : kAllNeighbours) {
            Bubble* next = NeighbourBubble(e->Row(), e->Col(), n);
            if (next != nullptr && next != startBubble && next->LockGroup() == group && !next->Searched()) {
                next->Searched(true);
                next->SearchRound(r);
                queue.push_back(next);
            }
        }
    }
    // The start bubble is not in this set; the Lock case of DoRemoveBubble opens its own chain.
    for (Bubble* b : chained) {
        b->RemoveChain(startBubble->RemoveDelayTM() + b->RemoveDelayTM());
    }
    // One sound for each ring, however many bubbles it has.
    for (const int v : rings) {
        LevelDelay(
            startBubble->RemoveDelayTM() + Config::CHAIN_REMOVE_DELAY_BASE * static_cast<float>(v),
            [] { PlaySound(UISoundId::ChainBreak); }, true);
    }
}

void GameLogic::RemoveNearbyCrystals(int row, int col, int color) {
    // Colours outside 1 to 5, such as the -1 of a colourless bubble, cannot be passed on to a
    // crystal.
    if (color < 1 || color > 5) {
        return;
    }
    int t = 0;
    for (Bubble* b : HitOrderNeighbours(row, col)) {
        if (b->Kind() == BubbleKind::Crystal) {
            // The total runs on from crystal to crystal, so with two of them the second popup
            // shows both amounts. The combo part is left out for a crystal marked by a skill.
            t += Config::CrystalBubbleScore + (b->SkillRemove() ? 0 : _combo * Config::StarBubbleScore);
            b->ShowBubbleScore(t);
            b->ChangeCrystalBubbleToStandardBubble(color);
        }
    }
}

void GameLogic::RemoveNearbyGiftBubbles(int row, int col, int color) {
    if (color < 1 || color > 5) {
        return;
    }
    bool any = false;
    for (Bubble* b : HitOrderNeighbours(row, col)) {
        if (b->Kind() == BubbleKind::Gift) {
            GenerateRandomGift(b);
            any = true;
        }
    }
    if (any) {
        PlaySound(UISoundId::GiftOpen);
    }
}

void GameLogic::GenerateRandomGift(Bubble* bubble) {
    // With a combo of 3 the gift pays four times its base score; taken by a skill it pays the base
    // alone.
    const int s = Config::GiftBubbleScore + (bubble->SkillRemove() ? 0 : Config::GiftBubbleScore * _combo);
    bubble->ShowRemoveGiftBubbleEffect();
    bubble->ShowBubbleScore(s);
    AddScore(s);
    bubble->GenerateRandomGift();
}

void GameLogic::RemoveStar(Bubble* bubble) {
    auto* e = GameFormCollectStarEventArgs::Acquire();
    e->pos = bubble->WorldPosition();
    FireEvent(e);
    PlaySound(UISoundId::StarCollect);
    // SetGoalNum holds the matching release.
    m_turn.AddCollecting();
}

void GameLogic::ChargeSkill(int color) {
    // Only the four skill colours have a button to charge.
    if (!SkillColor::IsSkill(color) || _skillUsed) {
        return;
    }
    auto* e = GameFormChargeSkillEventArgs::Acquire();
    e->color = color;
    FireEvent(e);
}

void GameLogic::FillSkill(int color) {
    // Does not look at _skillUsed, unlike ChargeSkill.
    if (!SkillColor::IsSkill(color)) {
        return;
    }
    auto* e = GameFormFillSkillEventArgs::Acquire();
    e->color = color;
    FireEvent(e);
}

void GameLogic::DecRemoveCount() {
    // Gives a count back without starting the drop that ReleaseRemoval may start; CheckRemoveCount
    // makes that test separately.
    m_turn.DropRemoval();
}

void GameLogic::CheckRemoveCount() {
    if (m_turn.NoRemovals()) {
        DropUnconnectedBubbles();
    }
}

// Feeds the group bonus in RemoveMatchBubbles, apart from the points DoRemoveBubble pays for each
// bubble. A kind not listed, such as a colour cloud, adds 0 to the bonus.
int GameLogic::GetBubbleScore(const std::string& type) {
    switch (KindOf(type)) {
    case BubbleKind::Bubble:
        return Config::StandardBubbleScore;
    case BubbleKind::Animal:
        return Config::AnimalBubbleScore;
    case BubbleKind::Lock:
        return Config::LockBubbleScore;
    case BubbleKind::Ice:
        return Config::IceBubbleScore;
    case BubbleKind::Vary:
    case BubbleKind::GroupVary:
        return Config::VaryBubbleScore;
    case BubbleKind::Add:
        return Config::AddBubbleScore;
    case BubbleKind::Dec:
        return Config::DecBubbleScore;
    default:
        return 0;
    }
}

void GameLogic::ShowExtraScore(Engine::Vec3 pos, int addScore, float delayTM) {
    auto* e = GameFormShowExtraScoreEventArgs::Acquire();
    e->score = addScore;
    e->pos = pos;
    e->delayTM = delayTM;
    FireEvent(e);
    // Added at once; delayTM holds back the display alone.
    AddScore(addScore);
}

int GameLogic::GetFullRandomColor() const {
    // The upper bound is exclusive, hence the + 1: five colours give 1 to 5. A level with no
    // colours still yields 1.
    return Engine::Random::Range(1, std::max(_levelData.ColorNum, 1) + 1);
}

} // namespace Korvani::Plinthra
