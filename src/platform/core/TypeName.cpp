/*
 * Reduces a type_info name to the bare class name by demangling it and trimming the text, falling
 * back to the raw name if demangling fails.
 */
#include "platform/core/TypeName.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace Engine {

std::string SimpleTypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string full = status == 0 && demangled ? demangled.get() : type.name();
    // Drop template arguments, then the namespace.
    if (auto angle = full.find('<'); angle != std::string::npos) {
        // Arguments go first because they may contain "::" themselves: "ns::Box<a::B>" becomes
        // "ns::Box", then "Box".
        full.erase(angle);
    }
    if (auto colon = full.rfind("::"); colon != std::string::npos) {
        full.erase(0, colon + 2);
    }
    return full;
}

} // namespace Engine
