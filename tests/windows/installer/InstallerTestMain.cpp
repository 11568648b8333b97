// Test main of the installer's Windows tests:
//   installer_tests GlissadeSetup.exe Glissade.8bf carried_fixture.dll [gtest options]
#include <gtest/gtest.h>

#include "TestSupport.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: installer_tests installer plug-in fixture-module\n");
        return 2;
    }
    installerPath = argv[1];
    pluginPath = argv[2];
    fixturePath = argv[3];
    return RUN_ALL_TESTS();
}
