/*
 * Connects the framework's settings interface to the shared settings table and its file. Getters
 * and setters work on the table in memory; changes reach the disk when Save runs. Load and Save go
 * through the serializer, whose version 0 callbacks, set up in the constructor, hand the payload
 * to the table. If Load finds a file it cannot use, it either moves the file aside or, when the
 * configuration is unreadable too, blocks saving through m_leaveFile.
 */
#include "playerdata/DataStore/JsonSettingHelper.h"

#include "frame/DebugUtils.h"
#include "frame/GameSettings.h"
#include "platform/core/DataFolder.h"
#include "platform/storage/AtomicFile.h"

#include <sstream>
#include <stdexcept>

namespace Korvani::Plinthra::DataStore {
namespace {

std::string TextForm(const SettingValue& value) {
    if (const bool* b = std::get_if<bool>(&value)) {
        return *b ? "True" : "False";
    }
    if (const std::int32_t* i = std::get_if<std::int32_t>(&value)) {
        return std::to_string(*i);
    }
    if (const float* f = std::get_if<float>(&value)) {
        std::ostringstream out;
        // The classic locale keeps the decimal point a '.' whatever the global locale is. Default
        // stream precision gives six significant digits, so 1234567.0f reads "1.23457e+06".
        out.imbue(std::locale::classic());
        out << *f;
        return out.str();
    }
    return std::get<std::string>(value);
}

} // namespace

void JsonSettingHelper::Register() {
    Framework::SettingComponent::RegisterHelper(kTypeName, [] { return std::make_unique<JsonSettingHelper>(); });
}

JsonSettingHelper::JsonSettingHelper(std::filesystem::path filePath) : m_dataService(Services::GetDataService()) {
    if (filePath.empty()) {
        filePath = Engine::DataFolder::Path() / kFileName;
    }
    m_filePath = filePath.generic_string();
    // generic_string converts backslashes only where the platform treats them as separators; this
    // loop replaces them everywhere.
    for (char& c : m_filePath) {
        if (c == '\\') {
            c = '/';
        }
    }
    IDataService* data = m_dataService;
    m_serializer.RegisterSerializeCallback(
        0, [](std::ostream& stream, const IDataService& table) { return table.Serialize(stream); });
    // The callback fills the shared table itself; the pointer it returns just signals success, and
    // nullptr becomes DeserializeResult::Failed.
    m_serializer.RegisterDeserializeCallback(
        0, [data](std::istream& stream) { return data->Deserialize(stream) ? data : nullptr; });
}

// Neither the file nor its ".bak" existing counts as success, as on a first run, and leaves the
// table as it was.
bool JsonSettingHelper::Load() {
    std::error_code ec;
    if (!std::filesystem::exists(m_filePath, ec) && !std::filesystem::exists(m_filePath + ".bak", ec)) {
        return true;
    }
    // This check is not free of side effects: a trial parse that gets past header and version
    // already replaces or empties the shared table.
    const auto readable = [this](std::string_view bytes) {
        std::istringstream stream{std::string(bytes)};
        return m_serializer.Deserialize(stream) == DeserializeResult::Ok;
    };
    std::optional<std::string> bytes = Engine::AtomicFile::Read(m_filePath, readable);
    if (!bytes) {
        DebugUtils::Error("Setting", "cannot read the settings file " + m_filePath);
        return false;
    }
    std::istringstream stream(*bytes);
    // Parses the chosen bytes again, so the table matches them and not whatever the check tried
    // last, and so the reason for a failure is known.
    DeserializeResult result = m_serializer.Deserialize(stream);
    if (result == DeserializeResult::Ok) {
        return true;
    }
    const char* why = result == DeserializeResult::InvalidHeader     ? "has an invalid header"
                      : result == DeserializeResult::MissingCallback ? "has an unknown version"
                                                                     : "could not be read";
    // Must come before the move: the payload may be unreadable merely because the pass phrase did
    // not load, and then the file has to stay in place for a later run.
    if (GameSettings::Get().unreadable) {
        m_leaveFile = true;
        DebugUtils::Error("Setting", "settings file " + m_filePath + " " + why +
                                         " while the configuration could not be read; it is left as it is and "
                                         "this run's settings are not saved");
        return false;
    }
    // Kept beside the new one, so the next save cannot overwrite settings that may still be recovered.
    auto aside = Engine::AtomicFile::MoveAside(m_filePath);
    DebugUtils::Error("Setting", "settings file " + m_filePath + " " + why + "; kept as " +
                                     (aside ? aside->string() : std::string("(could not move it)")) +
                                     ", starting with defaults");
    return false;
}

bool JsonSettingHelper::Save() {
    if (m_leaveFile) {
        DebugUtils::Warning("Setting", "settings not saved: " + m_filePath + " is kept for a readable configuration");
        return false;
    }
    // Built in memory first, so a failure halfway through encoding never touches the file.
    std::ostringstream stream;
    if (!m_serializer.Serialize(stream, *m_dataService)) {
        DebugUtils::Error("Setting", "settings could not be encoded; the file on disk is kept");
        return false;
    }
    return Engine::AtomicFile::Write(m_filePath, stream.str());
}

std::vector<std::string> JsonSettingHelper::GetAllSettingNames() const {
    return m_dataService->GetAllKeys();
}

void JsonSettingHelper::GetAllSettingNames(std::vector<std::string>* results) const {
    if (results == nullptr) {
        throw std::invalid_argument("Results is invalid.");
    }
    *results = m_dataService->GetAllKeys();
}

bool JsonSettingHelper::HasSetting(const std::string& name) const {
    return m_dataService->GetValue(name).has_value();
}

// Returns true even when the name was not in the table.
bool JsonSettingHelper::RemoveSetting(const std::string& name) {
    m_dataService->Remove(name);
    return true;
}

void JsonSettingHelper::RemoveAllSettings() {
    m_dataService->RemoveAllData();
}

// Matches the stored type exactly and converts nothing: a value set with SetInt to 1 and read with
// GetFloat is logged and gives the default. An absent name gives the default without a log entry.
template <class T> T JsonSettingHelper::Typed(const std::string& name, T defaultValue, const char* typeName) const {
    std::optional<SettingValue> value = m_dataService->GetValue(name);
    if (!value) {
        return defaultValue;
    }
    if (const T* typed = std::get_if<T>(&*value)) {
        return *typed;
    }
    DebugUtils::Error("Setting", "setting " + name + " is not a " + typeName + "; using the default");
    return defaultValue;
}

bool JsonSettingHelper::GetBool(const std::string& name, bool defaultValue) const {
    return Typed<bool>(name, defaultValue, "bool");
}

int JsonSettingHelper::GetInt(const std::string& name, int defaultValue) const {
    return Typed<std::int32_t>(name, defaultValue, "int");
}

float JsonSettingHelper::GetFloat(const std::string& name, float defaultValue) const {
    return Typed<float>(name, defaultValue, "float");
}

std::string JsonSettingHelper::GetString(const std::string& name, const std::string& defaultValue) const {
    return Typed<std::string>(name, defaultValue, "text");
}

// Unlike the overload with a default, this accepts any stored type: after SetFloat with 0.5f it
// returns "0.5", where the other logs an error and returns its default.
std::optional<std::string> JsonSettingHelper::GetString(const std::string& name) const {
    std::optional<SettingValue> value = m_dataService->GetValue(name);
    if (!value) {
        return std::nullopt;
    }
    return TextForm(*value);
}

void JsonSettingHelper::SetBool(const std::string& name, bool value) {
    m_dataService->SetValue(name, value);
}

void JsonSettingHelper::SetInt(const std::string& name, int value) {
    // Replaces any earlier value under the name, including its type, as the other setters do.
    m_dataService->SetValue(name, static_cast<std::int32_t>(value));
}

void JsonSettingHelper::SetFloat(const std::string& name, float value) {
    m_dataService->SetValue(name, value);
}

void JsonSettingHelper::SetString(const std::string& name, const std::string& value) {
    m_dataService->SetValue(name, value);
}

} // namespace Korvani::Plinthra::DataStore
