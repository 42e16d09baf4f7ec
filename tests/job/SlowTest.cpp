// The bound on a silent line: an attempt gives up after 13 PINGs in a row that
// brought no byte, about 30 seconds. Labelled slow.
#include <gtest/gtest.h>

#include "tests/job/JobTestSupport.h"
#include "tests/support/WireProtocol.h"

using namespace ventrix;

namespace {

TEST_F(JobTest, SilentLineEndsTheHandshakeAfterThirteenPings) {
    startLogger({});
    DownloadReport report = download();
    EXPECT_EQ(report.outcome, DownloadOutcome::NoReply);
    EXPECT_EQ(logger->commands(), std::vector<std::string>(wire::kSilentPasses, "PING"));
    EXPECT_EQ(progress.positions, std::vector<int>{0});
    EXPECT_TRUE(report.received.empty());
}

}  // namespace
