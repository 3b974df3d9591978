/*
 * Carries one board bubble from its level code to its return to the pool. Init ties it to a cell,
 * wipes the looks of the previous use and decodes the code into type, colour, picture and overlay;
 * later calls change these in place, drop the bubble or shoot it. The bubble and its cell point at
 * each other, and SetCell, SetEmpty and the destructor undo that link, while the first two also
 * keep the saved map's record list in step. As bubbles are reused, Clear raises m_life, and
 * delayed callbacks compare it with the value they captured so that they don't touch a later use.
 */
#include "board/Bubble.h"

#include "board/BubbleManager.h"
#include "board/BubbleTypes.h"
#include "board/BucketMaterial.h"
#include "board/Cell.h"
#include "board/GameLogic.h"
#include "board/effects/BubbleScore.h"
#include "board/effects/Smoke.h"
#include "frame/Config.h"
#include "frame/DelayUtils.h"
#include "frame/GameEntry.h"
#include "frame/SoundExtension.h"
#include "levelscreens/LevelScreenEvents.h"
#include "platform/core/Random.h"
#include "platform/templates/Template.h"
#include "platform/timer/Timers.h"
#include "platform/ui/Animator.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SkeletonAnimation.h"
#include "playerdata/UserDataManager.h"

#include <algorithm>
#include <cmath>

