// How each system puts a finished KML document under its name: the file
// appears whole or not at all, and replaces an existing file of that name only
// once it is complete.
#pragma once

#include <string>

#include "flightlog/FlightLog.h"

// Stores document as fileName in directory (nullptr: the current directory).
// error is the errno of a failure, 0 on success.
KmlWriteStatus StoreKmlDocument(const char* directory, const std::string& fileName,
                                const std::string& document, int& error);
