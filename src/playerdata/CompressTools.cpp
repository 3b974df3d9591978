/*
 * Gzip in both directions for the cloud copy, each a single call into the engine codec. A failure
 * is logged here and handed on as nullopt, so a caller has just the result to test and need not
 * log again.
 */
#include "playerdata/CompressTools.h"

#include "frame/DebugUtils.h"
#include "platform/codec/Gzip.h"

namespace Korvani::Plinthra {

std::optional<std::string> CompressTools::Compress(std::string_view bytes) {
    auto packed = Engine::Gzip::Compress(bytes);
    if (!packed) {
        DebugUtils::LogError(DebugType::NetWork, "the save could not be compressed");
    }
    return packed;
}

std::optional<std::string> CompressTools::Decompress(std::string_view bytes, std::size_t maxBytes) {
    auto unpacked = Engine::Gzip::Decompress(bytes, maxBytes);
    if (!unpacked) {
        DebugUtils::LogError(DebugType::NetWork, "the cloud copy is not a readable gzip stream of at most " +
                                                     std::to_string(maxBytes) + " bytes");
    }
    return unpacked;
}

} // namespace Korvani::Plinthra
