// The book server's access rule as a table: which requests get through, which
// set the cookie, and why the others are refused.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tools/serve/AccessRule.h"

using namespace ventrix;

using ventrix::serve::Access;
using ventrix::serve::DecideAccess;
using ventrix::serve::RequestFacts;

namespace {

constexpr const char* kToken = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";
constexpr const char* kOtherToken =
    "f123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";
constexpr int kPort = 40123;

struct AccessCase {
    const char* name;
    const char* host;
    std::optional<const char*> origin;
    std::optional<const char*> query;
    std::optional<const char*> cookie;
    std::optional<const char*> bearer;
    bool changes;
    Access expected;
};

std::optional<std::string_view> view(const std::optional<const char*>& text) {
    if (!text) return std::nullopt;
    return std::string_view(*text);
}

class AccessRuleTest : public testing::TestWithParam<AccessCase> {};

TEST_P(AccessRuleTest, Decides) {
    const AccessCase& c = GetParam();
    RequestFacts facts;
    facts.token = kToken;
    facts.port = kPort;
    facts.host = c.host;
    facts.origin = view(c.origin);
    facts.queryToken = view(c.query);
    facts.cookieToken = view(c.cookie);
    facts.bearerToken = view(c.bearer);
    facts.changesBook = c.changes;
    EXPECT_EQ(DecideAccess(facts), c.expected);
}

const char* const kOwn = "http://127.0.0.1:40123";
const auto none = std::nullopt;

// clang-format off
const AccessCase kCases[] = {
    {"PageWithAddressToken",       "127.0.0.1:40123", none, kToken, none, none, false, Access::AllowedSetCookie},
    {"PageWithCookie",             "127.0.0.1:40123", none, none, kToken, none, false, Access::Allowed},
    {"LocalhostName",              "localhost:40123", none, none, kToken, none, false, Access::Allowed},
    {"AddressTokenBesideCookie",   "127.0.0.1:40123", none, kToken, kToken, none, false, Access::Allowed},
    {"ReadWithBearer",             "127.0.0.1:40123", none, none, none, kToken, false, Access::Allowed},
    {"NoToken",                    "127.0.0.1:40123", none, none, none, none, false, Access::NoToken},
    {"WrongAddressToken",          "127.0.0.1:40123", none, kOtherToken, none, none, false, Access::WrongToken},
    {"WrongCookie",                "127.0.0.1:40123", none, none, kOtherToken, none, false, Access::WrongToken},
    {"ShortCookie",                "127.0.0.1:40123", none, none, "0123", none, false, Access::WrongToken},
    {"WrongBearer",                "127.0.0.1:40123", none, none, none, kOtherToken, false, Access::WrongToken},
    {"ReboundName",                "evil.example:40123", none, none, kToken, none, false, Access::ForeignHost},
    {"OtherPort",                  "127.0.0.1:40124", none, none, kToken, none, false, Access::ForeignHost},
    {"HostWithoutPort",            "127.0.0.1", none, none, kToken, none, false, Access::ForeignHost},
    {"NoHost",                     "", none, none, kToken, none, false, Access::ForeignHost},
    {"ChangeFromOwnPage",          "127.0.0.1:40123", kOwn, none, kToken, none, true, Access::Allowed},
    {"ChangeFromLocalhostPage",    "127.0.0.1:40123", "http://localhost:40123", none, kToken, none, true, Access::Allowed},
    {"ChangeFromScript",           "127.0.0.1:40123", none, none, none, kToken, true, Access::Allowed},
    {"ChangeWithCookieNoOrigin",   "127.0.0.1:40123", none, none, kToken, none, true, Access::ForeignOrigin},
    {"ChangeFromForeignPage",      "127.0.0.1:40123", "http://evil.example", none, kToken, none, true, Access::ForeignOrigin},
    {"ChangeFromOtherLocalPort",   "127.0.0.1:40123", "http://127.0.0.1:8080", none, kToken, none, true, Access::ForeignOrigin},
    {"ChangeFromNullOrigin",       "127.0.0.1:40123", "null", none, kToken, none, true, Access::ForeignOrigin},
    {"ChangeFromHttpsOrigin",      "127.0.0.1:40123", "https://127.0.0.1:40123", none, kToken, none, true, Access::ForeignOrigin},
    {"ChangeBearerForeignOrigin",  "127.0.0.1:40123", "http://evil.example", none, none, kToken, true, Access::ForeignOrigin},
    {"ChangeByAddressTokenOnly",   "127.0.0.1:40123", kOwn, kToken, none, none, true, Access::NoToken},
    {"CrossSiteFormPost",          "127.0.0.1:40123", "http://evil.example", none, none, none, true, Access::NoToken},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Requests, AccessRuleTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<AccessCase>& row) {
                             return std::string(row.param.name);
                         });

}  // namespace
