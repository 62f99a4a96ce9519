/*
 * Converts the remote configuration record to JSON and back, tolerating single members that do not
 * fit. One table, kFields, drives both directions, so writing and reading agree on the names.
 * ParseRemoteConfig turns text into a document, and DecodeRemoteConfig lays that document over a
 * base record, overwriting just the members that arrive with a usable type. Mismatches are listed
 * in ignored; only text that is not JSON, or whose top level is not an object, fails as a whole.
 */
#include "telemetry/RemoteConfigData.h"

#include <charconv>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <variant>

namespace ZRNetWork {

namespace {

using Json = nlohmann::ordered_json;
using Member =
    std::variant<int DataRemote::*, bool DataRemote::*, float DataRemote::*, std::string DataRemote::*>;

// Ties a JSON name to a member pointer; the pointer's type selects how the value is read and
// written. A new member of one of the four types needs just a row in the table, while a new type
// also needs a variant alternative and a Reader overload.
struct Field {
    const char* name;
    Member member;
};

// Declaration order, which is also the order of the stored JSON.
const Field kFields[] = {
    {"Rate_indexShow", &DataRemote::Rate_indexShow},
    {"Rate_levelStartShow", &DataRemote::Rate_levelStartShow},
    {"Push_Adr_isOpenShow", &DataRemote::Push_Adr_isOpenShow},
    {"Push_Adr_linkGame", &DataRemote::Push_Adr_linkGame},
    {"Push_Adr_linkIcon", &DataRemote::Push_Adr_linkIcon},
    {"Push_Adr_nameGame", &DataRemote::Push_Adr_nameGame},
    {"Push_Ios_isOpenShow", &DataRemote::Push_Ios_isOpenShow},
    {"Push_Ios_linkGame", &DataRemote::Push_Ios_linkGame},
    {"Push_Ios_linkIcon", &DataRemote::Push_Ios_linkIcon},
    {"Push_Ios_nameGame", &DataRemote::Push_Ios_nameGame},
    {"Push_indexShow", &DataRemote::Push_indexShow},
    {"Push_levelStartShow", &DataRemote::Push_levelStartShow},
    {"Ads_TimeAutoShow", &DataRemote::Ads_TimeAutoShow},
    {"Ads_LevelStartAds", &DataRemote::Ads_LevelStartAds},
    {"Ads_IndexShowAds", &DataRemote::Ads_IndexShowAds},
    {"version_Adr", &DataRemote::version_Adr},
    {"version_IOS", &DataRemote::version_IOS},
    {"showAOAremote", &DataRemote::showAOAremote},
    {"RefreshRateNativeAd", &DataRemote::RefreshRateNativeAd},
};

// 0.4f is written as 0.4, not as the double nearest to the float (0.4000000059604645).
double ShortestDecimal(float f) {
    char buf[32];
    // to_chars writes the shortest text that reads back as the same float, here "0.4", and strtod
    // turns that into the double that prints as 0.4. to_chars adds no terminator, so one is
    // written before strtod reads the buffer.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
    if (ec != std::errc{}) return f;
    *end = '\0';
    return std::strtod(buf, nullptr);
}

const char* TypeName(const Json& j) {
    return j.type_name();
}

// Visitor with one overload for each type in Member. An overload either stores the value or notes
// the mismatch and leaves the base record's value in place. It holds references, so the name and
// the value must outlive it.
struct Reader {
    RemoteConfigParse& out;
    const std::string& name;
    const Json& value;

