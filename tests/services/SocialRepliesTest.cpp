// What the social network and the ranking answer, read as the game relies on it.
#include "services/social/SocialReplies.h"

#include <gtest/gtest.h>

using Korvani::Plinthra::FriendLevel;
using Korvani::Plinthra::SocialReplies;

namespace {

TEST(SocialReplies, FriendsLevelsAreReadUpToTheFirstMalformedEntry) {
    struct Case {
        const char* reply;
        std::vector<std::pair<std::string, std::string>> entries;
        bool malformed;
    };
    // A dash parts the entries and a comma parts id from level. In 101,12-102-103,4 the entry 102
    // has no level, so reading stops there: 101 is kept, 103 is not reached and the reply counts
    // as malformed. A dash at the end and a third field are both tolerated.
    const Case cases[] = {
        {"", {}, false},
        {"NoData", {}, false},
        {"NoData\n", {}, false},
        {"101,12-102,7", {{"101", "12"}, {"102", "7"}}, false},
        {"101,12-102-103,4", {{"101", "12"}}, true},
        {"101,12-", {{"101", "12"}}, false},
        {"101,12,extra", {{"101", "12"}}, false},
    };
    for (const Case& c : cases) {
        const auto read = SocialReplies::ParseFriendsLevels(c.reply);
        std::vector<std::pair<std::string, std::string>> got;
        for (const FriendLevel& e : read.entries) {
            got.emplace_back(e.id, e.level);
        }
        EXPECT_EQ(got, c.entries) << c.reply;
        EXPECT_EQ(read.malformed, c.malformed) << c.reply;
    }
}

// These ids end up in request paths and in dash-joined lists, so slashes, dashes, spaces and
// ampersands must be refused, as must digits outside ASCII.
TEST(SocialReplies, OnlyDigitAndUnderscoreIdsAreUsable) {
    const std::pair<const char*, bool> cases[] = {
        {"101", true},   {"1234_5678", true},  {"", false},     {"../me", false},
        {"10 1", false}, {"1&level=9", false}, {"fb-1", false}, {"١٢", false},
    };
    for (const auto& [id, usable] : cases) {
        EXPECT_EQ(SocialReplies::IsSocialId(id), usable) << id;
    }
    // Made of valid digits but one longer than the limit, so the length alone decides.
    EXPECT_FALSE(SocialReplies::IsSocialId(std::string(SocialReplies::kMaxIdLength + 1, '1')));
}

TEST(SocialReplies, ProfilesAndFriendListsKeepOnlyUsableIds) {
    const auto me =
        SocialReplies::ParseProfile(R"({"id":"9001","name":"Mia","picture":{"data":{"url":"https://p/1"}}})");
    ASSERT_TRUE(me.has_value());
    EXPECT_EQ(me->name, "Mia");
    EXPECT_EQ(me->picture, "https://p/1");
    EXPECT_FALSE(SocialReplies::ParseProfile(R"({"id":"../x"})").has_value());
    EXPECT_FALSE(SocialReplies::ParseProfile("not json").has_value());

    int skipped = 0;
    // Of six entries, 101, 102 and 103 are kept. The id x/y, the entry without an id and the bare
    // 7 are the three skipped. A picture of the wrong type costs that entry its picture, not its
    // place.
    const auto friends = SocialReplies::ParseFriendList(
        R"({"data":[{"id":"101","name":"Ann"},{"id":102},{"id":"x/y"},{"name":"no id"},7,{"id":"103","picture":5}]})",
        &skipped);
    ASSERT_TRUE(friends.has_value());
    ASSERT_EQ(friends->size(), 3u);
    EXPECT_EQ((*friends)[1].id, "102") << "a numeric id is read as its digits";
    EXPECT_EQ((*friends)[2].picture, "");
    EXPECT_EQ(skipped, 3);
    EXPECT_FALSE(SocialReplies::ParseFriendList(R"({"data":{}})").has_value());
    EXPECT_FALSE(SocialReplies::ParseFriendList("[").has_value());
}

// The tilde is part of the accepted answer. Surrounding white space is ignored, but the word
// inside other text, such as an error page, is no success.
TEST(SocialReplies, SubmissionAndCancelledFlagsReadEveryWrittenForm) {
    EXPECT_TRUE(SocialReplies::SubmissionAccepted("success~"));
    EXPECT_TRUE(SocialReplies::SubmissionAccepted(" success~\r\n"));
    EXPECT_FALSE(SocialReplies::SubmissionAccepted("success"));
    EXPECT_FALSE(SocialReplies::SubmissionAccepted("<html>success~</html>"));
    // The flag may come as a boolean or as text. A reply that lacks it or cannot be parsed counts
    // as not cancelled.
    const std::pair<const char*, bool> cancelled[] = {
        {R"({"cancelled":true})", true},
        {R"({"cancelled":"true"})", true},
        {R"({"cancelled":"1"})", true},
        {R"({"cancelled":false})", false},
        {R"({"cancelled":"false"})", false},
        {R"({"request":"5"})", false},
        {"garbage", false},
    };
    for (const auto& [raw, flag] : cancelled) {
        EXPECT_EQ(SocialReplies::ReadCancelled(raw), flag) << raw;
    }
}

} // namespace
