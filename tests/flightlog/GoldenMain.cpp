#include <gtest/gtest.h>

#include <cstring>

#include "Golden.h"

namespace {
bool updateGoldens = false;
}

bool ventrix::UpdatingGoldens() { return updateGoldens; }

std::string ventrix::GoldenPath(const std::string& name) {
    return std::string(VENTRIX_GOLDEN_DIR) + "/" + name;
}

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--update-goldens") == 0) updateGoldens = true;
    }
    return RUN_ALL_TESTS();
}
