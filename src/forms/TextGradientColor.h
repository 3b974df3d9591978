// Colours a text with a two-colour gradient, per letter or across the whole text, over or into the text's
// own colour.
#pragma once

#include "platform/ui/MeshEffect.h"

namespace Korvani::Plinthra::TextFX {

enum class GradientMode { Local = 0, GlobalTextArea = 1, GlobalFullRect = 2 };
enum class GradientDirection { Vertical = 0, Horizontal = 1 };
enum class ColorMode { Override = 0, Additive = 1, Multiply = 2 };

struct ColorF {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;
};

class TextGradientColor : public Engine::MeshEffect {
public:
    GradientMode m_GradientMode = GradientMode::Local;
    GradientDirection m_GradientDirection = GradientDirection::Vertical;
    ColorMode m_ColorMode = ColorMode::Override;
    ColorF m_FirstColor{1, 1, 1, 1};  // top or left
    ColorF m_SecondColor{0, 0, 0, 1}; // bottom or right
    bool m_UseGraphicAlpha = true;

    // The text builds its vertices again each time it draws, so a change shows on the next frame.
    [[nodiscard]] GradientMode gradientMode() const noexcept { return m_GradientMode; }
    void SetGradientMode(GradientMode value) noexcept { m_GradientMode = value; }
    [[nodiscard]] GradientDirection gradientDirection() const noexcept { return m_GradientDirection; }
    void SetGradientDirection(GradientDirection value) noexcept { m_GradientDirection = value; }
    [[nodiscard]] ColorMode colorMode() const noexcept { return m_ColorMode; }
    void SetColorMode(ColorMode value) noexcept { m_ColorMode = value; }
    [[nodiscard]] ColorF firstColor() const noexcept { return m_FirstColor; }
    void SetFirstColor(ColorF value) noexcept { m_FirstColor = value; }
    [[nodiscard]] ColorF secondColor() const noexcept { return m_SecondColor; }
    void SetSecondColor(ColorF value) noexcept { m_SecondColor = value; }
    [[nodiscard]] bool useGraphicAlpha() const noexcept { return m_UseGraphicAlpha; }
    void SetUseGraphicAlpha(bool value) noexcept { m_UseGraphicAlpha = value; }

    void ModifyMesh(Engine::UiMesh& mesh) override;
};

} // namespace Korvani::Plinthra::TextFX
