/*
 * Turns a JSON recipe into a canvas of premultiplied pixels. Draw makes a Session for one drawing;
 * its constructor merges the parameters, computes the variables and finds the named shapes, and
 * Run then draws the layers in list order. Values are read when a layer needs them: text is first
 * resolved for "$" parameters, then read as a number, colour or shape, and lengths are scaled from
 * game to output pixels on the way. A failure leaves as an ArtRecipeError that names the recipe,
 * the sprite and, where known, the place in the document.
 */
#include "platform/art/ArtRecipe.h"

#include "platform/art/GlyphRaster.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

namespace Engine {

// Rounds to the nearest pixel but never below 1: 22.5 game pixels at scale 2 give 45, and 0.2 at
// scale 1 gives 1 rather than an empty size.
int ArtPixels(float gamePixels, float scale) noexcept {
    return std::max(1, static_cast<int>(std::lround(gamePixels * scale)));
}

namespace {

using nlohmann::json;

// The largest sprite drawn is a full screen at 2x; these leave room and still bound every allocation.
constexpr int kMaxCanvas = 4096;
constexpr int kMaxTextSize = 1024;
constexpr int kMaxOutline = 256;

// One drawing of one recipe: its parameters, variables and where in the document it is, for messages.
class Session {
public:
    // The order matters: parameters are merged first, because the variables are computed from
    // them. The recipe, the request and the other arguments are held by reference, so they must
    // outlive the session.
    Session(const ArtRecipe& recipe, const ArtDrawRequest& request, GlyphRaster& glyphs,
            const std::map<std::string, ColorF, std::less<>>& palette,
            const ArtRecipeInterpreter::SpriteSource& sprites)
        : m_recipe(recipe), m_request(request), m_glyphs(glyphs), m_palette(palette), m_sprites(sprites),
          m_scale(request.scale) {
        if (!recipe.document.is_object()) {
            Fail("a recipe must be a JSON object");
        }
        m_params = json::object();
        if (const auto it = recipe.document.find("params"); it != recipe.document.end()) {
            if (!it->is_object()) {
                Fail("\"params\" must be an object");
            }
            m_params = *it;
        }
        if (!request.params.is_null()) {
            if (!request.params.is_object()) {
                Fail("the sprite's params must be an object");
            }
            // The sprite's parameters win over the recipe's defaults, each as a whole: with a
            // default r of 10 and a sprite's r of 14, 14 is used. An object value replaces the
            // default object and is not merged into it.
            for (const auto& [name, value] : request.params.items()) {
                m_params[name] = value;
            }
        }
        // The sprite's size in game pixels, for expressions such as "W/2". A numeric parameter or
        // a var of the same name replaces the value here, but not the canvas size.
        m_vars["W"] = request.width;
        m_vars["H"] = request.height;
        for (const auto& [name, value] : m_params.items()) {
            // Only plain numbers become variables. A parameter that holds text, even "W/2", can be
            // reached as "$name" but not by its bare name.
            if (value.is_number()) {
                m_vars[name] = value.get<float>();
            }
        }
        // Derived sizes, in order, each free to use the ones before it.
        if (const auto it = recipe.document.find("vars"); it != recipe.document.end()) {
            const Scope scope(*this, "vars");
            if (!it->is_array()) {
                Fail("\"vars\" must be a list of [name, value]");
            }
            for (const auto& var : *it) {
                if (!var.is_array() || var.size() != 2 || !var[0].is_string() || !IsName(var[0].get<std::string>())) {
                    Fail("a var is [name, value], not " + var.dump());
                }
                // With W at 200, ["pad", "W*0.1"] stores 20, and a later var may then say "pad*2".
                m_vars[var[0].get<std::string>()] = Number(var[1]);
            }
        }
        if (const auto it = recipe.document.find("shapes"); it != recipe.document.end()) {
            if (!it->is_object()) {
                Fail("\"shapes\" must be an object");
            }
            m_shapes = &*it;
        }
    }

