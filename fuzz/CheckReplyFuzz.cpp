// The game server's answer to the start-up check: the bytes as the reply text. An accepted record says the
// same when it is written out and read again.
#include "FuzzSupport.h"

#include "playerdata/CheckUserDataEntity.h"

#include <nlohmann/json.hpp>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Korvani::Plinthra::CheckUserDataEntity;
    using Plinthra::Fuzz::Check;
    Plinthra::Fuzz::QuietLog();
    const auto record = CheckUserDataEntity::Parse(Plinthra::Fuzz::Text(data, size));
    if (!record) {
        return 0;
    }
    const nlohmann::json written = {
        {"level", record->level}, {"activity", record->activity}, {"userData", record->userData}};
    const auto again = CheckUserDataEntity::Parse(written.dump());
    Check(again.has_value(), "an accepted check record reads back");
    Check(again->level == record->level && again->activity == record->activity && again->userData == record->userData,
          "a check record reads back with the same numbers");
    return 0;
}
