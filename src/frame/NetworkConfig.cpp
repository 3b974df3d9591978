/*
 * Builds each request address by handing a fixed path to GameSettings::GameServerUrl, so the
 * configured server is looked up on every call and nothing is cached here.
 */
#include "frame/NetworkConfig.h"

#include "frame/GameSettings.h"

std::string NetworkConfig::UndeleteAccountAddress() {
    return GameSettings::GameServerUrl(UndeleteAccountPath);
}
std::string NetworkConfig::DeleteAccountAddress() {
    return GameSettings::GameServerUrl(DeleteAccountPath);
}
std::string NetworkConfig::UpdateUserDataAddress() {
    return GameSettings::GameServerUrl(UpdateUserDataPath);
}
std::string NetworkConfig::GetUserDataAddress() {
    return GameSettings::GameServerUrl(GetUserDataPath);
}
std::string NetworkConfig::CheckUserDataByUIDAddress() {
    return GameSettings::GameServerUrl(CheckUserDataByUIDPath);
}
// The path ends in "id=", so the caller has to append the id.
std::string NetworkConfig::SubmitLevelAddress() {
    return GameSettings::GameServerUrl(SubmitLevelPath);
}
// The result still holds the placeholders {0}, {1} and {2}, for id, level and score, which the
// caller fills in.
std::string NetworkConfig::SubmitScoreAddress() {
    return GameSettings::GameServerUrl(SubmitScorePath);
}
std::string NetworkConfig::GetRankList() {
    return GameSettings::GameServerUrl(GetRankListPath);
}
std::string NetworkConfig::GetLevelRankList() {
    return GameSettings::GameServerUrl(GetLevelRankListPath);
}
std::string NetworkConfig::GetVersionURL() {
    // The amazonStore setting is read on each call.
    return GameSettings::GameServerUrl(IsAmazonStore() ? AmazonVersionPath : AndroidVersionPath);
}
bool NetworkConfig::IsAmazonStore() {
    return GameSettings::Get().amazonStore;
}
