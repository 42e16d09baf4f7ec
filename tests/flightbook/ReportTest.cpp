// The flight book's page as text: its structure for a table of books, the
// totals' numbers worked by hand, what a hostile header becomes, and the track
// drawing's projection keeping everything inside its viewBox.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "flightbook/BookReport.h"
#include "flightbook/Report.h"
#include "flightbook/SeasonTotals.h"

using namespace ventrix;

namespace {

using ventrix::ReportFlight;

ReportFlight flightOf(std::int64_t id, const char* header, LogDateTime when,
                      const std::vector<TrackPoint>& points) {
    ReportFlight flight;
    flight.id = id;
    std::strncpy(flight.log.headerText, header, sizeof flight.log.headerText - 1);
    flight.log.dateTime = when;
    for (const TrackPoint& p : points) flight.log.points[flight.log.pointCount++] = p;
    flight.figures = ventrix::ComputeFigures(flight.log);
    return flight;
}

// LogDateTime's fields in the order they are read: year, month, day, hour, minute.
LogDateTime at(int year, int month, int day, int hour, int minute) {
    LogDateTime t;
    t.year = year, t.month = month, t.day = day, t.hour = hour, t.minute = minute;
    return t;
}

std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// The pieces of text from each open to its close, in order.
std::vector<std::string> pieces(const std::string& text, const std::string& open,
                                const std::string& close) {
    std::vector<std::string> out;
    for (std::size_t at = text.find(open); at != std::string::npos; at = text.find(open, at)) {
        const std::size_t end = text.find(close, at);
        if (end == std::string::npos) break;
        out.push_back(text.substr(at, end + close.size() - at));
        at = end;
    }
    return out;
}

// The numbers in text, in order: each run of digits, with its sign and decimals.
std::vector<double> numbersIn(const std::string& text) {
    std::vector<double> out;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t start = text.find_first_of("-0123456789", at);
        if (start == std::string::npos) break;
        const std::size_t end = text.find_first_not_of("-.0123456789", start + 1);
        out.push_back(std::stod(text.substr(start, end - start)));
        at = end;
    }
    return out;
}

std::string attribute(const std::string& element, const std::string& name) {
    const std::string opening = " " + name + "=\"";
    const std::size_t start = element.find(opening);
    if (start == std::string::npos) return "";
    const std::size_t valueStart = start + opening.size();
    return element.substr(valueStart, element.find('"', valueStart) - valueStart);
}

struct Box {
    double width = 0, height = 0;
    bool holds(double x, double y) const { return x >= 0 && x <= width && y >= 0 && y <= height; }
};

Box viewBoxOf(const std::string& svg) {
    const std::vector<double> v = numbersIn(attribute(svg, "viewBox"));
    EXPECT_EQ(v.size(), 4u) << svg.substr(0, 120);
    if (v.size() != 4) return {};
    EXPECT_EQ(v[0], 0);
    EXPECT_EQ(v[1], 0);
    return {v[2], v[3]};
}

// The track's path as x, y pairs, in the order drawn.
std::vector<std::pair<double, double>> pathPoints(const std::string& track) {
    const std::vector<std::string> paths = pieces(track, "<path class=\"path\"", "/>");
    EXPECT_EQ(paths.size(), 1u);
    std::vector<std::pair<double, double>> out;
    if (paths.empty()) return out;
    const std::vector<double> v = numbersIn(attribute(paths[0], "d"));
    for (std::size_t i = 0; i + 1 < v.size(); i += 2) out.emplace_back(v[i], v[i + 1]);
    return out;
}

// Every circle and every point of the track's path lies inside its viewBox.
void expectInsideViewBox(const std::string& track) {
    const Box box = viewBoxOf(track);
    for (const std::string& circle : pieces(track, "<circle", "/>")) {
        const double x = std::stod(attribute(circle, "cx")), y = std::stod(attribute(circle, "cy"));
        EXPECT_TRUE(box.holds(x, y)) << circle;
    }
    for (const auto& [x, y] : pathPoints(track)) EXPECT_TRUE(box.holds(x, y)) << x << "," << y;
}

const LogDateTime kJune2008 = at(2008, 6, 15, 14, 35);

