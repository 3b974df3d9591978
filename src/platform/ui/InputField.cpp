/*
 * Edits a line of text held as UTF-8 and mirrors it into the labels. Typed and assigned text alike
 * pass through SetText, which filters and cuts by whole code points, while Backspace shortens the
 * stored text directly. Focus is kept both in the field's own flag and in UiSystem; activating and
 * deactivating change the two together, so that one field has it at a time.
 */
#include "platform/ui/InputField.h"

#include "platform/render/Utf8.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiSystem.h"

namespace Engine {
namespace {

bool Allowed(char32_t c, InputContentType type, bool first) {
    // Control characters are refused for every type, so line breaks and tabs never get in.
    if (c < 0x20 || c == 0x7f) {
        return false;
    }
    switch (type) {
    case InputContentType::IntegerNumber:
        return (c >= U'0' && c <= U'9') || (first && c == U'-');
    case InputContentType::Alphanumeric:
        return (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
    default:
        return true;
    }
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

void InputField::SetText(std::string_view value) {
    std::u32string kept;
    for (char32_t c : DecodeUtf8(value)) {
        if (characterLimit > 0 && static_cast<int>(kept.size()) >= characterLimit) {
            break;
        }
        // First means nothing kept so far, not position: in an integer field "a-5" becomes "-5".
        // Refused characters use up none of the limit.
        if (Allowed(c, contentType, kept.empty())) {
            kept += c;
        }
    }
    std::string out;
    for (char32_t c : kept) {
        AppendUtf8(out, c);
    }
    if (out != m_text) {
        m_text = std::move(out);
        Changed();
    }
    Refresh();
}

void InputField::InsertText(std::string_view utf8) {
    if (m_focused) {
        // The joined text is filtered as a whole, so what is already there counts towards the
        // limit.
        SetText(m_text + std::string(utf8));
    }
}

void InputField::Backspace() {
    if (!m_focused || m_text.empty()) {
        return;
    }
    std::size_t cut = m_text.size() - 1;
    // Steps back over UTF-8 continuation bytes to the lead byte: for 61 C3 A9 the cut moves from 2
    // to 1, removing both bytes of the last character.
    while (cut > 0 && (static_cast<unsigned char>(m_text[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    m_text.erase(cut);
    Changed();
    Refresh();
}

void InputField::ActivateInputField() {
    if (!interactable || !CanvasGroup::Resolve(gameObject()).interactable || !isActiveAndEnabled()) {
        return;
    }
    // The other field ends first, so its clearing of the shared focus cannot undo ours.
    if (InputField* other = UiSystem::focused(); other != nullptr && other != this) {
        other->DeactivateInputField();
    }
    m_focused = true;
    UiSystem::SetFocused(this);
}

void InputField::DeactivateInputField() {
    if (!m_focused) {
        return;
    }
    // Cleared before the callback, so an onEndEdit that disables or deactivates the field does not
    // end the edit twice.
    m_focused = false;
    if (UiSystem::focused() == this) {
        UiSystem::SetFocused(nullptr);
    }
    if (onEndEdit) {
        onEndEdit(m_text);
    }
}

void InputField::OnPointerClick(PointerEventData& /*data*/) {
    ActivateInputField();
}

void InputField::OnDisable() {
    DeactivateInputField();
}

void InputField::LateUpdate() {
    Refresh();
}

void InputField::Changed() {
    if (onValueChanged) {
        onValueChanged(m_text);
    }
}

void InputField::Refresh() {
    if (Label* label = textComponent.Get()) {
        if (contentType == InputContentType::Password) {
            // One star per code point, not per byte.
            label->text.assign(DecodeUtf8(m_text).size(), '*');
        } else {
            label->text = m_text;
        }
    }
    if (Label* hint = placeholder.Get()) {
        hint->gameObject()->SetActive(m_text.empty());
    }
}

} // namespace Engine
