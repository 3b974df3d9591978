#include "FormsWorld.h"

#include "frame/UIFormId.h"
#include "platform/templates/Template.h"

#include <gtest/gtest.h>

using namespace Korvani::Plinthra;
using Plinthra::Test::FormsWorld;

// Every form of the table whose logic class exists opens from its template, and the template has every
// node and reference its class looks up (a missing one is an error naming the template and the path).
TEST(EveryForm, OpensAndFindsWhatItsClassAsksFor) {
    FormsWorld world;
    int opened = 0;
    for (UIFormId id : kAllUIFormIds) {
        const DRUIForm* row = UIExtension::Row(static_cast<int>(id));
        ASSERT_NE(row, nullptr) << static_cast<int>(id);
        if (Engine::TemplateComponents::Find(row->AssetName()) == nullptr) {
            continue;
        }
        world.errors.clear();
        FormBase* form = world.Open(id, TextIdOk());
        ASSERT_NE(form, nullptr) << row->AssetName();
        EXPECT_EQ(form->AssetName(), UIExtension::AssetNameOf(*row));
        EXPECT_EQ(form->uiForm()->uiGroup()->Name(), row->UIGroupName());
        EXPECT_EQ(form->uiForm()->UIResponseReturn(), row->UIResponseReturn());
        EXPECT_TRUE(world.errors.empty()) << row->AssetName() << ": " << world.errors.front();
        UIExtension::CloseUIForm(FormsWorld::UI(), id);
        ++opened;
    }
    EXPECT_GE(opened, 8);
}
