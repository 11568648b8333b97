// Writing carried files: the real installer's plug-in, and a made-up module
// whose files show the order, the exclusions, the bundles and the stops.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "TestSupport.h"
#include "installer/CarriedFiles.h"
#include "installer/PresetBundles.h"

namespace {

class CarriedFilesTest : public ::testing::Test {
protected:
    void TearDown() override {
        if (module)
            FreeLibrary(module);
    }
    void load(const std::string& path) {
        module = LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(module, nullptr) << path;
        files.module = module;
    }
    void target(const std::string& folder) { std::strcpy(files.targetFolder, folder.c_str()); }

    HMODULE module = nullptr;
    CarriedFiles files;
    TempFolder temp;
};

TEST_F(CarriedFilesTest, PlugInReplacesAnOlderCopyByteForByte) {
    load(installerPath);
    const std::string folder = temp.make("Editor\\Plug-Ins\\Oakhurst");
    writeFile(folder + "Glissade.8bf", "an older and longer copy of the plug-in, to be replaced entirely");
    target(folder);
    extractCarriedFiles(files);
    const std::string plugin = readFile(pluginPath);
    ASSERT_GT(plugin.size(), 1000u);
    EXPECT_TRUE(readFile(folder + "Glissade.8bf") == plugin) << "the written plug-in differs from the built one";
}

TEST_F(CarriedFilesTest, ExcludedComponentWritesNothing) {
    load(installerPath);
    target(temp.path());
    excludeComponent(files, "Glissade");
    extractCarriedFiles(files);
    EXPECT_FALSE(fileExists(temp.path() + "Glissade.8bf"));
    // the name is matched as the conversion writes it
    EXPECT_TRUE(extractCarriedFile(files, "GLISSADE.8BF"));
    EXPECT_FALSE(fileExists(temp.path() + "Glissade.8bf"));
}

TEST_F(CarriedFilesTest, ExcludedComponentsHoldTwentyNames) {
    for (int i = 0; i < maxExcludedComponents + 1; ++i)
        excludeComponent(files, ("Component" + std::to_string(i)).c_str());
    EXPECT_STREQ(files.excluded[maxExcludedComponents - 1], "Component19");
}

// Values the bundle writes, removed again with any key they needed.
class BundleCleanup {
public:
    BundleCleanup() {
        for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
            registry.expectKey(root, presetBundles[0].key);
            for (int i = 1; i <= presetBundles[0].recordCount; ++i)
                names.push_back({root, presetBundles[0].valuePrefix + twoDigits(i)});
        }
    }
    ~BundleCleanup() {
        for (const auto& value : names) {
            HKEY key = nullptr;
            if (RegOpenKeyExA(value.first, presetBundles[0].key, 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
                RegDeleteValueA(key, value.second.c_str());
                RegCloseKey(key);
            }
        }
    }
    static std::string twoDigits(int i) { return (i < 10 ? "0" : "") + std::to_string(i); }

private:
    std::vector<std::pair<HKEY, std::string>> names;
    RegistryFixture registry;  // declared last: keys go after their values
};

std::string readBinary(HKEY root, const char* key, const std::string& name) {
    BYTE data[512];
    DWORD size = sizeof data;
    DWORD type = 0;
    if (RegGetValueA(root, key, name.c_str(), RRF_RT_REG_BINARY, &type, data, &size) != ERROR_SUCCESS)
        return "<missing>";
    return std::string(reinterpret_cast<char*>(data), size);
}

TEST_F(CarriedFilesTest, WritesInListOrderUntilAResourceCannotBeLoaded) {
    BundleCleanup cleanup;
    load(fixturePath);
    target(temp.path());
    // a copy that cannot be written stays as it is, and the files after it are
    // still written. Wine running as root does not refuse writing to a
    // read-only file, so the copy is also held open without write sharing.
    const std::string alpha = temp.path() + "Alpha.txt";
    writeFile(alpha, "old alpha");
    ASSERT_TRUE(SetFileAttributesA(alpha.c_str(), FILE_ATTRIBUTE_READONLY));
    HANDLE held = CreateFileA(alpha.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);

    extractCarriedFiles(files);
    CloseHandle(held);

    EXPECT_EQ(readFile(temp.path() + "Alpha.txt"), "old alpha");
    EXPECT_EQ(readFile(temp.path() + "Bravo.txt"), "bravo: carried text\n");
    // the bundle goes to the registry, whole records only, never as a file
    EXPECT_FALSE(fileExists(temp.path() + "Charlie.vps"));
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        const std::string first =
            readBinary(root, presetBundles[0].key, std::string(presetBundles[0].valuePrefix) + "01");
        ASSERT_EQ(first.size(), 64u);
        EXPECT_EQ(static_cast<unsigned char>(first[1]), 10);  // byte i of the fixture is i * 7 + 3
        const std::string second =
            readBinary(root, presetBundles[0].key, std::string(presetBundles[0].valuePrefix) + "02");
        ASSERT_EQ(second.size(), 64u);
        EXPECT_EQ(static_cast<unsigned char>(second[0]), (64 * 7 + 3) & 255);
        EXPECT_EQ(readBinary(root, presetBundles[0].key, std::string(presetBundles[0].valuePrefix) + "03"),
                  "<missing>");
    }
    // the empty resource ends the extraction: the file after it is not written
    EXPECT_FALSE(fileExists(temp.path() + "Delta.bin"));
    EXPECT_FALSE(fileExists(temp.path() + "Echo.txt"));
    EXPECT_FALSE(extractCarriedFile(files, "DELTA.BIN"));
    EXPECT_FALSE(extractCarriedFile(files, "NO SUCH FILE"));
}

}  // namespace
