/*
 * Links a board position to the bubble and star shown there. Init must come before CreateBubble,
 * which uses the row and column to find its code in the level map. CreateStar must also come first
 * where a star is wanted, since CreateBubble hands the current star to the bubble.
 */
#include "board/Cell.h"

#include "board/BoardGrid.h"
#include "board/Bubble.h"
#include "board/BubbleManager.h"
#include "board/GameLogic.h"
#include "platform/templates/Template.h"
#include "platform/tween/Tween.h"

namespace Korvani::Plinthra {

void Cell::Init(int row, int col) {
    m_row = row;
    m_col = col;
}

int Cell::GetMapOffset(int row, int col) noexcept {
    return BoardGrid::GetMapOffset(row, col);
}

void Cell::CreateBubble() {
    GameLogic* logic = GameLogic::Instance();
    const auto& map = logic->GetLevelData().BubbleMap;
    const int index = GetMapOffset(m_row, m_col);
    // The negative test runs first, as casting -1 to size_t would give a huge index. A map shorter
    // than the board just leaves its last cells empty.
    if (index < 0 || static_cast<std::size_t>(index) >= map.size()) {
        return;
    }
    const int code = map[static_cast<std::size_t>(index)];
    if (code <= 0) {
        return;
    }
    Bubble* bubble = BubbleManager::Instance()->Get(gameObject());
    if (bubble == nullptr) {
        return;
    }
    _bubble = bubble;
    bubble->Init(this, code, star.Get());
}

void Cell::CreateStar() {
    const auto& item = GameLogic::Instance()->starItem;
    if (!item) {
        return;
    }
    Engine::GameObject* made = item->Instantiate(gameObject());
    star = made;
    made->transform().localRotation = 0.0f;
    // One turn every 6 s at an even pace, for as long as the star lives.
    Engine::Tweens::RotateLocal(made, -359.0f, 6.0f, Engine::RotateMode::FastBeyond360)
        .SetEase(Engine::Ease::Linear)
        .SetLoops(-1, Engine::LoopType::Restart);
}

std::string Cell::GetBubbleType() {
    return _bubble != nullptr ? _bubble->BubbleType() : std::string();
}

void Cell::ResetBubbleStatus() {
    if (Bubble* bubble = GetBubble()) {
        bubble->ResetStatus();
    }
}

void Cell::ResetBubbleSearchStatus() {
    if (Bubble* bubble = GetBubble()) {
        bubble->Searched(false);
        bubble->SearchRound(0);
    }
}

Bubble* Cell::BubbleRef() const {
    return _bubble;
}

void Cell::SetBubbleRef(Bubble* bubble) {
    // Replaces the reference without telling the bubble held before.
    _bubble = bubble;
}

} // namespace Korvani::Plinthra
