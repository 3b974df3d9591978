// One cell of the board: its row and column, the star behind a top-row cell of a star level, and the bubble
// it holds. The bubble counts only while that bubble names this cell as its own.
#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"

#include <string>

namespace Korvani::Plinthra {

class Bubble;

class Cell : public Engine::Behaviour {
public:
    Engine::WeakRef<Engine::GameObject> star;

    void Init(int row, int col);
    [[nodiscard]] int Row() const noexcept { return m_row; }
    [[nodiscard]] int Col() const noexcept { return m_col; }

    // Index of the cell in the level's flat map, or -1 for column 11 and beyond of an odd row.
    [[nodiscard]] static int GetMapOffset(int row, int col) noexcept;
    // Fills the cell from the level map.
    void CreateBubble();
    void CreateStar();

    // The cell's bubble, or none when it has left this cell (a stale reference is forgotten).
    // A bubble that leaves this cell, for another or for none, clears the reference, so what is held is
    // the bubble that names this cell: no need to read the bubble to know.
    [[nodiscard]] Bubble* GetBubble() const noexcept { return _bubble; }
    [[nodiscard]] std::string GetBubbleType();
    void ResetBubbleStatus();
    void ResetBubbleSearchStatus();

    // The raw reference, as the bubble last put into the cell left it.
    [[nodiscard]] Bubble* BubbleRef() const;
    void SetBubbleRef(Bubble* bubble);

private:
    int m_row = 0;
    int m_col = 0;
    // Held raw, as the board asks for it for every cell it walks: a bubble clears it when it moves to
    // another cell or is destroyed, so it never outlives its bubble.
    Bubble* _bubble = nullptr;
};

} // namespace Korvani::Plinthra
