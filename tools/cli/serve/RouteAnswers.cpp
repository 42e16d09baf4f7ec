#include "tools/cli/serve/RouteAnswers.h"

#include <httplib.h>

#include <charconv>

#include "tools/cli/serve/BookPages.h"
#include "tools/cli/serve/ServeJson.h"

namespace ventrix::serve {

namespace {

constexpr const char* kJson = "application/json";
constexpr const char* kHtml = "text/html; charset=utf-8";

}  // namespace

void AnswerJson(httplib::Response& res, int status, const std::string& body) {
    res.status = status;
    res.set_content(body, kJson);
}

void AnswerHtml(httplib::Response& res, int status, const std::string& body) {
    res.status = status;
    res.set_content(body, kHtml);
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

std::optional<std::int64_t> IdOf(const std::string& text) {
    std::int64_t id = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (error != std::errc() || end != text.data() + text.size() || id < 1) return std::nullopt;
    return id;
}

std::string NoFlightText(const std::string& text) {
    return "there is no flight " + text + " in the book";
}

}  // namespace ventrix::serve