    ArtCanvas Run() {
        ArtCanvas canvas(Pixels(m_request.width * m_scale, kMaxCanvas, "the canvas width"),
                         Pixels(m_request.height * m_scale, kMaxCanvas, "the canvas height"));
        const auto it = m_recipe.document.find("layers");
        if (it == m_recipe.document.end() || !it->is_array()) {
            Fail("\"layers\" must be a list");
        }
        const Scope scope(*this, "layers");
        DrawLayers(canvas, *it);
        return canvas;
    }

private:
    // Adds one part to the path that Fail prints and takes it off when the block ends, also when
    // an exception passes through. Scopes must nest, since the destructor removes whichever part
    // is last.
    struct Scope {
        Scope(const Session& s, std::string part) : session(s) { session.m_path.push_back(std::move(part)); }
        ~Scope() { session.m_path.pop_back(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        const Session& session;
    };

    // Joins the path for the message: the parts layers, [2] and fill become "layers[2].fill", as
    // an index gets no dot before it. The text is made before the throw unwinds the scopes and
    // empties the path.
    [[noreturn]] void Fail(const std::string& what) const {
        std::string where;
        for (const auto& part : m_path) {
            if (!where.empty() && part.front() != '[') {
                where += '.';
            }
            where += part;
        }
        throw ArtRecipeError("recipe \"" + m_recipe.name + "\" (sprite \"" + m_request.key + "\")" +
                             (where.empty() ? "" : " at " + where) + ": " + what);
    }

    // A size in output pixels, refused when it is not a number or beyond what any sprite needs: one bad
    // value must not become a gigabyte allocation.
    int Pixels(float value, int most, const char* what) const {
        // NaN is not greater than the limit either, so finiteness is tested on its own, and before
        // lround, which has no defined result for such values.
        if (!std::isfinite(value) || value > static_cast<float>(most)) {
            Fail(std::string(what) + " " + std::to_string(value) + " is beyond the " + std::to_string(most) +
                 " pixels allowed");
        }
        // Zero and negative sizes become 1, so what is built from the result is never empty.
        return std::max(1, static_cast<int>(std::lround(value)));
    }

    // Parameters: "$name" is the parameter's value; "$name" inside a longer text is replaced by its text.
    json Resolve(const json& value, int depth = 0) const {
        // The depth limit ends parameters that refer to themselves: past it the text comes back
        // with its "$" still in it. Lists and objects are returned as they are; their elements are
        // resolved by whoever reads them.
        if (!value.is_string() || depth > 8) {
            return value;
        }
        const std::string& text = value.get_ref<const std::string&>();
        if (text.find('$') == std::string::npos) {
            return value;
        }
        // A text that is nothing but "$name" keeps the parameter's own type, so a number, list or
        // object can be passed through it.
        if (text.front() == '$' && IsName(text.substr(1))) {
            const auto it = m_params.find(text.substr(1));
            if (it == m_params.end()) {
                Fail("unknown parameter \"" + text + "\"");
            }
            return Resolve(*it, depth + 1);
        }
        // Here the value is pasted in as text. With a as "1+2", "$a*2" becomes "1+2*2", which is 5
        // and not 6, so such a parameter needs its own brackets.
        std::string out;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] != '$') {
                out += text[i];
                continue;
            }
            std::size_t end = i + 1;
            while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_')) {
                ++end;
            }
            const std::string name = text.substr(i + 1, end - i - 1);
            const auto it = m_params.find(name);
            if (name.empty() || it == m_params.end()) {
                Fail("unknown parameter \"$" + name + "\"");
            }
            const json param = Resolve(*it, depth + 1);
            if (param.is_string()) {
                out += param.get<std::string>();
            } else if (param.is_number() || param.is_boolean()) {
                // Numbers are written without quotes: "W-$pad" with pad at -2 becomes "W--2",
                // which the expression reader takes as W plus 2.
                out += param.dump();
            } else {
                Fail("parameter \"$" + name + "\" cannot stand inside a text");
            }
            i = end - 1;
        }
        return out;
    }

