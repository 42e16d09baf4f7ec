// Every read or change of the book is one of the book's own transactions on
// the server's one connection, so a command changing the book meanwhile is
// seen by the next request; nothing of the book is kept between requests.

#include "tools/serve/BookRoutes.h"

#include <httplib.h>

#include "flightbook/BookJson.h"
#include "flightbook/FlightBook.h"
#include "flightlog/Utf8.h"
#include "platform/serial/PortMap.h"
#include "tools/serve/BodyRoutes.h"
#include "tools/serve/BookPages.h"
#include "tools/serve/EditRequest.h"
#include "tools/serve/RouteAnswers.h"
#include "tools/serve/ServeAssets.h"
#include "tools/serve/ServeJson.h"
#include "tools/shared/BookEntries.h"
#include "tools/shared/PortList.h"

namespace ventrix::serve {

namespace {

QueryValue queryValue(const httplib::Request& req, const char* name) {
    if (!req.has_param(name)) return std::nullopt;
    std::string value = req.get_param_value(name);
    if (value.empty()) return std::nullopt;
    return value;
}

std::optional<FlightQuery> flightQuery(const httplib::Request& req, httplib::Response& res) {
    FlightQueryResult read =
        ReadFlightQuery({queryValue(req, "year"), queryValue(req, "from"), queryValue(req, "to"),
                         queryValue(req, "site"), queryValue(req, "glider"),
                         queryValue(req, "sort"), queryValue(req, "order")});
    if (!read.query) AnswerFailure(req, res, kBadRequest, read.error);
    return read.query;
}

struct FileAdded {
    ResultLine line;
    std::optional<FlightSummary> flight;
};

// What "book add" does with one file's bytes, and its line.
FileAdded addFile(FlightBook& book, std::string bytes, const std::string& name) {
    if (bytes.size() > kLargestBookFile) bytes.resize(kLargestBookFile);
    const AddedFile added =
        AddFileToBook(book, std::move(bytes), name, EscapedText(name), std::nullopt);
    if (!added.id) return {{added.line, std::nullopt, true}, {}};
    std::optional<StoredFlight> stored = book.Find(*added.id);
    return {{added.line, added.id, false}, stored ? std::optional(stored->summary) : std::nullopt};
}

bool checked(const std::string& value) {
    return value == "1" || value == "true" || value == "on" || value == "yes";
}

// The download the request's path names; else nothing, with 404 answered.
std::optional<DownloadState> downloadOf(ServeContext& context, const httplib::Request& req,
                                        httplib::Response& res) {
    std::optional<std::int64_t> id = ReadFlightId(req.matches[1].str());
    std::optional<DownloadState> state =
        id && *id < INT32_MAX ? context.downloads.Find(static_cast<int>(*id)) : std::nullopt;
    if (!state) AnswerFailure(req, res, kNotFound, "there is no download " + req.matches[1].str());
    return state;
}

// Starts the download the request asks for: its id, or the answer given.
std::optional<int> startDownload(ServeContext& context, const httplib::Request& req,
                                 httplib::Response& res) {
    DownloadRequest request;
    // A script sends JSON, as every other route takes it; the page's form
    // sends its fields.
    if (req.get_header_value("Content-Type").starts_with("application/json")) {
        const DownloadJsonRead read = ReadDownloadJson(req.body);
        if (!read.asked) {
            AnswerFailure(req, res, kBadRequest, read.error);
            return std::nullopt;
        }
        request.port = read.asked->port;
        request.folder = read.asked->folder;
        request.untilEnd = read.asked->untilEnd;
    } else {
        request.port = req.get_param_value("port");
        request.folder = req.get_param_value("folder");
        request.untilEnd = checked(req.get_param_value("until_end"));
    }
    if (request.folder.empty()) request.folder = DefaultDownloadFolder();
    if (request.port.empty()) {
        AnswerFailure(req, res, kBadRequest, "missing PORT");
        return std::nullopt;
    }
    std::optional<int> id = context.downloads.Start(request);
    if (!id) {
        AnswerFailure(req, res, kConflict,
                      "a download from " + EscapedText(request.port) + " is running already");
    }
    return id;
}

void addPageRoutes(httplib::Server& server, ServeContext& context) {
    server.Get("/", [&](const httplib::Request& req, httplib::Response& res) {
        std::optional<FlightQuery> query = flightQuery(req, res);
        if (!query) return;
        WithBook(context, req, res, [&](FlightBook& book) {
            AnswerHtml(res, 200, SeasonPage(book.List(), ListInOrder(book, *query), *query));
        });
    });
    server.Get(R"(/flights/(\d+))", [&](const httplib::Request& req, httplib::Response& res) {
        WithBook(context, req, res, [&](FlightBook& book) {
            std::optional<StoredFlight> flight = FlightOfPath(req, res, book);
            if (!flight) return;
            AnswerHtml(res, 200, FlightPage(*flight, book.Sites()));
        });
    });
    server.Get(R"(/flights/(\d+)/remove)",
               [&](const httplib::Request& req, httplib::Response& res) {
                   WithBook(context, req, res, [&](FlightBook& book) {
                       std::optional<StoredFlight> flight = FlightOfPath(req, res, book);
                       if (!flight) return;
                       AnswerHtml(res, 200, RemovePage(flight->summary));
                   });
               });
    PostWithBody(
        server, R"(/flights/(\d+)/remove)", BodyUse::Ignored,
        [&](const httplib::Request& req, httplib::Response& res) {
            WithBook(context, req, res, [&](FlightBook& book) {
                std::optional<std::int64_t> id = ReadFlightId(req.matches[1].str());
                if (!id || !book.Remove(*id))
                    return AnswerFailure(req, res, kNotFound, NoFlightText(req.matches[1].str()));
                AnswerHtml(
                    res, 200,
                    ResultPage("Removed", {{"removed flight " + std::to_string(*id), {}, false}}));
            });
        });
    server.Get("/add", [](const httplib::Request&, httplib::Response& res) {
        AnswerHtml(res, 200, AddPage());
    });
    PostWithBody(server, "/add", BodyUse::Needed,
                 [&](const httplib::Request& req, httplib::Response& res) {
                     WithBook(context, req, res, [&](FlightBook& book) {
                         std::vector<ResultLine> lines;
                         auto [first, last] = req.files.equal_range("files");
                         for (auto file = first; file != last; ++file) {
                             if (file->second.filename.empty() && file->second.content.empty())
                                 continue;
                             lines.push_back(
                                 addFile(book, file->second.content, file->second.filename).line);
                         }
                         if (lines.empty())
                             return AnswerFailure(req, res, kBadRequest, "missing FILE");
                         AnswerHtml(res, 200, ResultPage("Added files", lines));
                     });
                 });
    server.Get("/download", [](const httplib::Request&, httplib::Response& res) {
        AnswerHtml(res, 200, DownloadPage(ListPorts(), DefaultDownloadFolder()));
    });
    PostWithBody(server, "/downloads", BodyUse::Needed,
                 [&](const httplib::Request& req, httplib::Response& res) {
                     if (std::optional<int> id = startDownload(context, req, res)) {
                         AnswerSeeOther(res, "/downloads/" + std::to_string(*id));
                     }
                 });
    server.Get(R"(/downloads/(\d+))", [&](const httplib::Request& req, httplib::Response& res) {
        if (std::optional<DownloadState> state = downloadOf(context, req, res)) {
            AnswerHtml(res, 200, DownloadJobPage(*state));
        }
    });
    PostWithBody(server, "/stop", BodyUse::Ignored,
                 [&](const httplib::Request&, httplib::Response& res) {
                     AnswerHtml(res, 200, StoppedPage());
                     context.stop();
                 });
    server.Get("/static/book.css", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(ServeStyle(), "text/css; charset=utf-8");
    });
    server.Get("/static/book.js", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(kServeScript, "text/javascript; charset=utf-8");
    });
}

