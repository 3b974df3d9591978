/*
 * Draws textures, text, fills and triangles through SDL2 into a game frame of fixed size, and
 * turns SDL events into input events in game coordinates. Headless, draws go straight to a
 * software surface. With a window, draws between BeginFrame and EndFrame are kept as commands in a
 * FrameRecord; EndFrame drops a record equal to the last presented one, and otherwise replays it
 * into the frame texture and copies that, letterboxed, to the window. Impl holds the SDL objects
 * and this state, and its alive token ties each texture to the renderer that made it.
 */
#include "platform/render/Renderer.h"

#include "platform/codec/PngEncode.h"
#include "platform/core/Log.h"
#include "platform/render/Letterbox.h"
#include "platform/render/SdlLibrary.h"
#include "platform/render/Utf8.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace Engine {
namespace {

constexpr const char* kCategory = "render";

// One deleter for the four SDL types, picked by overload. A window, renderer, surface or texture
// held in an SdlPtr is freed on every return path, which the early exits of Create and RenderText
// rely on.
struct SdlDeleter {
    void operator()(SDL_Window* window) const noexcept { SDL_DestroyWindow(window); }
    void operator()(SDL_Renderer* renderer) const noexcept { SDL_DestroyRenderer(renderer); }
    void operator()(SDL_Surface* surface) const noexcept { SDL_FreeSurface(surface); }
    void operator()(SDL_Texture* texture) const noexcept { SDL_DestroyTexture(texture); }
};
template <class T> using SdlPtr = std::unique_ptr<T, SdlDeleter>;

SDL_FRect ToSdl(const RectF& rect) noexcept {
    return {rect.x, rect.y, rect.w, rect.h};
}

// Rounds the edges, not the width, so that rectangles sharing an edge still share it in whole
// pixels. With x 10.4 and w 10.2 the edges 10.4 and 20.6 become 10 and 21, and a neighbour
// starting at 20.6 starts at 21 too. A negative width or height becomes 0, which SetClip takes as
// an empty clip.
SDL_Rect ToSdlRounded(const RectF& rect) noexcept {
    const auto x0 = static_cast<int>(std::lround(rect.x));
    const auto y0 = static_cast<int>(std::lround(rect.y));
    const auto x1 = static_cast<int>(std::lround(rect.x + rect.w));
    const auto y1 = static_cast<int>(std::lround(rect.y + rect.h));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

SDL_Color ToSdl(Color color) noexcept {
    return {color.r, color.g, color.b, color.a};
}

// Escape and the back button of Android share one key, as do the two Enter keys. Alt+Enter is not
// seen here, since only the key code is passed in; PollEvents handles it first.
Key TranslateKey(SDL_Keycode key) noexcept {
    switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        return Key::Back;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return Key::Enter;
    case SDLK_SPACE:
        return Key::Space;
    case SDLK_BACKSPACE:
        return Key::Backspace;
    case SDLK_F11:
        return Key::FullScreen;
    default:
        return Key::Other;
    }
}

// Renders with whatever style, outline and direction the face has at this moment, so the caller
// sets them first through Font::Apply or Font::ForShaping. A wrapWidth of 0 or less gives a single
// line. The result is null when SDL2_ttf fails, and the callers test for it.
SdlPtr<SDL_Surface> RenderLine(TTF_Font* face, const std::string& text, Color color, int wrapWidth) {
    SDL_Surface* surface = wrapWidth > 0 ? TTF_RenderUTF8_Blended_Wrapped(face, text.c_str(), ToSdl(color), wrapWidth)
                                         : TTF_RenderUTF8_Blended(face, text.c_str(), ToSdl(color));
    return SdlPtr<SDL_Surface>(surface);
}

// One draw of a window frame, kept so that a frame can be compared with the last presented one before any of it
// is drawn. Holding the texture keeps it alive until the draw is made, and keeps its address from being reused by
// another texture while it is compared.
struct DrawCommand {
    // The kind decides which of the fields below mean something; the others stay at their
    // defaults, so that two commands of one kind compare equal whenever their own fields do.
    enum class Kind : std::uint8_t { Clear, Fill, Texture, Geometry, Clip };
    Kind kind = Kind::Clear;
    std::shared_ptr<const Texture> texture;
    bool hasRect = false; // Texture: a source rectangle; Clip: a clip at all
    SDL_Rect rect{};      // Texture: the source; Clip: the clip
    SDL_FRect dst{};
    float angle = 0;
    Color color{};
    bool flipX = false;
    // Positions in the FrameRecord's vectors, not pointers, because those vectors may reallocate
    // while the frame grows.
    std::size_t firstVertex = 0;
    std::size_t vertexCount = 0;
    std::size_t firstIndex = 0;
    std::size_t indexCount = 0;

    // Written out because SDL_Rect and SDL_FRect have no operator==. A field added to the struct
    // must be added here too, or a frame that differs only in it would count as unchanged and not
    // be shown. Textures compare by address and floats exactly, so a move of a hundredth of a
    // pixel already makes a new picture.
    friend bool operator==(const DrawCommand& a, const DrawCommand& b) noexcept {
        const auto rectEq = [](const SDL_Rect& p, const SDL_Rect& q) {
            return p.x == q.x && p.y == q.y && p.w == q.w && p.h == q.h;
        };
        return a.kind == b.kind && a.texture == b.texture && a.hasRect == b.hasRect && rectEq(a.rect, b.rect) &&
               a.dst.x == b.dst.x && a.dst.y == b.dst.y && a.dst.w == b.dst.w && a.dst.h == b.dst.h &&
               a.angle == b.angle && a.color == b.color && a.flipX == b.flipX && a.firstVertex == b.firstVertex &&
               a.vertexCount == b.vertexCount && a.firstIndex == b.firstIndex && a.indexCount == b.indexCount;
    }
};

// The draws of one frame in order, with the vertices and indices of all its triangle draws in two
// shared vectors. Two records are equal when all three vectors are, which is what EndFrame asks.
struct FrameRecord {
    std::vector<DrawCommand> commands;
    std::vector<GeometryVertex> vertices;
    std::vector<int> indices;

