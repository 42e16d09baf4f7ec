// The book's objects as JSON, written one way by nlohmann-json for every face:
// "book ... --json" on the command line and the server's API print the same
// bytes for the same object. An object is one line; an array is one object a
// line between "[" and "]", and "[]" when empty.
#pragma once

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "flightbook/FlightBook.h"
#include "flightlog/TrackFormats.h"

namespace ventrix {

using Json = nlohmann::ordered_json;

// Text as a JSON string value: well-formed UTF-8 as it is, each byte that is
// not part of one read as Latin-1, so that any header or name can be written.
Json JsonTextValue(const std::string& bytes);

Json FlightObject(const FlightSummary& flight);
Json SiteObject(const SiteSummary& site);
Json GliderObject(const GliderSummary& glider);
Json StatsObject(const StatsRow& row, StatsBy by);

// The flight's members one by one, as the GeoJSON export writes them as its
// track's properties.
std::vector<JsonMember> FlightJsonMembers(const FlightSummary& flight);

// value on one line, without a line feed.
std::string JsonLine(const Json& value);

// An array written an element at a time, for a list of any size: each
// call gives the text to write next.
class JsonArrayWriter {
  public:
    std::string Element(const Json& element);
    std::string End() const;  // "]" and the line feed

  private:
    bool first_ = true;
};

// The whole array of elements, with its line feed.
std::string JsonArrayText(const std::vector<Json>& elements);

template <typename T, typename ToJson>
std::string JsonArrayOf(const std::vector<T>& items, ToJson toJson) {
    std::vector<Json> elements;
    elements.reserve(items.size());
    for (const T& item : items) elements.push_back(toJson(item));
    return JsonArrayText(elements);
}

// What "year", "month", "site" or "glider" counts by; nothing for another word.
std::optional<StatsBy> StatsByOf(const std::string& name);

}  // namespace ventrix
