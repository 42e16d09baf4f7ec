#include "tools/serve/BodyRoutes.h"

#include <charconv>
#include <cstdint>

#include "tools/serve/RouteAnswers.h"

namespace ventrix::serve {

namespace {

constexpr int kLengthRequired = 411;
constexpr int kTooLarge = 413;

bool sendsBody(const httplib::Request& req) {
    return req.has_header("Content-Length") ||
           req.get_header_value("Transfer-Encoding").find("chunked") != std::string::npos;
}

// The length a request gives its body; 0 where it gives none.
std::uint64_t lengthOf(const httplib::Request& req) {
    const std::string text = req.get_header_value("Content-Length");
    std::uint64_t length = 0;
    std::from_chars(text.data(), text.data() + text.size(), length);
    return length;
}

// The body into whole, no more than the limit; false when it is larger or
// the stream ended first.
bool readBody(const httplib::Request& req, const httplib::ContentReader& reader,
              httplib::Request& whole, bool& tooLarge) {
    std::size_t kept = 0;
    auto fits = [&](std::size_t n) {
        kept += n;
        tooLarge = kept > kLargestRequestBody;
        return !tooLarge;
    };
    if (req.is_multipart_form_data()) {
        std::string name;
        return reader(
            [&](const httplib::MultipartFormData& part) {
                name = part.name;
                whole.files.emplace(part.name, part);
                return true;
            },
            [&](const char* data, std::size_t n) {
                if (!fits(n)) return false;
                auto part = whole.files.find(name);
                for (auto next = part; next != whole.files.end() && next->first == name; ++next)
                    part = next;  // the part read last of that name
                part->second.content.append(data, n);
                return true;
            });
    }
    // Room for the whole body at once, so that it is never copied while it
    // grows: the server then holds no more than the limit, however it is sent.
    const std::uint64_t length = lengthOf(req);
    whole.body.reserve(length > 0 ? static_cast<std::size_t>(length) : kLargestRequestBody);
    return reader([&](const char* data, std::size_t n) {
        if (!fits(n)) return false;
        whole.body.append(data, n);
        return true;
    });
}

httplib::Server::HandlerWithContentReader limited(BodyUse use, httplib::Server::Handler handler) {
    return [use, handler = std::move(handler)](const httplib::Request& req, httplib::Response& res,
                                               const httplib::ContentReader& reader) {
        httplib::Request whole = req;
        if (!sendsBody(req)) {
            if (use == BodyUse::Needed) {
                res.set_header("Connection", "close");
                return AnswerFailure(req, res, kLengthRequired,
                                     "the request's body has no length: send Content-Length");
            }
            return handler(whole, res);
        }
        // A length beyond the limit is refused before a byte of the body is read.
        bool tooLarge = lengthOf(req) > kLargestRequestBody;
        if (tooLarge || !readBody(req, reader, whole, tooLarge)) {
            res.set_header("Connection", "close");
            if (tooLarge) {
                return AnswerFailure(req, res, kTooLarge, kBodyTooLargeWords);
            }
            return AnswerFailure(req, res, kBadRequest, "the request's body did not arrive whole");
        }
        if (req.get_header_value("Content-Type").starts_with("application/x-www-form-urlencoded"))
            httplib::detail::parse_query_text(whole.body, whole.params);
        handler(whole, res);
    };
}

}  // namespace

void PostWithBody(httplib::Server& server, const std::string& pattern, BodyUse use,
                  httplib::Server::Handler handler) {
    server.Post(pattern, limited(use, std::move(handler)));
}

void PatchWithBody(httplib::Server& server, const std::string& pattern,
                   httplib::Server::Handler handler) {
    server.Patch(pattern, limited(BodyUse::Needed, std::move(handler)));
}

void DeleteWithBody(httplib::Server& server, const std::string& pattern,
                    httplib::Server::Handler handler) {
    server.Delete(pattern, limited(BodyUse::Ignored, std::move(handler)));
}

}  // namespace ventrix::serve