// An attachment's name: the export's own, and an ASCII one for clients that
// read no other, with what a quoted header value cannot hold made "_".
std::string attachment(const std::string& name) {
    std::string ascii;
    std::string encoded;
    for (unsigned char c : name) {
        ascii += c < 0x20 || c >= 0x7F || c == '"' || c == '\\' ? '_' : static_cast<char>(c);
        if (std::isalnum(c) || c == '.' || c == '-' || c == '_') {
            encoded += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            encoded += hex;
        }
    }
    return "attachment; filename=\"" + ascii + "\"; filename*=UTF-8''" + encoded;
}

constexpr const char* kMediaTypes[][2] = {
    {"kml", "application/vnd.google-earth.kml+xml"},
    {"gpx", "application/gpx+xml"},
    {"geojson", "application/geo+json"},
    {"csv", "text/csv"},
};

const char* mediaType(const std::string& format) {
    for (const auto& [name, type] : kMediaTypes) {
        if (format == name) return type;
    }
    return "application/octet-stream";
}

void addFlightApi(httplib::Server& server, ServeContext& context) {
    server.Get("/api/flights", [&](const httplib::Request& req, httplib::Response& res) {
        std::optional<FlightQuery> query = flightQuery(req, res);
        if (!query) return;
        WithBook(context, req, res, [&](FlightBook& book) {
            AnswerJson(res, 200, FlightArrayJson(ListInOrder(book, *query)));
        });
    });
    server.Get(R"(/api/flights/(\d+))", [&](const httplib::Request& req, httplib::Response& res) {
        WithBook(context, req, res, [&](FlightBook& book) {
            std::optional<StoredFlight> flight = FlightOfPath(req, res, book);
            if (!flight) return;
            AnswerJson(res, 200, JsonLine(FlightObject(flight->summary)) + "\n");
        });
    });
    DeleteWithBody(
        server, R"(/api/flights/(\d+))", [&](const httplib::Request& req, httplib::Response& res) {
            WithBook(context, req, res, [&](FlightBook& book) {
                std::optional<std::int64_t> id = ReadFlightId(req.matches[1].str());
                if (!id || !book.Remove(*id))
                    return AnswerFailure(req, res, kNotFound, NoFlightText(req.matches[1].str()));
                AnswerJson(res, 200, LineJson("removed flight " + std::to_string(*id), nullptr));
            });
        });
    PostWithBody(server, "/api/flights", BodyUse::Needed,
                 [&](const httplib::Request& req, httplib::Response& res) {
                     const std::string name = req.get_header_value("X-File-Name");
                     if (name.empty())
                         return AnswerFailure(req, res, kBadRequest, "missing X-File-Name");
                     WithBook(context, req, res, [&](FlightBook& book) {
                         FileAdded added = addFile(book, req.body, name);
                         if (added.line.failed)
                             return AnswerFailure(req, res, kBadRequest, added.line.text);
                         AnswerJson(
                             res, 200,
                             LineJson(added.line.text, added.flight ? &*added.flight : nullptr));
                     });
                 });
    server.Get(R"(/api/flights/(\d+)/export\.(kml|gpx|geojson|csv|igc))",
               [&](const httplib::Request& req, httplib::Response& res) {
                   WithBook(context, req, res, [&](FlightBook& book) {
                       std::optional<StoredFlight> flight = FlightOfPath(req, res, book);
                       if (!flight) return;
                       const std::string format = req.matches[2];
                       std::string why;
                       std::optional<std::string> document = ExportDocument(*flight, format, why);
                       if (!document) return AnswerFailure(req, res, kBadRequest, why);
                       res.set_header("Content-Disposition",
                                      attachment(ExportName(flight->summary, format)));
                       res.set_content(*document, mediaType(format));
                   });
               });
}

