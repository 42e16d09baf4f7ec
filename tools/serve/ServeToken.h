// The secret of one start of the book's server.
#pragma once

#include <string>

namespace ventrix::serve {

// 32 bytes from the system's random generator, as 64 hexadecimal digits.
// Throws std::runtime_error when the generator gives none.
std::string NewServeToken();

}  // namespace ventrix::serve
