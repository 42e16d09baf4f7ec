// The downloads the book's pages start: each one a thread running the
// download as "ventrix-cli download PORT --book" runs it, with its progress,
// phase and last line kept for the page to ask after.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tools/serve/SharedBook.h"

namespace ventrix::serve {

struct DownloadRequest {
    std::string port;    // COMn or a device path
    std::string folder;  // where the KML file goes
    bool untilEnd = false;
};

// What a download is at one moment.
struct DownloadState {
    int id = 0;
    DownloadRequest request;
    int progress = 0;  // 0 to 100
    std::string phase;
    bool done = false;
    bool written = false;                // a KML file was written
    std::string line;                    // the download's last line, once done
    std::string bookLine;                // what became of it in the book, once done
    std::optional<std::int64_t> flight;  // the flight in the book
};

class DownloadJobs {
  public:
    // book: where each download is added; stop: set when the server
    // stops, which ends every download before its next read.
    DownloadJobs(SharedBook& book, const std::atomic<bool>& stop);
    ~DownloadJobs();  // waits for the downloads, which stop is set to end
    DownloadJobs(const DownloadJobs&) = delete;
    DownloadJobs& operator=(const DownloadJobs&) = delete;

    // The new download's id; nothing while one from the same port runs.
    std::optional<int> Start(const DownloadRequest& request);
    std::optional<DownloadState> Find(int id) const;

  private:
    struct Job;
    void run(const std::shared_ptr<Job>& job);

    SharedBook& book_;
    const std::atomic<bool>& stop_;
    mutable std::mutex mutex_;
    std::map<int, std::shared_ptr<Job>> jobs_;
    std::vector<std::thread> threads_;
    int nextId_ = 1;
};

// The folder a download writes into when none is given: the home folder, on
// Windows the user's Documents folder.
std::string DefaultDownloadFolder();

}  // namespace ventrix::serve