void addDeviceApi(httplib::Server& server, ServeContext& context) {
    server.Get("/api/ports", [](const httplib::Request&, httplib::Response& res) {
        AnswerJson(res, 200, PortsJson(ListPorts()));
    });
    PostWithBody(server, "/api/downloads", BodyUse::Needed,
                 [&](const httplib::Request& req, httplib::Response& res) {
                     if (std::optional<int> id = startDownload(context, req, res)) {
                         AnswerJson(res, 201, DownloadJson(*context.downloads.Find(*id)));
                     }
                 });
    server.Get(R"(/api/downloads/(\d+))", [&](const httplib::Request& req, httplib::Response& res) {
        if (std::optional<DownloadState> state = downloadOf(context, req, res)) {
            AnswerJson(res, 200, DownloadJson(*state));
        }
    });
    PostWithBody(server, "/api/stop", BodyUse::Ignored,
                 [&](const httplib::Request&, httplib::Response& res) {
                     AnswerJson(res, 200, LineJson("stopped", nullptr));
                     context.stop();
                 });
}

}  // namespace

void AddBookRoutes(httplib::Server& server, ServeContext& context) {
    addPageRoutes(server, context);
    addFlightApi(server, context);
    addDeviceApi(server, context);
    AddEditRoutes(server, context);
    server.set_error_handler([](const httplib::Request& req, httplib::Response& res) {
        if (!res.body.empty()) return;
        if (res.status == 404)
            return AnswerFailure(req, res, kNotFound, "no such page: " + EscapedText(req.path));
        if (res.status == 413) {
            return AnswerFailure(req, res, 413, kBodyTooLargeWords);
        }
        AnswerFailure(req, res, res.status,
                      "the request was refused (" + std::to_string(res.status) + ")");
    });
}

}  // namespace ventrix::serve
