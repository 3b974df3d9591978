// Draws the game's 540x960 portrait frame: into an SDL window (letterboxed when resized), or headless into an
// in-memory surface for tests and tools. Also turns the window's events into InputEvents in game pixels and
// makes textures, fonts and text images.
#pragma once

#include "platform/core/Input.h"
#include "platform/render/Font.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/Texture.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// A corner of a drawn triangle: a screen point in game pixels, its colour, and where it samples the texture
// (0 to 1 on each axis).
struct GeometryVertex {
    float x = 0;
    float y = 0;
    Color color{};
    float u = 0;
    float v = 0;
    friend bool operator==(const GeometryVertex&, const GeometryVertex&) = default;
};

// Glyphs drawn each into its own cell of one picture (white, to be tinted), and their outlines in the same
// cells of a second picture when the style has an outline.
struct GlyphAtlas {
    std::shared_ptr<Texture> body;
    std::shared_ptr<Texture> outline;
};

struct RendererOptions {
    bool headless = true;
    int width = 540;
    int height = 960;
    std::string title = "Plinthra";
    bool vsync = true; // window only: present waits for the display
};

class Renderer {
public:
    // nullptr and the reason when neither the window nor the surface can be made.
    [[nodiscard]] static std::unique_ptr<Renderer> Create(const RendererOptions& options, std::string* error);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    [[nodiscard]] int Width() const noexcept;
    [[nodiscard]] int Height() const noexcept;
    [[nodiscard]] bool IsHeadless() const noexcept;

    // In a window the frame's draws are kept until EndFrame, which leaves the picture on screen as it is when
    // they match the last presented frame's draws exactly; headless draws at once and ends every frame.
    void BeginFrame(Color clear);
    void EndFrame();
    // The picture on screen may be stale: the next frame is drawn and presented even when it matches the last.
    void Invalidate() noexcept;
    // Frames drawn and put on screen so far (headless: every frame ended).
    [[nodiscard]] std::uint64_t PresentedFrames() const noexcept;
    // The last completed frame, at game size. Refused (false) while a frame is being drawn.
    [[nodiscard]] bool SaveScreenshot(const std::filesystem::path& file) const;
    // Window events since the last call, appended to out; headless has none. F11 and Alt+Enter also switch
    // full screen.
    void PollEvents(std::vector<InputEvent>& out);
    // False while the window is hidden or minimised; a headless frame is always shown.
    [[nodiscard]] bool IsShown() const noexcept;
    // Returns once the window has an event waiting, or after `timeoutMs`.
    void WaitForEvents(int timeoutMs);
    // Window only (headless: nothing, false, 0 x 0).
    void ToggleFullScreen();
    [[nodiscard]] bool IsFullScreen() const;
    void WindowSize(int* w, int* h) const;

    void FillRect(const RectF& rect, Color color);
    // src in texture pixels (nullptr: all of it); rotation is clockwise about the centre of dst.
    void DrawTexture(const Texture& texture, const RectF* src, const RectF& dst, float angleDegrees = 0,
                     Color tint = {}, bool flipX = false);
    // Triangles, three indices each, textured when a texture is given and coloured per vertex.
    void DrawGeometry(const Texture* texture, const std::vector<GeometryVertex>& vertices,
                      const std::vector<int>& indices);
    // Drawing outside clip is dropped; nullptr draws everywhere again.
    void SetClip(const RectF* clip);

    // rgbaPixels: w*h pixels, bytes R,G,B,A in memory, straight alpha; nullptr gives a transparent texture.
    [[nodiscard]] std::shared_ptr<Texture> CreateTexture(int w, int h, const std::uint32_t* rgbaPixels);
    [[nodiscard]] std::shared_ptr<Texture> LoadTexture(const std::filesystem::path& png);
    // Shared per (file, size, face) for the renderer's lifetime; nullptr when the file does not open.
    [[nodiscard]] std::shared_ptr<Font> LoadFont(const std::filesystem::path& ttf, int pointSize, int faceIndex = 0);
    // One string drawn once into a texture (anti-aliased), for labels to keep. Empty text gives nullptr.
    [[nodiscard]] std::shared_ptr<Texture> RenderText(Font& font, std::string_view utf8, Color color,
                                                      const TextStyle& style = {});

    // Code point i into cells[i] (pixels) of a w x h picture; with style.outline each glyph sits `outline` px in
    // from its cell's top-left corner, its outline filling the cell. Glyphs larger than their cell are cut.
    [[nodiscard]] GlyphAtlas RenderGlyphAtlas(Font& font, std::u32string_view codepoints,
                                              const std::vector<RectF>& cells, int w, int h,
                                              const TextStyle& style = {});

    // The frame being drawn (or the last one, between frames) as w*h*4 bytes R,G,B,A, rows top to bottom. In a
    // window, reading mid-frame draws the frame so far and has it presented.
    [[nodiscard]] std::vector<std::uint8_t> ReadPixels() const;

private:
    struct Impl;
    explicit Renderer(std::unique_ptr<Impl> impl);
    [[nodiscard]] std::shared_ptr<Texture> Wrap(SDL_Texture* texture);
    [[nodiscard]] bool Owns(const Texture& texture) const;

    std::unique_ptr<Impl> m_impl;
};

} // namespace Engine
