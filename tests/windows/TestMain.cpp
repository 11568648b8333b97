// Test main for the Windows tests: the first argument names the plug-in file.
#include <gtest/gtest.h>

const char* pluginPath = "Glissade.8bf";

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (argc > 1)
        pluginPath = argv[1];
    return RUN_ALL_TESTS();
}