namespace Korvani::Plinthra {
namespace BT = BubbleTypes;

namespace {

// Gives null when the path or the component is missing, so a template may leave parts out and the
// users of each part test for it.
template <class T> T* Part(Engine::GameObject* root, std::string_view path) {
    Engine::GameObject* node = root->FindChild(path);
    return node != nullptr ? node->GetComponent<T>() : nullptr;
}

void Show(const Engine::WeakRef<Engine::GameObject>& node, bool active) {
    if (auto* o = node.Get()) {
        o->SetActive(active);
    }
}

template <class T> void ShowPart(const Engine::WeakRef<T>& part, bool active) {
    if (T* p = part.Get()) {
        p->gameObject()->SetActive(active);
    }
}

// The pointer reaches into the saved map, so it is used at once and not stored. It is null when
// the manager, the save or the map is missing.
std::vector<std::shared_ptr<BubbleCellData>>* SnapshotCells() {
    auto* manager = UserDataManager::Instance();
    auto save = manager != nullptr ? manager->GetUserData() : nullptr;
    auto map = save != nullptr ? save->UserMapData() : nullptr;
    return map != nullptr ? &map->bubbleCellDatas : nullptr;
}

} // namespace

void Bubble::Awake() {
    FindParts();
    // The handler captures this raw, which is why OnDestroy has to clear m_teachEvents.
    m_teachEvents.On<TextTeachTriggerEventArgs>(
        [this](void*, TextTeachTriggerEventArgs& e) { TriggerTeach(e.trigger); });
}

void Bubble::TriggerTeach(const std::string& trigger) {
    const auto cut = trigger.find('_');
    // The text before the first underscore must be exactly 3: "3_1" passes, while "13_1" and a
    // bare "3" do not.
    if (cut == std::string::npos || trigger.compare(0, cut, "3") != 0 || _type != "SKILL_BUBBLE" ||
        !gameObject()->activeInHierarchy()) {
        return;
    }
    auto* answer = TextTeachPosEventArgs::Acquire();
    answer->pos = transform().position();
    if (auto* events = Framework::Events()) {
        events->Fire(this, answer);
    } else {
        // With no event manager to fire through, nothing else takes the acquired arguments, so
        // they are cleared here.
        answer->Clear();
    }
}

void Bubble::FindParts() {
    Engine::GameObject* o = gameObject();
    sprite = o->GetComponent<Engine::Image>();
    if (auto* node = o->FindChild("CatAnim")) {
        catAnimNode = node;
        catAnim = node->GetComponent<Engine::SkeletonAnimation>();
    }
    skillAniNode = Part<Engine::Animator>(o, "SkillAni");
    // The mask's picture and its animator share one node, so hiding the picture through ShowPart
    // hides both.
    maskImg = Part<Engine::Image>(o, "Mask");
    maskAni = Part<Engine::Animator>(o, "Mask");
    cloud = o->FindChild("Cloud");
    cannon = o->FindChild("Cannon");
    igniter = o->FindChild("Cannon/Igniter");
    cannonSmoke = o->FindChild("Cannon/Smoke");
    cannonSprite = o->FindChild("Cannon/Barrel");
    chainNode = o->FindChild("Chain");
    chainSprite = Part<Engine::Image>(o, "Chain");
    cover = Part<Engine::Image>(o, "Cover");
    rect = o->GetComponent<Engine::RectTransform>();
}

Engine::CanvasGroup* Bubble::CG() const {
    return gameObject()->GetComponent<Engine::CanvasGroup>();
}

Cell* Bubble::GetCell() const noexcept {
    return cell.Get();
}

bool Bubble::IsInCell(const Cell& c) const noexcept {
    return cell.Names(c);
}

// Sets this side of the new link, not the new cell's own reference to the bubble. Passing null
// just leaves the old cell; the saved record is then left to SetEmpty.
void Bubble::SetCell(Cell* value) {
    // A cell holds its bubble raw, so the one left behind forgets it now.
    if (Cell* old = cell.Get(); old != nullptr && old != value && old->BubbleRef() == this) {
        old->SetBubbleRef(nullptr);
    }
    cell = value;
    if (value == nullptr) {
        return;
    }
    row = value->Row();
    col = value->Col();
    // The record is shared with the saved map, so a record already listed there follows the bubble
    // to its new place.
    _bubbleCellData->row = row;
    _bubbleCellData->col = col;
    if (auto* cells = SnapshotCells()) {
        cells->push_back(_bubbleCellData);
    }
}

void Bubble::SetEmpty() {
    // A cell that has since been given another bubble keeps it. The bubble's own row and col also
    // stay, as the last place it held.
    if (Cell* c = cell.Get(); c != nullptr && c->BubbleRef() == this) {
        c->SetBubbleRef(nullptr);
    }
    cell.Reset();
    if (auto* cells = SnapshotCells()) {
        // Compares pointers, so it takes out this bubble's record and not another one with the
        // same row and column.
        std::erase(*cells, _bubbleCellData);
    }
}

// The order matters: SetCell comes before decoding because cloud bubbles put their cell on a list,
// and ResetLooks comes before it because the Apply methods only switch on what the code needs.
void Bubble::Init(Cell* target, int code, Engine::GameObject* starObject) {
    if (auto* r = rect.Get()) {
        r->SetAnchoredPosition({0, 0});
    } else {
        transform().localPosition = {0, 0, 0};
    }
    gameObject()->SetActive(true);
    SetCell(target);
    flag = code;
    star = starObject;
    ResetLooks();

    const BubbleCode decoded = DecodeBubbleCode(code);
    if (decoded.type == BT::SKILL_BUBBLE) {
        BubbleType(std::string(BT::SKILL_BUBBLE));
        _color = -1;
        ApplySkill(decoded.skill, decoded.skillStandbyState);
    } else if (decoded.specialCode != 0) {
        ApplySpecial(decoded);
    } else if (!decoded.baseType.empty()) {
        ApplyColourRange(decoded);
    }
    // The overlay goes last because kinds 1 and 2 replace the type just set. Colour and picture
    // stay underneath, which lets RemoveChain bring back a plain bubble of the same colour.
    if (decoded.overlay) {
        ApplyOverlay(*decoded.overlay);
    }
    ClearColorBubbleEffect();
}

// Switches off whatever a previous use may have left on. The colour is deliberately absent from
// the list, since a code without a colour rule keeps the old one.
void Bubble::ResetLooks() {
    Show(catAnimNode, false);
    ShowPart(skillAniNode, false);
    ShowPart(maskImg, false);
    if (auto* a = maskAni.Get()) {
        a->SetEnabled(false);
    }
    Show(cloud, false);
    Show(cannon, false);
    Show(chainNode, false);
    ShowPart(cover, false);
    Show(igniter, false);
    Show(cannonSmoke, false);
    hideStatus = std::string(BT::StatusOff);
    lockGroup = -1;
    smokeWidth = 0;
    searchRound = 0;
    alive = true;
    searched = skillRemove = ignited = passed = removed = hitMoveSearched = hitMove = smokeEnable = false;
    removeDelayTM = 0.0f;
    skill.clear();
    maskStatus.clear();
    originColor = 0;
    switchStatus = 0;
    m_overlayKey.clear();
    if (auto* group = CG()) {
        group->alpha = 1.0f;
    }
}

int Bubble::ResolveColour(const BubbleCode& code) {
    GameLogic* logic = GameLogic::Instance();
    const auto colour =
        ResolveBubbleColor(code, logic->GroupColorTable, [logic] { return logic->GetRandomColorFromRestColorSet(); });
    // When the code resolves to no colour, the present one stays.
    return colour.value_or(_color);
}

void Bubble::ApplyColourRange(const BubbleCode& code) {
    if (code.colorRule == BubbleColorRule::NotSet) {
        // Offsets 5 to 7 give a type without a colour: the colour of the previous use stays.
        BubbleType(std::string(code.baseType));
    } else {
        BubbleType(std::string(code.baseType));
        _color = ResolveColour(code);
        if (code.setsOriginColor) {
            originColor = _color;
        }
    }
    // An empty mask status leaves the present one alone, while the hide status below is replaced
    // each time.
    if (!code.maskStatus.empty()) {
        maskStatus = std::string(code.maskStatus);
    }
    hideStatus = std::string(code.hideStatus);
    // Opacity 80 gives an alpha of 80/255, about 0.31; 255 leaves the group's alpha untouched.
    if (auto* group = CG(); group != nullptr && code.opacity < 255) {
        group->alpha = static_cast<float>(code.opacity) / 255.0f;
    }
    SetSprite(BubbleSpriteKey(_type, _color));
    if (_type == BT::ANIMAL_BUBBLE) {
        Show(catAnimNode, true);
        // Counted here each time, so applying an animal code to the same bubble again raises the
        // total again.
        ++GameLogic::Instance()->GoalNumTotal;
        StartCatAni();
    } else if (_type == BT::MASK_BUBBLE) {
        if (auto* mask = maskImg.Get()) {
            mask->gameObject()->SetActive(true);
            mask->SetSpriteByKey(MaskSpriteKey(_color, maskStatus));
        }
    } else if (_type == BT::COLOR_CLOUD_BUBBLE) {
        Show(cloud, true);
    }
    if (code.joinsCloudList) {
        // The list receives the cell, not the bubble, so the bubble must already be tied to one.
        GameLogic::Instance()->AddToCloudBubbleList(cell.Get());
    }
}

void Bubble::ApplySkill(std::string_view skillName, std::string_view standbyState) {
    // The bubble's own picture goes off before the empty-skill test, so a code without a skill
    // name shows neither picture nor animation.
    SetSprite("");
    skill = std::string(skillName);
    if (skill.empty()) {
        return;
    }
    if (auto* animator = skillAniNode.Get()) {
        animator->gameObject()->SetActive(true);
        if (auto* look = animator->gameObject()->GetComponent<Engine::Image>()) {
            look->SetSpriteByKey("skill_" + skill);
        }
        (void)animator->Play(standbyState);
    }
}

void Bubble::ApplySpecial(const BubbleCode& code) {
    BubbleType(std::string(code.type));
    _color = -1;
    smokeWidth = code.smokeWidth;
    smokeEnable = code.smokeEnable;
    // Has to be set before the picture key is built, because the key depends on it.
    switchStatus = code.switchStatus;
    SetSprite(BubbleSpriteKey(_type, _color, switchStatus));
    if (_type == BT::CANNON_BUBBLE) {
        Show(cannon, true);
    }
    if (code.joinsCloudList) {
        GameLogic::Instance()->AddToCloudBubbleList(cell.Get());
    }
}

void Bubble::ApplyOverlay(const BubbleOverlay& overlay) {
    if (overlay.kind == 1) {
        BubbleType(std::string(BT::CHAIN_BUBBLE));
    } else if (overlay.kind == 2) {
        BubbleType(std::string(BT::LOCK_BUBBLE));
    }
    // Set before the node test: without a chain node the bubble still has its type and lock group
    // and lacks just the looks.
    lockGroup = overlay.group;
    Engine::GameObject* node = chainNode.Get();
    if (node == nullptr) {
        return;
    }
    node->SetActive(true);
    node->transform().localScale = {overlay.mirrored ? -1.0f : 1.0f, 1, 1};
    node->transform().localRotation = static_cast<float>(overlay.rotation);
    m_overlayKey = std::string(overlay.sprite);
    if (auto* image = chainSprite.Get()) {
        if (m_overlayKey.empty()) {
            // Without this the node would show the chain picture left from an earlier use.
            image->sprite.reset();
        } else if (image->SetSpriteByKey(m_overlayKey)) {
            image->SetNativeSize();
        }
    }
}

void Bubble::SetSprite(std::string_view name) {
    // The key is remembered even when there is no image to show it.
    m_spriteKey = std::string(name);
    Engine::Image* image = sprite.Get();
    if (image == nullptr) {
        return;
    }
    // A skill bubble has no picture of its own: its animation node shows it.
    image->SetEnabled(!name.empty());
    if (!name.empty() && image->SetSpriteByKey(name)) {
        image->SetNativeSize();
    }
}

void Bubble::SetScale(float scale) {
    transform().localScale = {scale, scale, scale};
}

// Prepares the bubble for a new search. A plain bubble also drops a lock group left from a former
// overlay, while a lock bubble keeps its group. hitMove is not touched, as the callback in
// DoHitMove still needs it.
void Bubble::ResetStatus() {
    if (_type == BT::BUBBLE && lockGroup != -1) {
        lockGroup = -1;
    }
    searched = passed = removed = hitMoveSearched = false;
}

bool Bubble::IsRemoveable() const {
    // By kind, which follows every type change: the searches ask this of every neighbour.
    if (_kind == BubbleKind::Iron || _kind == BubbleKind::Thorn || _kind == BubbleKind::Chain ||
        _kind == BubbleKind::Cannon) {
        return false;
    }
    // A mask bubble with its mask off is not cleared yet: it still has to pass the hide test
    // below.
    if (_kind == BubbleKind::Mask && maskStatus == BT::StatusOn) {
        return false;
    }
    return hideStatus != BT::StatusOn;
}

bool Bubble::IsMoveable() const {
    return _type != BT::LOCK_BUBBLE && _type != BT::CHAIN_BUBBLE && _type != BT::ICE_BUBBLE;
}

bool Bubble::BubbleSwitchable() const {
    return _type != BT::SKILL_BUBBLE && _type != BT::COLOR_BUBBLE && _type != BT::DRAGON_BUBBLE;
}

// The type picks the picture, so a caller changing both sets the type first: RemoveIce turns to
// the plain type before calling this and gets bubble_2 rather than bingqiu_2 for colour 2. A cloud
// bubble takes the colour without a new picture.
void Bubble::SetColor(int color) {
    _color = color;
    const std::string c = std::to_string(color);
    if (_type == BT::ICE_BUBBLE) {
        SetSprite("bingqiu_" + c);
        skillRemove = false;
    } else if (_type == BT::ANIMAL_BUBBLE) {
        SetSprite("xiaomaoqiu_" + c);
    } else if (_type == BT::HIDE_BUBBLE) {
        SetSprite("yinshen_" + c);
    } else if (_type != BT::CLOUD_BUBBLE) {
        SetSprite("bubble_" + c);
    }
}

// Needs originColor, which ApplyColourRange fills for codes marked setsOriginColor and ResetLooks
// sets back to 0.
void Bubble::SetStandardBubbleImg() {
    BubbleType(std::string(BT::BUBBLE));
    _color = originColor;
    SetSprite("bubble_" + std::to_string(_color));
    ClearColorBubbleEffect();
}

void Bubble::SetColorBubble() {
    BubbleType(std::string(BT::COLOR_BUBBLE));
    _color = -1;
    SetSprite("caisezhadan60");
    // The glow is made on first use and stays as a child; ClearColorBubbleEffect just hides it, so
    // a reused bubble shows it again without building another.
    if (!colorBubbleEmitter) {
        if (const auto& glow = GameLogic::Instance()->shineColorEff) {
            colorBubbleEmitter = glow->Instantiate(gameObject());
        }
    }
    Show(colorBubbleEmitter, true);
}

void Bubble::SetDragonBubble() {
    BubbleType(std::string(BT::DRAGON_BUBBLE));
    _color = -1;
    SetSprite("fenghuangdan_xiao");
}

void Bubble::ChangeShootBubbleToSkillBubble(int skillColor) {
    BubbleType(std::string(BT::SKILL_BUBBLE));
    _color = -1;
    // skillColor counts from 1: a value of 1 gives SKILL_BUBBLE_START itself.
    const BubbleCode decoded = DecodeBubbleCode(Config::SKILL_BUBBLE_START + skillColor - 1);
    ApplySkill(decoded.skill, decoded.skillStandbyState);
}

void Bubble::ClearColorBubbleEffect() {
    Show(colorBubbleEmitter, false);
}

// Stops the old routine first so that two never drive the same skeleton. The empty-list test
// protects the routine, which picks an entry by random index.
void Bubble::StartCatAni() {
    StopCatAni();
    if (catAnim && !GameLogic::Instance()->CatAniList().empty()) {
        catAniCoro = StartRoutine(CatAniRoutine());
    }
}

void Bubble::StopCatAni() {
    if (Engine::Routines::IsRunning(catAniCoro)) {
        StopRoutine(catAniCoro);
    }
    catAniCoro = {};
}

Engine::Routine Bubble::CatAniRoutine() {
    while (true) {
        const auto& list = GameLogic::Instance()->CatAniList();
        // Copied, so the waits below do not depend on the list staying as it was.
        const CatAniInfo info = list[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(list.size())))];
        Engine::GameObject* node = catAnimNode.Get();
        Engine::SkeletonAnimation* anim = catAnim.Get();
        if (node == nullptr || anim == nullptr) {
            co_return;
        }
        node->transform().localScale = {1, 1, 1};
        (void)anim->SetAnimation(0, info.name, false);
        co_await Engine::Seconds{info.time};
        // The play above counts as the first, so a loop of 0 or 1 plays once and a loop of 3 faces
        // 1, -1, 1. The parts are looked up again after each wait because they may be gone by
        // then.
        for (int i = 1; i < info.loop; ++i) {
            if (node = catAnimNode.Get(), anim = catAnim.Get(); node == nullptr || anim == nullptr) {
                co_return;
            }
            // The animal faces the other way on every second play.
            node->transform().localScale = {i % 2 == 1 ? -1.0f : 1.0f, 1, 0};
            (void)anim->SetAnimation(0, info.name, false);
            co_await Engine::Seconds{info.time};
        }
    }
}