    // Lets go of the textures the commands hold, while the vectors keep their capacity for the
    // next frame.
    void Clear() noexcept {
        commands.clear();
        vertices.clear();
        indices.clear();
    }
    friend bool operator==(const FrameRecord&, const FrameRecord&) = default;
};

} // namespace

// The SDL objects and frame state behind Renderer. The leases on the SDL libraries are members, so
// they are given back only after the destructor's body has released the fonts, textures, renderer
// and window that need those libraries.
struct Renderer::Impl {
    RendererOptions options;
    SdlLease ttf;
    SdlLease image;
    SdlLease video;
    SdlPtr<SDL_Surface> surface; // headless target
    SdlPtr<SDL_Window> window;
    SdlPtr<SDL_Renderer> renderer;
    // Window mode draws here and copies it letterboxed to the window, so the frame stays readable after present.
    SdlPtr<SDL_Texture> frame;
    // Its value is not used, only its lifetime: textures keep a weak reference to it, which
    // expires once the renderer goes, and Owns compares that reference to tell whose texture it
    // is.
    std::shared_ptr<const int> alive = std::make_shared<const int>(0);
    // Keyed by normalised path, point size and face index. The map shares ownership, so a font
    // stays open until the renderer ends even if no caller keeps it.
    std::map<std::tuple<std::string, int, int>, std::shared_ptr<Font>> fonts;
    // A slot holding -1 is free and may be given to the next finger.
    std::vector<SDL_FingerID> fingers; // index + 1 is the pointer id
    bool inFrame = false;
    // While set, the drawing methods return early. SDL is not told of the empty clip and keeps the
    // previous one until the next SetClip that is not empty.
    bool clipEmpty = false;
    bool warnedForeignTexture = false;
    // Window mode: the frame being recorded and the last one presented. Drawing the same picture again costs a
    // software OpenGL a core, so an unchanged frame is dropped and the window keeps showing the last one.
    FrameRecord current;
    // Owns the textures of the last presented frame until another is presented, even when the
    // caller has dropped them.
    FrameRecord presented;
    bool havePresented = false;
    // Starts true, and is set again by Invalidate, by a full screen switch and by window events
    // after which the old picture cannot be relied on; only a presented frame clears it.
    bool mustPresent = true;
    // Set when the frame is read mid-way: the rest of it is drawn as it comes (and still recorded).
    bool drawingThrough = false;
    std::uint64_t presentCount = 0;

    // The order matters. The records let go of their textures while the renderer still exists, and
    // then the alive token ends. The frame texture goes before the renderer that made it, the
    // renderer before its window, and the headless surface last, because the software renderer
    // draws into it.
    ~Impl() {
        current.Clear();
        presented.Clear();
        // Textures still held elsewhere must see the renderer gone before SDL frees them with it.
        alive.reset();
        fonts.clear();
        frame.reset();
        renderer.reset();
        window.reset();
        surface.reset();
    }

    // True only in window mode between BeginFrame and EndFrame. Headless there is no frame
    // texture, so the drawing methods call the Issue functions at once.
    [[nodiscard]] bool Recording() const noexcept { return frame != nullptr && inFrame; }
    // Narrower than Recording: the commands are kept but not yet drawn. After DrawThrough a frame
    // is still being recorded, but no longer deferred.
    [[nodiscard]] bool Deferred() const noexcept { return Recording() && !drawingThrough; }

