// The board's turn of the special bubbles: smoke, switches, masks, hidden bubbles and cannons change by
// themselves at the end of every turn, and colour-changing bubbles take a new colour.
#include "board/Bubble.h"
#include "board/BubbleTypes.h"
#include "board/Cell.h"
#include "board/GameLogic.h"
#include "board/GameLogicShared.h"
#include "frame/Config.h"
#include "frame/GameEntry.h"
#include "frame/SoundExtension.h"
#include "platform/core/Random.h"
#include "platform/framework/SoundComponent.h"

#include <algorithm>
#include <array>

namespace Korvani::Plinthra {
namespace BT = BubbleTypes;
using GameLogicShared::ChangesEveryTurn;

namespace {

int PlaySound(UISoundId id, bool loop = false) {
    return SoundExtension::PlayUISound(GameEntry::Sound, id, {}, loop);
}

// A cannon's aims in the order it tries them; the index is its turn in steps of 60 degrees.
constexpr std::array<Neighbour, 6> kCannonAims{Neighbour::Left,  Neighbour::LeftDown, Neighbour::RightDown,
                                               Neighbour::Right, Neighbour::RightUp,  Neighbour::LeftUp};

using BubbleList = std::vector<Engine::WeakRef<Bubble>>;

// Held weakly: a bubble may be gone by the time the walk reaches it.
BubbleList Held(const std::vector<Bubble*>& bubbles) {
    return BubbleList(bubbles.begin(), bubbles.end());
}

bool IsSpecialKind(BubbleKind kind) {
    return kind == BubbleKind::Smoke || kind == BubbleKind::Switch || kind == BubbleKind::Mask ||
           kind == BubbleKind::Hide || kind == BubbleKind::Cannon;
}

} // namespace

std::vector<Bubble*> GameLogic::VaryAndSpecialBubbles() const {
    // Taken before anything changes: a cannon may add a row below the board while the walk is under way.
    std::vector<Bubble*> list;
    const int rows = static_cast<int>(_bubbleInfo.size());
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < Config::GAME_MAX_COL; ++c) {
            Bubble* b = GetBubble(r, c);
            if (b != nullptr && ChangesEveryTurn(b->Kind())) {
                list.push_back(b);
            }
        }
    }
    return list;
}

void GameLogic::UpdateSpecialBubbles() {
    UpdateSpecialBubblesIn(Held(VaryAndSpecialBubbles()));
}

void GameLogic::UpdateVaryBubbleColor() {
    UpdateVaryBubbleColorIn(Held(VaryAndSpecialBubbles()));
}

void GameLogic::UpdateVaryAndSpecialBubbles() {
    UpdateVaryAndSpecialBubblesIn(VaryAndSpecialBubbles());
}

void GameLogic::UpdateVaryAndSpecialBubblesIn(const std::vector<Bubble*>& bubbles) {
    // A colour change moves no bubble, so one listing serves both.
    const BubbleList held = Held(bubbles);
    UpdateVaryBubbleColorIn(held);
    UpdateSpecialBubblesIn(held);
}

void GameLogic::UpdateSpecialBubblesIn(const std::vector<Engine::WeakRef<Bubble>>& bubbles) {
    bool smokeSwitched = false;
    bool switchTurned = false;
    bool hideSwitched = false;
    for (const auto& ref : bubbles) {
        Bubble* b = ref.Get();
        // The kind first: most bubbles are plain, and it is the cheap test.
        if (b == nullptr || !IsSpecialKind(b->Kind()) || b->GetCell() == nullptr) {
            continue;
        }
        switch (b->Kind()) {
        case BubbleKind::Smoke:
            b->SwitchSmoke();
            smokeSwitched = true;
            break;
        case BubbleKind::Switch:
            b->SwitchStatus();
            switchTurned = true;
            break;
        case BubbleKind::Mask:
            b->SwitchMaskStatus();
            break;
        case BubbleKind::Hide:
            b->SwitchHideStatus();
            hideSwitched = true;
            break;
        case BubbleKind::Cannon:
            UpdateCannon(b);
            break;
        default:
            break;
        }
    }
    if (smokeSwitched) {
        PlaySound(UISoundId::SmokeSwitch);
    }
    if (switchTurned) {
        LevelDelay(
            0.4f, [] { PlaySound(UISoundId::SwitchTurn); }, true);
    }
    auto stopFuse = [this] {
        if (_igniteEffectId > 0 && GameEntry::Sound != nullptr) {
            (void)GameEntry::Sound->StopSound(_igniteEffectId);
        }
        _igniteEffectId = -1;
    };
    if (_displayIgniteEffect) {
        DisplayIgniteEffect(false);
        // One fuse sound at a time, however many cannons were lit.
        stopFuse();
        const int id = PlaySound(UISoundId::IgniteFuse, true);
        _igniteEffectId = id > 0 ? id : -1;
    } else {
        stopFuse();
    }
    if (_displayCannonShootEffect) {
        DisplayCannonShootEffect(false);
        LevelDelay(
            0.32f, [] { PlaySound(UISoundId::CannonShoot); }, true);
    }
    if (hideSwitched) {
        PlaySound(UISoundId::HideSwitch);
    }
}

void GameLogic::UpdateCannon(Bubble* bubble) {
    if (bubble == nullptr) {
        return;
    }
    if (!bubble->UpdateCannon()) {
        DisplayIgniteEffect(true);
        return;
    }
    const int row = bubble->Row();
    const int col = bubble->Col();
    for (int dir = 0; dir < static_cast<int>(kCannonAims.size()); ++dir) {
        const GridPos at = BoardGrid::NeighbourOf(row, col, kCannonAims[static_cast<std::size_t>(dir)]);
        if (CreateBubble(at.row, at.col)) {
            bubble->ShootBubble(at, dir);
            DisplayCannonShootEffect(true);
            return;
        }
    }
}

int GameLogic::GetOtherRandomColor(int current) const {
    const int n = std::max(_levelData.ColorNum, 1);
    if (current < 1 || current > n) {
        return GetFullRandomColor();
    }
    if (n < 2) {
        return current;
    }
    // Uniform over the other n - 1 colours, as drawing until the colour differs would be, in one draw.
    const int pick = Engine::Random::Range(1, n);
    return pick >= current ? pick + 1 : pick;
}

void GameLogic::UpdateVaryBubbleColorIn(const std::vector<Engine::WeakRef<Bubble>>& bubbles) {
    for (auto& [key, colour] : GroupColorTable) {
        if (key >= Config::VARY_BUBBLE_START && key <= Config::VARY_BUBBLE_END) {
            colour = GetOtherRandomColor(colour);
        }
    }
    bool changed = false;
    for (const auto& ref : bubbles) {
        Bubble* b = ref.Get();
        // Only a vary bubble changes; the kind is the cheap test.
        if (b != nullptr && b->Kind() == BubbleKind::Vary && b->GetCell() != nullptr && b->VaryChange()) {
            changed = true;
        }
    }
    if (changed) {
        PlaySound(UISoundId::VaryChange);
    }
}

} // namespace Korvani::Plinthra
