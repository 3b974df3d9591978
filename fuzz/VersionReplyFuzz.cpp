// The version check's reply "latest#flag#x#min": the bytes as the reply, judged for a few app versions. A
// reply that cannot be read never asks for an update, and the verdict depends on nothing but the reply.
#include "FuzzSupport.h"

#include "frame/GameManager.h"

#include <limits>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Korvani::Plinthra::GameManager;
    using Plinthra::Fuzz::Check;
    Plinthra::Fuzz::QuietLog();
    const std::string reply(Plinthra::Fuzz::Text(data, size));
    for (const int local : {0, 10213, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
        const GameManager::VersionVerdict verdict = GameManager::Decide(local, reply);
        Check(verdict.error.empty() || verdict.decision == GameManager::VersionDecision::None,
              "an unreadable version reply asks for no update");
        const GameManager::VersionVerdict again = GameManager::Decide(local, reply);
        Check(again.decision == verdict.decision && again.error == verdict.error, "the same reply, the same verdict");
    }
    return 0;
}
