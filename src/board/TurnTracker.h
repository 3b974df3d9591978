// What is still in motion in a turn of the board: removals and delayed board steps still to run, bubbles
// bumped out of their place, bubbles falling (and reward shots flying), and freed goals on their way to the
// goal counter. The one place that says whether the turn has come to rest.
#pragma once

namespace Korvani::Plinthra {

class TurnTracker {
public:
    // A level starts, or starts again: nothing of the level before is in motion any more.
    void Reset() noexcept { *this = TurnTracker{}; }

    // --- removals, and delayed steps that end like one ---
    void AddRemoval() noexcept { ++m_removals; }
    // One removal done without asking for the drop pass (a delayed step asks itself afterwards).
    void DropRemoval() noexcept { --m_removals; }
    // One removal done; true when it was the last one pending, so the drop pass is due.
    [[nodiscard]] bool ReleaseRemoval() noexcept { return --m_removals == 0; }
    // The drop pass has run: whatever was counted is settled by it.
    void ClearRemovals() noexcept { m_removals = 0; }
    [[nodiscard]] int Removals() const noexcept { return m_removals; }
    [[nodiscard]] bool RemovalsPending() const noexcept { return m_removals > 0; }
    [[nodiscard]] bool NoRemovals() const noexcept { return m_removals == 0; }

    // --- bubbles bumped by the shot ---
    void StartShot() noexcept { m_moving = 0; }
    void AddMove() noexcept { ++m_moving; }
    // One bumped bubble is back; true when it was the last one, so the board may move.
    [[nodiscard]] bool ReleaseMove() noexcept { return --m_moving == 0; }
    [[nodiscard]] int Moving() const noexcept { return m_moving; }

    // --- falling bubbles and reward shots ---
    void AddFall() noexcept { ++m_falling; }
    void ReleaseFall() noexcept { --m_falling; }
    [[nodiscard]] int Falling() const noexcept { return m_falling; }
    [[nodiscard]] bool NothingFalling() const noexcept { return m_falling <= 0; }

    // --- freed goals flying to the counter ---
    void AddCollecting() noexcept { ++m_collecting; }
    void ReleaseCollecting() noexcept { --m_collecting; }
    [[nodiscard]] int Collecting() const noexcept { return m_collecting; }

    // The turn has ended when nothing waits to be removed, no freed goal is on its way and no shot flies;
    // falling bubbles only hold the level's end, not the turn's.
    [[nodiscard]] bool Ended(bool shotFlying) const noexcept {
        return m_collecting == 0 && m_removals == 0 && !shotFlying;
    }

private:
    int m_removals = 0;
    int m_moving = 0;
    int m_falling = 0;
    int m_collecting = 0;
};

} // namespace Korvani::Plinthra
