// Fixed test switches of the build.
#pragma once

class TestConfig {
public:
    // When true the social-network login fails at once.
    static constexpr bool active = false;
    static constexpr bool isEnableDebug = true;
    static constexpr bool isCommitBugToServer = true;
};
