// The cloud copy as the fetch reply carries it: JSON record -> Base64 -> gzip -> save. The bytes go in at each
// layer in turn: as the whole reply, as the gzip stream inside a well-formed reply, and as the save's bytes
// inside a well-formed stream. A copy that decodes is exactly the save those bytes hold; one that does not
// leaves the copy held from before in place.
#include "FuzzSupport.h"

#include "platform/codec/Base64.h"
#include "platform/codec/Gzip.h"
#include "playerdata/UserData.h"
#include "playerdata/UserDataNetwork.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace {
using Korvani::Plinthra::UserData;
using Korvani::Plinthra::UserDataNetwork;
using Plinthra::Fuzz::Check;

std::string Reply(const std::string& blob) {
    return nlohmann::json{{"mapData", ""}, {"taskData", ""}, {"userData", blob}}.dump();
}

// Decodes `reply` and checks the held copy: the new one on success, the old one untouched otherwise.
std::shared_ptr<UserData> Decode(UserDataNetwork& network, const std::string& reply) {
    const std::shared_ptr<UserData> before = network.CloudUserData();
    const std::string beforeText = before ? before->Serialize() : std::string();
    std::shared_ptr<UserData> copy = network.DecodeFetchReply(reply);
    if (copy) {
        Check(network.CloudUserData() == copy, "a decoded copy becomes the held copy");
        const auto reread = UserData::Deserialize(network.decompressUserDatas());
        Check(reread != nullptr && reread->Serialize() == copy->Serialize(),
              "the held copy is the save its unpacked bytes hold");
    } else {
        Check(network.CloudUserData() == before, "a copy that does not decode leaves the held copy in place");
        Check(!before || before->Serialize() == beforeText, "a copy that does not decode changes no held save");
    }
    return copy;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Plinthra::Fuzz::QuietLog();
    (void)Plinthra::Fuzz::HeadlessEngine();
    UserDataNetwork* network = UserDataNetwork::Instance();
    Check(network != nullptr, "the network singleton exists");
    const std::string bytes(Plinthra::Fuzz::Text(data, size));

    (void)Decode(*network, bytes);

    if (auto copy = Decode(*network, Reply(Engine::Base64::Encode(bytes)))) {
        const auto unpacked = Engine::Gzip::Decompress(bytes);
        Check(unpacked.has_value() && *unpacked == network->decompressUserDatas(),
              "the unpacked bytes are the stream's content");
    }

    const auto packed = Engine::Gzip::Compress(bytes);
    Check(packed.has_value(), "any bytes compress");
    const auto direct = UserData::Deserialize(bytes);
    const auto copy = Decode(*network, Reply(Engine::Base64::Encode(*packed)));
    if (copy) {
        Check(direct != nullptr && direct->Serialize() == copy->Serialize(),
              "a copy that decodes is the save its bytes hold");
    }
    return 0;
}