void Bubble::StopCoverAni() {
    coverSeq.Kill();
}

// Puts the bubble back to a neutral, hidden state. Sequences and routines are stopped here, but
// timers already started still fire, which is what the life count is for.
void Bubble::Clear() {
    if (auto* cloudOfSmoke = smoke.Get()) {
        Engine::GameObject::Destroy(cloudOfSmoke);
    }
    smoke.Reset();
    ClearColorBubbleEffect();
    StopCatAni();
    StopCoverAni();
    switchSeq.Kill();
    hitMoveSeq.Kill();
    Engine::Tweens::Kill(gameObject());
    if (auto* group = CG()) {
        // The fade of SwitchHideStatus targets the canvas group, so killing the game object's
        // tweens does not reach it.
        Engine::Tweens::Kill(group);
        group->alpha = 1.0f;
    }
    colliderEnabled = false;
    gravityScale = 0.0f;
    // The body is switched off, not destroyed; StartBody uses it again.
    rigidbody.SetEnabled(false);
    if (Engine::Routines::IsRunning(m_waitDelete)) {
        StopRoutine(m_waitDelete);
    }
    m_waitDelete = {};
    m_lastPopup = 0;
    // From here on, callbacks from RemoveChain, SwitchMaskStatus and ShootBubble see a different
    // life and do nothing.
    ++m_life;
    SetScale(1.0f);
    transform().localRotation = 0.0f;
    gameObject()->SetActive(false);
    SetEmpty();
}

