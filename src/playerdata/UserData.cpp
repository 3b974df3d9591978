/*
 * Reads, checks and writes the player's save as JSON. UserDataFields::ForEach lists the saved
 * fields once, and writing, reading and copying all run over that list. Save serializes the fields
 * and writes the file. Recover loads the file or its backup, clamps the ranges, copies the values
 * in with TakeLoaded and then brings the daily counters up to date with CheckUserData, in that
 * order. A text that does not parse or holds a member of the wrong type is refused as a whole. The
 * id setters keep one linked account at a time.
 */
#include "playerdata/UserData.h"

#include "frame/DebugUtils.h"
#include "frame/Utils.h"
#include "platform/codec/Json.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Device.h"
#include "platform/storage/SaveSerializer.h"
#include "playerdata/UserDataManager.h"
#include "services/ServiceEvents.h"
#include "services/analytics/TALogUserPropertyManager.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

namespace Korvani::Plinthra {
using nlohmann::json;

namespace {

// A member whose value does not fit its field: the whole text is refused, so a damaged save is kept
// aside instead of being half read and then overwritten.
class BadMember : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Gives the value back when it lies from low to high and throws otherwise. The library holds
// parsed non-negative integers as unsigned, so these are compared with high alone, which is enough
// as long as low is not above zero; negative ones are compared with both ends. For a 32-bit field
// 2147483648 is refused instead of wrapping to a negative number, and a number written with a
// fraction, such as 1.0, matches neither branch and is refused too.
std::int64_t ReadInteger(const json& value, const char* name, std::int64_t low, std::int64_t high) {
    if (value.is_number_unsigned()) {
        auto u = value.get<std::uint64_t>();
        if (u <= static_cast<std::uint64_t>(high)) {
            return static_cast<std::int64_t>(u);
        }
    } else if (value.is_number_integer()) {
        auto i = value.get<std::int64_t>();
        if (i >= low && i <= high) {
            return i;
        }
    }
    throw BadMember(std::string("member ") + name + " is not a fitting integer");
}

// Members that are missing keep the field's default; null keeps it too, except for texts (unset).
void Take(const json& in, const char* name, std::string& text) {
    const json* v = Engine::Json::Find(in, name);
    if (v == nullptr) {
        return;
    }
    // The writer turns an empty text into null, so null has to read back as empty.
    if (v->is_null()) {
        text.clear();
    } else if (v->is_string()) {
        text = v->get<std::string>();
    } else {
        throw BadMember(std::string("member ") + name + " is not a text");
    }
}
void Take(const json& in, const char* name, std::int32_t& field) {
    if (const json* v = Engine::Json::Find(in, name)) {
        // The limits handed over are those of the field's own type, so the narrowing cast loses
        // nothing.
        field = static_cast<std::int32_t>(
            ReadInteger(*v, name, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    }
}
void Take(const json& in, const char* name, std::int64_t& field) {
    if (const json* v = Engine::Json::Find(in, name)) {
        field =
            ReadInteger(*v, name, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max());
    }
}
void Take(const json& in, const char* name, bool& field) {
    if (const json* v = Engine::Json::Find(in, name)) {
        if (!v->is_boolean()) {
            throw BadMember(std::string("member ") + name + " is not a boolean");
        }
        field = v->get<bool>();
    }
}
void Take(const json& in, const char* name, float& field) {
    if (const json* v = Engine::Json::Find(in, name)) {
        if (!v->is_number()) {
            throw BadMember(std::string("member ") + name + " is not a number");
        }
        field = v->get<float>();
    }
}
// Finds a member that must be a list or an object, as the flag says. Missing and null both give a
// null pointer, on which the callers leave their field alone; a value of another kind throws, so a
// non-null result can be looped over without a further check.
const json* Container(const json& in, const char* name, bool array) {
    const json* v = Engine::Json::Find(in, name);
    if (v == nullptr || v->is_null()) {
        return nullptr;
    }
    if (array ? !v->is_array() : !v->is_object()) {
        throw BadMember(std::string("member ") + name + (array ? " is not a list" : " is not an object"));
    }
    return v;
}
void Take(const json& in, const char* name, UserData::IntMap& map) {
    if (const json* v = Container(in, name, false)) {
        // Filled aside and moved in at the end: a bad entry throws before the field is touched,
        // and a stored map replaces the old entries instead of merging with them.
        UserData::IntMap read;
        for (const auto& [key, entry] : v->items()) {
            read[key] = static_cast<std::int32_t>(ReadInteger(entry, name, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
        }
        map = std::move(read);
    }
}
void Take(const json& in, const char* name, UserData::TextMap& map) {
    if (const json* v = Container(in, name, false)) {
        UserData::TextMap read;
        for (const auto& [key, entry] : v->items()) {
            // Null is refused here, unlike for a plain text member, because the writer puts an
            // empty map value down as a pair of quotes.
            if (!entry.is_string()) {
                throw BadMember(std::string("member ") + name + " holds a value that is not a text");
            }
            read[key] = entry.get<std::string>();
        }
        map = std::move(read);
    }
}
void Take(const json& in, const char* name, UserData::IntList& list) {
    if (const json* v = Container(in, name, true)) {
        UserData::IntList read;
        read.reserve(v->size());
        for (const json& entry : *v) {
            read.push_back(static_cast<std::int32_t>(ReadInteger(entry, name, std::numeric_limits<std::int32_t>::min(),
                                                                 std::numeric_limits<std::int32_t>::max())));
        }
        list = std::move(read);
    }
}
void Take(const json& in, const char* name, std::vector<std::shared_ptr<BubbleCellData>>& cells) {
    if (const json* v = Container(in, name, true)) {
        std::vector<std::shared_ptr<BubbleCellData>> read;
        read.reserve(v->size());
        for (const json& entry : *v) {
            if (!entry.is_object()) {
                throw BadMember(std::string("member ") + name + " holds a cell that is not an object");
            }
            // A cell that lacks row or col keeps the default of a new BubbleCellData for it.
            auto cell = std::make_shared<BubbleCellData>();
            Take(entry, "row", cell->row);
            Take(entry, "col", cell->col);
            read.push_back(std::move(cell));
        }
        cells = std::move(read);
    }
}

// The save written straight as text, without building a tree first: the same compact form the JSON library
// writes (members sorted by name, texts escaped by the library whenever they are not plain ASCII).
void Emit(std::string& out, std::int64_t v) {
    // The longest 64-bit value, -9223372036854775808, takes 20 characters, so 24 leave to_chars
    // enough room.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;
    out.append(digits, end);
}
void EmitText(std::string& out, std::string_view text) {
    // Plain means the bytes 0x20 to 0x7e without the quote and the backslash, which can be copied
    // between quotes unchanged. A line break, a quote or any non-ASCII byte sends the whole text
    // through the library. An empty text counts as plain and comes out as two quotes.
    const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u >= 0x20 && u < 0x7f && c != '"' && c != '\\';
    });
    if (plain) {
        out += '"';
        out.append(text);
        out += '"';
    } else {
        out += Engine::Json::Dump(json(std::string(text)));
    }
}
void Emit(std::string& out, const std::string& text) {
    // An unset text is stored as null, which Take reads back as empty. Member names and map
    // entries go through EmitText instead and keep their quotes.
    if (text.empty()) {
        out += "null";
    } else {
        EmitText(out, text);
    }
}
void Emit(std::string& out, std::int32_t v) {
    // The cast selects the 64-bit overload; without it this function would call itself without
    // end.
    Emit(out, static_cast<std::int64_t>(v));
}
void Emit(std::string& out, bool v) {
    out += v ? "true" : "false";
}
void Emit(std::string& out, float v) {
    // The library widens the float to double before writing, so 0.1f becomes 0.10000000149011612,
    // which reads back to the same float.
    out += Engine::Json::Dump(json(v));
}
template <class Map> void EmitMap(std::string& out, const Map& map) {
    out += '{';
    bool first = true;
    for (const auto& [key, v] : map) {
        if (!first) {
            out += ',';
        }
        first = false;
        EmitText(out, key);
        out += ':';
        // Text values bypass Emit, which would write an empty one as null; the reader of a text
        // map refuses null and with it the whole save.
        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>) {
            EmitText(out, v);
        } else {
            Emit(out, v);
        }
    }
    out += '}';
}
void Emit(std::string& out, const UserData::IntMap& map) {
    EmitMap(out, map);
}
void Emit(std::string& out, const UserData::TextMap& map) {
    EmitMap(out, map);
}
void Emit(std::string& out, const UserData::IntList& list) {
    out += '[';
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        Emit(out, list[i]);
    }
    out += ']';
}
void Emit(std::string& out, const std::vector<std::shared_ptr<BubbleCellData>>& cells) {
    out += '[';
    bool first = true;
    for (const auto& cell : cells) {
        // Empty pointers are left out, so the list can come back shorter. The comma depends on the
        // flag and not on a position: with an empty pointer in front, the first cell written still
        // gets no comma.
        if (!cell) {
            continue;
        }
        // The member col stands before row to keep the name order of the format, since these cells
        // are not sorted by MemberText.
        out += first ? "{\"col\":" : ",{\"col\":";
        first = false;
        Emit(out, static_cast<std::int64_t>(cell->col));
        out += ",\"row\":";
        Emit(out, static_cast<std::int64_t>(cell->row));
        out += '}';
    }
    out += ']';
}

// Members gathered in field order, written in name order as the library does.
class MemberText {
public:
    // The reference points into the vector and holds until the next Add, which may move the
    // entries, so a text has to be filled before another member is added.
    std::string& Add(const char* name) {
        m_members.emplace_back(name, std::string());
        return m_members.back().second;
    }
    void AppendObject(std::string& out) {
        // The names are compared by their characters, since comparing the pointers would sort by
        // address. Byte order puts unlimitedLifeStartTM before unlimitedLifeTM, as S comes before
        // T, although the field list has them the other way round.
        std::sort(m_members.begin(), m_members.end(),
                  [](const auto& a, const auto& b) { return std::strcmp(a.first, b.first) < 0; });
        out += '{';
        for (std::size_t i = 0; i < m_members.size(); ++i) {
            if (i > 0) {
                out += ',';
            }
            EmitText(out, m_members[i].first);
            out += ':';
            out += m_members[i].second;
        }
        out += '}';
    }

private:
    // The names are kept as bare pointers and must outlive this object, which the string literals
    // of the field lists do.
    std::vector<std::pair<const char*, std::string>> m_members;
};

// Lists the snapshot's fields once for both directions: WriteText passes a visitor that emits,
// Read one that takes. Renaming a member here drops the value stored under the old name without an
// error, because a missing member keeps its default.
template <class Visit> void ForEachMapField(UserMapData& m, Visit&& visit) {
    visit("bubbleContentPositionY", m.bubbleContentPositionY);
    visit("ballNum", m.ballNum);
    visit("collectableBubbleNum", m.collectableBubbleNum);
    visit("goalNum", m.goalNum);
    visit("shootCount", m.shootCount);
    visit("moveLeft10Displayed", m.moveLeft10Displayed);
    visit("moveLeft5Displayed", m.moveLeft5Displayed);
    visit("score", m.score);
    visit("combo", m.combo);
    visit("guideLineUsed", m.guideLineUsed);
    visit("displayIgniteEffect", m.displayIgniteEffect);
    visit("displayCannonShootEffect", m.displayCannonShootEffect);
    visit("firstCharge", m.firstCharge);
    visit("useSkillNum", m.useSkillNum);
    visit("bubbleCellDatas", m.bubbleCellDatas);
}

} // namespace

// The file format: one member per saved field, under the field's own name.
class UserDataFields {
public:
    // Visits the same field of every object given, in file order.
    template <class Visit, class... Saves> static void ForEach(Visit&& visit, Saves&... d) {
        // Each object passed adds one argument to the visitor: with one save it gets a name and a
        // field, with two, as in TakeLoaded, a name and the same field of both. A field left out
        // of this list is neither written, read nor copied.
        visit("uid", d.uid...);
        visit("star", d.star...);
        visit("highScore", d.highScore...);
        visit("level", d.level...);
        visit("life", d.life...);
        visit("lifeConsumeTime", d.lifeConsumeTime...);
        visit("gold", d.gold...);
        visit("unlockBooster", d.unlockBooster...);
        visit("booster", d.booster...);
        visit("videoRewardBoosterToday", d.videoRewardBoosterToday...);
        visit("lastQuitTM", d.lastQuitTM...);
        visit("musicOn", d.musicOn...);
        visit("soundOn", d.soundOn...);
        visit("notificationOn", d.notificationOn...);
        visit("unlimitedLife", d.unlimitedLife...);
        visit("unlimitedLifeTM", d.unlimitedLifeTM...);
        visit("unlimitedLifeStartTM", d.unlimitedLifeStartTM...);
        visit("streakWinCount", d.streakWinCount...);
        visit("superStreakStartTM", d.superStreakStartTM...);
        visit("superStreakWaitTM", d.superStreakWaitTM...);
        visit("superStreakWaitStartTM", d.superStreakWaitStartTM...);
        visit("lifeUseupRewardVideoPlayTM", d.lifeUseupRewardVideoPlayTM...);
        visit("lotteryRewardVideoPlayTM", d.lotteryRewardVideoPlayTM...);
        visit("numberOfLotteryUsedToday", d.numberOfLotteryUsedToday...);
        visit("lastAppResumeAdTime", d.lastAppResumeAdTime...);
        visit("attendence", d.attendence...);
        visit("lastLoginTM", d.lastLoginTM...);
        visit("achievement", d.achievement...);
        visit("connectedFacebook", d.connectedFacebook...);
        visit("loginCount", d.loginCount...);
        visit("firstLoginTM", d.firstLoginTM...);
        visit("firstTMCanSend", d.firstTMCanSend...);
        visit("facebookId", d.facebookId...);
        visit("appleUserID", d.appleUserID...);
        visit("googleUserID", d.googleUserID...);
        visit("deviceID", d.deviceID...);
        visit("email", d.email...);
        visit("userFinishedGuides", d.userFinishedGuides...);
        visit("userFinishedGraphTeach", d.userFinishedGraphTeach...);
        visit("userFinishedTextTeach", d.userFinishedTextTeach...);
        visit("userMapData", d.userMapData...);
    }

