/*
 * Keeps the latest customer user id and logs it at debug level.
 */
#include "platform/sdk/Attribution.h"

#include "platform/core/Log.h"

namespace Engine {

void DesktopAttribution::SetCustomerUserId(const std::string& id) {
    m_customerUserId = id;
    Log::Debug("Attribution", "customer user id " + id);
}

} // namespace Engine
