#include "tools/serve/RouteAnswers.h"

#include <httplib.h>

#include <charconv>

#include "flightbook/FlightIds.h"
#include "tools/serve/BookPages.h"
#include "tools/serve/ServeJson.h"

namespace ventrix::serve {

namespace {

constexpr const char* kJson = "application/json";
constexpr const char* kHtml = "text/html; charset=utf-8";

}  // namespace

void AnswerJson(httplib::Response& res, int status, const std::string& body) {
    res.status = status;
    res.set_content(body, kJson);
}

void AnswerHtml(httplib::Response& res, int status, const Html& page) {
    res.status = status;
    res.set_content(page.Bytes(), kHtml);
}

void AnswerSeeOther(httplib::Response& res, const std::string& path) {
    res.status = kSeeOther;
    res.set_header("Location", path);
}

void AnswerFailure(const httplib::Request& req, httplib::Response& res, int status,
                   const std::string& error) {
    if (req.path.starts_with("/api/")) {
        AnswerJson(res, status, ErrorJson(error));
    } else {
        AnswerHtml(res, status, MessagePage(status == kNotFound ? "Not found" : "Not done", error));
    }
}

std::string BookFailureAnswer(const ServeContext& context, const std::string& what) {
    return "the book " + context.bookPath + ": " + what + "; the change was not made";
}

std::optional<StoredFlight> FlightOfPath(const httplib::Request& req, httplib::Response& res,
                                         FlightBook& book) {
    std::optional<StoredFlight> flight = FindFlight(book, req.matches[1].str());
    if (!flight) AnswerFailure(req, res, kNotFound, NoFlightText(req.matches[1].str()));
    return flight;
}

}  // namespace ventrix::serve