namespace {

// (x, y) scaled to `length`; the zero vector when it is too short to have a direction.
Engine::Vec2 Scaled(float x, float y, float length) {
    // For (3, 4) and length 10, n is 5 and the result is (6, 8).
    const float n = std::sqrt(x * x + y * y);
    if (n <= 0.00001f) {
        return {0, 0};
    }
    return {x / n * length, y / n * length};
}

} // namespace

void Bubble::Update() {
    // While the body is running it drives the node, and x, y and angle are copied from it; z stays
    // the node's own. At other times tweens and the layout own the position.
    if (!colliderEnabled || !rigidbody) {
        return;
    }
    const Engine::Vec2 p = rigidbody.position();
    transform().SetPosition({p.x, p.y, transform().position().z});
    transform().localRotation = rigidbody.angle();
    // Only on its way down: a reward shot leaves the launcher below the line and rises first.
    GameLogic* logic = GameLogic::Instance();
    if (p.y < logic->ViewBot && rigidbody.velocity().y < 0.0f) {
        logic->BubbleInBucket(this, 0);
    }
}

// Frees the cell but leaves the node out of the pool, unlike Delete.
void Bubble::DirectRemove() {
    removed = true;
    SetEmpty();
}

// Hands the bubble to the pool, so callers do this last and leave the bubble alone afterwards.
void Bubble::Delete() {
    SetEmpty();
    if (auto* pool = BubbleManager::Instance()) {
        pool->Push(this);
    }
}

