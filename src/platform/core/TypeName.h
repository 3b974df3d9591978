// A type's simple class name (no namespace), for objects named after their manager and for log lines.
#pragma once

#include <string>
#include <typeinfo>

namespace Engine {

std::string SimpleTypeName(const std::type_info& type);

template <class T> const std::string& TypeName() {
    static const std::string name = SimpleTypeName(typeid(T));
    return name;
}

} // namespace Engine
