#include "flightbook/BookJson.h"

#include <cmath>
#include <utility>

#include "flightbook/FlightSeason.h"
#include "flightlog/UtcTime.h"
#include "flightlog/Utf8.h"

namespace ventrix {

namespace {

constexpr double kDegreesScale = 1e6;  // six decimals, as every track document

// JSON has no NaN or infinity: a point line "nan" gives null.
Json degrees(double value) {
    if (!std::isfinite(value)) return nullptr;
    return std::round(value * kDegreesScale) / kDegreesScale;
}

Json wholeMetres(double metres) {
    if (!std::isfinite(metres)) return nullptr;
    return static_cast<std::int64_t>(std::llround(metres));
}

Json optionalText(const std::optional<std::string>& text) {
    return text ? JsonTextValue(*text) : Json(nullptr);
}

template <typename T>
Json optionalNumber(const std::optional<T>& number) {
    return number ? Json(*number) : Json(nullptr);
}

Json pointObject(const TrackPoint& p) {
    return {{"lon", degrees(p.longitude)}, {"lat", degrees(p.latitude)}, {"alt", p.altitude}};
}

Json dateObject(const LogDateTime& t) {
    return {{"year", t.year},
            {"month", t.month},
            {"day", t.day},
            {"hour", t.hour},
            {"minute", t.minute}};
}

// The flight's members in their order, each its own value.
std::vector<std::pair<const char*, Json>> flightMembers(const FlightSummary& flight) {
    const FlightFigures& f = flight.figures;
    return {
        {"id", flight.id},
        {"header", JsonTextValue(flight.header)},
        {"source", FlightSourceName(flight.source)},
        {"complete", optionalNumber(flight.complete)},
        {"points", f.points},
        {"start", optionalText(ShownStartText(flight))},
        {"date", dateObject(ShownStart(flight))},
        {"track_m", wholeMetres(f.trackMetres)},
        {"straight_m", wholeMetres(f.straightMetres)},
        {"max_alt_m", f.maxAltitude},
        {"min_alt_m", f.minAltitude},
        {"gain_m", f.gainMetres},
        {"launch", pointObject(f.launch)},
        {"land", pointObject(f.land)},
        {"high", pointObject(f.high)},
        {"positions_left_out", flight.positionsLeftOut},
        {"site", flight.siteId ? JsonTextValue(flight.site) : Json(nullptr)},
        {"site_id", optionalNumber(flight.siteId)},
        {"glider", optionalText(flight.glider)},
        {"notes", optionalText(flight.notes)},
        {"airtime_s", optionalNumber(CountedAirtime(flight.airtimeSeconds, flight.timed))},
    };
}

Json tenths(double value) { return std::round(value * 10.0) / 10.0; }

Json flownTime(const TimedSummary& t, std::int64_t time) {
    return t.flew ? Json(UtcTimeText(time)) : Json(nullptr);
}

// An IGC file's flight adds what its times measure; the logger's flights
// keep their members as they were.
void addTimedMembers(const FlightSummary& flight,
                     std::vector<std::pair<const char*, Json>>& members) {
    if (!flight.timed) return;
    const TimedSummary& t = *flight.timed;
    const bool measured = !flight.airtimeSeconds && t.flew;
    members.insert(members.end(),
                   {{"airtime_measured", measured},
                    {"airtime_measured_s", t.flew ? Json(t.airtimeSeconds) : Json(nullptr)},
                    {"takeoff", flownTime(t, t.takeoffTime)},
                    {"landing", flownTime(t, t.landingTime)},
                    {"file_s", t.fileSeconds},
                    {"fixes", t.fixCount},
                    {"altitude_source", AltitudeSourceName(t.altitude)},
                    {"climb_mps", tenths(t.greatestClimb)},
                    {"sink_mps", tenths(t.greatestSink)},
                    {"speed_kmh", tenths(t.greatestGroundSpeed * 3.6)}});
}

std::vector<std::pair<const char*, Json>> allFlightMembers(const FlightSummary& flight) {
    std::vector<std::pair<const char*, Json>> members = flightMembers(flight);
    addTimedMembers(flight, members);
    return members;
}

}  // namespace

Json JsonTextValue(const std::string& bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        if (std::optional<Utf8Char> c = Utf8CharAt(bytes, i)) {
            text.append(bytes, i, c->length);
            i += c->length;
            continue;
        }
        const auto latin1 = static_cast<unsigned char>(bytes[i++]);
        text += static_cast<char>(0xC0 | (latin1 >> 6));
        text += static_cast<char>(0x80 | (latin1 & 0x3F));
    }
    return text;
}

Json FlightObject(const FlightSummary& flight) {
    Json object = Json::object();
    for (auto& [name, value] : allFlightMembers(flight)) object[name] = std::move(value);
    return object;
}

Json SiteObject(const SiteSummary& site) {
    return {{"id", site.id},
            {"name", JsonTextValue(site.name)},
            {"lon", degrees(site.longitude)},
            {"lat", degrees(site.latitude)},
            {"flights", site.flights}};
}

Json GliderObject(const GliderSummary& g) {
    return {{"name", optionalText(g.name)},          {"flights", g.flights},
            {"track_m", wholeMetres(g.trackMetres)}, {"airtime_s", g.airtimeSeconds},
            {"without_airtime", g.withoutAirtime},   {"first", JsonTextValue(g.first)},
            {"last", JsonTextValue(g.last)}};
}

Json StatsObject(const StatsRow& row, StatsBy by) {
    Json key = nullptr;
    if (row.key) key = by == StatsBy::Year ? Json(std::stoi(*row.key)) : JsonTextValue(*row.key);
    return {{"key", key},
            {"flights", row.flights},
            {"track_m", wholeMetres(row.trackMetres)},
            {"airtime_s", row.airtimeSeconds},
            {"without_airtime", row.withoutAirtime},
            {"max_alt_m", row.maxAltitude}};
}

std::vector<JsonMember> FlightJsonMembers(const FlightSummary& flight) {
    std::vector<JsonMember> members;
    for (const auto& [name, value] : allFlightMembers(flight))
        members.push_back({name, JsonLine(value)});
    return members;
}

std::string JsonLine(const Json& value) { return value.dump(); }

std::string JsonArrayWriter::Element(const Json& element) {
    std::string text = first_ ? "[\n" : ",\n";
    first_ = false;
    return text + JsonLine(element);
}

std::string JsonArrayWriter::End() const { return first_ ? "[]\n" : "\n]\n"; }

std::string JsonArrayText(const std::vector<Json>& elements) {
    JsonArrayWriter writer;
    std::string text;
    for (const Json& element : elements) text += writer.Element(element);
    return text + writer.End();
}

std::optional<StatsBy> StatsByOf(const std::string& name) {
    constexpr std::pair<const char*, StatsBy> kNames[] = {
        {"year", StatsBy::Year},
        {"month", StatsBy::Month},
        {"site", StatsBy::Site},
        {"glider", StatsBy::Glider},
    };
    for (const auto& [word, by] : kNames) {
        if (name == word) return by;
    }
    return std::nullopt;
}

}  // namespace ventrix