// Builds the body on first use and reuses it later. Material and trigger are set on each start
// because dropped bubbles and reward shots need different ones.
void Bubble::StartBody(const Engine::PhysicsMaterial& material, bool trigger) {
    const Engine::Vec3 at = transform().position();
    if (!rigidbody) {
        rigidbody = Engine::Body(Engine::PhysicsWorld::Main(), Engine::BodyType::Dynamic, {at.x, at.y});
        // The circle is a tenth smaller than the bubble, and the floor of 0.01 keeps its radius
        // above zero.
        const float radius = std::max(GameLogic::Instance()->BubbleWorldRadius() * 0.9f, 0.01f);
        Engine::ShapeOptions options;
        options.category = kBubbleLayer;
        // The mask names the bucket layer alone, so falling bubbles pass through one another.
        options.mask = kBucketLayer;
        rigidbody.AddCircle(radius, {}, options);
        rigidbody.userData = this;
    }
    // A reused body still stands where its last flight ended, so it moves to the node before it is
    // enabled.
    rigidbody.SetPosition({at.x, at.y});
    rigidbody.SetMaterial(material);
    rigidbody.SetTrigger(trigger);
    rigidbody.SetEnabled(true);
    rigidbody.SetGravityScale(1.0f);
    colliderEnabled = true;
    gravityScale = 1.0f;
}

void Bubble::Drop() {
    // A running move would go on writing the position that Update takes from the body.
    hitMoveSeq.Kill();
    Engine::Tweens::Kill(gameObject());
    const bool heavy = _type == BT::IRON_BUBBLE || _type == BT::THORN_BUBBLE;
    StartBody(BucketMaterial(heavy ? "BucketLow" : "BucketHigh"), false);
    DropBubbleSetRandomVelocity();
}

void Bubble::DropBubbleSetRandomVelocity() {
    const int a = Engine::Random::Range(-120, 120);
    const int b = Engine::Random::Range(-50, 50);
    // The random pair gives just a direction: 30 and 40 become (0.6, 0.8), then (1.2, 1.6), a
    // speed of 2. If both are 0 the bubble starts at rest and gravity takes it.
    rigidbody.SetVelocity(Scaled(static_cast<float>(a), static_cast<float>(b), 1.0f) * 2.0f);
    const bool clockwise = Engine::Random::Range(0, 2) == 0;
    rigidbody.SetAngularVelocity(
        static_cast<float>(clockwise ? Engine::Random::Range(300, 500) : Engine::Random::Range(-400, -200)));
}

// Nudges the bubble away from the hit and back. Bubbles found in later search rounds move less far
// and return more slowly: round 2 goes half the distance of round 1 and takes twice as long to
// come back.
void Bubble::DoHitMove(Engine::Vec3 startPos) {
    Engine::RectTransform* r = rect.Get();
    // ResetLooks leaves searchRound at 0, which would divide by zero below.
    const int round = std::max(searchRound, 1);
    GameLogic* logic = GameLogic::Instance();
    logic->AddRemoveMoveCount();
    hitMove = true;
    if (r == nullptr) {
        hitMove = false;
        // The move was counted just above, so leaving early has to take it off again, or the logic
        // would go on waiting for it.
        logic->DecreaseBubbleMoveCount();
        return;
    }
    const Engine::Vec3 here = transform().position();
    const Engine::Vec2 d = Scaled(here.x - startPos.x, here.y - startPos.y, 1.0f);
    const float reach = static_cast<float>(Config::MOVE_DISTANCE_PLUS) / static_cast<float>(round);
    const std::uint32_t life = m_life;
    hitMoveSeq.Kill();
    hitMoveSeq = Engine::Tweens::NewSequence(gameObject());
    hitMoveSeq.Append(Engine::Tweens::MoveAnchored(r, {d.x * reach, d.y * reach}, 0.08f))
        .Append(Engine::Tweens::MoveAnchored(
            r, {0, 0}, static_cast<float>(round) * 2.0f / static_cast<float>(Config::MOVE_DISTANCE_PLUS)))
        .AppendCallback([this, life] {
            // Testing hitMove as well as the life makes one move lower the count at most once.
            if (life == m_life && hitMove) {
                hitMove = false;
                GameLogic::Instance()->DecreaseBubbleMoveCount();
            }
        });
}

