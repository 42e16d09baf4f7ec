// A timed track's fixes as the book stores them: every fix, with its time,
// position, validity and both altitudes, in a few bytes each. After a
// version byte and the count, each fix is its difference from the one before
// as variable-length integers: the time (and the validity in its lowest
// bit), the latitude and longitude in thousandths of a minute of arc (as IGC
// files hold them), the pressure and GNSS altitudes in metres; a checksum of
// all that ends the blob. Reading a flight back then needs no IGC reader.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "flightlog/TimedFix.h"

namespace ventrix {

// The blob of fixes: positions within 90 and 180 degrees, rounded to a
// thousandth of a minute, which is how an IGC file holds them (the fixes
// ReadIgc gives come back exactly); times within 2^61 seconds of 1970.
std::string EncodeFixes(const std::vector<TimedFix>& fixes);

struct DecodedFixes {
    std::vector<TimedFix> fixes;
    // Why the blob was refused ("the stored track's checksum does not
    // match"); empty when it was read.
    std::string error;
};

// The fixes of a blob EncodeFixes made; for anything else, no fixes and the reason.
DecodedFixes DecodeFixes(std::string_view blob);

}  // namespace ventrix
