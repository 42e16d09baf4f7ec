// Golden files of the KML writer: NAME.log (a header comment as lead-in, then
// the log) and NAME.kml, the document it must give. Run the test program with
// --update-goldens to rewrite the .kml files from the current writer.
#pragma once

#include <string>

bool UpdatingGoldens();
std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);
std::string GoldenPath(const std::string& name);
