/*
 * Turns a SaveState into one line of JSON and reads such text back, even when it is damaged.
 * Writing builds an ordered document member by member. Reading first nulls numbers too large for a
 * float, then lets the JSON parser feed SalvagingBuilder, which can close a document that breaks
 * off, and last has RecordReader copy the usable members into the state. Problems from all three
 * steps end up in one error text, and a single one makes the result false although the state is
 * filled.
 */
#include "game/profile/save_file.h"

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/storage/json_text.h"
#include "game/profile/base64.h"

namespace Korvane {
namespace {

// Member order is the file's order, and floats stay floats so they print short and read back exactly.
using SaveJson = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t,
                                      std::uint64_t, float>;

// JSON has no NaN or infinity; such a colour channel is meaningless anyway.
float Finite(float v) { return std::isfinite(v) ? v : 0.0f; }

// An absent list and an empty one come out alike, and RecordReader turns both into an empty list,
// so null does not survive a save and a load.
SaveJson IntList(const std::vector<int>* list) {
    SaveJson out = SaveJson::array();
    if (list)
        for (int v : *list) out.push_back(v);
    return out;
}

// The member names must match those in RecordReader::Car letter for letter; a name unknown there
// is skipped without a problem being reported, so a mismatch would lose the value silently.
SaveJson CarToJson(const UserCarData& car) {
    SaveJson ids = SaveJson::array();
    for (uint16_t id : car.BuyedTuningIds) ids.push_back(id);
    SaveJson color = SaveJson::object();
    color["x"] = Finite(car.Color.x);
    color["y"] = Finite(car.Color.y);
    color["z"] = Finite(car.Color.z);

    SaveJson j = SaveJson::object();
    j["id"] = car.id;
    j["baseMaterial"] = car.baseMaterial;
    j["BuyedTuningIds"] = std::move(ids);
    j["EngineUpgradeLevel"] = car.EngineUpgradeLevel;
    j["AccelerationUpgradeLevel"] = car.AccelerationUpgradeLevel;
    j["TopSpeedUpgradeLevel"] = car.TopSpeedUpgradeLevel;
    j["HandlingUpgradeLevel"] = car.HandlingUpgradeLevel;
    j["BrakingPowerUpgradeLevel"] = car.BrakingPowerUpgradeLevel;
    j["Color"] = std::move(color);
    j["CurrentPaintTuning"] = car.CurrentPaintTuning;
    j["CurrentWheels"] = car.CurrentWheels;
    return j;
}

// Builds the document like the library's own builder, but keeps what was complete when the text breaks off:
// open lists keep their finished entries, an unfinished record inside a list is dropped, and a number that
// the end of the text may have cut short is dropped.
class SalvagingBuilder {
public:
    using number_integer_t = SaveJson::number_integer_t;
    using number_unsigned_t = SaveJson::number_unsigned_t;
    using number_float_t = SaveJson::number_float_t;
    using string_t = SaveJson::string_t;
    using binary_t = SaveJson::binary_t;

    // The parser calls these for finished values. Only numbers are flagged: 12 may be the front of
    // 125, while a cut-off true or string is no valid token and does not arrive here.
    bool null() { return Add(SaveJson(nullptr), false); }
    bool boolean(bool v) { return Add(SaveJson(v), false); }
    bool number_integer(number_integer_t v) { return Add(SaveJson(v), true); }
    bool number_unsigned(number_unsigned_t v) { return Add(SaveJson(v), true); }
    bool number_float(number_float_t v, const string_t& /*text*/) { return Add(SaveJson(v), true); }
    bool string(string_t& v) { return Add(SaveJson(std::move(v)), false); }
    bool binary(binary_t& v) { return Add(SaveJson::binary(std::move(v)), false); }
    bool start_object(std::size_t /*size*/) { return Open(SaveJson::object()); }
    bool start_array(std::size_t /*size*/) { return Open(SaveJson::array()); }
    bool key(string_t& k) {
        open.back().key = std::move(k);
        lastWasNumber = false;
        return true;
    }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t /*position*/, const std::string& lastToken, const SaveJson::exception& e) {
        // Without the library's "[json.exception...]" tag; the rest says where the text went wrong.
        std::string_view what = e.what();
        if (auto tagEnd = what.find("] "); what.starts_with('[') && tagEnd != std::string_view::npos) what.remove_prefix(tagEnd + 2);
        syntaxError = what;
        errorToken = lastToken;
        return false;
    }

