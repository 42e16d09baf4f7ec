// The one way work reaches the UI thread: a blocking queued call.
#pragma once

#include <functional>

#include "platform/WinTypes.h"

namespace ventrix {

// Runs operation on the UI thread (the QApplication's) and returns its result.
// Called on the UI thread it runs at once; from another thread it is queued to
// the UI thread's event processing and the caller waits until it has run. The
// UI thread never calls into a worker, so this cannot deadlock while the UI
// thread processes events; once it stops for good (the process is ending)
// a caller waits with it.
LRESULT RunOnUiThread(const std::function<LRESULT()>& operation);

}  // namespace ventrix
