#include "tools/shared/OutputFolder.h"

#include <cerrno>
#include <cstring>

#include "flightlog/PathText.h"
#include "flightlog/WholeFile.h"
#include "tools/shared/Print.h"

namespace ventrix {

std::string OutputDirectoryProblem(const std::string& directory) {
    const int error = ProbeFolderForWriting(directory);
    if (error == 0) return {};
    const std::string folder =
        directory.empty() ? "the current folder" : "the folder " + PathText(directory);
    if (error == ENOENT && !directory.empty()) return "no file written: " + folder + " is missing";
    return "no file written: cannot write into " + folder + ": " + std::strerror(error);
}

bool CheckOutputDirectory(const std::string& directory, std::FILE* err) {
    const std::string problem = OutputDirectoryProblem(directory);
    if (!problem.empty()) PrintError(err, problem);
    return problem.empty();
}

}  // namespace ventrix
