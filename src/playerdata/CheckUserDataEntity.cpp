/*
 * Turns the server's JSON reply into a record of three integers, or into nothing when the reply is
 * malformed. Parse fills a local record through TakeInt, so a failure part-way never hands out a
 * half-filled one.
 */
#include "playerdata/CheckUserDataEntity.h"

#include "frame/DebugUtils.h"
#include "platform/codec/Json.h"

#include <limits>

namespace Korvani::Plinthra {
namespace {
bool TakeInt(const nlohmann::json& record, const char* key, int& field) {
    const nlohmann::json* v = Engine::Json::Find(record, key);
    if (v == nullptr) {
        // A missing key is a success and leaves the field's default.
        return true;
    }
    // A fraction such as 1.0 is refused too, as JSON stores it as a float.
    if (!v->is_number_integer()) {
        return false;
    }
    const auto wide = v->get<std::int64_t>();
    // Unsigned values are tested separately: 18446744073709551615 would become -1 as a signed
    // 64-bit number and pass the range check below.
    if (v->is_number_unsigned() &&
        v->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
        return false;
    }
    if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) {
        return false;
    }
    field = static_cast<int>(wide);
    return true;
}
} // namespace

std::optional<CheckUserDataEntity> CheckUserDataEntity::Parse(std::string_view reply) {
    auto parsed = Engine::Json::Parse(reply);
    if (!parsed || !parsed->is_object()) {
        DebugUtils::LogError(DebugType::NetWork, "the check reply is not a JSON object");
        return std::nullopt;
    }
    CheckUserDataEntity record;
    if (!TakeInt(*parsed, "level", record.level) || !TakeInt(*parsed, "activity", record.activity) ||
        !TakeInt(*parsed, "userData", record.userData)) {
        DebugUtils::LogError(DebugType::NetWork, "the check reply holds a member that is not an integer");
        return std::nullopt;
    }
    return record;
}

} // namespace Korvani::Plinthra
