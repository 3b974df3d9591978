/*
 * Checks what an upload sends, when it is refused and how it ends. The uploader answers through a
 * callback: a refusal calls it before the call returns, while an upload that was sent answers only
 * after frames have been stepped. Callbacks are collected in lists, so a missing or repeated
 * answer shows up as well.
 */
#include "playerdata/UserDataUploader.h"
#include "frame/GMConfigManager.h"
#include "playerdata/UserAllDataManager.h"

#include "ServerWorld.h"

using namespace Plinthra::Test;
using Korvani::Plinthra::UserAllDataManager;
using Korvani::Plinthra::UserDataUploader;

namespace {

class Uploader : public ServerWorld {
protected:
    [[nodiscard]] std::string DeviceKey() const {
        return GameServerFixture::Key("uId", Engine::Device::UniqueIdentifier());
    }
};

TEST_F(Uploader, UserdataFieldIsTheSaveFileOfThatMoment) {
    Save()->Level(31);
    Save()->HighScore()["7"] = 12345;
    // The file must be written before the upload, because the last check compares the two. Level
    // 32, set later, must appear in neither.
    UserAllDataManager::Instance()->SaveSys();
    std::vector<bool> results;
    UserDataUploader::Instance()->UploadAllData(true, [&results](bool ok) { results.push_back(ok); });
    EXPECT_TRUE(AccountDialogs::IsLoadingMaskShown());
    // Changes after the start go with the next upload.
    Save()->Level(32);
    Settle();

    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_FALSE(AccountDialogs::IsLoadingMaskShown());
    auto uploads = server->Requests(Route::Upload);
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].Field("uId"), Engine::Device::UniqueIdentifier());
    EXPECT_EQ(uploads[0].Field("platform"), "Android");
    EXPECT_EQ(GameServerFixture::Decode(uploads[0].Field("userdata")), ReadFile(SavePath()));
}

TEST_F(Uploader, RefusedUploadsAnswerFalseAtOnceAndSendNothing) {
    auto* gm = Engine::GameObject::Create("GM")->AddComponent<GMConfigManager>();
    struct Case {
        const char* name;
        bool gmOpen;
        bool secondInSameFrame;
    };
    for (const Case& c : {Case{"developer panel open", true, false}, Case{"one already running", false, true}}) {
        SCOPED_TRACE(c.name);
        gm->SetGmOpen(c.gmOpen);
        // The server's list grows across the cases, so each case counts only what it added.
        const std::size_t before = server->Requests(Route::Upload).size();
        std::vector<bool> first;
        std::vector<bool> second;
        // No frame is stepped between the two calls, so the first upload is still running when the
        // second is refused. The first must still finish and answer true.
        if (c.secondInSameFrame) {
            UserDataUploader::Instance()->UploadAllData(false, [&first](bool ok) { first.push_back(ok); });
        }
        UserDataUploader::Instance()->UploadAllData(false, [&second](bool ok) { second.push_back(ok); });
        EXPECT_EQ(second, std::vector<bool>{false}) << "refused inside the call";
        Settle();
        EXPECT_EQ(first, c.secondInSameFrame ? std::vector<bool>{true} : std::vector<bool>{});
        EXPECT_EQ(server->Requests(Route::Upload).size() - before, c.secondInSameFrame ? 1u : 0u);
    }
}

TEST_F(Uploader, FailedUploadHidesTheWaitingMaskAndAnswersFalse) {
    server->SetMode(Route::Upload, Mode::Fail);
    // The test shows the mask itself and passes false to the upload, so hiding it can't depend on
    // the upload having shown it.
    AccountDialogs::ShowLoadingMask();
    std::vector<bool> results;
    UserDataUploader::Instance()->UploadAllData(false, [&results](bool ok) { results.push_back(ok); });
    Settle();
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_FALSE(AccountDialogs::IsLoadingMaskShown()) << "hidden at the end of every upload sent";
    EXPECT_FALSE(server->HasSave(DeviceKey()));
}

} // namespace