    // Call once after a syntax error.
    void Salvage(std::string_view text) {
        // Has to come before the loop: afterwards the number's frame is closed, and Add has
        // cleared lastWasNumber. With "saveCount":12 at the very end of the text, the 12 is
        // dropped and the record keeps its default of 1.
        if (lastWasNumber && !open.empty() && EndsInsideNumber(text)) DropLastValue(open.back());
        // Closes from the innermost container outwards, so each one lands in its parent, which is
        // then the last open frame; the outermost becomes root.
        while (!open.empty()) {
            Frame frame = std::move(open.back());
            open.pop_back();
            // For {"carData":[{"id":"a"},{"id":"b" the second car is open inside a list and is
            // dropped, then the list with the first car goes into the root object. An unfinished
            // object that is a member of another object is kept.
            const bool unfinishedRecordInList = frame.value.is_object() && !open.empty() && open.back().value.is_array();
            if (!unfinishedRecordInList) Add(std::move(frame.value), false);
        }
    }

    SaveJson root;
    // root starts as null, so this flag is what tells a document without any value from one that
    // says null.
    bool haveRoot = false;
    std::string syntaxError;

private:
    // A container still being filled; key names the member that the next value goes to and is
    // unused in an array.
    struct Frame {
        SaveJson value;
        std::string key;
    };

