// The server's life: the token, the one address line, the access rule before
// every answer, the security headers on every answer, and the ways it ends.

#include "tools/serve/BookServer.h"

#include <httplib.h>

#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "flightbook/BookLocation.h"
#include "flightbook/Html.h"
#include "flightlog/PathText.h"
#include "flightlog/Utf8.h"
#include "platform/console/Console.h"
#include "platform/system/System.h"
#include "tools/serve/AccessRule.h"
#include "tools/serve/BodyRoutes.h"
#include "tools/serve/BookPages.h"
#include "tools/serve/BookRoutes.h"
#include "tools/serve/ConnectionStream.h"
#include "tools/serve/ServeInstance.h"
#include "tools/serve/ServeJson.h"
#include "tools/serve/ServeToken.h"
#include "tools/shared/Print.h"

namespace ventrix::serve {

namespace {

constexpr const char* kListenAddress = "127.0.0.1";
constexpr auto kIdleLimit = std::chrono::minutes(30);
// A shorter idle limit, in seconds, for tests that see the server end.
constexpr const char* kIdleVariable = "VENTRIX_SERVE_IDLE_SECONDS";
constexpr auto kWatchInterval = std::chrono::milliseconds(100);
// A client of this user's own that stalls mid-request is closed after it.
constexpr time_t kReadTimeoutSeconds = 5;
// After a stop, connections still open keep the server no longer than this.
constexpr auto kStopGrace = std::chrono::seconds(3);

// clang-format off
const httplib::Headers kSecurityHeaders = {
    {"Content-Security-Policy",
     "default-src 'none'; img-src 'self' data:; style-src 'self' 'unsafe-inline'; "
     "script-src 'self'; connect-src 'self'; form-action 'self'; frame-ancestors 'none'"},
    {"X-Content-Type-Options", "nosniff"},
    // With no-referrer Chromium sends "Origin: null" on the page's own form
    // posts; same-origin keeps the origin for this server and sends nothing
    // to any other.
    {"Referrer-Policy", "same-origin"},
    {"Cache-Control", "no-store"},
};
// clang-format on

std::string cookieName(int port) { return "ventrix_book_" + std::to_string(port); }

// The value of a cookie called name in a Cookie header: the one that holds
// token where several have that name (a page of another server on this host
// may plant one for a narrower path, which the browser sends first), else
// the first.
std::optional<std::string_view> cookieHolding(std::string_view header, std::string_view name,
                                              std::string_view token) {
    std::optional<std::string_view> first;
    while (!header.empty()) {
        const std::size_t end = std::min(header.find(';'), header.size());
        std::string_view pair = header.substr(0, end);
        while (pair.starts_with(' ')) pair.remove_prefix(1);
        if (pair.starts_with(name) && pair.substr(name.size()).starts_with('=')) {
            const std::string_view value = pair.substr(name.size() + 1);
            if (SameSecret(value, token)) return value;
            if (!first) first = value;
        }
        header.remove_prefix(std::min(end + 1, header.size()));
    }
    return first;
}

std::optional<std::string_view> bearerOf(const std::string& authorization) {
    constexpr std::string_view kBearer = "Bearer ";
    if (!std::string_view(authorization).starts_with(kBearer)) return std::nullopt;
    return std::string_view(authorization).substr(kBearer.size());
}

std::optional<std::string_view> headerOf(const httplib::Request& req, const char* name) {
    auto found = req.headers.find(name);
    if (found == req.headers.end()) return std::nullopt;
    return found->second;
}

// The server takes a connection only from a process of the user it runs as:
// another user's connection is closed before a byte of it is read, so that a
// token or cookie stolen from this user's browser is worth nothing to them,
// and their slow or huge requests hold no worker.
class OwnUserServer : public httplib::Server {
  protected:
    // One request a connection, read through a stream that bounds its head.
    bool process_and_close_socket(socket_t sock) override {
        bool served = false;
        if (PeerIsThisUser(static_cast<std::uintptr_t>(sock)).value_or(true)) {
            ConnectionStream stream(sock, milliseconds(read_timeout_sec_, read_timeout_usec_),
                                    milliseconds(write_timeout_sec_, write_timeout_usec_));
            bool closed = false;
            served = process_request(stream, true, closed, nullptr);
        }
        CloseSocket(static_cast<std::uintptr_t>(sock));
        return served;
    }