    void Ignore(const char* expected) const {
        out.ignored.push_back(name + ": expected " + expected + ", got " + TypeName(value));
    }
    void operator()(int DataRemote::*m) const {
        if (value.is_number_integer()) {
            auto v = value.get<int64_t>();
            // Large unsigned values must be caught before the signed test: 18446744073709551615
            // read as int64_t becomes -1, which would pass as in range.
            if (value.is_number_unsigned() &&
                value.get<uint64_t>() > uint64_t(std::numeric_limits<int>::max()))
                return Ignore("a 32-bit integer");
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
                return Ignore("a 32-bit integer");
            out.record.data.*m = static_cast<int>(v);
            return;
        }
        // The JSON library holds 5.0 as a floating-point number, so it lands here and is left out,
        // not rounded.
        Ignore("an integer");
    }
    void operator()(bool DataRemote::*m) const {
        if (!value.is_boolean()) return Ignore("a boolean");
        out.record.data.*m = value.get<bool>();
    }
    void operator()(float DataRemote::*m) const {
        if (!value.is_number()) return Ignore("a number");
        double v = value.get<double>();
        // Phrased as a negated range so that NaN, which fails both comparisons, is refused too. A
        // value such as 1e39 is beyond the largest float, about 3.4e38, and converting it would be
        // undefined.
        if (!(v >= -std::numeric_limits<float>::max() && v <= std::numeric_limits<float>::max()))
            return Ignore("a single-precision number");
        out.record.data.*m = static_cast<float>(v);
    }
    void operator()(std::string DataRemote::*m) const {
        if (!value.is_string()) return Ignore("a string");
        out.record.data.*m = value.get<std::string>();
    }
};

// A missing or null member keeps the present text silently; one of another type keeps it too but
// is noted in ignored.
void ReadText(RemoteConfigParse& out, const Json& doc, const char* name, std::string& into) {
    auto it = doc.find(name);
    if (it == doc.end() || it->is_null()) return;
    if (!it->is_string()) {
        out.ignored.push_back(std::string(name) + ": expected a string, got " + TypeName(*it));
        return;
    }
    into = it->get<std::string>();
}

}  // namespace

Json EncodeRemoteConfig(const RemoteConfigData& record) {
    const DataRemote& data = record.data;
    Json d = Json::object();
    for (const Field& f : kFields)
        std::visit(
            [&](auto m) {
                // Only floats take the detour through ShortestDecimal; the other types are stored
                // as they are.
                if constexpr (std::is_same_v<decltype(m), float DataRemote::*>)
                    d[f.name] = ShortestDecimal(data.*m);
                else
                    d[f.name] = data.*m;
            },
            f.member);
    Json j = Json::object();
    j["code"] = record.code;
    j["msg"] = record.msg;
    j["data"] = std::move(d);
    return j;
}

std::string RemoteConfigData::ToJson() const {
    // Compact output with non-ASCII text kept as UTF-8. The replace handler puts a replacement
    // character where a string holds invalid UTF-8, on which dump would throw by default.
    return EncodeRemoteConfig(*this).dump(-1, ' ', false, Json::error_handler_t::replace);
}

RemoteConfigParse ParseRemoteConfig(std::string_view text) {
    // The final false turns exceptions off: malformed text yields a discarded value, tested next.
    Json doc = Json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) {
        RemoteConfigParse out;
        out.error = "not valid JSON";
        return out;
    }
    return DecodeRemoteConfig(doc);
}

RemoteConfigParse DecodeRemoteConfig(const Json& doc, RemoteConfigData base) {
    RemoteConfigParse out;
    // Starting from the base is what lets absent, null and mismatched members keep their earlier
    // values.
    out.record = std::move(base);
    if (!doc.is_object()) {
        out.error = std::string("expected a JSON object, got ") + TypeName(doc);
        return out;
    }
    // From here on the parse counts as good: {"data": 5} gives ok with one entry in ignored, and
    // the members of data stay as in the base.
    out.ok = true;
    ReadText(out, doc, "code", out.record.code);
    ReadText(out, doc, "msg", out.record.msg);
    auto data = doc.find("data");
    if (data == doc.end() || data->is_null()) return out;
    if (!data->is_object()) {
        out.ignored.push_back(std::string("data: expected an object, got ") + TypeName(*data));
        return out;
    }
    for (const Field& f : kFields) {
        auto it = data->find(f.name);
        if (it == data->end() || it->is_null()) continue;
        std::string name = std::string("data.") + f.name;
        // The temporary Reader lives until visit returns, within the lifetime of name and of the
        // document it refers to.
        std::visit(Reader{out, name, *it}, f.member);
    }
    return out;
}

}  // namespace ZRNetWork
