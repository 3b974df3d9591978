/*
 * Turns the JSON text of a level into a LevelData record, or into nothing plus one message. Parse
 * builds the document, wraps it in a Reader and fetches the keys in a fixed order; the first one
 * that fails ends the chain and leaves its message in the caller's string. The bubble codes are
 * checked last, once both arrays are filled. Only form is judged here: a negative shot count or an
 * oversized map still parses.
 */
#include "board/LevelData.h"

#include "board/BubbleCode.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <stdexcept>

namespace Korvani::Plinthra {

namespace {

using nlohmann::json;

// Accepts JSON integers that fit 32 bits and nothing else, so 5.0 and "5" are both refused.
std::optional<int> AsInt(const json& value) {
    // The library stores non-negative integers as unsigned, and is_number_integer is true for
    // those too, so this case must come first. A value such as 3000000000 is refused here, before
    // the signed branch could see it.
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
            return static_cast<int>(v);
        }
        return std::nullopt;
    }
    if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        if (v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max()) {
            return static_cast<int>(v);
        }
    }
    return std::nullopt;
}

// Fetches typed values by key and reports the first problem. It keeps a reference to the document,
// which must outlive it, and each getter returns false on failure so that calls can be joined with
// &&.
class Reader {
public:
    Reader(const json& doc, std::string* error) : m_doc(doc), m_error(error) {}

    bool Int(const char* key, int& out) {
        const json* v = Find(key);
        if (v == nullptr) {
            return false;
        }
        auto i = AsInt(*v);
        if (!i) {
            return Fail(std::string(key) + " is not a 32-bit integer");
        }
        out = *i;
        return true;
    }

    bool Ints(const char* key, std::vector<int>& out) {
        const json* v = Find(key);
        if (v == nullptr) {
            return false;
        }
        if (!v->is_array()) {
            return Fail(std::string(key) + " is not an array");
        }
        // The array is filled element by element, so a bad entry leaves the ones before it in
        // `out`; the caller must discard the record when this returns false.
        out.clear();
        out.reserve(v->size());
        for (std::size_t i = 0; i < v->size(); ++i) {
            auto n = AsInt((*v)[i]);
            if (!n) {
                return Fail(std::string(key) + "[" + std::to_string(i) + "] is not a 32-bit integer");
            }
            out.push_back(*n);
        }
        return true;
    }

    // Stores the mode as text whichever way it was written: the number 1 becomes "1". The check
    // against ParseGameTargetType is what lets TargetType parse the same text later without
    // throwing.
    bool Mode(const char* key, std::string& out) {
        const json* v = Find(key);
        if (v == nullptr) {
            return false;
        }
        if (v->is_string()) {
            out = v->get<std::string>();
        } else if (auto i = AsInt(*v)) {
            out = std::to_string(*i);
        } else {
            return Fail(std::string(key) + " is neither text nor an integer");
        }
        if (!ParseGameTargetType(out)) {
            return Fail(std::string(key) + " \"" + out + "\" names no goal (Pet, Star, 1 or 2)");
        }
        return true;
    }

    // Always returns false, so a getter can report and leave in one statement. The message is
    // dropped when the caller gave no string.
    bool Fail(const std::string& problem) {
        if (m_error != nullptr) {
            *m_error = problem;
        }
        return false;
    }

private:
    const json* Find(const char* key) {
        auto it = m_doc.find(key);
        if (it == m_doc.end()) {
            Fail(std::string("the key ") + key + " is missing");
            return nullptr;
        }
        return &*it;
    }

    const json& m_doc;
    std::string* m_error;
};

// Lets 0 through without decoding, as it stands for no code. The index in the message counts from
// 0.
bool CodesComplete(const std::vector<int>& codes, const char* key, Reader& reader) {
    for (std::size_t i = 0; i < codes.size(); ++i) {
        if (codes[i] != 0 && !DecodeBubbleCode(codes[i]).IsComplete()) {
            return reader.Fail(std::string(key) + "[" + std::to_string(i) + "] = " + std::to_string(codes[i]) +
                               " is not a bubble code");
        }
    }
    return true;
}

} // namespace

GameTargetType LevelData::TargetType() const {
    if (auto type = ParseGameTargetType(GameMode)) {
        return *type;
    }
    throw std::invalid_argument("GameMode \"" + GameMode + "\" names no goal");
}

std::optional<LevelData> LevelData::Parse(std::string_view text, std::string* error) {
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::exception& e) {
        if (error != nullptr) {
            *error = text.empty() ? std::string("the file is empty") : std::string("not JSON: ") + e.what();
        }
        return std::nullopt;
    }
    Reader reader(doc, error);
    // Without this test an array or a plain number would be reported as lacking the key "Level",
    // because a key lookup on a non-object finds nothing.
    if (!doc.is_object()) {
        reader.Fail("the file is not a JSON object");
        return std::nullopt;
    }
    LevelData d;
    // The && chain stops at the first failure, so no later call overwrites its message.
    // CodesComplete has to follow the Ints calls that fill the arrays it reads.
    const bool ok = reader.Int("Level", d.Level) && reader.Mode("GameMode", d.GameMode) &&
                    reader.Int("BallNum", d.BallNum) && reader.Int("GoalNum", d.GoalNum) &&
                    reader.Int("ColorNum", d.ColorNum) && reader.Int("Star1Score", d.Star1Score) &&
                    reader.Int("Star2Score", d.Star2Score) && reader.Int("Star3Score", d.Star3Score) &&
                    reader.Int("TotalRow", d.TotalRow) && reader.Ints("Skill", d.Skill) &&
                    reader.Ints("SkillChargeNum", d.SkillChargeNum) && reader.Ints("BubbleMap", d.BubbleMap) &&
                    reader.Ints("BubbleOrder", d.BubbleOrder) && CodesComplete(d.BubbleMap, "BubbleMap", reader) &&
                    CodesComplete(d.BubbleOrder, "BubbleOrder", reader);
    if (!ok) {
        return std::nullopt;
    }
    return d;
}

} // namespace Korvani::Plinthra
