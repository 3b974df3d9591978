// The score popup over a popped bubble (and the louder one of a reward shot): pops in, rises or stretches,
// fades out and removes itself.
#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/scene/Transform.h"

#include <memory>

namespace Engine {
class GameObject;
class Label;
class Template;
} // namespace Engine

namespace Korvani::Plinthra {

class BubbleScore : public Engine::Behaviour {
public:
    Engine::WeakRef<Engine::Label> text;

    void ShowScore(int score);
    void ShowRewardExplodeScore(int score);

    // A copy of `item` under `parent` at `localPos` showing `score` (the reward shot's form with `reward`);
    // null without a template. A template without the component gets a plain one-second life.
    static Engine::GameObject* Spawn(const std::shared_ptr<const Engine::Template>& item, Engine::GameObject* parent,
                                     Engine::Vec3 localPos, int score, bool reward);
};

} // namespace Korvani::Plinthra