const std::vector<TrackPoint> kRidge = {
    {7.0, 46.0, 1000}, {7.01, 46.02, 1400}, {7.03, 46.01, 1250}, {7.05, 46.03, 900}};

struct BookCase {
    const char* name;
    std::vector<ReportFlight> flights;
};

class ReportPageTest : public testing::TestWithParam<BookCase> {};

TEST_P(ReportPageTest, OneArticleWithBothDrawingsAndThreeMarksPerFlight) {
    const std::vector<ReportFlight>& flights = GetParam().flights;
    const std::string page = ventrix::FormatFlightBookReport(flights);

    EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos);
    EXPECT_EQ(page.find("<script"), std::string::npos);
    EXPECT_EQ(page.find("http"), std::string::npos);
    EXPECT_EQ(page.find("url("), std::string::npos);
    EXPECT_EQ(page.find("@import"), std::string::npos);
    EXPECT_EQ(page.find("nan"), std::string::npos);
    EXPECT_EQ(page.find("inf"), std::string::npos);
    EXPECT_EQ(count(page, "<article"), flights.size());

    const std::vector<std::string> articles =
        pieces(page, "<article class=\"flight\"", "</article>");
    ASSERT_EQ(articles.size(), flights.size());
    for (std::size_t i = 0; i < articles.size(); ++i) {
        const std::string& article = articles[i];
        SCOPED_TRACE("flight " + std::to_string(flights[i].id));
        EXPECT_NE(article.find("id=\"flight-" + std::to_string(flights[i].id) + "\""),
                  std::string::npos);
        EXPECT_EQ(count(article, "<svg class=\"track\""), 1u);
        EXPECT_EQ(count(article, "<svg class=\"profile\""), 1u);
        const std::vector<std::string> tracks = pieces(article, "<svg class=\"track\"", "</svg>");
        ASSERT_EQ(tracks.size(), 1u);
        for (const char* label : {">Launch</text>", ">Land</text>", ">High-point</text>"})
            EXPECT_EQ(count(tracks[0], label), 1u) << label;
        EXPECT_EQ(count(tracks[0], "<circle"), 3u);
        expectInsideViewBox(tracks[0]);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Books, ReportPageTest,
    testing::Values(
        BookCase{"Empty", {}},
        BookCase{"OneFlight", {flightOf(1, "1435150608", kJune2008, kRidge)}},
        BookCase{"TwoYears",
                 {flightOf(3, "1435150608", kJune2008, kRidge),
                  flightOf(7, "0905030109", at(2009, 3, 3, 9, 5),
                           {{-3.2, 54.4, 300}, {-3.1, 54.5, 700}})}},
        BookCase{"OnePoint", {flightOf(1, "1200010124", at(2024, 1, 1, 12, 0), {{7, 46, 1520}})}},
        BookCase{"AcrossTheAntimeridian",
                 {flightOf(2, "1200010124", at(2024, 1, 1, 12, 0),
                           {{179.95, -16.5, 100}, {-179.97, -16.45, 400}, {-179.9, -16.4, 50}})}},
        BookCase{"HostileHeader", {flightOf(1, "<script>&\"'\xff", at(2000, 0, 0, 0, 0), kRidge)}},
        // Point lines that did not read as positions: not a number, far out.
        BookCase{"NotPositions",
                 {flightOf(1, "1435150608", kJune2008,
                           {{7, 46, 100}, {NAN, 46, 200}, {1e300, -1e300, 300}, {7.1, 46, 0}})}},
        BookCase{
            "AllAtThePole",
            {flightOf(1, "1435150608", kJune2008, {{0, 90, 100}, {90, 90, 200}, {180, 90, 0}})}}),
    [](const auto& row) { return std::string(row.param.name); });

// One degree along a meridian on the book's sphere: 6371008.8 m * pi / 180.
constexpr double kMetresPerDegree = 111195.08;

std::vector<ReportFlight> threeSeasons() {
    return {
        flightOf(1, "a", at(2008, 6, 15, 14, 35), {{0, 0, 100}, {0, 1, 300}}),
        flightOf(2, "b", at(2008, 7, 1, 10, 0), {{0, 0, 50}, {0, 2, 900}}),
        flightOf(3, "c", at(2009, 5, 2, 11, 0), {{10, 45, 2000}, {10, 45.5, 1500}}),
        flightOf(4, "d", at(2010, 1, 9, 8, 0), {{10, 45, -20}, {10, 45, -12}}),
    };
}