void Bubble::BubbleInBucket() {
    // Cleared first: Update and WaitDelete both take a false value to mean that the bubble has
    // already landed.
    colliderEnabled = false;
    rigidbody.SetEnabled(false);
    Delete();
}

void Bubble::SetRewardShoot(std::function<void(Bubble*)> callback) {
    alive = true;
    // Started as a trigger, so the shot meets buckets without bouncing off them. The body must run
    // before WaitDelete starts, since that routine reads a stopped one as landed.
    StartBody(BucketMaterial("BucketMax"), true);
    ShootBubbleSetRandomVelocity();
    m_waitDelete = StartRoutine(WaitDelete(std::move(callback)));
}

void Bubble::ShootBubbleSetRandomVelocity() {
    const int a = Engine::Random::Range(-100, 100);
    const int b = Engine::Random::Range(600, 1000);
    // Scaled to a speed of 10. With b at least 600 and a within 100 either way, the shot leaves at
    // most about 9.5 degrees off vertical.
    rigidbody.SetVelocity(Scaled(static_cast<float>(a), static_cast<float>(b), 10.0f));
}

Engine::Routine Bubble::WaitDelete(std::function<void(Bubble*)> callback) {
    co_await Engine::Seconds{Engine::Random::Range(0.8f, 1.6f)};
    GameLogic* logic = GameLogic::Instance();
    // Comes before the landing test, so the star shows whenever the wait runs to its end.
    GameLogic::SpawnEffect(logic->bubbleStar, gameObject()->parent(), transform().localPosition, 0.5f);
    // Landed in the meantime (a bucket or below the view): that landing counted it already.
    if (!colliderEnabled) {
        co_return;
    }
    colliderEnabled = false;
    rigidbody.SetEnabled(false);
    // Forgotten before the callback and Delete, so a Clear reached through them does not stop the
    // routine that is running them.
    m_waitDelete = {};
    if (callback) {
        // The callback gets the bubble while it still belongs to this shot, so it has to come
        // before Delete.
        callback(this);
    }
    Delete();
}

void Bubble::ShowBubbleScore(int score) {
    if (score == 0) {
        return;
    }
    m_lastPopup = score;
    (void)BubbleScore::Spawn(GameLogic::Instance()->bubbleScore, gameObject()->parent(), transform().localPosition,
                             score, false);
}

void Bubble::ShowRewardExplodeScore(int score) {
    if (score == 0) {
        return;
    }
    m_lastPopup = score;
    (void)BubbleScore::Spawn(GameLogic::Instance()->bubbleScore, gameObject()->parent(), transform().localPosition,
                             score, true);
}

void Bubble::RemoveIce() {
    BubbleType(std::string(BT::BUBBLE));
    SetColor(_color);
    BreakEffect(GameLogic::Instance()->iceBreakEff);
}

// The type changes at once, so searches see a plain bubble straight away, while the chain's
// picture stays for the delay. The timer is not tied to this object, hence the weak reference
// beside the life check.
void Bubble::RemoveChain(float delay) {
    BubbleType(std::string(BT::BUBBLE));
    SetColor(_color);
    const std::uint32_t life = m_life;
    Engine::WeakRef<Bubble> self = this;
    Engine::Timers::After(delay, [self, life] {
        if (Bubble* b = self.Get(); b != nullptr && b->m_life == life) {
            Show(b->chainNode, false);
            b->BreakEffect(GameLogic::Instance()->chainBreakEff);
        }
    });
}

// Changes the looks alone: type and colour stay for the caller to handle.
void Bubble::RemoveCloud() {
    BreakEffect(GameLogic::Instance()->cloudEff);
    Show(cloud, false);
}

void Bubble::RemoveSmoke() {
    DestroySmoke();
    BreakEffect(GameLogic::Instance()->smokeEff);
}

void Bubble::DestroySmoke() {
    if (auto* cloudOfSmoke = smoke.Get()) {
        Engine::GameObject::Destroy(cloudOfSmoke);
    }
    smoke.Reset();
}

void Bubble::BreakEffect(const std::shared_ptr<const Engine::Template>& item) {
    // Spawned under the parent rather than under the bubble, so the effect keeps playing after the
    // bubble is hidden or pooled.
    GameLogic::SpawnEffect(item, gameObject()->parent(), transform().localPosition, 1.0f);
}

void Bubble::ChangeCrystalBubbleToStandardBubble(int color) {
    _color = color;
    BubbleType(std::string(BT::BUBBLE));
    SetSprite("bubble_" + std::to_string(color));
    (void)SoundExtension::PlayUISound(GameEntry::Sound, UISoundId::CrystalChange);
    BreakEffect(GameLogic::Instance()->crystalEff);
}

