// The level screen's aiming: touches turn into an aim from the ready bubble, the guide line shows the path
// with its bounces off the walls, a release shoots, and the shot flies one bubble radius per frame along the
// same path to the cell the guide line ended at.
#include "levelscreens/GameForm.h"

#include "board/Bubble.h"
#include "board/Cell.h"
#include "board/GameLogic.h"
#include "board/effects/GuideLinePoint.h"
#include "board/effects/MultiRemoveWord.h"
#include "forms/MaskForm.h"
#include "forms/UIFormInstances.h"
#include "frame/Config.h"
#include "platform/templates/Template.h"
#include "platform/ui/Canvas.h"

#include <cmath>
#include <numbers>

namespace Korvani::Plinthra {

namespace {

// Points that land on a band edge through rounding still take the band the edge belongs to.
constexpr float kEdgeTolerance = 1e-4f;
// A bounce can need two wall tests (a mirror, then the far wall); more means the geometry is broken.
constexpr int kMaxWallTests = 4;

bool Solid(const Bubble* b) {
    return b != nullptr && b->HideStatus() == "Off";
}

// Stops the path: anything but a hiding bubble in its hidden phase.
bool Blocks(const Bubble* b) {
    return b != nullptr && b->HideStatus() != "On";
}

} // namespace

GameForm::AimGeometry GameForm::Geometry() const {
    AimGeometry g;
    const GameLogic* logic = GameLogic::Instance();
    const auto& rows = logic->BubbleInfo();
    const Cell* first = !rows.empty() && !rows[0].empty() ? rows[0][0].Get() : nullptr;
    const Engine::GameObject* safe = m_safeArea.Get();
    const Engine::GameObject* left = m_left.Get();
    const Engine::GameObject* right = m_right.Get();
    const Engine::GameObject* line = m_line.Get();
    g.radius = logic->BubbleWorldRadius();
    if (first == nullptr || safe == nullptr || left == nullptr || right == nullptr || line == nullptr ||
        !(g.radius > 0.0f)) {
        return g;
    }
    const float s = safe->transform().localScale.x;
    const float center = safe->transform().position().x;
    const float l = left->transform().position().x + g.radius;
    const float r = right->transform().position().x - g.radius;
    g.limitLeft = l + (center - l) * (1.0f - s);
    g.limitRight = r - (r - center) * (1.0f - s);
    g.right = right->transform().position().x;
    g.topY = line->transform().position().y;
    const Engine::Vec3 origin = first->transform().position();
    g.cellWidth = 2.0f * g.radius;
    g.wideX0 = origin.x;
    const Cell* second = rows.size() >= 2 && !rows[1].empty() ? rows[1][0].Get() : nullptr;
    if (logic->LvTotalRowNum() >= 2 && second != nullptr) {
        const Engine::Vec3 next = second->transform().position();
        g.rowHeight = origin.y - next.y;
        g.narrowX0 = next.x;
    } else {
        g.rowHeight = 2.0f * g.radius * s;
        g.narrowX0 = origin.x + g.radius;
    }
    // Without room between the limits or with rows that do not go down, no path can be traced.
    g.ok = g.rowHeight > 0.0f && g.limitRight - g.limitLeft > 0.0f && std::isfinite(g.limitLeft) &&
           std::isfinite(g.limitRight);
    return g;
}

int GameForm::RowAt(const AimGeometry& g, float posY) {
    // Row i spans from topY - (i + 1) h up to, but not including, topY - i h; everything above is row 0.
    const float t = (g.topY - posY) / g.rowHeight;
    if (!(t > 1.0f + kEdgeTolerance)) {
        return t == t ? 0 : -1;
    }
    const int row = static_cast<int>(std::ceil(t - kEdgeTolerance)) - 1;
    return row < Config::MAX_ROW ? row : -1;
}

int GameForm::ColAt(const AimGeometry& g, float posX, int row) {
    if (row < 0 || !(posX <= g.right + kEdgeTolerance)) {
        return -1;
    }
    const bool wide = GameLogic::IsWideRow(row);
    const float x0 = wide ? g.wideX0 : g.narrowX0;
    const int last = wide ? Config::GAME_MAX_COL - 1 : Config::GAME_MAX_COL - 2;
    // Column i spans from its cell's x to the next cell's; the last one reaches the right wall.
    const float t = (posX - x0) / g.cellWidth;
    const int col = static_cast<int>(std::ceil(t - kEdgeTolerance)) - 1;
    return std::clamp(col, 0, last);
}

int GameForm::GetBubbleRow(float posY) const {
    const AimGeometry g = Geometry();
    return g.rowHeight > 0.0f ? RowAt(g, posY) : -1;
}

int GameForm::GetBubbleCol(float posX, int row) const {
    const AimGeometry g = Geometry();
    return g.cellWidth > 0.0f ? ColAt(g, posX, row) : -1;
}

float GameForm::LimitLeft() const {
    return Geometry().limitLeft;
}

float GameForm::LimitRight() const {
    return Geometry().limitRight;
}

Engine::Vec2 GameForm::ScreenToWorld(Engine::Vec2 screen) const {
    if (const auto* instances = UIFormInstances::Instance()) {
        if (const Engine::Camera* camera = instances->UICamera.Get()) {
            const Engine::Vec3 w = camera->ScreenToWorldPoint({screen.x, screen.y, 0.0f});
            return {w.x, w.y};
        }
    }
    // The canvas the form is drawn on sees the same world.
    if (auto* canvas = const_cast<GameForm*>(this)->gameObject()->GetComponent<Engine::Canvas>()) {
        const Engine::Vec3 w = canvas->rootCanvas()->view().ScreenToWorld(screen);
        return {w.x, w.y};
    }
    const Engine::Vec3 w = Engine::CameraView::Default().ScreenToWorld(screen);
    return {w.x, w.y};
}

AimPath GameForm::TraceAim(Engine::Vec2 screen) const {
    return Trace(ScreenToWorld(screen), GameLogic::Instance()->GuideLineUsed());
}

AimPath GameForm::Trace(Engine::Vec2 touch, bool allDots) const {
    AimPath path;
    const GameLogic* logic = GameLogic::Instance();
    const Bubble* ready = logic->ReadyBubble();
    const AimGeometry g = Geometry();
    if (ready == nullptr || !g.ok) {
        return path;
    }
    const Engine::Vec3 p3 = ready->transform().position();
    const Engine::Vec2 p{p3.x, p3.y};
    const Engine::Vec2 d = touch - p;
    const float length = std::hypot(d.x, d.y);
    // A touch on the ready bubble itself has no direction; one level with it or below is no aim either.
    if (!(length >= kMinAimLength) || !(d.y > 0.0f)) {
        return path;
    }
    const double angle =
        std::atan(std::abs(static_cast<double>(d.x)) / static_cast<double>(d.y)) * 180.0 / std::numbers::pi;
    if (angle > static_cast<double>(kMaxAimAngle)) {
        return path;
    }
    // The launcher must stand between the walls, or the first bounce has no side to come from.
    if (p.x < g.limitLeft || p.x > g.limitRight) {
        return path;
    }
    const Engine::Vec2 v{d.x / length, d.y / length};
    const float r = g.radius;
    const float width = g.limitRight - g.limitLeft;
    path.dir = v;

    float x = p.x;
    float y = p.y;
    int broken = 0;
    float brokenY = 0.0f;
    int afterBounce = 0;
    const Bubble* hit = nullptr;
    bool solidHit = false;
    int attachRow = -1;
    int attachCol = -1;
    path.steps.push_back(p);
    // The cell of the point one step back along the current direction.
    auto stepBack = [&](float px, float py) {
        const float bx = broken % 2 == 0 ? px - v.x * r : px + v.x * r;
        attachRow = RowAt(g, py - v.y * r);
        attachCol = ColAt(g, bx, attachRow);
    };
    bool ended = false;
    for (int k = 0; k < kMaxPathSteps; ++k) {
        if (Blocks(hit) || y >= g.topY) {
            ended = true;
            break;
        }
        int walls = 0;
        while ((x < g.limitLeft || x > g.limitRight) && walls < kMaxWallTests) {
            ++walls;
            ++broken;
            if (broken == 1) {
                // The point is mirrored at the wall; the bounce is marked at the straight path's height here.
                const float w = v.x > 0.0f ? g.limitRight : g.limitLeft;
                brokenY = p.y + std::abs((x - p.x) / v.x * v.y);
                x = 2.0f * w - x;
            } else {
                // Later bounces land on the far wall, one crossing of the board higher.
                const bool towardsRight = ((broken - 1) % 2 == 0) == (v.x > 0.0f);
                x = towardsRight ? g.limitRight : g.limitLeft;
                brokenY += std::abs(v.y * width / v.x);
                y = brokenY;
            }
        }
        if (x < g.limitLeft || x > g.limitRight) {
            return path; // the walls do not hold the path
        }
        if (k % 2 == 0 && (allDots || broken == 0 || (broken == 1 && afterBounce <= 1)) &&
            path.dots.size() < static_cast<std::size_t>(Config::GuidelinePointNum)) {
            path.dots.push_back({x, y});
            if (!allDots && broken == 1) {
                ++afterBounce;
            }
        }
        if (walls > 0 && !path.steps.empty()) {
            path.steps.back() = {x, y}; // the bounce moved the point onto the wall's side
        }
        x += broken % 2 == 0 ? v.x * r : -v.x * r;
        y += v.y * r;
        path.steps.push_back({x, y});
        const int row = RowAt(g, y);
        hit = logic->GetBubble(row, ColAt(g, x, row));
        if (Solid(hit)) {
            solidHit = true;
            stepBack(x, y);
        }
    }
    if (!ended) {
        return path;
    }
    if (!solidHit) {
        stepBack(x, y);
    }
    // The last step is inside a bubble or past the top line: the shot comes to rest one step before it.
    path.steps.pop_back();
    path.bounces = broken;
    // The cell must be one a bubble can sit in; otherwise the aim shoots nothing.
    if (attachRow < 0 || attachRow >= Config::MAX_ROW || attachCol < 0 ||
        attachCol >= GameLogic::GetColNum(attachRow) || Solid(logic->GetBubble(attachRow, attachCol))) {
        return path;
    }
    path.row = attachRow;
    path.col = attachCol;
    path.ok = true;
    return path;
}

bool GameForm::TouchAllowed() const {
    const GameLogic* logic = GameLogic::Instance();
    return !logic->Teaching && !logic->LevelComplete() && logic->IsTouchEnabled() && MaskForm::ShowCount() <= 0;
}

bool GameForm::AimAllowed() const {
    const GameLogic* logic = GameLogic::Instance();
    return logic->ReadyBubble() != nullptr && logic->CanUseBooster() && !logic->BubblesMovingUp() && !m_launching &&
           !m_flying && logic->CollectingCount() + logic->GoalNum() != logic->GetLevelData().GoalNum;
}

bool GameForm::SimGuideLine(Engine::Vec2 screen) {
    AimPath path;
    if (AimAllowed()) {
        path = TraceAim(screen);
    }
    if (!path.ok) {
        m_guideLineOk = false;
        HideGuideLine();
        return false;
    }
    m_simShootVec = path.dir;
    m_prevGuideLinePointRow = path.row;
    m_prevGuideLinePointCol = path.col;
    m_aimSteps = std::move(path.steps);
    ShowDots(path.dots);
    m_guideLineOk = true;
    return true;
}

void GameForm::ShowDots(const std::vector<Engine::Vec2>& dots) {
    const int wanted = static_cast<int>(std::min(dots.size(), m_guideDots.size()));
    for (int i = 0; i < wanted; ++i) {
        if (GuideLinePoint* dot = m_guideDots[static_cast<std::size_t>(i)].Get()) {
            dot->transform().SetPosition({dots[static_cast<std::size_t>(i)].x, dots[static_cast<std::size_t>(i)].y, 0});
            dot->gameObject()->SetActive(true);
        }
    }
    // Dots left over from a longer aim go back to the pool.
    for (int i = wanted; i < m_shownDots; ++i) {
        if (GuideLinePoint* dot = m_guideDots[static_cast<std::size_t>(i)].Get()) {
            dot->Init();
        }
    }
    m_shownDots = wanted;
}

void GameForm::HideGuideLine() {
    for (int i = m_shownDots - 1; i >= 0; --i) {
        if (GuideLinePoint* dot = m_guideDots[static_cast<std::size_t>(i)].Get()) {
            dot->Init();
        }
    }
    m_shownDots = 0;
}

void GameForm::OnPointerDown(Engine::PointerEventData& data) {
    if (const GameLogic* logic = GameLogic::Instance(); m_initMoving && !logic->Teaching && !logic->LevelComplete()) {
        SpeedUpInitMove();
        return;
    }
    if (TouchAllowed()) {
        SimGuideLine(data.position);
    }
}

void GameForm::OnDrag(Engine::PointerEventData& data) {
    if (TouchAllowed()) {
        SimGuideLine(data.position);
    }
}

void GameForm::OnPointerUp(Engine::PointerEventData& data) {
    if (TouchAllowed()) {
        HideGuideLine();
        ShootBubble(data.position);
    } else {
        // A touch cut off by a tutorial, the mask or the level's end leaves no line behind.
        HideGuideLine();
        m_guideLineOk = false;
    }
}

void GameForm::OnEndDrag(Engine::PointerEventData& data) {
    if (data.pointerPress.Get() != gameObject()) {
        HideGuideLine();
        m_guideLineOk = false;
    }
}

bool GameForm::ShootBubble(Engine::Vec2 /*screen*/) {
    // The shot takes the direction and the cell of the last aim; the release point itself is not used.
    GameLogic* logic = GameLogic::Instance();
    if (!m_guideLineOk || !logic->CanUseBooster() || logic->ReadyBubble() == nullptr || m_launching || m_flying) {
        m_guideLineOk = false;
        return false;
    }
    m_guideLineOk = false;
    m_flying = true;
    m_flightSteps = m_aimSteps;
    m_flightStep = 1; // step 0 is the launcher
    Launch();
    return true;
}

void GameForm::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    FormBase::OnUpdate(elapseSeconds, realElapseSeconds);
    if (m_flying) {
        UpdateShootBubblePosition();
    }
    UpdateScore();
}

