// A player on the real game loop who reaches things only through taps and drags where they show: plays
// from the login screen to the map, through the first-run story, into a level and through it.
#pragma once

#include "platform/scene/Transform.h"
#include "support/GameHarness.h"

#include <string>

namespace Engine {
class GameObject;
}

namespace Korvani::Plinthra {
class MainForm;
}

namespace Plinthra::Test {

// "A, B" of the forms shown, the one on top first.
[[nodiscard]] std::string ShownForms();
[[nodiscard]] bool OnTop(const std::string& form);
[[nodiscard]] Korvani::Plinthra::MainForm* Map();

// Where the middle of the node shows on the screen.
[[nodiscard]] Engine::Vec2 WhereShown(const Engine::GameObject* node);
// Where the node's own position (its pivot) shows on the screen.
[[nodiscard]] Engine::Vec2 PivotShown(const Engine::GameObject* node);
// A tap in the middle of the node, which must be what the player's finger meets there (nothing over it).
[[nodiscard]] bool TapWhereShown(GameHarness& h, const Engine::GameObject* node);
// Boots to the login screen, taps Play and steps until the map shows.
[[nodiscard]] bool PlayFromTheLoginScreen(GameHarness& h);
// Taps through every line of the first-run story.
[[nodiscard]] bool ReadTheStory(GameHarness& h);
// How good a landing cell is for the ready bubble: the bubbles of its colour next to the cell, higher rows
// breaking ties; the lowest int without a ready bubble.
[[nodiscard]] int AimScore(int row, int col);
// The launcher holds a bubble that can leave and nothing covers the level.
[[nodiscard]] bool ReadyToShoot();
// One drag and release from the launcher at the reachable cell next to the most bubbles of the ready colour;
// false when no aim reaches a cell.
[[nodiscard]] bool ShootAtTheBestCell(GameHarness& h);
// Aims and shoots as above until the level is won or the shots run out; true when it was won.
[[nodiscard]] bool PlayTheLevelToAWin(GameHarness& h);

} // namespace Plinthra::Test