    void IssueClear(Color clear) const {
        SDL_Renderer* r = renderer.get();
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, clear.r, clear.g, clear.b, clear.a);
        SDL_RenderClear(r);
    }

    // Colour and blend mode belong to the SDL renderer and outlast a draw, so they are set before
    // each fill and do not depend on what was drawn before.
    void IssueFill(const SDL_FRect& rect, Color color) const {
        SDL_Renderer* r = renderer.get();
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(r, color.r, color.g, color.b, color.a);
        SDL_RenderFillRectF(r, &rect);
    }

    // Tint and alpha are stored in the SDL texture and stay there after the draw, so every draw
    // sets both. A null src takes the whole texture, and the null centre turns the picture about
    // the middle of dst.
    void IssueTexture(const Texture& texture, const SDL_Rect* src, const SDL_FRect& dst, float angleDegrees, Color tint,
                      bool flipX) const {
        SDL_Texture* t = texture.m_texture;
        SDL_SetTextureColorMod(t, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(t, tint.a);
        SDL_RenderCopyExF(renderer.get(), t, src, &dst, static_cast<double>(angleDegrees), nullptr,
                          flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
    }

    // The indices count from the first vertex passed in, not from the start of the frame's vertex
    // vector. A null texture gives triangles filled by their vertex colours alone.
    void IssueGeometry(const Texture* texture, const GeometryVertex* vertices, std::size_t vertexCount,
                       const int* indices, std::size_t indexCount) const {
        SDL_Texture* t = nullptr;
        if (texture != nullptr) {
            t = texture->m_texture;
            // Takes off any tint an earlier IssueTexture left on this texture, which would
            // otherwise multiply into the vertex colours.
            SDL_SetTextureColorMod(t, 255, 255, 255);
            SDL_SetTextureAlphaMod(t, 255);
        }
        std::vector<SDL_Vertex> sdl;
        sdl.reserve(vertexCount);
        for (std::size_t i = 0; i < vertexCount; ++i) {
            const GeometryVertex& v = vertices[i];
            sdl.push_back(SDL_Vertex{{v.x, v.y}, ToSdl(v.color), {v.u, v.v}});
        }
        SDL_SetRenderDrawBlendMode(renderer.get(), SDL_BLENDMODE_BLEND);
        if (SDL_RenderGeometry(renderer.get(), t, sdl.data(), static_cast<int>(sdl.size()), indices,
                               static_cast<int>(indexCount)) != 0) {
            Log::Error(kCategory, std::string("triangles not drawn: ") + SDL_GetError());
        }
    }

    void IssueClip(const SDL_Rect* clip) const { SDL_RenderSetClipRect(renderer.get(), clip); }

    // Performs one command. The record must be the one the command was added to, because a
    // Geometry command finds its vertices and indices there by offset. An absent source or clip
    // rectangle is passed on as null, which SDL reads as the whole texture or no clip.
    void Issue(const FrameRecord& record, const DrawCommand& c) const {
        switch (c.kind) {
        case DrawCommand::Kind::Clear:
            IssueClear(c.color);
            break;
        case DrawCommand::Kind::Fill:
            IssueFill(c.dst, c.color);
            break;
        case DrawCommand::Kind::Texture:
            IssueTexture(*c.texture, c.hasRect ? &c.rect : nullptr, c.dst, c.angle, c.color, c.flipX);
            break;
        case DrawCommand::Kind::Geometry:
            IssueGeometry(c.texture.get(), record.vertices.data() + c.firstVertex, c.vertexCount,
                          record.indices.data() + c.firstIndex, c.indexCount);
            break;
        case DrawCommand::Kind::Clip:
            IssueClip(c.hasRect ? &c.rect : nullptr);
            break;
        }
    }

    // Keeps the draw for the comparison at the end of the frame; draws it now when not deferred.
    void Record(DrawCommand command) {
        current.commands.push_back(std::move(command));
        if (drawingThrough) {
            // Drawn from the stored copy, since the parameter has been moved from. For triangles
            // the vertices must already be in the record at this point, which is why DrawGeometry
            // appends them before it calls Record.
            Issue(current, current.commands.back());
        }
    }

    // Draws what the frame recorded so far and the rest as it comes; the frame will be presented.
    void DrawThrough() {
        // Makes a second call harmless: once the flag is set nothing is replayed, so translucent
        // draws are not blended twice.
        if (!Deferred()) {
            return;
        }
        // Replays in recording order, clips among the draws, and only then sets the flag that
        // makes Record draw directly, so nothing is skipped or reordered.
        for (const DrawCommand& c : current.commands) {
            Issue(current, c);
        }
        drawingThrough = true;
    }

    // Expects window coordinates as SDL reports them for the mouse, not physical pixels, and so
    // asks for the window size and not the renderer's output size. A point on the bars gives
    // coordinates outside the game, below 0 or past its width or height; they are passed on
    // unclamped.
    void ToGame(float windowX, float windowY, InputEvent& event) const {
        int ww = 0;
        int wh = 0;
        SDL_GetWindowSize(window.get(), &ww, &wh);
        const Letterbox box = Letterbox::Fit(options.width, options.height, ww, wh);
        event.x = box.ToGameX(windowX);
        event.y = box.ToGameY(windowY);
    }

    // The largest window of the game's shape that fits the usable part of the window's screen (without the
    // task bars), frame included, centred on that part.
    void FitWindowToScreen() const {
        SDL_Window* w = window.get();
        // A display index below 0 means SDL could not tell, and the first display is used.
        const int display = std::max(0, SDL_GetWindowDisplayIndex(w));
        SDL_Rect usable{};
        if (SDL_GetDisplayUsableBounds(display, &usable) != 0) {
            Log::Warning(kCategory,
                         std::string("screen size unknown, window stays at the game's size: ") + SDL_GetError());
            return;
        }
        int top = 0;
        int left = 0;
        int bottom = 0;
        int right = 0;
        if (SDL_GetWindowBordersSize(w, &top, &left, &bottom, &right) != 0) {
            // Borders that cannot be read count as 0, after which the title bar guess still
            // applies to the top.
            top = left = bottom = right = 0;
        }
        // A window not yet shown may not know its frame; keep room for a title bar so the bottom stays visible.
        constexpr int kTitleBarGuess = 32;
        top = std::max(top, kTitleBarGuess);
        // A 720x1280 game on a usable 1920x1040 with unknown borders has 1920x1008 left under the
        // guessed bar. The window becomes 567x1008, placed at x (1920 - 567) / 2 = 676 and y 32
        // within the usable part.
        const Letterbox::Size size =
            Letterbox::LargestWindow(options.width, options.height, usable.w - left - right, usable.h - top - bottom);
        SDL_SetWindowSize(w, size.w, size.h);
        SDL_SetWindowPosition(w, usable.x + left + (usable.w - left - right - size.w) / 2,
                              usable.y + top + (usable.h - top - bottom - size.h) / 2);
        Log::Debug(kCategory, "window " + std::to_string(size.w) + "x" + std::to_string(size.h) + " on a usable " +
                                  std::to_string(usable.w) + "x" + std::to_string(usable.h));
    }

    // Full screen at the desktop's resolution and back, as a phone game fills its screen.
    void ToggleFullScreen() const {
        SDL_Window* w = window.get();
        const bool full = (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        if (SDL_SetWindowFullscreen(w, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
            Log::Warning(kCategory, std::string("full screen could not be switched: ") + SDL_GetError());
        }
    }

    // Turns SDL's finger ids, which can be any number, into small ids from 1 up. If two fingers
    // hold 1 and 2 and the first lifts, the next new finger gets 1 while the second keeps 2. With
    // create false an unknown finger gives -1, so a move or lift without its press can be ignored.
    int PointerFor(SDL_FingerID finger, bool create) {
        for (std::size_t i = 0; i < fingers.size(); ++i) {
            if (fingers[i] == finger) {
                return static_cast<int>(i) + 1;
            }
        }
        if (!create) {
            return -1;
        }
        // Reuse a freed slot so ids stay small.
        for (std::size_t i = 0; i < fingers.size(); ++i) {
            if (fingers[i] == -1) {
                fingers[i] = finger;
                return static_cast<int>(i) + 1;
            }
        }
        fingers.push_back(finger);
        return static_cast<int>(fingers.size());
    }
};

// Starts the libraries, then builds either the headless surface and software renderer or the
// window, its renderer and the frame texture. Each failure is logged, copied to error when that is
// not null, and ends in nullptr; whatever was made by then is released by Impl's destructor.
std::unique_ptr<Renderer> Renderer::Create(const RendererOptions& options, std::string* error) {
    auto fail = [&](std::string why) -> std::unique_ptr<Renderer> {
        Log::Error(kCategory, why);
        if (error != nullptr) {
            *error = std::move(why);
        }
        return nullptr;
    };
    if (options.width <= 0 || options.height <= 0) {
        return fail("renderer size must be positive");
    }
    auto impl = std::make_unique<Impl>();
    impl->options = options;
    std::string why;
    impl->ttf = SdlLease::Acquire(SdlLibrary::Ttf, &why);
    if (!impl->ttf.Held()) {
        return fail("SDL2_ttf did not start: " + why);
    }
    impl->image = SdlLease::Acquire(SdlLibrary::Image, &why);
    if (!impl->image.Held()) {
        return fail("SDL2_image did not start: " + why);
    }

    if (options.headless) {
        impl->surface.reset(
            SDL_CreateRGBSurfaceWithFormat(0, options.width, options.height, 32, SDL_PIXELFORMAT_RGBA32));
        if (!impl->surface) {
            return fail(std::string("headless surface: ") + SDL_GetError());
        }
        // The software renderer draws into the surface's own pixels, so the surface has to outlive
        // it.
        impl->renderer.reset(SDL_CreateSoftwareRenderer(impl->surface.get()));
        if (!impl->renderer) {
            return fail(std::string("software renderer: ") + SDL_GetError());
        }
    } else {
        impl->video = SdlLease::Acquire(SdlLibrary::Video, &why);
        if (!impl->video.Held()) {
            return fail("SDL video did not start: " + why);
        }
        SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
        // Made hidden, sized to the screen once its frame is known, then shown.
        impl->window.reset(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                            options.width, options.height,
                                            SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN));
        if (!impl->window) {
            return fail(std::string("window: ") + SDL_GetError());
        }
        // Done while the window is hidden, so the user does not see it jump or change size.
        impl->FitWindowToScreen();
        SDL_ShowWindow(impl->window.get());
        // Typed text reaches the focused input field as text events.
        SDL_StartTextInput();
        const Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
        const Uint32 attempts[] = {SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | vsync,
                                   SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE | vsync,
                                   SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE};
        // Tries hardware first, then software, then software without vsync. A renderer counts only
        // if it can also make the frame texture to draw into; otherwise it is dropped and the next
        // flags are tried.
        for (const Uint32 flags : attempts) {
            impl->renderer.reset(SDL_CreateRenderer(impl->window.get(), -1, flags));
            if (impl->renderer) {
                impl->frame.reset(SDL_CreateTexture(impl->renderer.get(), SDL_PIXELFORMAT_RGBA32,
                                                    SDL_TEXTUREACCESS_TARGET, options.width, options.height));
            }
            if (impl->frame) {
                break;
            }
            // Read before the renderer is destroyed, because later SDL calls may replace the
            // message.
            why = SDL_GetError();
            impl->renderer.reset();
            Log::Warning(kCategory, "renderer with flags " + std::to_string(flags) + " unusable: " + why);
        }
        if (!impl->frame) {
            return fail("no renderer for the window: " + why);
        }
        SDL_SetTextureScaleMode(impl->frame.get(), SDL_ScaleModeLinear);
        // The frame texture stays the render target from here on, between frames too; EndFrame
        // leaves it only while it fills the window.
        SDL_SetRenderTarget(impl->renderer.get(), impl->frame.get());
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(impl->renderer.get(), &info);
        Log::Debug(kCategory, std::string("window renderer: ") + (info.name != nullptr ? info.name : "?"));
    }
    return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

Renderer::Renderer(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
Renderer::~Renderer() = default;

int Renderer::Width() const noexcept {
    return m_impl->options.width;
}
int Renderer::Height() const noexcept {
    return m_impl->options.height;
}
bool Renderer::IsHeadless() const noexcept {
    return m_impl->options.headless;
}

// Starts a frame. In window mode nothing is drawn yet: the clear is recorded like any other draw.
// Headless it happens at once.
void Renderer::BeginFrame(Color clear) {
    m_impl->inFrame = true;
    m_impl->drawingThrough = false;
    m_impl->current.Clear();
    // Also lifts an empty clip left from before, which would make the draws of this frame vanish.
    // As inFrame is already set, in window mode this becomes the first command, and every recorded
    // frame begins from the same clip.
    SetClip(nullptr);
    if (m_impl->Recording()) {
        DrawCommand c;
        c.kind = DrawCommand::Kind::Clear;
        c.color = clear;
        m_impl->Record(std::move(c));
        return;
    }
    m_impl->IssueClear(clear);
}

// Ends a frame and decides whether it is shown. Headless it flushes SDL's queued draws to the
// surface and counts every frame. In window mode an unchanged frame is neither drawn nor counted,
// so two equal frames in a row raise PresentedFrames by one, unless something asked for a new
// present.
void Renderer::EndFrame() {
    SDL_Renderer* r = m_impl->renderer.get();
    SetClip(nullptr);
    if (!m_impl->frame) {
        m_impl->inFrame = false;
        SDL_RenderFlush(r);
        ++m_impl->presentCount;
        return;
    }
    Impl& impl = *m_impl;
    // A frame read mid-way has already been drawn into the frame texture, so it is presented even
    // when its commands match. Cheap flags come first; the vectors are compared only when they
    // leave the question open.
    const bool unchanged =
        !impl.drawingThrough && !impl.mustPresent && impl.havePresented && impl.current == impl.presented;
    if (unchanged) {
        // The frame texture and the window still hold this very picture.
        impl.inFrame = false;
        impl.current.Clear();
        return;
    }
    impl.DrawThrough();
    impl.inFrame = false;
    impl.drawingThrough = false;
    // The new record becomes the one to compare with. The older one, now in current, is cleared,
    // which releases its textures and leaves its memory for the next frame.
    std::swap(impl.current, impl.presented);
    impl.current.Clear();
    impl.havePresented = true;
    impl.mustPresent = false;

    // From here on the window is the target. The black clear gives the bars their colour and
    // covers the whole window, since its old contents are undefined after a present.
    SDL_SetRenderTarget(r, nullptr);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    int ow = 0;
    int oh = 0;
    // Must follow the switch to the window, because with a texture as target SDL reports that
    // texture's size. The answer is in physical pixels, which can outnumber the window's own units
    // on high-density screens.
    SDL_GetRendererOutputSize(r, &ow, &oh);
    const Letterbox box = Letterbox::Fit(Width(), Height(), ow, oh);
    const SDL_FRect dst{box.x, box.y, static_cast<float>(Width()) * box.scale,
                        static_cast<float>(Height()) * box.scale};
    SDL_RenderCopyF(r, m_impl->frame.get(), nullptr, &dst);
    SDL_RenderPresent(r);
    ++impl.presentCount;
    // Back to the frame texture, so that ReadPixels between frames reads the game's picture,
    // without bars and at its own size, and the next frame is drawn there.
    SDL_SetRenderTarget(r, m_impl->frame.get());
}

// Makes the next EndFrame present even if its draws equal the last frame's. It draws nothing by
// itself.
void Renderer::Invalidate() noexcept {
    m_impl->mustPresent = true;
}

std::uint64_t Renderer::PresentedFrames() const noexcept {
    return m_impl->presentCount;
}

// Returns Width * Height * 4 bytes, R, G, B, A per pixel, rows without padding: 3,686,400 bytes
// for 720x1280. Empty means failure. Called inside a frame it first draws what was recorded, so
// the result shows the draws made so far, and that frame will then be presented even if unchanged.
std::vector<std::uint8_t> Renderer::ReadPixels() const {
    m_impl->DrawThrough();
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(Width()) * static_cast<std::size_t>(Height()) * 4);
    const SDL_Rect all{0, 0, Width(), Height()};
    if (SDL_RenderReadPixels(m_impl->renderer.get(), &all, SDL_PIXELFORMAT_RGBA32, pixels.data(), Width() * 4) != 0) {
        Log::Error(kCategory, std::string("reading the frame failed: ") + SDL_GetError());
        return {};
    }
    return pixels;
}

bool Renderer::SaveScreenshot(const std::filesystem::path& file) const {
    // Between frames the target holds the last complete picture; within one it would hold only the
    // part drawn so far.
    if (m_impl->inFrame) {
        Log::Error(kCategory, "screenshot refused: a frame is being drawn (" + file.string() + ")");
        return false;
    }
    std::vector<std::uint8_t> pixels = ReadPixels();
    if (pixels.empty()) {
        return false;
    }
    std::string why;
    if (!WritePngFile(file, pixels.data(), Width(), Height(), Width() * 4, &why)) {
        Log::Error(kCategory, "screenshot " + file.string() + " not written: " + why);
        return false;
    }
    return true;
}

// Does nothing without a window. The flag is set first, so the next frame is presented at the new
// size even when its draws are the same.
void Renderer::ToggleFullScreen() {
    if (m_impl->window) {
        m_impl->mustPresent = true;
        m_impl->ToggleFullScreen();
    }
}

bool Renderer::IsFullScreen() const {
    // The desktop flag includes the bit of plain full screen, so testing for any bit matches both
    // kinds.
    return m_impl->window && (SDL_GetWindowFlags(m_impl->window.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

// Both pointers must be valid, as they are written unconditionally. Headless the size is 0x0. It
// is in window units, the same that ToGame works with.
void Renderer::WindowSize(int* w, int* h) const {
    *w = *h = 0;
    if (m_impl->window) {
        SDL_GetWindowSize(m_impl->window.get(), w, h);
    }
}

// A headless renderer counts as shown. A window does unless it is hidden or minimised; being
// covered by another window does not change the answer.
bool Renderer::IsShown() const noexcept {
    if (!m_impl->window) {
        return true;
    }
    return (SDL_GetWindowFlags(m_impl->window.get()) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) == 0;
}

// Returns at once when headless, so a loop that relies on this wait for its pace would spin there.
void Renderer::WaitForEvents(int timeoutMs) {
    if (!m_impl->window) {
        return;
    }
    // Leaves the event in the queue for the next PollEvents.
    SDL_WaitEventTimeout(nullptr, timeoutMs);
}

// Empties SDL's queue and appends to out, which is not cleared first. In the switch, break passes
// the event on and continue swallows it, as for repeats, duplicates and events that only concern
// the renderer.
void Renderer::PollEvents(std::vector<InputEvent>& out) {
    if (!m_impl->window) {
        return;
    }
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        InputEvent event;
        switch (e.type) {
        case SDL_QUIT:
            event.type = InputEvent::Type::Quit;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            event.type = InputEvent::Type::Paused;
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            event.type = InputEvent::Type::Resumed;
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            // The frame texture may have lost its picture.
            m_impl->mustPresent = true;
            continue;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_RESIZED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_RESTORED:
                // The window's picture was lost or has to be scaled anew.
                m_impl->mustPresent = true;
                break;
            default:
                break;
            }
            // Of the window events only a change of focus reaches the caller; those handled above
            // have done their work by setting mustPresent.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                event.type = InputEvent::Type::FocusGained;
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                event.type = InputEvent::Type::FocusLost;
            } else {
                continue;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Alt+Enter is turned into the same key as F11, so both take the path below. The
            // switch happens here on the press, and the event still goes to the caller, who must
            // not toggle a second time.
            const bool altEnter = e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT) != 0;
            event.key = altEnter ? Key::FullScreen : TranslateKey(e.key.keysym.sym);
            // A held Backspace keeps deleting; other keys act once per press.
            if (e.key.repeat != 0 && event.key != Key::Backspace) {
                continue;
            }
            event.type = e.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
            if (event.key == Key::FullScreen && e.type == SDL_KEYDOWN) {
                ToggleFullScreen();
            }
            break;
        }
        case SDL_TEXTINPUT:
            event.type = InputEvent::Type::Text;
            event.text = e.text.text;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches arrive as finger events too; the copies SDL makes as mouse events would double them.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) {
                continue;
            }
            event.type = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp;
            m_impl->ToGame(static_cast<float>(e.button.x), static_cast<float>(e.button.y), event);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) {
                continue;
            }
            event.type = InputEvent::Type::PointerMove;
            m_impl->ToGame(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), event);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            // The counterpart of the mouse check above: SDL can also make touches out of mouse
            // input, and those would double the clicks.
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) {
                continue;
            }
            // Only a press may claim a slot. A move or lift of a finger that was never seen going
            // down gets -1 and is dropped.
            const int id = m_impl->PointerFor(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) {
                continue;
            }
            event.pointerId = id;
            event.type = e.type == SDL_FINGERDOWN ? InputEvent::Type::PointerDown
                         : e.type == SDL_FINGERUP ? InputEvent::Type::PointerUp
                                                  : InputEvent::Type::PointerMove;
            if (e.type == SDL_FINGERUP) {
                // The slot is freed after its id went into the event, so the lift still carries
                // the id of its press.
                m_impl->fingers[static_cast<std::size_t>(id - 1)] = -1;
            }
            int ww = 0;
            int wh = 0;
            SDL_GetWindowSize(m_impl->window.get(), &ww, &wh);
            // SDL gives finger positions as fractions of the window, 0 to 1, so they are scaled to
            // window units first: 0.5 across a 600 wide window is 300.
            m_impl->ToGame(e.tfinger.x * static_cast<float>(ww), e.tfinger.y * static_cast<float>(wh), event);
            break;
        }
        default:
            continue;
        }
        out.push_back(event);
    }
}

