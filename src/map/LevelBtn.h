// One level's button on the map: its number, its stars, open or locked by the player's level, and the way
// into the level (the entry dialog, or the life shop without a life).
#pragma once

#include "platform/scene/Behaviour.h"

#include <vector>

namespace Engine {
class Button;
class Image;
class Label;
} // namespace Engine

namespace Korvani::Plinthra {

class DRLevel;

class LevelBtn : public Engine::Behaviour {
public:
    Engine::WeakRef<Engine::Button> btn;
    std::vector<Engine::WeakRef<Engine::GameObject>> stars;
    Engine::WeakRef<Engine::Label> level;
    // The level's row, looked up in the table each time: a reloaded table frees the rows it had.
    [[nodiscard]] const DRLevel* config() const;

    void Init(const DRLevel* row);
    void RefreshStar();
    void RefreshBtnState();
    void RefreshState() {
        RefreshStar();
        RefreshBtnState();
    }
    // A tap calls it with false, the end of the marker's walk with true.
    void ShowEnter(bool isAuto);

    [[nodiscard]] int Id() const noexcept;
    [[nodiscard]] bool Interactable() const noexcept;

    void OnEnable() override;
    void OnDisable() override;

    // The sprite keys of a level's button by its kind: open, and locked.
    [[nodiscard]] static const char* NormalSprite(int hard, int target) noexcept;
    [[nodiscard]] static const char* LockedSprite(int hard, int target) noexcept;

private:
    int m_levelId = 0;
    void FindParts();
    void ShowLabel(bool show);
};

} // namespace Korvani::Plinthra