  private:
    static int milliseconds(time_t seconds, time_t microseconds) {
        return static_cast<int>(seconds * 1000 + microseconds / 1000);
    }
};

// Two Host headers are a request no browser sends: which one is meant?
bool hostGivenTwice(const httplib::Request& req) { return req.headers.count("Host") > 1; }

void refuse(const httplib::Request& req, httplib::Response& res, int status,
            const std::string& why) {
    res.status = status;
    res.set_header("Connection", "close");
    if (req.path.starts_with("/api/")) {
        res.set_content(ErrorJson(why), "application/json");
    } else {
        res.set_content(MessagePage("Refused", why).Bytes(), "text/html; charset=utf-8");
    }
}

class AccessGuard {
  public:
    AccessGuard(std::string token, int port) : token_(std::move(token)), port_(port) {}

    // Handled (refused) or not (the routes answer).
    httplib::Server::HandlerResponse check(const httplib::Request& req,
                                           httplib::Response& res) const {
        const std::string host = req.get_header_value("Host");
        const std::string cookies = req.get_header_value("Cookie");
        const std::string authorization = req.get_header_value("Authorization");
        std::optional<std::string> query;
        // The address alone carries the token; elsewhere it would end up in
        // logs and histories.
        if (req.path == "/" && req.has_param("token")) query = req.get_param_value("token");
        RequestFacts facts;
        facts.token = token_;
        facts.port = port_;
        facts.host = host;
        facts.origin = headerOf(req, "Origin");
        if (query) facts.queryToken = *query;
        facts.cookieToken = cookieHolding(cookies, cookieName(port_), token_);
        facts.bearerToken = bearerOf(authorization);
        facts.changesBook = req.method != "GET" && req.method != "HEAD";
        const ventrix::serve::Access access = DecideAccess(facts);
        if (access == ventrix::serve::Access::AllowedSetCookie) {
            res.set_header("Set-Cookie", cookieName(port_) + "=" + token_ +
                                             "; HttpOnly; SameSite=Strict; Path=/");
        }
        if (access == ventrix::serve::Access::Allowed ||
            access == ventrix::serve::Access::AllowedSetCookie) {
            return httplib::Server::HandlerResponse::Unhandled;
        }
        refuse(req, res, 403, AccessRefusalText(access));
        return httplib::Server::HandlerResponse::Handled;
    }

  private:
    std::string token_;
    int port_;
};

std::chrono::steady_clock::duration idleLimit() {
    const char* text = std::getenv(kIdleVariable);
    if (text == nullptr) return kIdleLimit;
    int seconds = 0;
    auto [end, error] = std::from_chars(text, text + std::strlen(text), seconds);
    if (error != std::errc() || *end != '\0' || seconds < 1) return kIdleLimit;
    return std::chrono::seconds(seconds);
}

// The page that redirects the browser to the server on port.
std::string redirectPagePath(int port) {
    return JoinPath(SessionFolder(), "ventrix-book-" + std::to_string(port) + ".html");
}

void removeFile(const std::string& path) {
    std::error_code ignored;
    std::filesystem::remove(PathFromUtf8(path), ignored);
}

// Opens address in the user's browser without putting the token on a command
// line that every user can read: a page of this user's alone redirects there.
// The server on port removes the page when it ends.
void openInBrowser(const std::string& address, int port, std::FILE* err) {
    if (SessionFolder().empty()) {
        PrintWarning(err,
                     "could not open the browser: no folder of this user's alone for the "
                     "page that leads to the address");
        return;
    }
    const std::string path = redirectPagePath(port);
    const Html to = Html::Escape(address);
    const Html redirect =
        "<!DOCTYPE html><meta charset=\"utf-8\"><meta http-equiv=\"refresh\" content=\"0; url=" +
        to + "\"><title>Flight book</title><a href=\"" + to + "\">Flight book</a>\n";
    if (!WritePrivateFile(path, redirect.Bytes())) {
        PrintWarning(err, "could not open the browser: cannot write " + EscapedText(path));
        return;
    }
    if (!OpenOnDesktop(path)) PrintWarning(err, "could not start the browser");
}

// Ends the server on a signal, on Stop, or when it has been idle too long.
// A connection that stays open past the stop (a client that stalls mid
// request) is not waited for longer than kStopGrace: the server then cleans
// up and ends.
void watch(httplib::Server& server, const std::atomic<bool>& stopAsked,
           const std::atomic<std::int64_t>& lastRequest, const std::atomic<bool>& listenEnded,
           const std::function<void()>& cleanUp) {
    using Clock = std::chrono::steady_clock;
    const Clock::duration limit = idleLimit();
    while (!StopRequested() && !stopAsked.load()) {
        const Clock::duration idle =
            Clock::now().time_since_epoch() - Clock::duration(lastRequest.load());
        if (idle > limit) break;
        std::this_thread::sleep_for(kWatchInterval);
    }
    // A stop before the server listens would be lost: it stops only a
    // running server.
    while (!server.is_running() && !listenEnded.load()) {
        std::this_thread::sleep_for(kWatchInterval);
    }
    server.stop();
    const auto deadline = std::chrono::steady_clock::now() + kStopGrace;
    while (!listenEnded.load()) {
        if (std::chrono::steady_clock::now() > deadline) {
            cleanUp();
            std::fflush(nullptr);
            std::_Exit(0);
        }
        std::this_thread::sleep_for(kWatchInterval);
    }
}

}  // namespace

}  // namespace ventrix::serve