    static std::string WriteText(const UserData& d) {
        // The member texts are built one by one and joined at the end in name order, so the order
        // of the field list does not show in the file.
        MemberText members;
        // The visitor only reads here.
        ForEach(
            [&members]<class T>(const char* name, T& field) {
                std::string& text = members.Add(name);
                // The snapshot becomes a nested object with its own sorted members. A null pointer
                // is written as an empty object, which reads back as a snapshot with default
                // fields.
                if constexpr (std::is_same_v<T, std::shared_ptr<UserMapData>>) {
                    MemberText map;
                    if (field) {
                        ForEachMapField(*field, [&map](const char* n, auto& f) { Emit(map.Add(n), f); });
                    }
                    map.AppendObject(text);
                } else {
                    Emit(text, field);
                }
            },
            const_cast<UserData&>(d));
        std::string out;
        // Reserving 32768 bytes saves repeated growth while the members are joined; a longer save
        // still fits, as the string grows.
        out.reserve(32 * 1024);
        members.AppendObject(out);
        return out;
    }

    static void Read(const json& in, UserData& d) {
        ForEach(
            [&in]<class T>(const char* name, T& field) {
                if constexpr (std::is_same_v<T, std::shared_ptr<UserMapData>>) {
                    // A missing or null member keeps the empty snapshot that the UserData
                    // constructor made.
                    if (const json* v = Container(in, name, false)) {
                        auto map = std::make_shared<UserMapData>();
                        ForEachMapField(*map, [v](const char* n, auto& f) { Take(*v, n, f); });
                        field = std::move(map);
                    }
                } else {
                    Take(in, name, field);
                }
            },
            d);
    }
};

UserData::UserData()
    : userMapData(std::make_shared<::Korvani::Plinthra::UserMapData>()),
      m_savePath(Engine::DataFolder::Path() / kFileName) {
    // Each UserData subscribes when it is built, the short-lived one from Deserialize included.
    // The handler captures nothing, so it does not touch the object it was registered by.
    m_subscriptions.On<TaInitFinishEventArgs>([](void*, TaInitFinishEventArgs&) {
        if (auto* properties = TALogUserPropertyManager::Instance()) {
            properties->TALogCommonPropertys();
        }
    });
}

std::string UserData::Serialize() const {
    return UserDataFields::WriteText(*this);
}

std::shared_ptr<UserData> UserData::Deserialize(std::string_view text) {
    auto parsed = Engine::Json::Parse(text);
    if (!parsed) {
        DebugUtils::LogError(DebugType::UserData, "the save is not JSON text");
        return nullptr;
    }
    if (!parsed->is_object()) {
        DebugUtils::LogError(DebugType::UserData, "the save is not a JSON object");
        return nullptr;
    }
    // The values go into a new object, so a refusal halfway through leaves no half-filled save
    // behind: the caller gets null.
    auto loaded = std::make_shared<UserData>();
    try {
        UserDataFields::Read(*parsed, *loaded);
    } catch (const std::exception& e) {
        DebugUtils::LogError(DebugType::UserData, std::string("the save cannot be read: ") + e.what());
        return nullptr;
    }
    return loaded;
}

void UserData::Save() {
    // Comes before Serialize, so a change it makes to this save is part of the text written.
    if (auto* manager = UserDataManager::Instance()) {
        manager->CheckVideoReward();
    }
    if (!Engine::SaveSerializer::Write(m_savePath, Serialize())) {
        throw SaveError("cannot write " + m_savePath.string());
    }
}

namespace {
// The save on disk, or the copy held during an interrupted exchange. A save that cannot be understood is
// kept aside under a time-stamped name first, so starting afresh never replaces it.
std::shared_ptr<UserData> LoadStored(const std::filesystem::path& path) {
    // Three outcomes: a text that is read and understood is returned; a file that does not exist
    // gives null without an error or a try at the backup; a file that exists but cannot be read
    // falls through to the steps below. The else belongs to the read, so a text that was read but
    // refused falls through as well, without the existence test.
    if (auto bytes = Engine::SaveSerializer::Read(path)) {
        if (auto loaded = UserData::Deserialize(*bytes)) {
            return loaded;
        }
    } else if (!std::filesystem::exists(path)) {
        return nullptr;
    }
    // The result is empty when the move failed, which the log line then says; the backup is tried
    // either way.
    auto aside = Engine::SaveSerializer::KeepAside(path);
    DebugUtils::LogError(DebugType::UserData, "the save " + path.string() + " cannot be read; kept as " +
                                                  (aside ? aside->string() : std::string("(could not move it)")) +
                                                  ", trying the backup copy");
    if (auto backup = Engine::SaveSerializer::ReadBackup(path)) {
        if (auto loaded = UserData::Deserialize(*backup)) {
            DebugUtils::Log(DebugType::UserData, "the backup copy of the save was read");
            return loaded;
        }
    }
    DebugUtils::LogError(DebugType::UserData, "no readable save; a new one starts");
    return nullptr;
}
} // namespace

bool UserData::Recover() {
    try {
        auto loaded = LoadStored(m_savePath);
        if (!loaded) {
            // False covers a first start as well as an unreadable save; nothing has been copied
            // yet, so this object keeps the values it had.
            return false;
        }
        // The cloud copy refuses these values; a local save cannot be refused, so it is brought back in range.
        loaded->ClampToRanges();
        TakeLoaded(*loaded);
        // Has to follow TakeLoaded, because it compares the stored times just copied in with
        // today.
        CheckUserData();
        if (auto* properties = TALogUserPropertyManager::Instance()) {
            properties->TALogCommonPropertys();
        }
        return true;
    } catch (const std::exception& e) {
        DebugUtils::LogError(DebugType::UserData, std::string("Recover: ") + e.what());
        return false;
    }
}

void UserData::TakeLoaded(UserData& loaded) {
    // The uid comes from the device and not from the save, so a save made on another device does
    // not bring its uid along.
    uid = Engine::Device::UniqueIdentifier();
    // The last non-empty id wins: social network over Google over Apple.
    AppleUserID(loaded.appleUserID);
    // A setter given a non-empty id clears the other two. A save with the Apple id a and the
    // Google id g ends with g alone, while an empty Google id leaves a in place.
    GoogleUserID(loaded.googleUserID);
    FacebookId(loaded.facebookId);
    // The loop below overwrites the listed fields, ids included, so the five values that must
    // survive it are put aside here and written back after it. The snapshot and the cells are
    // shared with the loaded object afterwards, since only their pointers are copied.
    const std::string keepUid = uid;
    const std::string keepFacebookId = facebookId;
    const std::string keepAppleUserID = appleUserID;
    const std::string keepGoogleUserID = googleUserID;
    const std::string keepDeviceID = deviceID;
    // Containers and the snapshot are taken over as they are.
    UserDataFields::ForEach([](const char*, auto& mine, auto& theirs) { mine = theirs; }, *this, loaded);
    uid = keepUid;
    facebookId = keepFacebookId;
    appleUserID = keepAppleUserID;
    googleUserID = keepGoogleUserID;
    deviceID = keepDeviceID;
    // Counts this load. Recover has limited the stored count to one below the largest 32-bit
    // value, so the addition cannot overflow there; another caller has to make sure of the same.
    loginCount = loaded.loginCount + 1;
    // The copy may have brought a null pointer over, so a new snapshot takes its place.
    if (!userMapData) {
        userMapData = std::make_shared<::Korvani::Plinthra::UserMapData>();
    }
}

namespace {
// True means that the value was changed, and the log then shows the old and the new one. With the
// limits 0 and 5, -3 becomes 0 and 9 becomes 5, while 0 and 5 themselves pass unchanged.
template <class T> bool Clamp(T& value, T low, T high, const char* name) {
    if (value >= low && value <= high) {
        return false;
    }
    const T was = value;
    value = std::clamp(value, low, high);
    DebugUtils::LogError(DebugType::UserData, std::string("the save's ") + name + " " + std::to_string(was) +
                                                  " is out of range; " + std::to_string(value) + " used");
    return true;
}

bool ClampAll(UserData::IntMap& map, std::int32_t low, std::int32_t high, const char* name) {
    bool changed = false;
    for (auto& [key, value] : map) {
        // The |= does not stop early, so entries after a changed one are still clamped. The label
        // joins map and key, as in star[12], to tell the entries apart in the log; the joined text
        // lives until the call returns, which is as long as the pointer is needed.
        changed |= Clamp(value, low, high, (std::string(name) + "[" + key + "]").c_str());
    }
    return changed;
}
} // namespace

bool UserData::ClampToRanges() {
    constexpr std::int32_t kMaxInt = std::numeric_limits<std::int32_t>::max();
    bool changed = false;
    changed |= Clamp(level, 0, kMaxLevel, "level");
    changed |= Clamp(life, 0, kMaxLives, "life");
    changed |= Clamp(gold, 0, kMaxInt, "gold");
    // The upper limit is one below the maximum because TakeLoaded adds one to the count.
    changed |= Clamp(loginCount, 0, kMaxInt - 1, "loginCount");
    changed |= ClampAll(star, 0, kMaxStars, "star");
    changed |= ClampAll(highScore, 0, kMaxInt, "highScore");
    changed |= ClampAll(booster, 0, kMaxInt, "booster");
    return changed;
}

void UserData::CheckUserData() {
    // The daily counts restart once at least one day lies between lastQuitTM and now. At a
    // difference of 0 they carry over, so starting the game again on the same day does not reset
    // them.
    if (UserDataManager::GetIntervalDay(lastQuitTM) > 0) {
        videoRewardBoosterToday = 0;
        numberOfLotteryUsedToday = 0;
    }
    const std::int32_t sinceLastLogin = UserDataManager::GetIntervalDay(lastLoginTM);
    // Counts days in a row: a missing login time or a gap of more than one day starts again at 1,
    // a gap of exactly one day adds one, and the same day changes nothing. Logins on days 1, 2, 2
    // and 5 give 1, 2, 2 and 1. A negative gap, as after a clock set back, leaves the count alone
    // too.
    if (lastLoginTM <= 0 || sinceLastLogin > 1) {
        attendence = 1;
    } else if (sinceLastLogin == 1) {
        attendence += 1;
    }
    // Stored after the comparison, which needs the previous login; written earlier, it would make
    // the gap 0 and the count would stop growing.
    lastLoginTM = Utils::GetCurrentDayZeroTimeUTC();
    // A stored time above zero stays, so the first login is recorded once.
    if (firstLoginTM <= 0) {
        firstLoginTM = Utils::GetTimeNow();
    }
}

void UserData::ResetAccount() {
    // Clears the fields directly, because the setters ignore an empty text and so cannot unlink an
    // account.
    facebookId.clear();
    appleUserID.clear();
    googleUserID.clear();
}

void UserData::FacebookId(std::string value) {
    // An empty value is ignored, so a caller without an id cannot drop an existing link. Any other
    // value clears the two other ids before it is stored.
    if (value.empty()) {
        return;
    }
    googleUserID.clear();
    appleUserID.clear();
    facebookId = std::move(value);
}

void UserData::AppleUserID(std::string value) {
    // The same rule as in FacebookId, with the Apple id as the one that stays.
    if (value.empty()) {
        return;
    }
    googleUserID.clear();
    facebookId.clear();
    appleUserID = std::move(value);
}

void UserData::GoogleUserID(std::string value) {
    if (value.empty()) {
        return;
    }
    appleUserID.clear();
    facebookId.clear();
    googleUserID = std::move(value);
}

void UserData::UserMapData(std::shared_ptr<::Korvani::Plinthra::UserMapData> value) {
    // Null is replaced by an empty snapshot, so userMapData stays set and WriteText has fields to
    // write.
    userMapData = value ? std::move(value) : std::make_shared<::Korvani::Plinthra::UserMapData>();
}

std::any UserData::ReadValue(const std::string& key) {
    // A keyed read is refused whatever the key is, so KVSaveBase::Read on this object ends in
    // std::logic_error before the cast.
    throw std::logic_error("UserData.Read(" + key + ") is not implemented");
}

} // namespace Korvani::Plinthra