ventrix::BookTotals totalsOf(const std::vector<ReportFlight>& flights) {
    ventrix::ReportSummary summary;
    for (const ReportFlight& flight : flights) ventrix::CountIntoReport(summary, flight);
    return summary.totals;
}

TEST(SeasonTotals, PerYearAndForTheWholeBook) {
    const ventrix::BookTotals totals = totalsOf(threeSeasons());
    ASSERT_EQ(totals.seasons.size(), 3u);
    EXPECT_EQ(totals.seasons[0].year, 2008);
    EXPECT_EQ(totals.seasons[0].flights, 2);
    EXPECT_NEAR(totals.seasons[0].trackMetres, 3 * kMetresPerDegree, 1);
    EXPECT_EQ(totals.seasons[0].highestAltitude, 900);
    EXPECT_EQ(totals.seasons[1].year, 2009);
    EXPECT_NEAR(totals.seasons[1].trackMetres, 0.5 * kMetresPerDegree, 1);
    EXPECT_EQ(totals.seasons[1].highestAltitude, 2000);
    // A season spent below sea level has its highest below 0, not 0.
    EXPECT_EQ(totals.seasons[2].year, 2010);
    EXPECT_EQ(totals.seasons[2].highestAltitude, -12);
    EXPECT_EQ(totals.book.flights, 4);
    EXPECT_NEAR(totals.book.trackMetres, 3.5 * kMetresPerDegree, 1);
    EXPECT_EQ(totals.book.highestAltitude, 2000);
}

TEST(SeasonTotals, ATrackThatCannotBeMeasuredAddsNoDistance) {
    std::vector<ReportFlight> flights = {flightOf(1, "a", kJune2008, {{0, 0, 100}, {0, 1, 300}}),
                                         flightOf(2, "b", kJune2008, {{0, 0, 700}, {0, 1, 300}})};
    flights[1].figures.trackMetres = NAN;
    const ventrix::BookTotals totals = totalsOf(flights);
    EXPECT_EQ(totals.book.flights, 2);
    EXPECT_NEAR(totals.book.trackMetres, kMetresPerDegree, 1);
    EXPECT_EQ(totals.book.highestAltitude, 700);
    const std::string page = ventrix::FormatFlightBookReport(flights);
    EXPECT_NE(page.find("<dt>Track</dt><dd>unknown</dd>"), std::string::npos);
}

TEST(SeasonTotals, RowsOfThePage) {
    const std::string page = ventrix::FormatFlightBookReport(threeSeasons());
    EXPECT_NE(page.find("<tr><td>2008</td><td>2</td><td>333.6 km</td><td>900 m</td></tr>"),
              std::string::npos);
    EXPECT_NE(page.find("<tr><td>2009</td><td>1</td><td>55.6 km</td><td>2000 m</td></tr>"),
              std::string::npos);
    EXPECT_NE(page.find("<tr><td>2010</td><td>1</td><td>0.0 km</td><td>-12 m</td></tr>"),
              std::string::npos);
    EXPECT_NE(page.find("<td>All seasons</td><td>4</td><td>389.2 km</td><td>2000 m</td>"),
              std::string::npos);
    EXPECT_NE(page.find("4 flights"), std::string::npos);
}

TEST(ReportPage, EmptyBookSaysSo) {
    const std::string page = ventrix::FormatFlightBookReport({});
    EXPECT_NE(page.find("No flights in the book yet."), std::string::npos);
    EXPECT_NE(page.find("0 flights"), std::string::npos);
}

