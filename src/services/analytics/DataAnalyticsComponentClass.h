// The common base of the analytics helpers that live as components on scene objects; it adds nothing of
// its own.
#pragma once

#include "platform/scene/Behaviour.h"

class DataAnalyticsComponentClass : public Engine::Behaviour {};