    static bool IsName(const std::string& s) {
        return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
        });
    }

    // Gives nullptr for a missing key and also when `object` is no object, since find then returns
    // end. Callers test with it before using [], because [] on a const json must not be given a
    // missing key.
    const json* Member(const json& object, const char* key) const {
        const auto it = object.find(key);
        return it == object.end() ? nullptr : &*it;
    }

    const json& Required(const json& object, const char* key) const {
        const json* value = Member(object, key);
        if (value == nullptr) {
            Fail(std::string("\"") + key + "\" is missing");
        }
        return *value;
    }

    // False, zero, null, an empty text, "none" and "false" count as false; the rest is true,
    // including the text "0" and empty lists.
    bool Truthy(const json& raw) const {
        const json v = Resolve(raw);
        if (v.is_boolean()) {
            return v.get<bool>();
        }
        if (v.is_number()) {
            return v.get<double>() != 0;
        }
        if (v.is_string()) {
            const auto& s = v.get_ref<const std::string&>();
            return !s.empty() && s != "none" && s != "false";
        }
        return !v.is_null();
    }

    // --- numbers ------------------------------------------------------------------------------------------

    class Expression {
    public:
        // Sum calls Product, Product calls Unary and Unary calls Atom, so the tighter an operator
        // binds, the deeper it is read: "2+3*4" adds 2 to the finished product 12. The text is
        // only viewed and must outlive the object.
        Expression(const Session& s, std::string_view text) : m_s(s), m_text(text) {}
        float Evaluate() {
            const float v = Sum();
            Skip();
            // Sum stops at the first character it cannot use, so anything left over is an error:
            // "1e3" reads as 1 and then fails on "e3".
            if (m_at != m_text.size()) {
                Error("unexpected \"" + std::string(m_text.substr(m_at)) + "\"");
            }
            return v;
        }

    private:
        void Skip() {
            while (m_at < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_at]))) {
                ++m_at;
            }
        }
        // Consumes `c` when it comes next, spaces aside. On a miss only the spaces are passed, so
        // the caller can try another character.
        bool Eat(char c) {
            Skip();
            if (m_at < m_text.size() && m_text[m_at] == c) {
                ++m_at;
                return true;
            }
            return false;
        }
        [[noreturn]] void Error(const std::string& why) const {
            m_s.Fail("in \"" + std::string(m_text) + "\": " + why);
        }
        float Sum() {
            float v = Product();
            for (;;) {
                if (Eat('+')) {
                    v += Product();
                } else if (Eat('-')) {
                    v -= Product();
                } else {
                    return v;
                }
            }
        }
        float Product() {
            float v = Unary();
            for (;;) {
                if (Eat('*')) {
                    v *= Unary();
                } else if (Eat('/')) {
                    const float d = Unary();
                    if (d == 0) {
                        Error("division by zero");
                    }
                    v /= d;
                } else {
                    return v;
                }
            }
        }
        // Calls itself, so signs may be stacked, and sits below Product, so "2*-3" needs no
        // brackets.
        float Unary() {
            if (Eat('-')) {
                return -Unary();
            }
            if (Eat('+')) {
                return Unary();
            }
            return Atom();
        }
        // Reads one value: a bracketed sum, a number, min or max of two sums, or a variable. Each
        // branch moves m_at past what it took.
        float Atom() {
            Skip();
            if (Eat('(')) {
                const float v = Sum();
                if (!Eat(')')) {
                    Error("missing \")\"");
                }
                return v;
            }
            if (m_at >= m_text.size()) {
                Error("a number is missing");
            }
            const char c = m_text[m_at];
            if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') {
                std::size_t end = m_at;
                while (end < m_text.size() &&
                       (std::isdigit(static_cast<unsigned char>(m_text[end])) || m_text[end] == '.')) {
                    ++end;
                }
                const std::string number(m_text.substr(m_at, end - m_at));
                m_at = end;
                try {
                    return std::stof(number);
                } catch (const std::exception&) {
                    Error("bad number \"" + number + "\"");
                }
            }
            if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
                std::size_t end = m_at;
                while (end < m_text.size() &&
                       (std::isalnum(static_cast<unsigned char>(m_text[end])) || m_text[end] == '_')) {
                    ++end;
                }
                const std::string name(m_text.substr(m_at, end - m_at));
                m_at = end;
                // Tested before the variables, so a variable called min or max cannot be read.
                if (name == "min" || name == "max") {
                    if (!Eat('(')) {
                        Error(name + " needs \"(\"");
                    }
                    const float a = Sum();
                    if (!Eat(',')) {
                        Error(name + " needs two values");
                    }
                    const float b = Sum();
                    if (!Eat(')')) {
                        Error("missing \")\"");
                    }
                    return name == "min" ? std::min(a, b) : std::max(a, b);
                }
                const auto it = m_s.m_vars.find(name);
                if (it == m_s.m_vars.end()) {
                    Error("unknown name \"" + name + "\"");
                }
                return it->second;
            }
            Error(std::string("unexpected \"") + c + "\"");
        }

        const Session& m_s;
        std::string_view m_text;
        std::size_t m_at = 0;
    };

    // A plain number (ratios, angles, opacities): not scaled.
    float Number(const json& raw) const {
        const json v = Resolve(raw);
        if (v.is_number()) {
            return v.get<float>();
        }
        if (v.is_string()) {
            const std::string text = v.get<std::string>();
            return Expression(*this, text).Evaluate();
        }
        Fail("a number was expected, not " + v.dump());
    }
    float Number(const json& object, const char* key, float fallback) const {
        const json* v = Member(object, key);
        if (v == nullptr) {
            return fallback;
        }
        const Scope scope(*this, key);
        return Number(*v);
    }
    // A length in game pixels, in output pixels.
    float Length(const json& raw) const { return Number(raw) * m_scale; }
    // The fallback is in game pixels as well, since it is scaled like a given value: a fallback of
    // 2 at scale 2 is 4 output pixels.
    float Length(const json& object, const char* key, float fallback) const {
        return Number(object, key, fallback) * m_scale;
    }
    Vec2 Pair(const json& raw) const {
        const json v = Resolve(raw);
        if (!v.is_array() || v.size() != 2) {
            Fail("a pair [x, y] was expected, not " + v.dump());
        }
        return {Number(v[0]), Number(v[1])};
    }
    Vec2 Point(const json& raw) const {
        const Vec2 p = Pair(raw);
        return {p.x * m_scale, p.y * m_scale};
    }
    // `fallbackGame` is in game pixels; an already scaled point passed here would be scaled twice.
    Vec2 Point(const json& object, const char* key, Vec2 fallbackGame) const {
        const json* v = Member(object, key);
        if (v == nullptr) {
            return {fallbackGame.x * m_scale, fallbackGame.y * m_scale};
        }
        const Scope scope(*this, key);
        return Point(*v);
    }
    Vec2 Centre() const { return {m_request.width / 2, m_request.height / 2}; }
    // Edges soften over at least one output pixel.
    float Feather(const json& object) const { return std::max(1.0f, Length(object, "feather", 0)); }

    // --- colours and paints -------------------------------------------------------------------------------

    ColorF Colour(const json& raw) const {
        // Takes a text or an object that changes another colour. In a text, "@name" looks in the
        // palette, and words other than "none" and "transparent" go to ColorF::Parse.
        const json v = Resolve(raw);
        if (v.is_string()) {
            const std::string text = v.get<std::string>();
            if (text == "none" || text == "transparent") {
                return {0, 0, 0, 0};
            }
            if (!text.empty() && text.front() == '@') {
                const auto it = m_palette.find(std::string_view(text).substr(1));
                if (it == m_palette.end()) {
                    Fail("the palette has no colour \"" + text.substr(1) + "\"");
                }
                return it->second;
            }
            if (const auto c = ColorF::Parse(text)) {
                return *c;
            }
            Fail("not a colour: \"" + text + "\"");
        }
        if (v.is_object()) {
            // The base colour may itself be such an object. The changes are applied in the fixed
            // order below, whatever their order in the recipe.
            ColorF c = Colour(Required(v, "color"));
            if (const json* t = Member(v, "greyer")) {
                c = c.Greyer(Number(*t));
            }
            if (const json* t = Member(v, "lighter")) {
                c = c.Lighter(Number(*t));
            }
            if (const json* t = Member(v, "darker")) {
                c = c.Darker(Number(*t));
            }
            if (const json* t = Member(v, "mix")) {
                const json m = Resolve(*t);
                if (!m.is_array() || m.size() != 2) {
                    Fail("\"mix\" takes [colour, amount]");
                }
                c = ColorF::Mix(c, Colour(m[0]), Number(m[1]));
            }
            if (const json* t = Member(v, "alpha")) {
                // Multiplies what the colour already has: a base alpha of 0.5 with 0.5 here gives
                // 0.25.
                c.a *= Number(*t);
            }
            return c;
        }
        Fail("a colour was expected, not " + v.dump());
    }

    std::vector<ColorStop> Stops(const json& object) const {
        const Scope scope(*this, "stops");
        const json v = Resolve(Required(object, "stops"));
        if (!v.is_array() || v.empty()) {
            Fail("a list of [at, colour] stops was expected");
        }
        std::vector<ColorStop> stops;
        for (const auto& stop : v) {
            if (!stop.is_array() || stop.size() != 2) {
                Fail("a stop is [at, colour], not " + stop.dump());
            }
            stops.push_back({Number(stop[0]), Colour(stop[1])});
        }
        return stops;
    }

    // Gradient points lie on the canvas, not in the shape's own box, so two shapes with the same
    // paint show parts of one gradient. A linear one runs from the top to the bottom of the sprite
    // unless told otherwise. Anything without "linear" or "radial" is read as a solid colour.
    ArtPaint Paint(const json& raw) const {
        const json v = Resolve(raw);
        if (v.is_object() && v.contains("linear")) {
            const Scope scope(*this, "linear");
            const json& g = v["linear"];
            return ArtPaint::Linear(Point(g, "from", {0, 0}), Point(g, "to", {0, m_request.height}), Stops(g));
        }
        if (v.is_object() && v.contains("radial")) {
            const Scope scope(*this, "radial");
            const json& g = v["radial"];
            return ArtPaint::Radial(Point(g, "c", Centre()), Length(Required(g, "r")), Stops(g),
                                    Number(g, "squash", 1));
        }
        return Colour(v);
    }

    // --- shapes -------------------------------------------------------------------------------------------

    ArtShape Shape(const json& raw, int depth = 0) const {
        // Nested lists count as well as names, so shapes nested deeper than this are refused even
        // without a circle.
        if (depth > 16) {
            Fail("shapes refer to each other in a circle");
        }
        const json v = Resolve(raw);
        // A text names an entry under "shapes". To change a named shape, it is wrapped in an
        // object, as in {"ref": "body", "grow": 2}.
        if (v.is_string()) {
            const std::string name = v.get<std::string>();
            if (m_shapes == nullptr || !m_shapes->contains(name)) {
                Fail("no shape named \"" + name + "\"");
            }
            const Scope scope(*this, "shapes." + name);
            return Shape((*m_shapes)[name], depth + 1);
        }
        if (!v.is_object()) {
            Fail("a shape was expected, not " + v.dump());
        }
        // The changes come in a fixed order: the shape is moved, then grown, and the ring is made
        // from the grown shape.
        ArtShape shape = Primitive(v, depth);
        if (const json* move = Member(v, "move")) {
            shape = shape.Moved(Point(*move));
        }
        if (const json* grow = Member(v, "grow")) {
            shape = shape.Grown(Length(*grow));
        }
        if (const json* ring = Member(v, "ring")) {
            shape = shape.Ring(std::max(1.0f, Length(*ring)));
        }
        return shape;
    }

    std::vector<ArtShape> Shapes(const json& raw, int depth) const {
        const json v = Resolve(raw);
        if (!v.is_array() || v.empty()) {
            Fail("a list of shapes was expected");
        }
        std::vector<ArtShape> shapes;
        for (std::size_t i = 0; i < v.size(); ++i) {
            const Scope scope(*this, "[" + std::to_string(i) + "]");
            shapes.push_back(Shape(v[i], depth + 1));
        }
        return shapes;
    }

    ArtShape Primitive(const json& v, int depth) const {
        static const char* const kKinds[] = {"circle", "ellipse", "box",       "polygon", "star",
                                             "heart",  "union",   "intersect", "minus",   "ref"};
        const char* kind = nullptr;
        // The loop goes on after the first match, so that a shape with two kinds is refused rather
        // than one of them being ignored.
        for (const char* k : kKinds) {
            if (v.contains(k)) {
                if (kind != nullptr) {
                    Fail(std::string("a shape has one kind, not both \"") + kind + "\" and \"" + k + "\"");
                }
                kind = k;
            }
        }
        if (kind == nullptr) {
            Fail("unknown shape kind in " + v.dump());
        }
        const Scope scope(*this, kind);
        // Still unresolved: lists and "ref" are resolved where they are read, while the settings
        // of the other kinds must be written as an object.
        const json& a = v[kind];
        const std::string k = kind;
        if (k == "ref") {
            return Shape(a, depth + 1);
        }
        if (k == "union") {
            return ArtShape::Union(Shapes(a, depth));
        }
        if (k == "intersect") {
            return ArtShape::Intersection(Shapes(a, depth));
        }
        if (k == "minus") {
            auto parts = Shapes(a, depth);
            if (parts.size() != 2) {
                Fail("\"minus\" takes [shape, cut]");
            }
            return parts[0].Minus(parts[1]);
        }
        if (k == "polygon") {
            const json list = Resolve(a);
            if (!list.is_array() || list.size() < 3) {
                Fail("a polygon needs at least three points");
            }
            std::vector<Vec2> points;
            for (const auto& p : list) {
                points.push_back(Point(p));
            }
            return ArtShape::Polygon(std::move(points));
        }
        if (!a.is_object()) {
            Fail("the shape's settings must be an object");
        }
        // Read only for the kinds below; a list kind, a polygon or a ref takes no "c" or "angle".
        const Vec2 c = Point(a, "c", Centre());
        const float angle = Number(a, "angle", 0);
        if (k == "circle") {
            return ArtShape::Circle(c, Length(Required(a, "r")));
        }
        if (k == "ellipse") {
            const Vec2 r = Point(Required(a, "r"));
            return ArtShape::Ellipse(c, r, angle);
        }
        if (k == "box") {
            return ArtShape::Box(c, Point(Required(a, "size")), Length(a, "radius", 0), angle);
        }
        if (k == "star") {
            const int points = static_cast<int>(std::lround(Number(a, "points", 5)));
            return ArtShape::Star(c, Length(Required(a, "r")), Number(a, "inner", 0.5f), points, angle);
        }
        // Heart is what remains of kKinds. A new kind added there needs its own branch above this
        // line, or it would be drawn as a heart.
        return ArtShape::Heart(c, Length(Required(a, "width")));
    }

    // --- layers -------------------------------------------------------------------------------------------

    void DrawLayers(ArtCanvas& canvas, const json& layers) const {
        for (std::size_t i = 0; i < layers.size(); ++i) {
            const Scope scope(*this, "[" + std::to_string(i) + "]");
            DrawLayer(canvas, layers[i]);
        }
    }

    void DrawLayer(ArtCanvas& canvas, const json& layer) const {
        if (!layer.is_object()) {
            Fail("a layer must be an object");
        }
        // Tested before "op" is read, so a layer that is switched off is not checked any further.
        // With both present, "when" must hold and "unless" must not.
        if (const json* when = Member(layer, "when"); when != nullptr && !Truthy(*when)) {
            return;
        }
        if (const json* unless = Member(layer, "unless"); unless != nullptr && Truthy(*unless)) {
            return;
        }
        const json op = Resolve(Required(layer, "op"));
        if (!op.is_string()) {
            Fail("\"op\" must be a name");
        }
        const std::string name = op.get<std::string>();
        if (name == "fill") {
            DrawFill(canvas, layer);
        } else if (name == "shadow") {
            DrawShadow(canvas, layer);
        } else if (name == "text") {
            DrawText(canvas, layer);
        } else if (name == "emoji") {
            DrawEmoji(canvas, layer);
        } else if (name == "sprite") {
            DrawSprite(canvas, layer);
        } else if (name == "group") {
            DrawGroup(canvas, layer);
        } else {
            Fail("unknown op \"" + name + "\"");
        }
    }

    ArtShape LayerShape(const json& layer) const {
        const Scope scope(*this, "shape");
        return Shape(Required(layer, "shape"));
    }

    void DrawFill(ArtCanvas& canvas, const json& layer) const {
        const ArtShape shape = LayerShape(layer);
        const float alpha = Number(layer, "alpha", 1);
        if (const json* outline = Member(layer, "outline")) {
            const Scope scope(*this, "outline");
            // The outline is the whole shape grown by `width`, drawn first so that the fill covers
            // all but its rim. At scale 2 the default width of 2 is 4 output pixels. `alpha`
            // applies to each of the two, so below 1 the outline shows through the fill; a group's
            // alpha fades them as one.
            const float width = static_cast<float>(Pixels(Length(*outline, "width", 2), kMaxOutline, "an outline"));
            canvas.Fill(shape.Grown(width), Colour(Required(*outline, "color")), 1.0f, alpha);
        }
        const Scope scope(*this, "fill");
        canvas.Fill(shape, Paint(Required(layer, "fill")), Feather(layer), alpha);
    }

    // A drop shadow: with "blur" the silhouette is blurred by three box passes, else its edge is just wide.
    void DrawShadow(ArtCanvas& canvas, const json& layer) const {
        // The offset is applied to the shape itself, so both ways of drawing below share it and
        // the silhouette can go to 0, 0.
        const ArtShape shape = LayerShape(layer).Moved(Point(layer, "offset", {0, 0}));
        const ColorF colour = Member(layer, "color") ? Colour(layer["color"]) : ColorF{0, 0, 0, 1};
        const float alpha = Number(layer, "alpha", 0.5f);
        const float blur = Length(layer, "blur", 0);
        // Written with ! so that NaN, for which <= is false, is refused as well.
        if (!(blur <= static_cast<float>(kMaxOutline))) {
            Fail("a blur " + std::to_string(blur) + " is beyond the " + std::to_string(kMaxOutline) +
                 " pixels allowed");
        }
        if (blur <= 0) {
            canvas.Fill(shape, colour, Feather(layer), alpha);
            return;
        }
        ArtCanvas silhouette(canvas.Width(), canvas.Height());
        silhouette.Fill(shape, colour, 1.0f, 1.0f);
        SoftenAndDraw(canvas, silhouette, 0, 0, blur, alpha);
    }

    static void SoftenAndDraw(ArtCanvas& canvas, ArtCanvas& silhouette, int x, int y, float blur, float alpha) {
        // The three passes share the blur: 6 pixels give a radius of 2 each, and three box blurs
        // in a row come close to a Gaussian. Below 1.5 the radius is held at 1.
        const int radius = std::max(1, static_cast<int>(std::lround(blur / 3.0f)));
        for (int pass = 0; pass < 3; ++pass) {
            silhouette.BoxBlur(radius);
        }
        canvas.Draw(silhouette, x, y, alpha);
    }

    // A soft copy of `mask` tinted and blurred, `pad` pixels wider each way than the mask.
    void DrawSoftShadow(ArtCanvas& canvas, const ArtCanvas& mask, int x, int y, const json& shadow) const {
        const Scope scope(*this, "shadow");
        const Vec2 offset = Point(shadow, "offset", {0, 2});
        const float blur = static_cast<float>(Pixels(std::max(1.0f, Length(shadow, "blur", 3)), kMaxOutline, "a blur"));
        // Room for the blur to spread without being cut. The extra 2 covers the rounding of the
        // radius: a blur of 1 still uses radius 1 three times and reaches 3 pixels, exactly the
        // pad.
        const int pad = static_cast<int>(std::ceil(blur)) + 2;
        ArtCanvas silhouette(mask.Width() + 2 * pad, mask.Height() + 2 * pad);
        silhouette.Draw(mask, pad, pad);
        silhouette.Tint(Member(shadow, "color") ? Colour(shadow["color"]) : ColorF{0, 0, 0, 1});
        // Taking off the pad puts the silhouette back over the mask before the offset is added:
        // with a blur of 6 the pad is 8, and without offset a mask at x 20 has its silhouette at
        // 12.
        SoftenAndDraw(canvas, silhouette, x - pad + static_cast<int>(std::lround(offset.x)),
                      y - pad + static_cast<int>(std::lround(offset.y)), blur, Number(shadow, "alpha", 0.5f));
    }

    // A text that is only "$count" keeps the parameter's type, so a number is refused here, while
    // "x$count" with 3 gives "x3".
    std::string Text(const json& object, const char* key) const {
        const json v = Resolve(Required(object, key));
        if (!v.is_string()) {
            Fail(std::string("\"") + key + "\" must be a text");
        }
        return v.get<std::string>();
    }

    // Fails instead of returning an empty result, so callers may use the raster unchecked.
    std::optional<ArtCanvas> RasterText(const std::string& text, FontWeight weight, int pt, int outline) const {
        std::string error;
        auto raster = m_glyphs.Text(text, weight, pt, outline, &error);
        if (!raster) {
            Fail(error);
        }
        return raster;
    }

    // Measures first and draws afterwards: the size is settled and the ink found, then shadow,
    // outline and glyphs go onto the canvas in that order, each over the one before.
    void DrawText(ArtCanvas& canvas, const json& layer) const {
        const std::string text = Text(layer, "text");
        // Any name but "regular" gives bold. A value that is no text makes get throw, which Draw
        // turns into a recipe error.
        const std::string weightName = Member(layer, "weight") ? Resolve(layer["weight"]).get<std::string>() : "bold";
        const FontWeight weight = weightName == "regular" ? FontWeight::Regular : FontWeight::Bold;
        int pt = Pixels(Length(Required(layer, "size")), kMaxTextSize, "a text size");
        auto fill = RasterText(text, weight, pt, 0);
        if (const json* maxWidth = Member(layer, "maxWidth")) {
            const float limit = Length(*maxWidth);
            if (limit > 0 && fill->Width() > limit) {
                // Shrinks by the ratio and rounds down: size 40 at 200 pixels wide with a limit of
                // 150 becomes 30. This is done once; the new width is not measured.
                pt = std::max(1, static_cast<int>(std::floor(pt * limit / static_cast<float>(fill->Width()))));
                fill = RasterText(text, weight, pt, 0);
            }
        }
        int inkX = 0;
        int inkY = 0;
        int inkW = 0;
        int inkH = 0;
        fill->InkBox(inkX, inkY, inkW, inkH, 0.5f);
        // Nothing counted as ink, as can happen with a text of spaces, so the whole raster's size
        // is used instead.
        if (inkW == 0) {
            inkW = fill->Width();
            inkH = fill->Height();
        }
        // Centred on its ink, so capitals and digits sit in the middle whatever the face's ascent.
        const Vec2 c = Point(layer, "c", Centre());
        // With ink from 3 to 23 its middle is 13; for c.x at 50 the raster goes to 37 and the ink
        // covers 40 to 60.
        const int x = static_cast<int>(std::lround(c.x - (static_cast<float>(inkX) + inkW / 2.0f)));
        const int y = static_cast<int>(std::lround(c.y - (static_cast<float>(inkY) + inkH / 2.0f)));

        std::optional<ArtCanvas> outline;
        int o = 0;
        if (const json* outlineSpec = Member(layer, "outline")) {
            const Scope scope(*this, "outline");
            o = Pixels(Length(*outlineSpec, "width", 2), kMaxOutline, "an outline");
            // Rendered again at the final pt, so this has to come after maxWidth. The outline
            // reaches o pixels beyond the plain glyphs, hence x - o and y - o below.
            outline = RasterText(text, weight, pt, o);
            outline->Tint(Colour(Required(*outlineSpec, "color")));
        }
        if (const json* shadow = Member(layer, "shadow")) {
            // The outlined mask is preferred, so that the shadow follows the outline's edge.
            // `fill` still holds plain glyph coverage here; recoloured earlier, a translucent fill
            // would thin its shadow.
            if (outline) {
                DrawSoftShadow(canvas, *outline, x - o, y - o, *shadow);
            } else {
                DrawSoftShadow(canvas, *fill, x, y, *shadow);
            }
        }
        if (outline) {
            canvas.Draw(*outline, x - o, y - o);
        }
        {
            const Scope scope(*this, "fill");
            const json paint = Member(layer, "fill") ? Resolve(layer["fill"]) : json("#FFFFFF");
            ArtPaint fillPaint;
            if (paint.is_object() && paint.contains("top")) {
                // In the raster's own rows and across the ink only, so the full range from top to
                // bottom falls on the letters.
                fillPaint = ArtPaint::Linear({0, static_cast<float>(inkY)}, {0, static_cast<float>(inkY + inkH)},
                                             {{0, Colour(paint["top"])}, {1, Colour(Required(paint, "bottom"))}});
            } else {
                fillPaint = Colour(paint);
            }
            for (int row = 0; row < fill->Height(); ++row) {
                for (int col = 0; col < fill->Width(); ++col) {
                    Premul& p = fill->At(col, row);
                    const ColorF f = fillPaint.At({static_cast<float>(col) + 0.5f, static_cast<float>(row) + 0.5f});
                    // p.a is the glyph's coverage, and the result is stored premultiplied:
                    // coverage 0.5 with a fill alpha of 0.8 gives 0.4, and a red of 1 is stored as
                    // 0.4.
                    const float a = p.a * f.a;
                    p = {f.r * a, f.g * a, f.b * a, a};
                }
            }
        }
        canvas.Draw(*fill, x, y, Number(layer, "alpha", 1));
    }

    void DrawEmoji(ArtCanvas& canvas, const json& layer) const {
        const std::string glyph = Text(layer, "glyph");
        const float box = static_cast<float>(Pixels(Length(Required(layer, "size")), kMaxCanvas, "an emoji size"));
        std::string error;
        auto raster = m_glyphs.Emoji(glyph, &error);
        if (!raster) {
            Fail(error);
        }
        // The longer side is fitted to the size and the proportions are kept: a 136 by 128 raster
        // at 34 pixels has fit 0.25 and becomes 34 by 32.
        const float fit = box / static_cast<float>(std::max(raster->Width(), raster->Height()));
        const int w = std::max(1, static_cast<int>(std::lround(raster->Width() * fit)));
        const int h = std::max(1, static_cast<int>(std::lround(raster->Height() * fit)));
        ArtCanvas scaled = raster->Resized(w, h);
        const Vec2 c = Point(layer, "c", Centre());
        const int x = static_cast<int>(std::lround(c.x - w / 2.0f));
        const int y = static_cast<int>(std::lround(c.y - h / 2.0f));
        if (const json* shadow = Member(layer, "shadow")) {
            DrawSoftShadow(canvas, scaled, x, y, *shadow);
        }
        canvas.Draw(scaled, x, y, Number(layer, "alpha", 1));
    }

    void DrawSprite(ArtCanvas& canvas, const json& layer) const {
        const std::string key = Text(layer, "key");
        // The nested sprite is asked for at its final pixel size: [40, 20] at scale 2 asks for 80
        // by 40. Nothing here counts how deep sprites nest; stopping one that contains itself is
        // left to the source.
        const Vec2 size = Point(Required(layer, "size"));
        const int w = Pixels(size.x, kMaxCanvas, "a sprite width");
        const int h = Pixels(size.y, kMaxCanvas, "a sprite height");
        std::string error;
        std::optional<ArtCanvas> sprite;
        try {
            sprite = m_sprites ? m_sprites(key, w, h, &error) : std::nullopt;
        } catch (const ArtRecipeError& e) {
            // Wrapped again with this recipe's name and path, so the message shows the chain from
            // the outer sprite to the inner one.
            Fail("sprite \"" + key + "\" could not be drawn: " + e.what());
        }
        if (!sprite) {
            Fail("sprite \"" + key + "\" could not be drawn: " + (error.empty() ? "no sprite source" : error));
        }
        const Vec2 c = Point(layer, "c", Centre());
        canvas.Draw(*sprite, static_cast<int>(std::lround(c.x - w / 2.0f)),
                    static_cast<int>(std::lround(c.y - h / 2.0f)), Number(layer, "alpha", 1));
    }

    void DrawGroup(ArtCanvas& canvas, const json& layer) const {
        // The same size as the target, so layers inside a group use the same coordinates as those
        // outside.
        ArtCanvas group(canvas.Width(), canvas.Height());
        {
            const Scope scope(*this, "layers");
            const json& layers = Required(layer, "layers");
            if (!layers.is_array()) {
                Fail("\"layers\" must be a list");
            }
            DrawLayers(group, layers);
        }
        if (const json* blur = Member(layer, "blur")) {
            const Scope scope(*this, "blur");
            // A third of the blur for each of the three passes, as in SoftenAndDraw, and at least
            // 1, so a "blur" of 0 still softens a little.
            const int radius = Pixels(Length(*blur) / 3.0f, kMaxOutline, "a blur");
            for (int pass = 0; pass < 3; ++pass) {
                group.BoxBlur(radius);
            }
        }
        if (Member(layer, "clip") != nullptr) {
            const Scope scope(*this, "clip");
            // Done after the blur, so that the clip's edge is not blurred with the content, and
            // before the offset, which moves the clip along.
            group.Clip(Shape(layer["clip"]));
        }
        const Vec2 offset = Point(layer, "offset", {0, 0});
        canvas.Draw(group, static_cast<int>(std::lround(offset.x)), static_cast<int>(std::lround(offset.y)),
                    Number(layer, "alpha", 1));
    }

    const ArtRecipe& m_recipe;
    const ArtDrawRequest& m_request;
    GlyphRaster& m_glyphs;
    const std::map<std::string, ColorF, std::less<>>& m_palette;
    const ArtRecipeInterpreter::SpriteSource& m_sprites;
    float m_scale = 1;
    json m_params;
    const json* m_shapes = nullptr;
    std::map<std::string, float, std::less<>> m_vars;
    // Mutable because Scope changes it from const methods; it serves only the messages.
    mutable std::vector<std::string> m_path;
};

} // namespace

ArtRecipeInterpreter::ArtRecipeInterpreter(GlyphRaster& glyphs,
                                           const std::map<std::string, ColorF, std::less<>>& palette,
                                           SpriteSource sprites)
    : m_glyphs(glyphs), m_palette(palette), m_sprites(std::move(sprites)) {}

// Each call has its own session, so drawings share no parameters or variables, and a sprite source
// may call Draw again while an outer drawing is still running.
ArtCanvas ArtRecipeInterpreter::Draw(const ArtRecipe& recipe, const ArtDrawRequest& request) const {
    try {
        Session session(recipe, request, m_glyphs, m_palette, m_sprites);
        return session.Run();
    } catch (const ArtRecipeError&) {
        // Its text already names the recipe and the sprite; the handler below would add them a
        // second time.
        throw;
    } catch (const std::exception& e) {
        // nlohmann's type errors on odd values, turned into the recipe's own kind of failure.
        throw ArtRecipeError("recipe \"" + recipe.name + "\" (sprite \"" + request.key + "\"): " + e.what());
    }
}

} // namespace Engine
