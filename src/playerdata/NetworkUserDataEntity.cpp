/*
 * Turns a fetch reply into a record: the text must parse to an object, then TakeText copies the
 * members into their fields one by one. The first member of a wrong type refuses the whole reply.
 * The texts are passed on as received, without decoding.
 */
#include "playerdata/NetworkUserDataEntity.h"

#include "frame/DebugUtils.h"
#include "platform/codec/Json.h"

namespace Korvani::Plinthra {
namespace {
// False means a member that is present but not a text; a missing one leaves the field as it was
// and counts as success.
bool TakeText(const nlohmann::json& record, const char* key, std::string& field) {
    const nlohmann::json* v = Engine::Json::Find(record, key);
    if (v == nullptr) {
        return true;
    }
    if (!v->is_string()) {
        return false;
    }
    field = v->get<std::string>();
    return true;
}
} // namespace

std::optional<NetworkUserDataEntity> NetworkUserDataEntity::Parse(std::string_view reply) {
    auto parsed = Engine::Json::Parse(reply);
    if (!parsed || !parsed->is_object()) {
        DebugUtils::LogError(DebugType::NetWork, "the fetch reply is not a JSON object");
        return std::nullopt;
    }
    NetworkUserDataEntity record;
    if (!TakeText(*parsed, "mapData", record.mapData) || !TakeText(*parsed, "taskData", record.taskData) ||
        !TakeText(*parsed, "userData", record.userData)) {
        DebugUtils::LogError(DebugType::NetWork, "the fetch reply holds a member that is not a text");
        return std::nullopt;
    }
    return record;
}

} // namespace Korvani::Plinthra
