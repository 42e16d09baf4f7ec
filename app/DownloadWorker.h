// The thread procedure the main dialog starts for one download: it takes the
// port name from the window, runs the download job with the progress bar as
// its progress, shows on the bar how the download ended, and enables Download
// again as its last step. The job itself knows no window.
#pragma once

#include "platform/WinTypes.h"

namespace ventrix {

// The thread procedure OnDownload starts; pParam is not used. Returns 1.
UINT DownloadWorker(LPVOID pParam);

}  // namespace ventrix
