// Windows names its ports itself, and has no port map to point elsewhere.
#include "tools/shared/SerialDevices.h"

namespace ventrix {

void AddOtherDevices(OutcomeText&, const DownloadReport&, const std::string&) {}

}  // namespace ventrix
