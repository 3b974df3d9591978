// A one-line text field: a tap focuses it, typed text goes in (within a character limit and the content
// type's characters), Enter or a tap elsewhere ends the edit. Shows its text in one label and a placeholder
// in another while empty.
#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/ui/Label.h"
#include "platform/ui/PointerEvents.h"

#include <functional>
#include <string>
#include <string_view>

namespace Engine {

enum class InputContentType { Standard, IntegerNumber, Alphanumeric, Password };

class InputField : public Behaviour, public PointerClickHandler {
public:
    WeakRef<Label> textComponent;
    WeakRef<Label> placeholder;
    int characterLimit = 0; // code points; 0: none
    InputContentType contentType = InputContentType::Standard;
    bool interactable = true;
    std::function<void(const std::string&)> onValueChanged;
    std::function<void(const std::string&)> onEndEdit;

    [[nodiscard]] const std::string& text() const noexcept { return m_text; }
    // Cut to the limit and the content type, as typed text is.
    void SetText(std::string_view value);
    [[nodiscard]] bool isFocused() const noexcept { return m_focused; }

    void ActivateInputField();
    void DeactivateInputField();
    void InsertText(std::string_view utf8);
    void Backspace();

    void OnPointerClick(PointerEventData& data) override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void Changed();
    void Refresh();

    std::string m_text;
    bool m_focused = false;
};

} // namespace Engine
