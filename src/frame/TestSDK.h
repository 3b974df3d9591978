// Test actions for the service kits, for the buttons of a test scene.
#pragma once

#include "platform/scene/Behaviour.h"

namespace Korvani::Plinthra {

class TestSDK : public Engine::Behaviour {
public:
    void TestAds();
    void TestFBLogin();
    void TestFireBase() {}
};

} // namespace Korvani::Plinthra
