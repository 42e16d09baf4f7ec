#include "tools/serve/EditRequest.h"

#include <nlohmann/json.hpp>

namespace ventrix::serve {

namespace {

using Json = nlohmann::json;

constexpr std::int64_t kSecondsPerMinute = 60;

struct ObjectRead {
    std::optional<Json> object;
    std::string error;
};

ObjectRead objectOf(const std::string& body) {
    Json json = Json::parse(body, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return {{}, "the body is not a JSON object"};
    return {std::move(json), {}};
}

// A text member: a string, or null for none (an empty text, which clears).
std::optional<std::string> textOf(const Json& value) {
    if (value.is_null()) return std::string();
    if (value.is_string()) return value.get<std::string>();
    return std::nullopt;
}

// airtime_s as seconds becomes the command's minutes; the command's rule
// then decides whether it is an airtime.
std::optional<std::string> airtimeOf(const Json& value, std::string& error) {
    if (!value.is_number_integer()) return textOf(value);
    const std::int64_t seconds = value.get<std::int64_t>();
    if (seconds < 0 || seconds % kSecondsPerMinute != 0) {
        error = "airtime_s " + value.dump() + " is no airtime: use whole minutes, in seconds";
        return std::nullopt;
    }
    return std::to_string(seconds / kSecondsPerMinute) + "m";
}

}  // namespace

EditJsonRead ReadFlightEditJson(const std::string& body) {
    ObjectRead read = objectOf(body);
    if (!read.object) return {{}, read.error};
    FlightEditTexts texts;
    const std::pair<const char*, std::optional<std::string>*> fields[] = {
        {"site", &texts.site},         {"glider", &texts.glider}, {"notes", &texts.notes},
        {"airtime_s", &texts.airtime}, {"start", &texts.start},
    };
    for (const auto& item : read.object->items()) {
        const std::string& name = item.key();
        const auto& value = item.value();
        const auto* field = std::find_if(std::begin(fields), std::end(fields),
                                         [&](const auto& f) { return name == f.first; });
        if (field == std::end(fields)) {
            return {{},
                    "unknown field \"" + name + "\": use site, glider, notes, airtime_s or start"};
        }
        std::string error;
        *field->second = field->second == &texts.airtime ? airtimeOf(value, error) : textOf(value);
        if (!error.empty()) return {{}, error};
        if (!*field->second) return {{}, name + " takes a string or null"};
    }
    return {texts, {}};
}

SiteNameRead ReadSiteNameJson(const std::string& body) {
    ObjectRead read = objectOf(body);
    if (!read.object) return {{}, read.error};
    const auto name = read.object->find("name");
    if (name == read.object->end() || !name->is_string() || read.object->size() != 1) {
        return {{}, "the body takes one field, name, a string"};
    }
    return {name->get<std::string>(), {}};
}

DownloadJsonRead ReadDownloadJson(const std::string& body) {
    ObjectRead read = objectOf(body);
    if (!read.object) return {std::nullopt, read.error};
    const Json& object = *read.object;
    DownloadAsked asked;
    const Json port = object.value("port", Json());
    const Json folder = object.value("folder", Json());
    const Json untilEnd = object.value("until_end", Json());
    if (!port.is_string()) return {std::nullopt, "missing PORT"};
    asked.port = port.get<std::string>();
    if (!folder.is_null() && !folder.is_string()) return {std::nullopt, "folder takes a string"};
    if (folder.is_string()) asked.folder = folder.get<std::string>();
    if (!untilEnd.is_null() && !untilEnd.is_boolean()) {
        return {std::nullopt, "until_end takes true or false"};
    }
    asked.untilEnd = untilEnd.is_boolean() && untilEnd.get<bool>();
    return {asked, {}};
}

}  // namespace ventrix::serve