int ventrix::RunBookServer(const ServeRequest& options, std::FILE* out, std::FILE* err) {
    using namespace ventrix::serve;
    const std::string bookPath = ventrix::FlightBookPath(options.book);
    const std::string instanceFile = InstanceFilePath(bookPath);
    // One server per book: a second start says the running one's address.
    if (std::optional<ServeAddress> running = RunningServer(instanceFile)) {
        ventrix::PrintText(out, "%s\n", running->address.c_str());
        std::fflush(out);
        if (options.open) openInBrowser(running->address, running->port, err);
        return 0;
    }
    std::string token;
    try {
        token = NewServeToken();
    } catch (const std::runtime_error& error) {
        PrintError(err, error.what());
        return 1;
    }
    OwnUserServer server;
    const int port = options.port == 0
                         ? server.bind_to_any_port(kListenAddress)
                         : (server.bind_to_port(kListenAddress, options.port) ? options.port : -1);
    if (port <= 0) {
        PrintError(err, "cannot serve on " + std::string(kListenAddress) + ":" +
                            std::to_string(options.port) + ": " + LastNetworkError());
        return 1;
    }
    CatchStopRequests();
    std::atomic<bool> stopAsked{false};
    std::atomic<std::int64_t> lastRequest{
        std::chrono::steady_clock::now().time_since_epoch().count()};
    {
        SharedBook book(bookPath);
        DownloadJobs downloads(book, stopAsked);
        ServeContext context{bookPath, book, downloads, [&] { stopAsked.store(true); }};
        const AccessGuard access(token, port);
        server.set_default_headers(kSecurityHeaders);
        server.set_payload_max_length(kLargestRequestBody);
        server.set_tcp_nodelay(true);  // answers go out whole at once, not after the peer's ACK
        server.set_read_timeout(kReadTimeoutSeconds, 0);
        server.set_pre_routing_handler([&](const httplib::Request& req, httplib::Response& res) {
            if (hostGivenTwice(req)) {
                refuse(req, res, 400, "the request names its Host twice");
                return httplib::Server::HandlerResponse::Handled;
            }
            const httplib::Server::HandlerResponse checked = access.check(req, res);
            // Only an accepted request keeps the server from its idle end.
            if (checked == httplib::Server::HandlerResponse::Unhandled) {
                lastRequest.store(std::chrono::steady_clock::now().time_since_epoch().count());
            }
            return checked;
        });
        AddBookRoutes(server, context);

        const std::string address = "http://" + std::string(kListenAddress) + ":" +
                                    std::to_string(port) + "/?token=" + token;
        // Once the address is printed, another start finds it.
        if (!WriteInstanceFile(instanceFile, address)) {
            PrintWarning(err, "cannot write " + ventrix::EscapedText(instanceFile) +
                                  ": another start with --open will not find this server");
        }
        ventrix::PrintText(out, "%s\n", address.c_str());
        std::fflush(out);
        if (options.open) openInBrowser(address, port, err);

        const auto cleanUp = [&] {
            RemoveInstanceFile(instanceFile, address);
            removeFile(redirectPagePath(port));
        };
        std::atomic<bool> listenEnded{false};
        std::thread watcher([&] { watch(server, stopAsked, lastRequest, listenEnded, cleanUp); });
        server.listen_after_bind();
        listenEnded.store(true);
        stopAsked.store(true);  // downloads end before their next read
        watcher.join();
        cleanUp();
    }
    return 0;
}