// Turns a bubble already on the board into another one without leaving its cell. It reads the
// skill and colour parts of the code, not special or overlay parts, and does not run ResetLooks.
void Bubble::BecomeCode(int code) {
    const BubbleCode decoded = DecodeBubbleCode(code);
    flag = code;
    if (decoded.type == BT::SKILL_BUBBLE) {
        BubbleType(std::string(BT::SKILL_BUBBLE));
        _color = -1;
        ApplySkill(decoded.skill, decoded.skillStandbyState);
    } else {
        ApplyColourRange(decoded);
    }
}

void Bubble::GenerateRandomGift() {
    GameLogic* logic = GameLogic::Instance();
    // Without a skill in the level there is no charge-skill bubble to give: the gift takes one of the others.
    const bool canCharge = !logic->SkillList().empty();
    int outcome = Engine::Random::Range(0, canCharge ? 3 : 2);
    // Without skills the draw is 0 or 1, and 1 becomes 2, so the two remaining gifts are equally
    // likely.
    if (!canCharge && outcome == 1) {
        outcome = 2;
    }
    if (outcome == 0) {
        BecomeCode(Config::SKILL_BUBBLE_START + Engine::Random::Range(0, 4));
    } else if (outcome == 1) {
        // Skills count from 1 here: skill 1 gives CHARGE_SKILL_BUBBLE_START itself.
        BecomeCode(Config::CHARGE_SKILL_BUBBLE_START - 1 + logic->GetRandomSkill());
    } else {
        BecomeCode(Config::ADD_BUBBLE_START + Engine::Random::Range(0, 4));
    }
}

void Bubble::ShowRemoveGiftBubbleEffect() {
    BreakEffect(GameLogic::Instance()->giftEff);
}

void Bubble::ShowSwitchBubbleBreakEffect() {
    BreakEffect(GameLogic::Instance()->switchEff);
}

void Bubble::ShowMaskBubbleBreakEffect() {
    ShowPart(maskImg, false);
    BreakEffect(GameLogic::Instance()->maskEff);
}

// A switch bubble counts as a thorn while its status is 1, so SwitchStatus turns this on and off.
bool Bubble::IsThorn() const {
    return _type == BT::THORN_BUBBLE || (_type == BT::SWITCH_BUBBLE && switchStatus == 1);
}

// Gives the bubble a new colour and returns true only if it really changed. The colour counts at
// once; the picture follows under the flash.
bool Bubble::VaryChange() {
    if (_type != BT::VARY_BUBBLE) {
        return false;
    }
    GameLogic* logic = GameLogic::Instance();
    // Keeps the last four digits: a flag of 31234 gives 1234.
    const int base = flag % 10000;
    const int offset = base - Config::VARY_BUBBLE_START;
    int next = 0;
    // These offsets draw another colour at random. The others take the colour stored for their
    // code in the group table, and next stays 0 if there is none.
    if ((offset >= 0 && offset <= 4) || offset == 8) {
        next = logic->GetOtherRandomColor(_color);
        if (next != _color) {
            logic->Colors().AddColor(next);
        }
    } else if (const auto it = logic->GroupColorTable.find(base); it != logic->GroupColorTable.end()) {
        next = it->second;
    }
    // A level of one colour leaves nothing to change to.
    if (next <= 0 || next == _color) {
        return false;
    }
    _color = next;
    const std::string key = "wenhao_" + std::to_string(next);
    StopCoverAni();
    Engine::Image* flash = cover.Get();
    if (flash == nullptr) {
        SetSprite(key);
        return true;
    }
    flash->gameObject()->SetActive(true);
    flash->color.a = 0;
    const std::uint32_t life = m_life;
    coverSeq = Engine::Tweens::NewSequence(gameObject());
    coverSeq.Append(Engine::Tweens::Fade(flash, 1.0f, 0.4f))
        .AppendCallback([this, life, key] {
            if (life == m_life) {
                SetSprite(key);
            }
        })
        .Append(Engine::Tweens::Fade(flash, 0.0f, 0.4f));
    return true;
}

void Bubble::SwitchSmoke() {
    if (Engine::GameObject* cloudOfSmoke = smoke.Get()) {
        if (auto* effect = cloudOfSmoke->GetComponent<Smoke>()) {
            // smokeEnable still holds the old state here and is flipped afterwards, even when
            // there is no smoke object to show it.
            smokeEnable ? effect->SwitchOff() : effect->SwitchOn();
        } else {
            cloudOfSmoke->SetActive(!smokeEnable);
        }
    }
    smokeEnable = !smokeEnable;
}

