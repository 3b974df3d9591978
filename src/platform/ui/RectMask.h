// Clips what is drawn beneath a node to its rectangle, and lets pointers hit only inside it (a scroll view's
// viewport). Only the axis-aligned screen box of the rectangle is used.
#pragma once

#include "platform/scene/Behaviour.h"

namespace Engine {

class RectMask : public Behaviour {};

} // namespace Engine
