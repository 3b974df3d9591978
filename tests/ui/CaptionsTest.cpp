// The captions of every form: read from the language table, and inside their frames in all twelve languages.
#include "CaptionCheck.h"
#include "FormTour.h"

#include "forms/FormBase.h"
#include "forms/UIExtension.h"
#include "frame/GameEntry.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Label.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Plinthra::Test {
namespace {
namespace K = Korvani::Plinthra;
using Engine::SystemLanguage;

// Shown in German, so an English word left in a template is not taken for its table text. The level mark
// "Lv." and the loading screen's "Loading..." read the same in every language.
TEST(Captions, EveryWordAFormShowsComesFromTheLanguageTable) {
    FormTour tour(false, SystemLanguage::German);
    ASSERT_TRUE(tour.ready());
    std::vector<LiteralCaption> literal;
    tour.VisitEveryForm([&](K::UIFormId id, K::FormBase& form) {
        for (LiteralCaption& c :
             FindLiteralCaptions(FormTour::AssetOf(id), *form.gameObject(), {"Lv.", "Loading..."})) {
            literal.push_back(std::move(c));
        }
    });
    for (const LiteralCaption& c : literal) {
        if (c.missingId != 0) {
            ADD_FAILURE() << c.form << " " << c.node << " is bound to text " << c.missingId
                          << ", which the table lacks";
        } else {
            ADD_FAILURE() << c.form << " " << c.node << " shows \"" << c.text << "\", which is no text of the table";
        }
    }
}

TEST(Captions, EveryCaptionFitsItsFrameInAllTwelveLanguages) {
    FormTour tour(false, SystemLanguage::English);
    ASSERT_TRUE(tour.ready());
    std::vector<CaptionOverflow> overflows;
    tour.VisitEveryForm([&](K::UIFormId id, K::FormBase& form) {
        for (CaptionOverflow& o : FindOverflows(FormTour::AssetOf(id), *form.gameObject(), ShippedTexts())) {
            overflows.push_back(std::move(o));
        }
    });
    for (const CaptionOverflow& o : overflows) {
        ADD_FAILURE() << Describe(o);
    }
}

// The checker itself: a text made too long in one language is reported with its form, node, language, id
// and the excess, and nothing else is.
TEST(Captions, ATooLongTextIsReportedWhereItOverflows) {
    constexpr int kOk = 100038;  // the dialog's button
    constexpr int kTip = 100204; // the dialog's message
    const std::string longWord(60, 'W');
    std::string longParagraph;
    for (int i = 0; i < 60; ++i) {
        longParagraph += "many words that wrap ";
    }
    struct Case {
        const char* name;
        int textId;
        SystemLanguage language;
        std::string text;
        std::string node; // empty: nothing reported
        std::string column;
        bool oneLine = false; // the label does not wrap
    };
    const Case cases[] = {
        {"shipped texts", 0, SystemLanguage::English, "", "", ""},
        {"a button caption of one long word, wrapped", kOk, SystemLanguage::German, longWord, "Ani/Bg/BtnOk/Text",
         "De"},
        {"the same on a label that keeps one line", kOk, SystemLanguage::German, longWord, "Ani/Bg/BtnOk/Text", "De",
         true},
        {"a message wrapped past the bottom", kTip, SystemLanguage::Arabic, longParagraph, "Ani/Bg/TipBg/Tip", "Ar"},
    };
    FormTour tour(false, SystemLanguage::English);
    ASSERT_TRUE(tour.ready());
    ASSERT_TRUE(K::UIExtension::OpenUIForm(K::GameEntry::UI, K::UIFormId::DialogForm, kTip).has_value());
    tour.board().game().StepSeconds(1.0f);
    K::FormBase* dialog = K::UIExtension::GetUIForm(K::GameEntry::UI, K::UIFormId::DialogForm);
    ASSERT_NE(dialog, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TextSource shipped = ShippedTexts();
        const TextSource texts = [&](int id, SystemLanguage language) {
            return id == c.textId && language == c.language ? c.text : shipped(id, language);
        };
        Engine::Label* button = dialog->gameObject()->FindChild("Ani/Bg/BtnOk/Text")->GetComponent<Engine::Label>();
        button->wrap = !c.oneLine;
        const std::vector<CaptionOverflow> found = FindOverflows("DialogForm", *dialog->gameObject(), texts);
        button->wrap = true;
        if (c.node.empty()) {
            EXPECT_TRUE(found.empty()) << Describe(found.front());
            continue;
        }
        ASSERT_EQ(found.size(), 1u);
        const CaptionOverflow& o = found.front();
        EXPECT_EQ(o.form, "DialogForm");
        EXPECT_EQ(o.node, c.node);
        EXPECT_EQ(o.language, c.column);
        EXPECT_EQ(o.textId, c.textId);
        EXPECT_GT(c.oneLine ? o.overWidth : o.overHeight, 0.0f) << Describe(o);
        EXPECT_NE(Describe(o).find(c.column), std::string::npos);
    }
}

} // namespace
} // namespace Plinthra::Test
