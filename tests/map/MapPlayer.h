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

// The screen point at the middle of the node.
[[nodiscard]] Engine::Vec2 Middle(const Engine::GameObject* node);
// A tap in the middle of the node, which must be what the player's finger meets there (nothing over it).
[[nodiscard]] bool TapWhereShown(GameHarness& h, const Engine::GameObject* node);
// Boots to the login screen, taps Play and steps until the map shows.
[[nodiscard]] bool PlayFromTheLoginScreen(GameHarness& h);
// Taps through every line of the first-run story.
[[nodiscard]] bool ReadTheStory(GameHarness& h);
// Aims and shoots at the cell next to the most bubbles of the ready colour until the level is won or the
// shots run out; true when it was won.
[[nodiscard]] bool PlayTheLevelToAWin(GameHarness& h);

} // namespace Plinthra::Test
