// Golden files of the KML writer: NAME.log (a header comment as lead-in, then
// the log) and NAME.kml, the document it must give. Run the test program with
// --update-goldens to rewrite the .kml files from the current writer.
#pragma once

#include <string>

#include "tests/support/Files.h"

namespace ventrix {

bool UpdatingGoldens();
std::string GoldenPath(const std::string& name);

}  // namespace ventrix
