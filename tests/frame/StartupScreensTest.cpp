// The first screens as a newcomer sees them, drawn through the real start-up: the splash, the loading form
// and the login screen sit on the night sky with the game's name in the title look, and the loading bar's fill
// stays inside its track. Each frame is kept as startup-*.png in the build folder for review.
#include "forms/FormEvents.h"
#include "forms/UIExtension.h"
#include "frame/GameEntry.h"
#include "platform/framework/GameEvent.h"
#include "platform/render/Renderer.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using namespace Korvani::Plinthra;
using Plinthra::Test::GameHarness;
using Plinthra::Test::HarnessOptions;

namespace {

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
};

class Frame {
public:
    explicit Frame(std::vector<std::uint8_t> pixels) : m_pixels(std::move(pixels)) {}
    [[nodiscard]] bool Empty() const { return m_pixels.size() != 540u * 960u * 4u; }
    [[nodiscard]] Rgb At(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * 540u + static_cast<std::size_t>(x)) * 4u;
        return {m_pixels[i], m_pixels[i + 1], m_pixels[i + 2]};
    }
    // The mean colour of a band of rows, so single stars do not decide.
    [[nodiscard]] Rgb Band(int y0, int y1) const {
        long r = 0, g = 0, b = 0, n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = 0; x < 540; x += 3) {
                const Rgb p = At(x, y);
                r += p.r;
                g += p.g;
                b += p.b;
                ++n;
            }
        }
        return {static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n)};
    }
    // Share of the pixels in a box that pass a test.
    [[nodiscard]] double Share(int x0, int y0, int x1, int y1, const std::function<bool(Rgb)>& test) const {
        long hit = 0, n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                hit += test(At(x, y)) ? 1 : 0;
                ++n;
            }
        }
        return static_cast<double>(hit) / static_cast<double>(n);
    }

private:
    std::vector<std::uint8_t> m_pixels;
};

bool Gold(Rgb p) {
    return p.r > 200 && p.g > 120 && p.b < 140 && p.r > p.b + 90;
}
bool Green(Rgb p) {
    return p.g > 150 && p.g > p.r + 50 && p.g > p.b + 50;
}

// The night sky: violet at the top, darker and bluer at the bottom, never one flat colour.
void ExpectNightSky(const Frame& f, const std::string& screen) {
    const Rgb top = f.Band(0, 40);
    const Rgb bottom = f.Band(900, 960);
    EXPECT_GT(top.b, top.g + 30) << screen << ": the top is violet";
    EXPECT_GT(top.r, top.g) << screen << ": the top is violet";
    EXPECT_GT(top.r + top.g + top.b, bottom.r + bottom.g + bottom.b + 60) << screen << ": darker downwards";
    EXPECT_GE(bottom.b, bottom.r) << screen << ": blue-black at the bottom";
}

// The game's name in gold letters in the upper third, where the title sits on every start-up screen.
void ExpectTitle(const Frame& f, const std::string& screen) {
    EXPECT_GT(f.Share(70, 250, 470, 350, Gold), 0.15) << screen << ": the title's gold letters";
    EXPECT_LT(f.Share(0, 500, 540, 960, Gold), 0.01) << screen << ": gold only in the title";
}

class StartupScreens : public ::testing::Test {
protected:
    void SetUp() override {
        HarnessOptions o;
        o.render = true;
        h = std::make_unique<GameHarness>(o);
    }
    Frame Shot(const std::string& name) {
        EXPECT_TRUE(h->runtime().SaveScreenshot("startup-" + name + ".png"));
        return Frame(h->runtime().renderer()->ReadPixels());
    }
    std::unique_ptr<GameHarness> h;
};

TEST_F(StartupScreens, SplashLoadingAndLoginShowTheSkyAndTheTitle) {
    h->Step();
    const Frame splash = Shot("splash");
    ASSERT_FALSE(splash.Empty());
    ExpectNightSky(splash, "splash");
    ExpectTitle(splash, "splash");

    ASSERT_TRUE(
        h->StepUntil([] { return GameHarness::TopmostVisibleForm().find("LoadingForm") != std::string::npos; }, 300));
    // A full bar: its fill reaches the track's rounded ends and must not stick out of them.
    Framework::Events()->Fire(nullptr, LoadingFormUpdateProgressEventArgs::Fill("tables", 1.0f));
    h->Step(); // start-up goes on quickly: the next frame already shows the fill

    const Frame loading = Shot("loading");
    ExpectNightSky(loading, "loading");
    ExpectTitle(loading, "loading");
    // The track is a 420 x 44 pill around (270, 768): these points lie just outside its rounded ends.
    EXPECT_GT(loading.Share(120, 760, 420, 776, Green), 0.5) << "the bar is filled";
    for (const auto& [x, y] : {std::pair{67, 753}, {472, 753}, {67, 783}, {472, 783}, {57, 768}, {483, 768}}) {
        EXPECT_FALSE(Green(loading.At(x, y))) << "fill outside the track's rounded corner at " << x << "," << y;
    }
    // The waiting ring sits between the title and the bar, in clear sky, not behind the letters.
    EXPECT_GT(loading.Share(220, 510, 320, 600, [](Rgb p) { return p.r > 150 && p.g > 150 && p.b > 150; }), 0.03)
        << "the ring's dots";
    EXPECT_LT(loading.Share(70, 250, 470, 350, [](Rgb p) { return p.r > 150 && p.g > 150 && p.b > 200; }), 0.02)
        << "no ring behind the title";

    ASSERT_TRUE(
        h->StepUntil([] { return GameHarness::TopmostVisibleForm().find("LoginForm") != std::string::npos; }, 1500));
    h->Step(30);
    const Frame login = Shot("login");
    ExpectNightSky(login, "login");
    ExpectTitle(login, "login");
    EXPECT_GT(login.Share(140, 620, 400, 670, Green), 0.4) << "the green play button";
}

} // namespace