TEST(ReportPage, FiguresOfAFlight) {
    // Two points a degree apart along a meridian, climbing 400 m then sinking 100 m.
    const std::string page = ventrix::FormatFlightBookReport(
        {flightOf(5, "1435150608", kJune2008, {{0, 10, 600}, {0, 10.5, 1000}, {0, 11, 900}})});
    for (const char* figure : {"<dt>Positions</dt><dd>3</dd>", "<dt>Track</dt><dd>111.2 km</dd>",
                               "<dt>Launch to Land</dt><dd>111.2 km</dd>",
                               "<dt>Highest</dt><dd>1000 m</dd>", "<dt>Lowest</dt><dd>600 m</dd>",
                               "<dt>Height gained</dt><dd>400 m</dd>", "<h2>2008-06-15 14:35</h2>"})
        EXPECT_NE(page.find(figure), std::string::npos) << figure;
}

struct DateCase {
    const char* name;
    LogDateTime when;
    const char* shown;
};

class ReportDateTest : public testing::TestWithParam<DateCase> {};

TEST_P(ReportDateTest, StartAsThePilotReadsIt) {
    const std::string page =
        ventrix::FormatFlightBookReport({flightOf(1, "x", GetParam().when, kRidge)});
    EXPECT_NE(page.find(GetParam().shown), std::string::npos) << page.substr(page.find("<article"));
}

