// The routes that change what the pilot wrote down (a flight's site, glider,
// notes, airtime and start; a site's name) and read the lists and totals
// over them: each the book's own call that the command makes, with its words.

#include <httplib.h>

#include "flightbook/BookJson.h"
#include "flightbook/FlightEditRead.h"
#include "tools/serve/BodyRoutes.h"
#include "tools/serve/BookPages.h"
#include "tools/serve/EditRequest.h"
#include "tools/serve/RouteAnswers.h"
#include "tools/serve/ServeJson.h"

namespace ventrix::serve {

namespace {

struct Edited {
    int status = kOk;
    std::string error;
    std::optional<FlightSummary> flight;
};

// What "book edit ID" does with texts; the book as it was when refused.
Edited editFlight(FlightBook& book, const std::string& idText,
                  const std::optional<FlightEditTexts>& texts, const std::string& readError) {
    const std::optional<std::int64_t> id = ReadFlightId(idText);
    if (!id || !book.Find(*id)) return {kNotFound, EditRefusalText(NoFlightText(idText)), {}};
    if (!texts) return {kBadRequest, EditRefusalText(readError), {}};
    const FlightEditRead read = ReadFlightEdit(*texts);
    if (!read.edit) return {kBadRequest, EditRefusalText(read.error), {}};
    const EditResult result = book.Edit({*id}, *read.edit);
    if (result.refusal != Refusal::None) return {kNotFound, EditRefusalText(result.why), {}};
    return {kOk, {}, result.edited.front()};
}

struct Renamed {
    int status = kOk;
    std::string error;
    std::optional<SiteSummary> site;
};

// What "book site rename ID NAME" does; only a site's id names it here.
Renamed renameSite(FlightBook& book, const std::string& idText, const std::string& name) {
    // Only a number names a site here: a name would be looked up as one.
    if (!ReadFlightId(idText)) {
        return {kNotFound, "there is no site " + idText + " in the book; no site was renamed", {}};
    }
    const RenameResult renamed = book.RenameSite(idText, name);
    if (renamed.site) return {kOk, {}, renamed.site};
    const int status = renamed.refusal == Refusal::NoSuchSite  ? kNotFound
                       : renamed.refusal == Refusal::EmptyName ? kBadRequest
                                                               : kConflict;
    return {status, renamed.why + "; no site was renamed", {}};
}

// The form's fields: each one there is set, as the command's options are.
FlightEditTexts formTexts(const httplib::Request& req) {
    FlightEditTexts texts;
    const std::pair<const char*, std::optional<std::string>*> fields[] = {
        {"site", &texts.site},       {"glider", &texts.glider}, {"notes", &texts.notes},
        {"airtime", &texts.airtime}, {"start", &texts.start},
    };
    for (const auto& [name, text] : fields) {
        if (req.has_param(name)) *text = req.get_param_value(name);
    }
    // A browser sends a text area's lines ended by CR LF; the book keeps LF.
    if (texts.notes) {
        for (std::size_t at; (at = texts.notes->find("\r\n")) != std::string::npos;)
            texts.notes->erase(at, 1);
    }
    return texts;
}

std::optional<FlightFilter> statsFilter(const httplib::Request& req, httplib::Response& res) {
    auto value = [&](const char* name) -> std::optional<std::string> {
        if (!req.has_param(name) || req.get_param_value(name).empty()) return std::nullopt;
        return req.get_param_value(name);
    };
    const FlightQueryResult read = ReadFlightQuery(
        {value("year"), value("from"), value("to"), value("site"), value("glider"), {}, {}});
    if (!read.query) {
        AnswerFailure(req, res, kBadRequest, read.error);
        return std::nullopt;
    }
    return read.query->filter;
}

void addEditApi(httplib::Server& server, ServeContext& context) {
    PatchWithBody(
        server, R"(/api/flights/(\d+))", [&](const httplib::Request& req, httplib::Response& res) {
            const EditJsonRead read = ReadFlightEditJson(req.body);
            WithBook(context, req, res, [&](FlightBook& book) {
                const Edited edited = editFlight(book, req.matches[1], read.texts, read.error);
                if (!edited.flight) return AnswerFailure(req, res, edited.status, edited.error);
                AnswerJson(res, kOk, JsonLine(FlightObject(*edited.flight)) + "\n");
            });
        });
    server.Get("/api/sites", [&](const httplib::Request& req, httplib::Response& res) {
        WithBook(context, req, res, [&](FlightBook& book) {
            AnswerJson(res, kOk, JsonArrayOf(book.Sites(), SiteObject));
        });
    });
    PatchWithBody(
        server, R"(/api/sites/(\d+))", [&](const httplib::Request& req, httplib::Response& res) {
            const SiteNameRead read = ReadSiteNameJson(req.body);
            if (!read.name) {
                return AnswerFailure(req, res, kBadRequest, read.error + "; no site was renamed");
            }
            WithBook(context, req, res, [&](FlightBook& book) {
                const Renamed renamed = renameSite(book, req.matches[1], *read.name);
                if (!renamed.site) return AnswerFailure(req, res, renamed.status, renamed.error);
                AnswerJson(res, kOk, JsonLine(SiteObject(*renamed.site)) + "\n");
            });
        });
    server.Get("/api/gliders", [&](const httplib::Request& req, httplib::Response& res) {
        WithBook(context, req, res, [&](FlightBook& book) {
            AnswerJson(res, kOk, JsonArrayOf(book.Gliders(), GliderObject));
        });
    });
    server.Get("/api/stats", [&](const httplib::Request& req, httplib::Response& res) {
        const std::string word = req.has_param("by") ? req.get_param_value("by") : "year";
        const std::optional<StatsBy> by = StatsByOf(word);
        if (!by) {
            return AnswerFailure(req, res, kBadRequest,
                                 "by takes year, month, site or glider, not \"" + word + "\"");
        }
        const std::optional<FlightFilter> filter = statsFilter(req, res);
        if (!filter) return;
        WithBook(context, req, res, [&](FlightBook& book) {
            AnswerJson(res, kOk, JsonArrayOf(book.Stats(*by, *filter), [&](const StatsRow& row) {
                           return StatsObject(row, *by);
                       }));
        });
    });
}

void addEditPages(httplib::Server& server, ServeContext& context) {
    PostWithBody(server, R"(/flights/(\d+)/edit)", BodyUse::Needed,
                 [&](const httplib::Request& req, httplib::Response& res) {
                     WithBook(context, req, res, [&](FlightBook& book) {
                         const Edited edited = editFlight(book, req.matches[1], formTexts(req), {});
                         if (!edited.flight) {
                             const std::optional<std::int64_t> shownFlight =
                                 edited.status == kNotFound ? std::nullopt
                                                            : ReadFlightId(req.matches[1].str());
                             return AnswerHtml(
                                 res, edited.status,
                                 ResultPage("Not changed", {{edited.error, shownFlight, true}}));
                         }
                         AnswerSeeOther(res, "/flights/" + req.matches[1].str());
                     });
                 });
    server.Get("/sites", [&](const httplib::Request& req, httplib::Response& res) {
        WithBook(context, req, res, [&](FlightBook& book) {
            AnswerHtml(res, kOk, SitesPage(book.Sites(), book.Gliders()));
        });
    });
    PostWithBody(server, R"(/sites/(\d+)/rename)", BodyUse::Needed,
                 [&](const httplib::Request& req, httplib::Response& res) {
                     WithBook(context, req, res, [&](FlightBook& book) {
                         const Renamed renamed =
                             renameSite(book, req.matches[1], req.get_param_value("name"));
                         if (!renamed.site) {
                             return AnswerHtml(
                                 res, renamed.status,
                                 ResultPage("Not renamed", {{renamed.error, {}, true}}));
                         }
                         AnswerSeeOther(res, "/sites");
                     });
                 });
}

}  // namespace

void AddEditRoutes(httplib::Server& server, ServeContext& context) {
    addEditApi(server, context);
    addEditPages(server, context);
}

}  // namespace ventrix::serve
