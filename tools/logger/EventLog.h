// One line on stdout per thing the logger does, flushed at once, so that a
// terminal, a pipe or a test sees each event as it happens.
#pragma once

#include <string>
#include <string_view>

namespace ventrix::logger {

#if defined(__GNUC__)
#define VENTRIX_PRINTF(f, a) __attribute__((format(printf, f, a)))
#else
#define VENTRIX_PRINTF(f, a)
#endif

void Say(const char* format, ...) VENTRIX_PRINTF(1, 2);
// To stderr, with the program's name in front.
void Complain(const char* format, ...) VENTRIX_PRINTF(1, 2);

// bytes as a C literal, for short replies: "PONG\n".
std::string Quoted(std::string_view bytes);

}  // namespace ventrix::logger
