// One download without a window, for bench/download_bench.sh: RunDownload from
// a port to a folder, then the outcome, the bytes stored, the transfer reads,
// the progress positions, the points decoded, the file, and the wall and CPU
// time of the process, one "name value" pair a line.
//   download_once [port [output-folder]]   (default COM1 and the current folder)
#include <sys/resource.h>

#include <chrono>
#include <cstdio>

#include "job/Download.h"

using namespace ventrix;

namespace {

// Counts the positions the job sets and checks their order: 0 before the
// handshake, then 0 to 100, one for each transfer read.
class CountingSink : public ProgressSink {
  public:
    void SetPos(int nPos) override {
        if (nPos != last_ + 1 && !(nPos == 0 && count_ <= 1)) inOrder_ = false;
        last_ = nPos;
        ++count_;
    }
    int count() const { return count_; }
    int last() const { return last_; }
    bool inOrder() const { return inOrder_; }

  private:
    int count_ = 0;
    int last_ = -1;
    bool inOrder_ = true;
};

const char* outcomeName(DownloadOutcome outcome) {
    switch (outcome) {
        case DownloadOutcome::PortNotOpened:
            return "port-not-opened";
        case DownloadOutcome::NoReply:
            return "no-reply";
        case DownloadOutcome::HandshakeRejected:
            return "handshake-rejected";
        case DownloadOutcome::Stopped:
            return "stopped";
        case DownloadOutcome::NoPosition:
            return "no-position";
        case DownloadOutcome::FileNotWritten:
            return "file-not-written";
        case DownloadOutcome::FileWritten:
            return "file-written";
    }
    return "unknown";
}

double seconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    const char* port = argc > 1 ? argv[1] : "COM1";
    DownloadOptions options;
    if (argc > 2) options.outputDirectory = argv[2];
    CountingSink progress;
    auto begin = std::chrono::steady_clock::now();
    DownloadReport report = RunDownload(port, progress, options);
    std::chrono::duration<double> wall = std::chrono::steady_clock::now() - begin;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);

    std::printf("outcome %s\n", outcomeName(report.outcome));
    std::printf("stored %zu\n", report.received.size());
    std::printf("transfer_reads %d\n", report.transferReads);
    std::printf("progress_positions %d last %d in_order %s\n", progress.count(), progress.last(),
                progress.inOrder() ? "yes" : "no");
    std::printf("points %d\n", report.pointCount);
    std::printf("file %s\n", report.kml.fileName.c_str());
    std::printf("wall_s %.3f\n", wall.count());
    std::printf("user_s %.3f\n", seconds(usage.ru_utime));
    std::printf("sys_s %.3f\n", seconds(usage.ru_stime));
    return report.outcome == DownloadOutcome::FileWritten ? 0 : 1;
}
