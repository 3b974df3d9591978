// The base of what an interface node draws (images, labels): a colour, whether pointers can hit it, and the
// drawing of a rectangle of its own space through the camera onto the renderer.
#pragma once

#include "platform/render/Camera.h"
#include "platform/render/RenderTypes.h"
#include "platform/scene/Behaviour.h"
#include "platform/ui/RectTransform.h"

#include <optional>

namespace Engine {

class Renderer;
class Texture;

struct UiDrawContext {
    Renderer& renderer;
    CameraView view;
    float alpha = 1.0f;        // of the alpha groups above
    std::optional<RectF> clip; // screen rectangle of the masks above

    // `local` is a rectangle in `t`'s own space (y up); `src` a part of the texture (nullptr: all of it).
    // Without a texture the rectangle is filled with the colour.
    void DrawQuad(const Transform& t, const RectF& local, const Texture* texture, const RectF* src, Color color) const;
    // Screen pixels per unit of `t`'s own space, vertically.
    [[nodiscard]] float PixelsPerUnit(const Transform& t) const;
    // Whether DrawQuad of `local` would fill every pixel of the renderer's output with an upright rectangle,
    // no mask cutting it.
    [[nodiscard]] bool QuadCoversScreen(const Transform& t, const RectF& local) const;
};

class Graphic : public Behaviour {
public:
    Color color{255, 255, 255, 255};
    bool raycastTarget = true;

    void Awake() override;

    [[nodiscard]] RectTransform* rectTransform() const;
    [[nodiscard]] float alpha() const { return static_cast<float>(color.a) / 255.0f; }
    void SetAlpha(float a);

    // A world point inside the rectangle.
    [[nodiscard]] virtual bool Contains(Vec3 world) const;
    virtual void Draw(const UiDrawContext& context) = 0;
    // Whether Draw would paint every pixel of the screen opaque, so nothing drawn before it shows.
    [[nodiscard]] virtual bool HidesAllBelow(const UiDrawContext& /*context*/) const { return false; }
};

[[nodiscard]] Color WithAlpha(Color c, float alphaFactor);

} // namespace Engine
