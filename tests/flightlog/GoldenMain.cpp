#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "Golden.h"

namespace {
bool updateGoldens = false;
}

bool UpdatingGoldens() { return updateGoldens; }

std::string GoldenPath(const std::string& name) {
    return std::string(VENTRIX_GOLDEN_DIR) + "/" + name;
}

std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--update-goldens") == 0) updateGoldens = true;
    }
    return RUN_ALL_TESTS();
}
