// Joins texts for log lines and finds or adds components.
#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"

#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

class MoreFunctionScript {
public:
    // `str` followed by the text form of each piece in order; a missing piece (nullptr, an empty
    // optional) adds nothing.
    template <class... Pieces>
    [[nodiscard]] static std::string AppendString(std::string_view str, const Pieces&... pieces) {
        std::string out(str);
        (Append(out, pieces), ...);
        return out;
    }

    // The component of type T on `com`'s object, added to that object when it has none.
    template <class T> static T* GetOrAddComponent(const Engine::Component* com) {
        if (com == nullptr || com->gameObject() == nullptr) {
            return nullptr;
        }
        return com->gameObject()->GetOrAddComponent<T>();
    }

private:
    static void Append(std::string& out, std::string_view text) { out += text; }
    static void Append(std::string& out, const char* text) {
        if (text != nullptr) {
            out += text;
        }
    }
    static void Append(std::string&, std::nullptr_t) {}
    static void Append(std::string& out, char c) { out += c; }
    static void Append(std::string& out, bool value) { out += value ? "True" : "False"; }
    template <class T> static void Append(std::string& out, const std::optional<T>& value) {
        if (value) {
            Append(out, *value);
        }
    }
    template <class T>
    requires std::is_arithmetic_v<T>
    static void Append(std::string& out, T value) {
        char buffer[64];
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
        if (ec == std::errc{}) {
            out.append(buffer, end);
        }
    }
};

namespace Korvani::Plinthra {
using MoreFunctionScript = ::MoreFunctionScript;
}