    bool Open(SaveJson container) {
        open.push_back({std::move(container), {}});
        lastWasNumber = false;
        return true;
    }
    bool Close() {
        // A container joins its parent only when it ends. Until then the parent has no trace of
        // it, which lets Salvage drop a record just by not adding it.
        Frame frame = std::move(open.back());
        open.pop_back();
        return Add(std::move(frame.value), false);
    }
    bool Add(SaveJson value, bool isNumber) {
        lastWasNumber = isNumber;
        if (open.empty()) {
            root = std::move(value);
            haveRoot = true;
        } else if (Frame& top = open.back(); top.value.is_array()) {
            top.value.push_back(std::move(value));
        } else {
            top.value[top.key] = std::move(value);
        }
        return true;
    }
    // Works because lastWasNumber means the last thing added was that number, so in an object key
    // still names it.
    static void DropLastValue(Frame& frame) {
        if (frame.value.is_array()) {
            if (!frame.value.empty()) frame.value.erase(frame.value.size() - 1);
        } else {
            frame.value.erase(frame.key);
        }
    }
    // The number just read ran to the very end of the text: it may be the front part of a longer one.
    bool EndsInsideNumber(std::string_view text) const {
        // The token at which the parser stopped must look like a number too: after an error
        // further up, the digit at the end of the text has nothing to do with the last value read.
        if (text.empty() || text.back() < '0' || text.back() > '9' || errorToken.empty()) return false;
        for (char c : errorToken)
            if (!((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-')) return false;
        return true;
    }

    std::vector<Frame> open;
    bool lastWasNumber = false;
    std::string errorToken;
};

std::optional<int64_t> ToInt64(const SaveJson& v) {
    // Must be asked first, because is_number_integer() is true for unsigned values as well;
    // 18446744073709551615 would otherwise go through the signed branch and turn into -1.
    if (v.is_number_unsigned()) {
        auto x = v.get<uint64_t>();
        if (x <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return static_cast<int64_t>(x);
    } else if (v.is_number_integer()) {
        return v.get<int64_t>();
    } else if (v.is_number_float()) {
        // Hand-written files may say 1.0 for a whole number.
        float f = v.get<float>();
        // The limit lies just below 2^63, about 9.223e18, so the cast cannot overflow. 1.0 gives
        // 1, 1.5 gives nothing.
        if (std::isfinite(f) && std::trunc(f) == f && std::fabs(f) < 9.2e18f) return static_cast<int64_t>(f);
    }
    return std::nullopt;
}

std::optional<int> ToIntInRange(const SaveJson& v, int64_t low, int64_t high) {
    auto x = ToInt64(v);
    if (!x || *x < low || *x > high) return std::nullopt;
    return static_cast<int>(*x);
}

// Copies members from the parsed tree into the record. A value of the wrong kind adds a line to
// problems and leaves the target at its default, and reading goes on with the next member.
class RecordReader {
public:
    void Read(const SaveJson& root, SaveState& state) {
        // Walks what the file contains rather than what is expected, so order does not matter and
        // missing members keep their defaults.
        for (const auto& [key, value] : root.items()) {
            if (value.is_null()) continue;  // null is how an absent member may be spelled
            if (key == "saveCount") Int(value, key, state.saveCount);
            else if (key == "steering") Int(value, key, state.steering);
            else if (key == "funds") Funds(value, state.funds);
            else if (key == "autoGears") Bool(value, key, state.autoGears);
            else if (key == "carData") Cars(value, state.carData);
            else if (key == "RoadsUnlocked") state.RoadsUnlocked = IntArray(value, key);
            else if (key == "SpinCarsUnlocked") state.SpinCarsUnlocked = IntArray(value, key);
        }
    }

    std::vector<std::string> problems;

private:
    void Problem(const std::string& where, const char* what) { problems.push_back(where + " " + what); }

    void Int(const SaveJson& v, const std::string& where, int& out) {
        if (auto x = ToIntInRange(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())) out = *x;
        else Problem(where, "is not a whole number");
    }
    void UInt16(const SaveJson& v, const std::string& where, uint16_t& out) {
        if (auto x = ToIntInRange(v, 0, 65535)) out = static_cast<uint16_t>(*x);
        else Problem(where, "is not a whole number from 0 to 65535");
    }
    void Float(const SaveJson& v, const std::string& where, float& out) {
        if (v.is_number()) out = v.get<float>();
        else Problem(where, "is not a number");
    }
    void Bool(const SaveJson& v, const std::string& where, bool& out) {
        if (v.is_boolean()) out = v.get<bool>();
        else Problem(where, "is not true or false");
    }
    void String(const SaveJson& v, const std::string& where, std::string& out) {
        if (v.is_string()) out = v.get<std::string>();
        else Problem(where, "is not text");
    }
    void Funds(const SaveJson& v, std::string& out) {
        if (!v.is_string()) return Problem("funds", "is not text");
        const auto& text = v.get_ref<const std::string&>();
        // Decoded only as a check; the record keeps the encoded text, and UserData::Initialize
        // decodes it again.
        if (!DecodeFunds(text)) return Problem("funds", "is not Base64 of a whole number");
        out = text;
    }

    std::shared_ptr<std::vector<int>> IntArray(const SaveJson& v, const std::string& where) {
        if (!v.is_array()) {
            Problem(where, "is not a list");
            return nullptr;
        }
        auto out = std::make_shared<std::vector<int>>();
        for (size_t i = 0; i < v.size(); ++i) {
            int entry = 0;
            Int(v[i], where + "[" + std::to_string(i) + "]", entry);
            // An unreadable entry stays in the list as 0 so that later entries keep their
            // positions: [1, "x", 1] becomes [1, 0, 1].
            out->push_back(entry);
        }
        return out;
    }

    // An entry that is no object is left out, but a car with a few bad members is kept with
    // defaults in their place.
    void Cars(const SaveJson& v, std::vector<std::shared_ptr<UserCarData>>& out) {
        if (!v.is_array()) return Problem("carData", "is not a list");
        for (size_t i = 0; i < v.size(); ++i) {
            const std::string where = "carData[" + std::to_string(i) + "]";
            if (!v[i].is_object()) {
                Problem(where, "is not a car record");
                continue;
            }
            auto car = std::make_shared<UserCarData>();
            Car(v[i], where, *car);
            out.push_back(std::move(car));
        }
    }

    void Car(const SaveJson& v, const std::string& where, UserCarData& car) {
        for (const auto& [key, value] : v.items()) {
            if (value.is_null()) continue;
            const std::string at = where + "." + key;
            if (key == "id") String(value, at, car.id);
            else if (key == "baseMaterial") String(value, at, car.baseMaterial);
            else if (key == "BuyedTuningIds") TuningIds(value, at, car.BuyedTuningIds);
            else if (key == "EngineUpgradeLevel") Int(value, at, car.EngineUpgradeLevel);
            else if (key == "AccelerationUpgradeLevel") Int(value, at, car.AccelerationUpgradeLevel);
            else if (key == "TopSpeedUpgradeLevel") Int(value, at, car.TopSpeedUpgradeLevel);
            else if (key == "HandlingUpgradeLevel") Int(value, at, car.HandlingUpgradeLevel);
            else if (key == "BrakingPowerUpgradeLevel") Int(value, at, car.BrakingPowerUpgradeLevel);
            else if (key == "Color") Color(value, at, car.Color);
            else if (key == "CurrentPaintTuning") UInt16(value, at, car.CurrentPaintTuning);
            else if (key == "CurrentWheels") UInt16(value, at, car.CurrentWheels);
        }
    }

    void TuningIds(const SaveJson& v, const std::string& where, std::vector<uint16_t>& out) {
        if (!v.is_array()) return Problem(where, "is not a list");
        for (size_t i = 0; i < v.size(); ++i) {
            uint16_t id = 0;
            // UInt16 returns nothing, so a grown problem list is the sign of failure. A bad id is
            // left out, not stored as 0, which would add an id the file does not hold.
            const size_t before = problems.size();
            UInt16(v[i], where + "[" + std::to_string(i) + "]", id);
            if (problems.size() == before) out.push_back(id);
        }
    }

    void Color(const SaveJson& v, const std::string& where, Engine::Vector3& out) {
        if (!v.is_object()) return Problem(where, "is not an object with x, y and z");
        for (const auto& [key, value] : v.items()) {
            if (value.is_null()) continue;
            if (key == "x") Float(value, where + ".x", out.x);
            else if (key == "y") Float(value, where + ".y", out.y);
            else if (key == "z") Float(value, where + ".z", out.z);
        }
    }
};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

// Null cars are left out. The indent of -1 puts everything on one line, and the replace handler
// turns invalid UTF-8 into U+FFFD, where the default handler would throw.
std::string SerializeSaveState(const SaveState& state) {
    SaveJson cars = SaveJson::array();
    for (const auto& car : state.carData)
        if (car) cars.push_back(CarToJson(*car));

    SaveJson doc = SaveJson::object();
    doc["saveCount"] = state.saveCount;
    doc["steering"] = state.steering;
    doc["funds"] = state.funds;
    doc["autoGears"] = state.autoGears;
    doc["carData"] = std::move(cars);
    doc["RoadsUnlocked"] = IntList(state.RoadsUnlocked.get());
    doc["SpinCarsUnlocked"] = IntList(state.SpinCarsUnlocked.get());
    // Names typed by the player never make a save fail.
    return doc.dump(-1, ' ', false, SaveJson::error_handler_t::replace);
}

bool ParseSaveState(std::string_view text, SaveState& state, std::string& error) {
    state = SaveState{};
    error.clear();

    // A number beyond a float would stop the parser and lose every member after it; as null it costs only
    // its own member, and the file still counts as damaged.
    std::string readable(text);
    const int overflowed = Engine::NullOutOverflowingNumbers<float>(readable);

    SalvagingBuilder builder;
    const bool wellFormed = SaveJson::sax_parse(readable, &builder);
    // Gets the text the parser saw, not the original, because it looks at the last character.
    if (!wellFormed) builder.Salvage(readable);

    std::vector<std::string> problems;
    // RecordReader passes over null silently, so this count is the only trace these numbers leave.
    if (overflowed > 0) problems.push_back(std::to_string(overflowed) + " number(s) too large to read");
    if (!wellFormed) problems.push_back(builder.syntaxError);
    // After a syntax error this still reads whatever was salvaged. Empty text yields no root, and
    // the state stays a new record.
    if (builder.haveRoot && builder.root.is_object()) {
        RecordReader reader;
        reader.Read(builder.root, state);
        problems.insert(problems.end(), reader.problems.begin(), reader.problems.end());
    } else if (wellFormed) {
        problems.emplace_back("the file is not a JSON object");
    }

    for (const auto& p : problems) error += (error.empty() ? "" : "; ") + p;
    return problems.empty();
}

// A balance of 6000 becomes the text 6000 and then NjAwMA==.
std::string EncodeFunds(int64_t funds) { return EncodeBase64(std::to_string(funds)); }

std::optional<int64_t> DecodeFunds(std::string_view base64) {
    auto bytes = DecodeBase64(base64);
    if (!bytes) return std::nullopt;
    // Whitespace around the number and a leading sign are allowed, as earlier versions' parser allowed them.
    std::string_view digits = *bytes;
    while (!digits.empty() && IsSpace(digits.front())) digits.remove_prefix(1);
    while (!digits.empty() && IsSpace(digits.back())) digits.remove_suffix(1);
    bool negative = false;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty()) return std::nullopt;
    // Accumulated negatively so the most negative balance parses too.
    int64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        const int digit = c - '0';
        // Division rounds towards zero, so this asks exactly whether value * 10 - digit would fall
        // below the minimum. At -922337203685477580 a further 8 still fits and gives the minimum;
        // a 9 is refused.
        if (value < (std::numeric_limits<int64_t>::min() + digit) / 10) return std::nullopt;
        value = value * 10 - digit;
    }
    if (!negative) {
        // The minimum has no positive counterpart: 9223372036854775808 without a minus is one too
        // many.
        if (value == std::numeric_limits<int64_t>::min()) return std::nullopt;
        value = -value;
    }
    return value;
}

}  // namespace Korvane
