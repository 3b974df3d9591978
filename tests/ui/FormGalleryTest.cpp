// A picture of every form of the form table as the player sees it, in English, Chinese and Arabic, written
// to gallery/<language>/<form>.png in the build folder for a look by eye.
#include "FormTour.h"

#include "forms/FormBase.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace Plinthra::Test {
namespace {
namespace K = Korvani::Plinthra;

void WriteGallery(Engine::SystemLanguage language, const char* folder) {
    FormTour tour(true, language);
    ASSERT_TRUE(tour.ready());
    const std::filesystem::path dir = std::filesystem::current_path() / "gallery" / folder;
    std::filesystem::create_directories(dir);
    tour.VisitEveryForm([&](K::UIFormId id, K::FormBase&) {
        const std::filesystem::path file = dir / (FormTour::AssetOf(id) + ".png");
        std::filesystem::remove(file);
        EXPECT_TRUE(tour.board().Screenshot(file)) << file;
        EXPECT_TRUE(std::filesystem::exists(file)) << file;
    });
}

TEST(FormGallery, EveryFormInEnglish) {
    WriteGallery(Engine::SystemLanguage::English, "en");
}

TEST(FormGallery, EveryFormInChinese) {
    WriteGallery(Engine::SystemLanguage::ChineseSimplified, "zh");
}

TEST(FormGallery, EveryFormInArabic) {
    WriteGallery(Engine::SystemLanguage::Arabic, "ar");
}

} // namespace
} // namespace Plinthra::Test
