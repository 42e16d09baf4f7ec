// How the server's routes answer: JSON for the API, a page for the rest, the
// book's failures in a command's words, and a request's flight id.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "flightbook/FlightIds.h"
#include "flightbook/Html.h"
#include "tools/serve/BookRoutes.h"

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace ventrix::serve {

inline constexpr int kOk = 200;
inline constexpr int kSeeOther = 303;
inline constexpr int kBadRequest = 400;
inline constexpr int kNotFound = 404;
inline constexpr int kConflict = 409;
inline constexpr int kServerError = 500;

void AnswerJson(httplib::Response& res, int status, const std::string& body);
void AnswerHtml(httplib::Response& res, int status, const Html& page);
// After a form's change: the page to show next.
void AnswerSeeOther(httplib::Response& res, const std::string& path);

// The error as {"error": ...} on the API, else as a page.
void AnswerFailure(const httplib::Request& req, httplib::Response& res, int status,
                   const std::string& error);

// "the book PATH: WHAT; the change was not made"
std::string BookFailureAnswer(const ServeContext& context, const std::string& what);

// Runs act on the book, one request at a time; a failure of the book is the
// answer 500, in the words a command would print.
template <typename Act>
void WithBook(const ServeContext& context, const httplib::Request& req, httplib::Response& res,
              Act act) {
    try {
        std::lock_guard lock(context.book.mutex);
        act(context.book.book);
    } catch (const FlightBookError& error) {
        AnswerFailure(req, res, kServerError, BookFailureAnswer(context, error.what()));
    }
}

// The flight the path's first number names; else nothing, with 404 answered.
std::optional<StoredFlight> FlightOfPath(const httplib::Request& req, httplib::Response& res,
                                         FlightBook& book);

}  // namespace ventrix::serve
