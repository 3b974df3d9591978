/*
 * Asks the game server whether this app version may go on, and announces the answer. CheckVersion
 * starts a routine that posts the request, waits without blocking and passes the reply to Decide,
 * which needs no network or scene. An update verdict opens the update form before the event fires.
 * A routine that runs to its end fires one event on every path, including offline and failed
 * requests, so a listener waiting for the outcome is not left hanging.
 */
#include "frame/GameManager.h"

#include "forms/UIExtension.h"
#include "frame/DebugUtils.h"
#include "frame/FrameEvents.h"
#include "frame/GameEntry.h"
#include "frame/GlobalVariables.h"
#include "frame/NetworkConfig.h"
#include "platform/framework/GameEvent.h"
#include "playerdata/UserDataNetwork.h"
#include "playerdata/UserDataUploader.h"

#include <charconv>
#include <stdexcept>
#include <vector>

namespace Korvani::Plinthra {
namespace {

constexpr double kVersionTimeoutSeconds = 3.0;

// Empty fields are kept so that positions hold: "12##x" gives "12", "" and "x". Empty text gives
// one empty field, so the result is never empty.
std::vector<std::string> SplitFields(const std::string& text) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find('#', start);
        fields.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) {
            return fields;
        }
        start = end + 1;
    }
}

// Throws instead of returning a default, so a short reply ends in Decide's handler. The reference
// is into the caller's vector.
const std::string& Field(const std::vector<std::string>& fields, std::size_t index) {
    if (index >= fields.size()) {
        throw std::out_of_range("field " + std::to_string(index) + " is missing");
    }
    return fields[index];
}

// Surrounding blanks and one leading plus are allowed, so " +12\n" is 12. Anything else left over,
// or a value beyond int, throws.
int ParseInt(const std::string& text) {
    std::size_t first = text.find_first_not_of(" \t\r\n");
    std::size_t last = text.find_last_not_of(" \t\r\n");
    if (first == std::string::npos) {
        throw std::invalid_argument("empty number");
    }
    std::string_view digits(text.data() + first, last - first + 1);
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1);
    }
    int value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) {
        throw std::invalid_argument("'" + text + "' is not a number");
    }
    return value;
}

void Fire(bool forceUpdate, bool updateForm) {
    if (auto* events = Framework::Events()) {
        events->Fire(nullptr, CheckForceUpdateEventArgs::Create(forceUpdate, updateForm));
    }
}

} // namespace

void GameManager::CheckVersion() {
    StartRoutine(CheckVersionTask());
}

void GameManager::Start() {
    // The desktop has no sleep timeout to set; the device's own setting applies.
    (void)UserDataUploader::Instance();
}

// Stops a check that is still waiting; its event is then not fired.
void GameManager::OnQuit() {
    StopAllRoutines();
}

GameManager::VersionVerdict GameManager::Decide(int local, const std::string& reply) {
    try {
        std::vector<std::string> fields = SplitFields(reply);
        int latest = ParseInt(Field(fields, 0));
        DebugUtils::Log(DebugType::NetWork, "VersionUpdater > native version: " + std::to_string(local));
        DebugUtils::Log(DebugType::NetWork, "VersionUpdater > update version: " + std::to_string(latest));
        // This test comes first and reads two fields, so for local 10 the reply "12#0" already
        // forces the update with no minimum given.
        if (latest > local && Field(fields, 1) == "0") {
            return {VersionDecision::Forced, {}};
        }
        // The minimum is inclusive and outranks the optional flag: local 10 with "12#1#x#10" is
        // forced, while "12#1#x#9" goes on to be optional. It is read even when there is no newer
        // version, so a missing or unreadable fourth field is an error.
        if (local <= ParseInt(Field(fields, 3))) {
            return {VersionDecision::Forced, {}};
        }
        if (latest > local && Field(fields, 1) == "1") {
            return {VersionDecision::Optional, {}};
        }
        return {};
    } catch (const std::exception& error) {
        DebugUtils::Log(DebugType::NetWork,
                        std::string("VersionUpdater > exception of retrieving version data: ") + error.what());
        // An unreadable reply counts as no update, so a server mistake does not lock players out;
        // the text tells it apart from a real "no update".
        return {VersionDecision::None, error.what()};
    }
}

Engine::Routine GameManager::CheckVersionTask() {
    const std::string url = NetworkConfig::GetVersionURL();
    if (url.empty()) {
        // No game server configured: the game plays offline by design.
        DebugUtils::Debug("NetWork", "version check skipped: no game server configured");
        Fire(false, false);
        co_return;
    }
    Engine::HttpHandle request = UserDataNetwork::Post(url, UserDataNetwork::GetCommonForm(), kVersionTimeoutSeconds);
    // The routine is suspended between polls. The request is a local of the routine and stays
    // alive across the wait, so capturing it by reference is sound.
    co_await Engine::Until{[&request] { return request.IsDone(); }};
    const Engine::HttpResponse& response = request.Response();
    if (!response.Succeeded()) {
        // The order matters: the specific causes are named before the general ones, and a status
        // code is given only when the transport itself worked.
        std::string why = response.timedOut      ? "Timeout"
                          : response.cancelled   ? "Cancelled"
                          : response.transportOk ? "ProtocolError " + std::to_string(response.status)
                                                 : "ConnectionError " + response.error;
        DebugUtils::Error("NetWork", "version check failed: " + why);
        Fire(false, false);
        co_return;
    }
    VersionVerdict verdict = Decide(GlobalVariables::GetVersion(), response.body);
    switch (verdict.decision) {
    case VersionDecision::Forced:
        (void)UIExtension::OpenUIForm(GameEntry::UI, UIFormId::ForceUpdateFrom, true);
        // The first value says the update is compulsory, the second that the update form was
        // opened; an optional update therefore sends false and true.
        Fire(true, true);
        break;
    case VersionDecision::Optional:
        (void)UIExtension::OpenUIForm(GameEntry::UI, UIFormId::ForceUpdateFrom, false);
        Fire(false, true);
        break;
    case VersionDecision::None:
        Fire(false, false);
        break;
    }
}

} // namespace Korvani::Plinthra
