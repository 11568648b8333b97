// Without --radius and --detail the tool smooths as the plug-in opens: with
// its factory "Default" preset, read from the block the plug-in carries.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "FactoryDefaults.h"
#include "ImageFile.h"
#include "ScratchFolder.h"
#include "ToolProcess.h"

namespace {

// Unpacked and packed again, the settings give back the very block: the
// layout was walked as the plug-in walks it, and the plug-in's own default
// block agrees with its resource in every other field.
TEST(FactoryDefaults, AreTheSettingsOfThePlugInsDefaultPreset) {
    const auto block = factoryDefaultBlock();
    EXPECT_TRUE(isValidBlock(block.data(), productBlockId));
    uint8_t packed[parameterBlockSize];
    packSettingsBlock(factoryDefaultSettings(), packed);
    EXPECT_TRUE(std::equal(block.begin(), block.end(), packed));
}

TEST(GlissadeTool, TakesTheRadiusAndDetailNotGivenFromTheDefaultPreset) {
    const SmoothSettings factory = factoryDefaultSettings();
    const std::string radius = " --radius " + std::to_string(factory.radius);
    const std::string detail = " --detail " + std::to_string(factory.detail);
    struct Case {
        std::string given;
        std::string meant;
    };
    const Case cases[] = {
        {"", radius + detail},
        {" --detail 9", radius + " --detail 9"},
        {" --radius 7", " --radius 7" + detail},
    };
    ScratchFolder scratch;
    const std::string input = quoted(scratch.file("in.png"));
    std::string error;
    ASSERT_TRUE(writeImage(scratch.file("in.png"), noiseImage(60, 40, 3, 5), error)) << error;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        for (const std::string& arguments : {c.given, c.meant}) {
            const std::string output = scratch.file(arguments == c.given ? "given.pam" : "meant.pam");
            const ToolAnswer answer = runTool(input + " " + quoted(output) + arguments);
            ASSERT_EQ(answer.exitCode, 0) << answer.messages;
        }
        Image given, meant;
        ASSERT_TRUE(readImage(scratch.file("given.pam"), given, error)) << error;
        ASSERT_TRUE(readImage(scratch.file("meant.pam"), meant, error)) << error;
        EXPECT_TRUE(given.pixels == meant.pixels);
    }
    const ToolAnswer help = runTool("--help");
    EXPECT_EQ(help.exitCode, 0);
    for (const std::string& line :
         {"--radius N     smoothing radius, 0 to 127 (default " + std::to_string(factory.radius) + ")\n",
          "--detail N     detail value, 0 to 127 (default " + std::to_string(factory.detail) + ");",
          std::string("are those of the plug-in's \"Default\" preset")})
        EXPECT_NE(help.messages.find(line), std::string::npos) << help.messages;
}

}  // namespace
