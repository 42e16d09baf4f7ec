#include "tools/serve/DownloadJobs.h"

#include <algorithm>
#include <cstdlib>

#include "flightbook/FlightBook.h"
#include "job/Download.h"
#include "job/OutcomeText.h"
#include "platform/serial/PortFacts.h"
#include "platform/system/System.h"
#include "tools/shared/DownloadToBook.h"
#include "tools/shared/OutputFolder.h"

namespace ventrix::serve {

namespace {

constexpr const char* kPhaseOpening = "opening the port";
constexpr const char* kPhaseHandshake = "waking the logger (PING)";
constexpr const char* kPhaseTransfer = "receiving the log";
constexpr const char* kPhaseDone = "finished";

}  // namespace

struct DownloadJobs::Job : ProgressSink {
    mutable std::mutex mutex;
    DownloadState state;
    bool handshakeSeen = false;

    // The job reports 0 once the port is set up, then each transfer read.
    void SetPos(int nPos) override {
        std::lock_guard lock(mutex);
        if (!handshakeSeen) {
            handshakeSeen = true;
            state.phase = kPhaseHandshake;
        } else {
            state.phase = kPhaseTransfer;
        }
        state.progress = std::clamp(nPos, 0, 100);
    }
};

DownloadJobs::DownloadJobs(SharedBook& book, const std::atomic<bool>& stop)
    : book_(book), stop_(stop) {}

DownloadJobs::~DownloadJobs() {
    for (std::thread& thread : threads_) thread.join();
}

std::optional<int> DownloadJobs::Start(const DownloadRequest& request) {
    std::lock_guard lock(mutex_);
    for (const auto& [id, job] : jobs_) {
        std::lock_guard jobLock(job->mutex);
        if (!job->state.done && job->state.request.port == request.port) return std::nullopt;
    }
    auto job = std::make_shared<Job>();
    job->state.id = nextId_++;
    job->state.request = request;
    job->state.phase = kPhaseOpening;
    jobs_[job->state.id] = job;
    threads_.emplace_back([this, job] { run(job); });
    return job->state.id;
}

std::optional<DownloadState> DownloadJobs::Find(int id) const {
    std::lock_guard lock(mutex_);
    auto found = jobs_.find(id);
    if (found == jobs_.end()) return std::nullopt;
    std::lock_guard jobLock(found->second->mutex);
    return found->second->state;
}

void DownloadJobs::run(const std::shared_ptr<Job>& job) {
    const DownloadRequest request = job->state.request;  // set before the thread began
    DownloadState result;
    const std::string folderError = OutputDirectoryProblem(request.folder);
    if (!folderError.empty()) {
        result.line = folderError;
    } else {
        DownloadOptions options{request.folder, request.untilEnd, &stop_, KmlReplace::KeepBackup};
        const DownloadReport report = RunDownload(request.port.c_str(), *job, options);
        result.line = DescribeOutcome(
                          {report, request.port, request.folder,
                           GatherPortFacts(request.port, static_cast<PortError>(report.openError))})
                          .line;
        result.written = report.outcome == DownloadOutcome::FileWritten;
        if (report.outcome != DownloadOutcome::Stopped) {
            std::lock_guard bookLock(book_.mutex);
            if (const std::optional<AddedDownload> added =
                    AddDownloadToBook(book_.book, report.received, std::nullopt)) {
                result.bookLine = added->line;
                result.flight = added->id;
            }
        }
    }
    std::lock_guard lock(job->mutex);
    job->state.done = true;
    job->state.phase = kPhaseDone;
    job->state.written = result.written;
    job->state.line = result.line;
    job->state.bookLine = result.bookLine;
    job->state.flight = result.flight;
    if (result.written) job->state.progress = 100;
}

std::string DefaultDownloadFolder() { return DocumentsFolder(); }

}  // namespace ventrix::serve