// The pattern shared by the drawing methods: nothing under an empty clip, a recorded command
// inside a window frame, and otherwise a direct draw.
void Renderer::FillRect(const RectF& rect, Color color) {
    if (m_impl->clipEmpty) {
        return;
    }
    const SDL_FRect sdlRect = ToSdl(rect);
    if (m_impl->Recording()) {
        DrawCommand c;
        c.kind = DrawCommand::Kind::Fill;
        c.dst = sdlRect;
        c.color = color;
        m_impl->Record(std::move(c));
        return;
    }
    m_impl->IssueFill(sdlRect, color);
}

void Renderer::DrawTexture(const Texture& texture, const RectF* src, const RectF& dst, float angleDegrees, Color tint,
                           bool flipX) {
    // An SDL texture works only with the renderer that made it. The warning comes once per
    // renderer, as this could otherwise fill the log in every frame.
    if (!Owns(texture)) {
        if (!m_impl->warnedForeignTexture) {
            m_impl->warnedForeignTexture = true;
            Log::Warning(kCategory, "a texture of another renderer is not drawn");
        }
        return;
    }
    if (m_impl->clipEmpty) {
        return;
    }
    SDL_Rect srcRect{};
    if (src != nullptr) {
        srcRect = ToSdlRounded(*src);
    }
    const SDL_FRect dstRect = ToSdl(dst);
    if (m_impl->Recording()) {
        DrawCommand c;
        c.kind = DrawCommand::Kind::Texture;
        // The command shares ownership, so the caller may drop the texture before EndFrame draws
        // it. This needs a texture managed by a shared_ptr, as those from Wrap are.
        c.texture = texture.shared_from_this();
        c.hasRect = src != nullptr;
        c.rect = srcRect;
        c.dst = dstRect;
        c.angle = angleDegrees;
        c.color = tint;
        c.flipX = flipX;
        m_impl->Record(std::move(c));
        return;
    }
    m_impl->IssueTexture(texture, src != nullptr ? &srcRect : nullptr, dstRect, angleDegrees, tint, flipX);
}

