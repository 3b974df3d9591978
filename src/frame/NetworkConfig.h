// The game server's addresses (the configured base address followed by a fixed path) and the
// social-graph queries.
#pragma once

#include <string>

class NetworkConfig {
public:
    static constexpr const char* UndeleteAccountPath = "/bubble/Profile/undelete_account.php";
    static constexpr const char* DeleteAccountPath = "/bubble/Profile/delete_account.php";
    static constexpr const char* UpdateUserDataPath = "/bubble/Profile/upload_user_data.php";
    static constexpr const char* GetUserDataPath = "/bubble/Profile/get_user_data.php";
    static constexpr const char* CheckUserDataByUIDPath = "/bubble/Profile/check_user_data.php";
    static constexpr const char* SubmitLevelPath = "/bubble/submit_level.php?id=";
    static constexpr const char* SubmitScorePath = "/bubble/submit_score.php?id={0}&level={1}&score={2}";
    static constexpr const char* GetRankListPath = "/bubble/get_friends_level_rank.php?ids=";
    static constexpr const char* GetLevelRankListPath = "/bubble/get_rank.php?level={0}&ids={1}";
    static constexpr const char* AmazonVersionPath = "/bubble/Update/get_amazon_version.php";
    static constexpr const char* AndroidVersionPath = "/bubble/Update/get_android_version.php";

    // Sent through the social network's SDK, relative to its graph.
    static constexpr const char* GetFriendFbApiAddress = "me/friends?fields=picture, name";
    static constexpr const char* GetMyFbDataAddress = "me?fields=picture,name";
    static constexpr const char* GetInvitableFriendsAddress = "me/invitable_friends";

    // Full addresses; empty while no game server is configured, so the request fails at once.
    [[nodiscard]] static std::string UndeleteAccountAddress();
    [[nodiscard]] static std::string DeleteAccountAddress();
    [[nodiscard]] static std::string UpdateUserDataAddress();
    [[nodiscard]] static std::string GetUserDataAddress();
    [[nodiscard]] static std::string CheckUserDataByUIDAddress();
    [[nodiscard]] static std::string SubmitLevelAddress();
    [[nodiscard]] static std::string SubmitScoreAddress();
    [[nodiscard]] static std::string GetRankList();
    [[nodiscard]] static std::string GetLevelRankList();
    // The version check's address: the Amazon path for an Amazon Appstore build.
    [[nodiscard]] static std::string GetVersionURL();

    [[nodiscard]] static bool IsAmazonStore();
};
