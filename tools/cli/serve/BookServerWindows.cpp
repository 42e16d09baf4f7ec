// The Windows build has no HTTP library yet: "book serve" says so and fails.

#include "tools/cli/Print.h"
#include "tools/cli/serve/BookServer.h"

int ventrix::RunBookServer(const BookOptions&, std::FILE*, std::FILE* err) {
    PrintError(err, "book serve is not in this Windows build");
    return 1;
}