// Null lifts the clip. The rectangle is rounded by its edges, so one 0.2 px wide may round to no
// width and count as empty. An empty clip is not recorded, because the draws under it are not
// recorded either.
void Renderer::SetClip(const RectF* clip) {
    SDL_Rect rect{};
    if (clip != nullptr) {
        rect = ToSdlRounded(*clip);
    }
    // SDL may read an empty clip rectangle as no clip at all, so an empty clip is kept here and drawing skipped.
    m_impl->clipEmpty = clip != nullptr && (rect.w <= 0 || rect.h <= 0);
    if (m_impl->clipEmpty) {
        return;
    }
    if (m_impl->Recording()) {
        DrawCommand c;
        c.kind = DrawCommand::Kind::Clip;
        c.hasRect = clip != nullptr;
        c.rect = rect;
        m_impl->Record(std::move(c));
        return;
    }
    m_impl->IssueClip(clip != nullptr ? &rect : nullptr);
}

// The one place where an SDL texture becomes a Texture. It sets alpha blending and smooth scaling,
// so textures behave alike whichever method made them, and ties the result to this renderer's
// alive token.
std::shared_ptr<Texture> Renderer::Wrap(SDL_Texture* texture) {
    int w = 0;
    int h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return std::shared_ptr<Texture>(new Texture(texture, w, h, m_impl->alive));
}