// Status 1 becomes 2 and anything else becomes 1. A switch during a running pulse cuts it short,
// and the new pulse still ends at full scale.
void Bubble::SwitchStatus() {
    switchSeq.Kill();
    // The new status counts at once; the looks follow.
    switchStatus = switchStatus == 1 ? 2 : 1;
    const std::string key = switchStatus == 1 ? "switch_bubble_open" : "switch_bubble_close";
    Engine::GameObject* o = gameObject();
    const std::uint32_t life = m_life;
    switchSeq = Engine::Tweens::NewSequence(o);
    switchSeq.AppendInterval(0.4f)
        .Append(Engine::Tweens::Scale(o, 0.7f, 0.12f))
        .AppendCallback([this, life, key] {
            if (life == m_life) {
                SetSprite(key);
            }
        })
        .Append(Engine::Tweens::Scale(o, 1.05f, 0.12f))
        .Append(Engine::Tweens::Scale(o, 1.0f, 0.16f));
}

void Bubble::SwitchMaskStatus() {
    Engine::Animator* animator = maskAni.Get();
    if (animator != nullptr) {
        animator->SetEnabled(true);
    }
    maskStatus = maskStatus == BT::StatusOn ? std::string(BT::StatusOff) : std::string(BT::StatusOn);
    if (animator != nullptr) {
        // A template may carry one pair of states for all colours instead of a pair per colour.
        const std::string state = "Mask" + std::to_string(_color) + maskStatus;
        const bool known = animator->controller != nullptr && animator->controller->Find(state) != nullptr;
        (void)animator->Play(known ? state : "Mask" + maskStatus);
    }
    const std::uint32_t life = m_life;
    Engine::WeakRef<Bubble> self = this;
    DelayUtils::Delay(
        0.2f,
        [self, life] {
            Bubble* b = self.Get();
            Engine::Image* mask = b != nullptr && b->m_life == life ? b->maskImg.Get() : nullptr;
            if (mask == nullptr) {
                return;
            }
            if (auto* a = b->maskAni.Get()) {
                // Switched off before the still picture is set, so the animation no longer drives
                // the image. Colour and status are read now, not when the timer was started, so
                // after quick switches the picture matches the latest one.
                a->SetEnabled(false);
            }
            (void)mask->SetSpriteByKey(MaskSpriteKey(b->_color, b->maskStatus));
        },
        true);
}

void Bubble::SwitchHideStatus() {
    Engine::CanvasGroup* group = CG();
    if (group != nullptr) {
        // An earlier fade still running would pull the alpha the other way.
        Engine::Tweens::Kill(group);
    }
    hideStatus = hideStatus == BT::StatusOn ? std::string(BT::StatusOff) : std::string(BT::StatusOn);
    if (group != nullptr) {
        // A hidden bubble stays faintly visible at about 0.31. IsRemoveable follows the status at
        // once and does not wait for the 0.36 second fade.
        Engine::Tweens::Fade(group, hideStatus == BT::StatusOff ? 1.0f : 80.0f / 255.0f, 0.36f);
    }
}

// Each call flips the igniter. Starting unlit, the first call lights it and returns false, the
// second puts it out and returns true.
bool Bubble::UpdateCannon() {
    ignited = !ignited;
    Show(igniter, ignited);
    return !ignited;
}

// Plays the cannon's turn, recoil and smoke towards a bubble that already stands at pos. A dir of
// 2 turns the cannon to 120 degrees.
void Bubble::ShootBubble(GridPos pos, int dir) {
    if (Bubble* shot = GameLogic::Instance()->GetBubble(pos)) {
        // The new bubble shows when the cannon's shot would reach it.
        shot->gameObject()->SetActive(false);
        Engine::WeakRef<Bubble> made = shot;
        const std::uint32_t madeLife = shot->m_life;
        DelayUtils::Delay(
            0.7f,
            [made, madeLife] {
                // If the bubble has left its cell or been reused during the wait, it stays as it
                // is.
                if (Bubble* b = made.Get(); b != nullptr && b->m_life == madeLife && b->GetCell() != nullptr) {
                    b->gameObject()->SetActive(true);
                }
            },
            true);
    }
    Show(cannonSmoke, false);
    Engine::GameObject* o = gameObject();
    const std::uint32_t life = m_life;
    Engine::Sequence seq = Engine::Tweens::NewSequence(o);
    seq.Append(Engine::Tweens::RotateLocal(o, static_cast<float>(dir) * 60.0f, 0.32f));
    // With a barrel the smoke starts after 0.56 seconds, so the new bubble appears while it shows;
    // without one it starts after 0.32.
    if (Engine::GameObject* barrel = cannonSprite.Get()) {
        seq.Append(Engine::Tweens::MoveLocalX(barrel, 5.0f, 0.12f))
            .Append(Engine::Tweens::MoveLocalX(barrel, 1.0f, 0.12f));
    }
    seq.AppendCallback([this, life] {
           if (life == m_life) {
               Show(cannonSmoke, true);
           }
       })
        .AppendInterval(0.25f)
        .AppendCallback([this, life] {
            if (life == m_life) {
                Show(cannonSmoke, false);
            }
        });
}

Bubble::~Bubble() {
    // The cell would otherwise keep a raw pointer to a destroyed bubble. Unlike SetEmpty, this
    // leaves the saved map's record in place.
    if (Cell* c = cell.Get(); c != nullptr && c->BubbleRef() == this) {
        c->SetBubbleRef(nullptr);
    }
}

void Bubble::OnDestroy() {
    m_teachEvents.Clear();
    StopCatAni();
    StopCoverAni();
}

} // namespace Korvani::Plinthra