INSTANTIATE_TEST_SUITE_P(
    Dates, ReportDateTest,
    testing::Values(
        DateCase{"Real", at(2008, 6, 15, 14, 35), "<span class=\"when\">15 Jun 2008, 14:35 UTC<"},
        DateCase{"LeapDay", at(2024, 2, 29, 0, 5), ">29 Feb 2024, 00:05 UTC<"},
        DateCase{"DayOutOfMonth", at(2023, 2, 29, 9, 0),
                 "<span class=\"when unreal\">09:00 on day 29 of month 2, 2023: not a real date<"},
        DateCase{"HourAndMinuteBeyond", at(2008, 1, 45, 30, 75),
                 "30:75 on day 45 of month 1, 2008: not a real date"},
        DateCase{"NoNumber", at(2000, 0, 0, 0, 0),
                 "00:00 on day 0 of month 0, 2000: not a real date"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(ReportPage, HeaderBytesAreEscaped) {
    // Markup, both quotes, a carriage return, a byte that is not UTF-8, a C1
    // control, and an e with acute accent that is.
    const std::string page = ventrix::FormatFlightBookReport(
        {flightOf(1, "<b>&\"'\r\xff\xc2\x85\xc3\xa9", kJune2008, kRidge)});
    EXPECT_NE(page.find("<code>&lt;b&gt;&amp;&quot;&#39;\\x0D\\xFF\\xC2\\x85\xc3\xa9</code>"),
              std::string::npos);
    EXPECT_EQ(page.find("<b>"), std::string::npos);
    EXPECT_EQ(page.find('\xff'), std::string::npos);
    EXPECT_EQ(page.find('\r'), std::string::npos);
}

TEST(ReportPage, FormatCharactersAreEscapedAsTheCommandLineShowsThem) {
    // A right-to-left override would show "\u202Egpj.exe" as "exe.jpg"; a zero
    // width space and a byte order mark hide between letters.
    const std::string page = ventrix::FormatFlightBookReport(
        {flightOf(1, "\xe2\x80\xaegpj.exe\xe2\x80\x8b\xef\xbb\xbf", kJune2008, kRidge)});
    EXPECT_NE(page.find("<code>\\xE2\\x80\\xAEgpj.exe\\xE2\\x80\\x8B\\xEF\\xBB\\xBF</code>"),
              std::string::npos);
    EXPECT_EQ(page.find("\xe2\x80\xae"), std::string::npos);
}

TEST(ReportPage, MarksWhatIsLessThanTheWholeLogAndSaysWhatThePilotWrote) {
    ReportFlight cut = flightOf(1, "1435150608", kJune2008, kRidge);
    cut.complete = false;
    cut.positionsLeftOut = 125;
    cut.site = "Col <de> & Forclaz";
    cut.glider = "Rush 5";
    cut.airtimeSeconds = 5700;
    cut.notes = "wind \"strong\"";
    ReportFlight whole = flightOf(2, "1435150608", kJune2008, kRidge);
    whole.complete = true;
    const std::string page = ventrix::FormatFlightBookReport({cut, whole});
    EXPECT_EQ(count(page, "incomplete log: the end line never came"), 1u);
    EXPECT_EQ(count(page, "125 positions past the 100 of the point table left out"), 1u);
    EXPECT_NE(page.find("<dt>Site</dt><dd>Col &lt;de&gt; &amp; Forclaz</dd><dt>Glider</dt><dd>"
                        "Rush 5</dd><dt>Airtime</dt><dd>1h35</dd><dt>Notes</dt><dd>wind "
                        "&quot;strong&quot;</dd>"),
              std::string::npos);
    EXPECT_EQ(count(page, "<dl class=\"pilot\">"), 1u);
}

// 0.01 degree of latitude on the sphere of 6371008.8 m: 1112.0 m, so 1.1 km a flight.
TEST(ReportPage, SeasonTablesPerMonthSiteAndGlider) {
    const std::vector<TrackPoint> northward = {{8.0, 46.00, 1000}, {8.0, 46.01, 1100}};
    ReportFlight a = flightOf(1, "a", at(2008, 6, 15, 14, 35), northward);
    ReportFlight b = flightOf(2, "b", at(2008, 7, 2, 10, 0), northward);
    ReportFlight c = flightOf(3, "c", at(2009, 6, 1, 12, 0), northward);
    a.site = b.site = "Forclaz";
    c.site = "Planfait";
    a.glider = c.glider = "Rush 5";
    const std::string page = ventrix::FormatFlightBookReport({a, b, c});
    EXPECT_NE(page.find("<th colspan=\"2\">2008</th><th colspan=\"2\">2009</th>"),
              std::string::npos);
    EXPECT_NE(page.find("<tr><td>Jun</td><td>1</td><td>1.1</td><td>1</td><td>1.1</td></tr>"),
              std::string::npos);
    EXPECT_NE(page.find("<tr><td>Jul</td><td>1</td><td>1.1</td><td></td><td></td></tr>"),
              std::string::npos);
    EXPECT_NE(page.find("<tr><td>Jan</td><td></td><td></td><td></td><td></td></tr>"),
              std::string::npos);
    EXPECT_NE(page.find("<tr><td>Forclaz</td><td>2</td><td>2.2</td></tr><tr><td>Planfait</td>"
                        "<td>1</td><td>1.1</td></tr>"),
              std::string::npos);
    EXPECT_NE(page.find("<tr><td>(no glider)</td><td>1</td><td>1.1</td></tr><tr><td>Rush 5</td>"
                        "<td>2</td><td>2.2</td></tr>"),
              std::string::npos);
    EXPECT_EQ(ventrix::FormatFlightBookReport({}).find("<section class=\"season-tables\">"),
              std::string::npos);
}

TEST(ReportPage, EachCardIsTitledByItsSiteAndStart) {
    ReportFlight forclaz = flightOf(7, "1830040724", at(2024, 7, 4, 18, 30), kRidge);
    forclaz.site = "Forclaz";
    ReportFlight corrected = flightOf(3, "0900020724", at(2024, 7, 2, 9, 0), kRidge);
    corrected.site = "Col <de> & Planfait";
    corrected.correctedStart = "2024-07-05T11:05Z";  // the logger's clock was wrong
    ReportFlight unreal = flightOf(4, "x", at(2023, 2, 29, 9, 0), kRidge);
    const std::string page = ventrix::FormatFlightBookReport({forclaz, corrected, unreal});
    EXPECT_EQ(pieces(page, "<h2", "</h2>"),
              (std::vector<std::string>{"<h2 id=\"totals-title\">Season totals</h2>",
                                        "<h2>Launch sites</h2>", "<h2>Month by year</h2>",
                                        "<h2>Per site</h2>", "<h2>Per glider</h2>",
                                        "<h2>Forclaz, 2024-07-04 18:30</h2>",
                                        "<h2>Col &lt;de&gt; &amp; Planfait, 2024-07-05 11:05</h2>",
                                        "<h2>2023-02-29 09:00</h2>"}));
    EXPECT_NE(page.find("number 7 in the book"), std::string::npos);
}

// The map's site marks: (x, y) of each circle, and the labels in the order drawn.
struct SiteMap {
    std::vector<std::pair<double, double>> marks;
    std::vector<std::string> labels;
    Box box;
};

SiteMap siteMapOf(const std::vector<ReportFlight>& flights) {
    const std::vector<std::string> maps =
        pieces(ventrix::FormatFlightBookReport(flights), "<svg class=\"sitemap\"", "</svg>");
    SiteMap map;
    if (maps.size() != 1) {
        ADD_FAILURE() << maps.size() << " site maps";
        return map;
    }
    map.box = viewBoxOf(maps[0]);
    for (const std::string& circle : pieces(maps[0], "<circle", "/>"))
        map.marks.emplace_back(std::stod(attribute(circle, "cx")),
                               std::stod(attribute(circle, "cy")));
    for (const std::string& text : pieces(maps[0], "<text", "</text>"))
        map.labels.push_back(
            text.substr(text.find('>') + 1, text.find('<', 1) - text.find('>') - 1));
    return map;
}

ReportFlight flightAtSite(std::int64_t id, const char* site, double longitude, double latitude) {
    ReportFlight flight = flightOf(id, "x", kJune2008, kRidge);
    flight.site = site;
    flight.siteLongitude = longitude;
    flight.siteLatitude = latitude;
    return flight;
}

TEST(SiteMap, EachSiteAMarkWithItsNameAndFlights) {
    const SiteMap map =
        siteMapOf({flightAtSite(1, "Forclaz", 6.2, 45.8), flightAtSite(2, "Planfait", 6.25, 45.9),
                   flightAtSite(3, "Forclaz", 6.2, 45.8)});
    EXPECT_EQ(map.labels, (std::vector<std::string>{"Forclaz (2 flights)", "Planfait (1 flight)"}));
    ASSERT_EQ(map.marks.size(), 2u);
    EXPECT_LT(map.marks[0].first, map.marks[1].first);    // Forclaz to the west
    EXPECT_GT(map.marks[0].second, map.marks[1].second);  // and to the south
    for (const auto& [x, y] : map.marks) EXPECT_TRUE(map.box.holds(x, y)) << x << "," << y;
}

TEST(SiteMap, OneSiteStandsInTheMiddle) {
    const SiteMap map = siteMapOf({flightAtSite(1, "Forclaz", 6.2, 45.8)});
    ASSERT_EQ(map.marks.size(), 1u);
    EXPECT_EQ(map.marks[0].first, map.box.width / 2);
    EXPECT_EQ(map.marks[0].second, map.box.height / 2);
    EXPECT_EQ(map.labels, (std::vector<std::string>{"Forclaz (1 flight)"}));
}

TEST(SiteMap, SitesAcrossTheAntimeridianStayTogether) {
    // 0.2 degree apart across 180, and one 0.2 further east: three marks in a
    // row, evenly spaced, west to east.
    const SiteMap map = siteMapOf({flightAtSite(1, "Taveuni", 179.9, -16.8),
                                   flightAtSite(2, "Qamea", -179.9, -16.8),
                                   flightAtSite(3, "Laucala", -179.7, -16.8)});
    ASSERT_EQ(map.marks.size(), 3u);
    std::map<std::string, double> x;  // by the label's name
    for (std::size_t i = 0; i < map.labels.size() && i < map.marks.size(); ++i)
        x[map.labels[i].substr(0, map.labels[i].find(' '))] = map.marks[i].first;
    ASSERT_EQ(x.size(), 3u);
    const double step = x["Qamea"] - x["Taveuni"];
    EXPECT_GT(step, 100);
    EXPECT_NEAR(x["Laucala"] - x["Qamea"], step, 1.0);
    for (const auto& [mx, my] : map.marks) EXPECT_TRUE(map.box.holds(mx, my)) << mx << "," << my;
}

TEST(SiteMap, NoSiteNoDrawing) {
    const std::string page = ventrix::FormatFlightBookReport({flightOf(1, "x", kJune2008, kRidge)});
    EXPECT_EQ(page.find("<svg class=\"sitemap\""), std::string::npos);
    EXPECT_NE(page.find("No launch site is known for these flights."), std::string::npos);
    EXPECT_EQ(ventrix::FormatFlightBookReport({}).find("Launch sites"), std::string::npos);
}

TEST(ReportPage, HeaderFillingItsWholeFieldStopsThere) {
    ReportFlight flight = flightOf(1, "", kJune2008, kRidge);
    std::memset(flight.log.headerText, 'A', sizeof flight.log.headerText);  // no zero byte
    const std::string page = ventrix::FormatFlightBookReport({flight});
    EXPECT_NE(page.find("<code>" + std::string(sizeof flight.log.headerText, 'A') + "</code>"),
              std::string::npos);
}

std::string onlyTrack(const ReportFlight& flight) {
    const std::vector<std::string> tracks =
        pieces(ventrix::FormatFlightBookReport({flight}), "<svg class=\"track\"", "</svg>");
    EXPECT_EQ(tracks.size(), 1u);
    return tracks.empty() ? "" : tracks[0];
}

TEST(TrackDrawing, KeepsTheShapeOfTheGround) {
    // A box of 2 degrees of longitude by 1 of latitude at 60 north, closed:
    // the mean latitude of its five points is 60.4, where a degree of
    // longitude is cos 60.4 = 0.494 of one of latitude, so the box is drawn
    // 2 * 0.494 = 0.988 times as wide as it is high.
    const std::string track = onlyTrack(
        flightOf(1, "x", kJune2008, {{0, 60, 0}, {2, 60, 0}, {2, 61, 0}, {0, 61, 0}, {0, 60, 0}}));
    const std::vector<std::pair<double, double>> path = pathPoints(track);
    ASSERT_EQ(path.size(), 5u);
    const double width = path[1].first - path[0].first;
    const double height = path[1].second - path[2].second;
    EXPECT_GT(height, 100);  // fitted into the drawing, not a speck
    EXPECT_NEAR(width / height, 0.988, 0.005);
    expectInsideViewBox(track);
}

TEST(TrackDrawing, CrossesTheAntimeridianAsOnePiece) {
    // Eastward across 180 degrees in equal steps of 0.1 degree.
    const std::string track = onlyTrack(flightOf(
        1, "x", kJune2008, {{179.8, 0, 0}, {179.9, 0, 0}, {-180.0, 0, 0}, {-179.9, 0, 0}}));
    const std::vector<std::pair<double, double>> path = pathPoints(track);
    ASSERT_EQ(path.size(), 4u);
    const double step = path[1].first - path[0].first;
    EXPECT_GT(step, 20);
    EXPECT_NEAR(path[2].first - path[1].first, step, 1.0);
    EXPECT_NEAR(path[3].first - path[2].first, step, 1.0);
}

// A line of no numbers (0,0 as read) and a longitude of 500 are drawn
// nowhere: the track and the profile run through the two positions alone.
TEST(Drawings, PassOverPointsThatAreNoPositions) {
    const ReportFlight flight = flightOf(
        1, "x", kJune2008, {{7, 46, 100}, {0, 0, 0, false}, {7.1, 46.1, 200}, {500, 46, 300}});
    EXPECT_EQ(pathPoints(onlyTrack(flight)).size(), 2u);
    const std::vector<std::string> profiles =
        pieces(ventrix::FormatFlightBookReport({flight}), "<polyline class=\"line\"", "/>");
    ASSERT_EQ(profiles.size(), 1u);
    EXPECT_EQ(numbersIn(attribute(profiles[0], "points")).size(), 4u) << profiles[0];
}

TEST(TrackDrawing, OnePointStandsInTheMiddle) {
    const std::string track = onlyTrack(flightOf(1, "x", kJune2008, {{7, 46, 1520}}));
    const Box box = viewBoxOf(track);
    for (const std::string& circle : pieces(track, "<circle", "/>")) {
        EXPECT_EQ(std::stod(attribute(circle, "cx")), box.width / 2);
        EXPECT_EQ(std::stod(attribute(circle, "cy")), box.height / 2);
    }
    // The three labels stand apart, one line each.
    std::vector<double> baselines;
    for (const std::string& text : pieces(track, "<text", "</text>"))
        baselines.push_back(std::stod(attribute(text, "y")));
    ASSERT_EQ(baselines.size(), 3u);
    EXPECT_NE(baselines[0], baselines[1]);
    EXPECT_NE(baselines[1], baselines[2]);
    EXPECT_NE(baselines[0], baselines[2]);
}

}  // namespace
