// The CPU time this process has used, for tests that show a wait does not spin.
#pragma once

namespace ventrix {

// User and system time of all threads so far, in seconds.
double ProcessCpuSeconds();

}  // namespace ventrix