bool Renderer::Owns(const Texture& texture) const {
    const std::weak_ptr<const void> mine = m_impl->alive;
    // Neither pointer ordering before the other means that both share one control block, hence one
    // renderer. This compares ownership and not addresses, so a new renderer at an old one's
    // address is not mistaken for it.
    return !texture.m_owner.owner_before(mine) && !mine.owner_before(texture.m_owner) && !texture.m_owner.expired();
}

// Expects w * h pixels without row padding, bytes R, G, B, A in memory. Null pixels give a fully
// transparent texture, because SDL leaves the contents of a new one undefined. Returns null after
// logging when the size is not positive or SDL fails.
std::shared_ptr<Texture> Renderer::CreateTexture(int w, int h, const std::uint32_t* rgbaPixels) {
    if (w <= 0 || h <= 0) {
        Log::Error(kCategory, "texture size must be positive, got " + std::to_string(w) + "x" + std::to_string(h));
        return nullptr;
    }
    SDL_Texture* texture =
        SDL_CreateTexture(m_impl->renderer.get(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (texture == nullptr) {
        Log::Error(kCategory, std::string("texture not created: ") + SDL_GetError());
        return nullptr;
    }
    std::shared_ptr<Texture> result = Wrap(texture);
    // Declared outside the if because rgbaPixels may point into it until the alpha scan below is
    // done.
    std::vector<std::uint32_t> clear;
    if (rgbaPixels == nullptr) {
        clear.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
        rgbaPixels = clear.data();
    }
    if (SDL_UpdateTexture(texture, nullptr, rgbaPixels, w * 4) != 0) {
        Log::Error(kCategory, std::string("texture pixels not uploaded: ") + SDL_GetError());
        return nullptr;
    }
    // Alpha is the fourth byte of each pixel in memory.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(rgbaPixels);
    const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    bool opaque = true;
    // Stops at the first pixel that is not fully opaque, so only an opaque picture is scanned to
    // the end.
    for (std::size_t i = 0; i < count && opaque; ++i) {
        opaque = bytes[i * 4 + 3] == 255;
    }
    result->m_opaque = opaque;
    return result;
}

std::shared_ptr<Texture> Renderer::LoadTexture(const std::filesystem::path& png) {
    const SdlPtr<SDL_Surface> surface(IMG_Load(png.string().c_str()));
    if (!surface) {
        Log::Error(kCategory, "image " + png.string() + " not loaded: " + IMG_GetError());
        return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(m_impl->renderer.get(), surface.get());
    if (texture == nullptr) {
        Log::Error(kCategory, "image " + png.string() + " not made a texture: " + SDL_GetError());
        return nullptr;
    }
    return Wrap(texture);
}

std::shared_ptr<Font> Renderer::LoadFont(const std::filesystem::path& ttf, int pointSize, int faceIndex) {
    // Normalising makes fonts/./a.ttf and fonts/a.ttf one entry. It works on the text of the path
    // alone, so a relative and an absolute path to one file remain two.
    auto key = std::make_tuple(ttf.lexically_normal().string(), pointSize, faceIndex);
    if (const auto found = m_impl->fonts.find(key); found != m_impl->fonts.end()) {
        return found->second;
    }
    std::string why;
    std::shared_ptr<Font> font = Font::Open(ttf, pointSize, faceIndex, &why);
    if (!font) {
        Log::Error(kCategory, "font " + ttf.string() + " not opened: " + why);
        return nullptr;
    }
    // Only successful opens are kept, so a file that could not be opened is tried again at the
    // next call.
    m_impl->fonts.emplace(std::move(key), font);
    return font;
}

// Renders the string into a new texture at each call, with the colour baked in, so text that stays
// the same is best kept by the caller. Empty text gives null without a log entry; a failure gives
// null with one. The font is shared, and its style is left as this call set it.
std::shared_ptr<Texture> Renderer::RenderText(Font& font, std::string_view utf8, Color color, const TextStyle& style) {
    if (utf8.empty()) {
        return nullptr;
    }
    // Must come before the first RenderLine, since it also sets the face to the style without an
    // outline.
    const std::string text = font.ForShaping(style, utf8);
    SdlPtr<SDL_Surface> surface = RenderLine(font.Handle(), text, color, style.wrapWidth);
    if (surface && style.outline > 0) {
        // Switches the face to the outlined style for the second pass. The text is the one already
        // prepared for shaping, so both passes draw the same string.
        font.Apply(style, utf8);
        // An outline adds its width on both sides, so the wrap limit grows as much to keep the
        // line breaks alike: 300 with an outline of 2 becomes 304.
        const int wrap = style.wrapWidth > 0 ? style.wrapWidth + 2 * style.outline : 0;
        SdlPtr<SDL_Surface> outline = RenderLine(font.Handle(), text, style.outlineColor, wrap);
        // If the silhouette fails, the plain fill is still used, so the text appears without its
        // outline.
        if (outline) {
            // The grown silhouette is outline px larger on every side; the glyphs go on top of it.
            SDL_Rect at{style.outline, style.outline, surface->w, surface->h};
            SDL_SetSurfaceBlendMode(surface.get(), SDL_BLENDMODE_BLEND);
            SDL_BlitSurface(surface.get(), nullptr, outline.get(), &at);
            surface = std::move(outline);
        }
    }
    if (!surface) {
        Log::Error(kCategory, "text \"" + text + "\" not drawn: " + TTF_GetError());
        return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(m_impl->renderer.get(), surface.get());
    if (texture == nullptr) {
        Log::Error(kCategory, std::string("text texture not created: ") + SDL_GetError());
        return nullptr;
    }
    return Wrap(texture);
}

// Draws a list of triangles, three indices each, counted from the start of vertices. Too few
// indices, no vertices or an empty clip draw nothing.
void Renderer::DrawGeometry(const Texture* texture, const std::vector<GeometryVertex>& vertices,
                            const std::vector<int>& indices) {
    if (vertices.empty() || indices.size() < 3 || m_impl->clipEmpty) {
        return;
    }
    if (texture != nullptr && !Owns(*texture)) {
        if (!m_impl->warnedForeignTexture) {
            m_impl->warnedForeignTexture = true;
            Log::Warning(kCategory, "a texture of another renderer is not drawn");
        }
        return;
    }
    // Left-over indices that make no full triangle are ignored: of 8 the first 6 are used.
    const std::size_t whole = indices.size() - indices.size() % 3;
    // All indices are checked before anything is recorded or drawn, so one bad index drops the
    // whole call and SDL never reads past the vertices.
    for (std::size_t i = 0; i < whole; ++i) {
        if (indices[i] < 0 || static_cast<std::size_t>(indices[i]) >= vertices.size()) {
            Log::Error(kCategory,
                       "triangle index " + std::to_string(indices[i]) + " outside the vertices; nothing drawn");
            return;
        }
    }
    if (m_impl->Recording()) {
        FrameRecord& record = m_impl->current;
        DrawCommand c;
        c.kind = DrawCommand::Kind::Geometry;
        if (texture != nullptr) {
            c.texture = texture->shared_from_this();
        }
        // The offsets are taken before the insertions below. The indices are stored as given, not
        // shifted by firstVertex, since IssueGeometry receives a pointer to this draw's first
        // vertex.
        c.firstVertex = record.vertices.size();
        c.vertexCount = vertices.size();
        c.firstIndex = record.indices.size();
        c.indexCount = whole;
        record.vertices.insert(record.vertices.end(), vertices.begin(), vertices.end());
        record.indices.insert(record.indices.end(), indices.begin(), indices.begin() + static_cast<long>(whole));
        m_impl->Record(std::move(c));
        return;
    }
    m_impl->IssueGeometry(texture, vertices.data(), vertices.size(), indices.data(), whole);
}

// Draws each code point alone into its cell of one w x h picture, and with an outline the
// silhouettes into a second picture of the same layout. Both are white, so the colour can be given
// when they are drawn. Cells are in pixels of the picture; a code point without a cell, or a cell
// without a code point, is ignored.
GlyphAtlas Renderer::RenderGlyphAtlas(Font& font, std::u32string_view codepoints, const std::vector<RectF>& cells,
                                      int w, int h, const TextStyle& style) {
    GlyphAtlas atlas;
    if (w <= 0 || h <= 0 || codepoints.empty()) {
        return atlas;
    }
    const int outline = std::max(0, style.outline);
    const SdlPtr<SDL_Surface> body(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    SdlPtr<SDL_Surface> ring;
    if (outline > 0) {
        ring.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    }
    if (!body || (outline > 0 && !ring)) {
        Log::Error(kCategory, std::string("glyph picture not made: ") + SDL_GetError());
        return atlas;
    }
    // The fill must not have the outline, and single glyphs do not wrap; the ring style differs
    // from it only in the outline.
    TextStyle fillStyle = style;
    fillStyle.outline = 0;
    fillStyle.wrapWidth = 0;
    TextStyle ringStyle = fillStyle;
    ringStyle.outline = outline;
    const std::size_t n = std::min(codepoints.size(), cells.size());
    for (std::size_t i = 0; i < n; ++i) {
        const std::string one = EncodeUtf8(codepoints[i]);
        const SDL_Rect cell = ToSdlRounded(cells[i]);
        // Repeated for each glyph because the ring pass changes the face's outline, and because
        // script and direction can depend on the character.
        font.Apply(fillStyle, one);
        SdlPtr<SDL_Surface> glyph = RenderLine(font.Handle(), one, Color{255, 255, 255, 255}, 0);
        if (glyph) {
            // Copied as they are: the glyph's own alpha is the picture's.
            SDL_SetSurfaceBlendMode(glyph.get(), SDL_BLENDMODE_NONE);
            // The fill is moved in by the outline, so it loses that much room at the far edges.
            // With an outline of 2, a 40x50 cell at 100,0 takes the fill at 102,2, cut to 38x48,
            // and the silhouette at 100,0, cut to 40x50; laid over each other the two line up.
            SDL_Rect src{0, 0, std::min(glyph->w, cell.w - outline), std::min(glyph->h, cell.h - outline)};
            SDL_Rect at{cell.x + outline, cell.y + outline, src.w, src.h};
            SDL_BlitSurface(glyph.get(), &src, body.get(), &at);
        }
        if (ring) {
            font.Apply(ringStyle, one);
            SdlPtr<SDL_Surface> silhouette = RenderLine(font.Handle(), one, Color{255, 255, 255, 255}, 0);
            if (silhouette) {
                SDL_SetSurfaceBlendMode(silhouette.get(), SDL_BLENDMODE_NONE);
                SDL_Rect src{0, 0, std::min(silhouette->w, cell.w), std::min(silhouette->h, cell.h)};
                SDL_Rect at{cell.x, cell.y, src.w, src.h};
                SDL_BlitSurface(silhouette.get(), &src, ring.get(), &at);
            }
        }
    }
    auto upload = [this](SDL_Surface* surface) -> std::shared_ptr<Texture> {
        SDL_Texture* texture = SDL_CreateTextureFromSurface(m_impl->renderer.get(), surface);
        if (texture == nullptr) {
            Log::Error(kCategory, std::string("glyph texture not created: ") + SDL_GetError());
            return nullptr;
        }
        return Wrap(texture);
    };
    // Uploaded once all cells are filled. A failed upload leaves its own picture null and does not
    // stop the other, so the caller has to test each.
    atlas.body = upload(body.get());
    if (ring) {
        atlas.outline = upload(ring.get());
    }
    return atlas;
}

} // namespace Engine