void GameForm::UpdateShootBubblePosition() {
    GameLogic* logic = GameLogic::Instance();
    Bubble* shot = logic->ShootingBubble();
    if (!logic->BubbleShot || shot == nullptr) {
        m_flying = false;
        return;
    }
    // One radius per frame along the very steps the guide line was traced on, bounces included, so the shot
    // visibly arrives at the cell the line ended at.
    if (m_flightStep < m_flightSteps.size()) {
        const Engine::Vec2 to = m_flightSteps[m_flightStep++];
        shot->transform().SetPosition({to.x, to.y, 0.0f});
        return;
    }
    m_flying = false;
    m_flightSteps.clear();
    AttachShootBubble(m_prevGuideLinePointRow, m_prevGuideLinePointCol);
}

void GameForm::ShowMultiRemoveWord(const std::string& word) {
    Engine::GameObject* layer = m_effectLayer.Get();
    const auto& item = GameLogic::Instance()->multiRemoveWord;
    if (layer == nullptr || !item) {
        return;
    }
    Engine::GameObject* made = item->Instantiate(layer);
    if (MultiRemoveWord* popup = made->GetComponent<MultiRemoveWord>()) {
        popup->ShowMultiRemoveWord(word);
    } else {
        Engine::GameObject::Destroy(made);
    }
}

} // namespace Korvani::Plinthra
