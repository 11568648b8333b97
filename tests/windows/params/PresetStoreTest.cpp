// The preset list of the filter dialog with real registry values: its order,
// the start-up preset, and loading user and factory presets.
#include "PresetFixture.h"

#include <cstring>

#include "plugin/settings/ParameterBlock.h"
#include "plugin/settings/PresetNames.h"
#include "plugin/params/RegistryAccess.h"

namespace {

using Entries = std::vector<std::string>;

// Takes the block by value, so the caller's copy stays intact, and flips the low bit of byte 10;
// the block needs at least eleven bytes. The tests below show the result is listed with "?" and
// refused when chosen, so a one-bit change is enough for the list to treat it as damaged.
Bytes corrupted(Bytes block) {
    block[10] ^= 0x01;
    return block;
}

// Holds the values the factory preset gives. Tests check both the job's parameter values and the
// control row, because a load must reach both.
void expectDefaultValuesIn(const int32_t* values) {
    EXPECT_EQ(values[parameterRadius], 40);
    EXPECT_EQ(values[parameterPreview], 2);
    EXPECT_EQ(values[parameterNavigator], 1026);
    EXPECT_EQ(values[parameterZoom100], 2);
    EXPECT_EQ(values[parameterZoom200], 0);
    EXPECT_EQ(values[parameterDetail], 0);
}

// With no user values under the test key, the list holds only the factory entry and the save
// entry. listedCount counts the factory preset but not the save entry.
TEST_F(PresetTest, WithoutUserPresetsTheListHoldsDefaultAndTheSaveEntry) {
    openDialog();
    EXPECT_EQ(listEntries(), (Entries{"Default", "SAVE USER PRESET"}));
    EXPECT_EQ(presets->listedCount(), 1);
    EXPECT_EQ(Bytes(plugIn->block, plugIn->block + parameterBlockSize), defaultBlock());
    expectDefaultValuesIn(job->parameterValues);
    expectDefaultValuesIn(controlValues);
}

// The valid preset A is marked ">" and the damaged B "?". Both come before Default, yet the
// start-up load still picks the factory preset, not the first entry.
TEST_F(PresetTest, UserPresetsComeFirstMarkedByValidityAndDefaultIsLoadedAtStart) {
    putValue(HKEY_CURRENT_USER, "A", blockWithRadius(77));
    putValue(HKEY_CURRENT_USER, "B", corrupted(defaultBlock()));
    openDialog();

    EXPECT_EQ(listEntries(), (Entries{">A", "?B", "Default", "SAVE USER PRESET"}));
    EXPECT_EQ(presets->listedCount(), 3);
    // Index 2 is Default here, after the two user entries.
    EXPECT_EQ(listSelection(), 2);
    EXPECT_EQ(presets->current(), 2);
    EXPECT_EQ(Bytes(plugIn->block, plugIn->block + parameterBlockSize), defaultBlock());
    expectDefaultValuesIn(job->parameterValues);
    expectDefaultValuesIn(controlValues);
    // the list hands the focus on through its hidden button
    EXPECT_GE(focusClicks, 1);
    EXPECT_TRUE(messageBoxes.empty());
}

TEST_F(PresetTest, ChoosingAUserPresetLoadsItIntoBlockValuesAndControls) {
    putValue(HKEY_CURRENT_USER, "A", blockWithRadius(77));
    openDialog();
    // openDialog has already loaded the start-up preset, so later loads are counted from this
    // baseline.
    const int loadsAtStart = presetsLoaded;

    choose(0);
    EXPECT_EQ(Bytes(plugIn->block, plugIn->block + parameterBlockSize), blockWithRadius(77));
    EXPECT_EQ(job->parameterValues[parameterRadius], 77);
    EXPECT_EQ(controlValues[parameterRadius], 77);
    EXPECT_EQ(presets->current(), 0);
    EXPECT_EQ(presetsLoaded, loadsAtStart + 1);

    // and back to the factory preset
    choose(1);
    // With one user preset, index 1 is Default, so radius 40 comes back.
    EXPECT_EQ(controlValues[parameterRadius], 40);
    EXPECT_EQ(presets->current(), 1);
    EXPECT_EQ(listSelection(), 1);
    EXPECT_EQ(presetsLoaded, loadsAtStart + 2);
}

TEST_F(PresetTest, ChoosingACorruptedPresetWarnsAndLoadsNothing) {
    putValue(HKEY_CURRENT_USER, "A", blockWithRadius(77));
    putValue(HKEY_CURRENT_USER, "B", corrupted(blockWithRadius(90)));
    openDialog();
    // Loading A first puts a non-factory preset in force. This way "loads nothing" can be told
    // apart from a fall back to Default.
    choose(0);
    const int loads = presetsLoaded;

    choose(1);
    ASSERT_EQ(messageBoxes.size(), 1u);
    // The trailing spaces are part of the expected text and are compared exactly.
    EXPECT_EQ(messageBoxes[0].text, "Not Valid Preset         ");
    EXPECT_EQ(messageBoxes[0].caption, "Error");
    EXPECT_EQ(messageBoxes[0].style & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
    EXPECT_EQ(messageBoxes[0].owner, dialog);
    // the preset in force stays, though the list marks the damaged entry
    EXPECT_EQ(Bytes(plugIn->block, plugIn->block + parameterBlockSize), blockWithRadius(77));
    EXPECT_EQ(controlValues[parameterRadius], 77);
    EXPECT_EQ(presetsLoaded, loads);
    EXPECT_EQ(presets->current(), 1);
    EXPECT_EQ(listSelection(), 1);
}

// Each blocker is one past a limit: a 64-character name, or 65 bytes of data. The 63-character
// test below shows one less is accepted. The expected list shows A is read before the blocker, and
// listing stops there, so Z never appears.
TEST_F(PresetTest, ListingStopsBeforeAValueTheBuffersCannotHold) {
    const struct {
        std::string name;
        Bytes data;
    } blockers[] = {
        {std::string(64, 'L'), blockWithRadius(50)},
        {"L", Bytes(65, 0)},
    };
    for (const auto& blocker : blockers) {
        // Each pass starts from an empty key, so the previous pass's blocker is gone; the
        // closeDialog at the end lets the next openDialog start fresh.
        deleteAllPresets();
        putValue(HKEY_CURRENT_USER, "A", blockWithRadius(77));
        putValue(HKEY_CURRENT_USER, blocker.name, blocker.data);
        putValue(HKEY_CURRENT_USER, "Z", blockWithRadius(60));
        openDialog();
        // Streams the name's length so a failure shows which blocker caused it.
        EXPECT_EQ(listEntries(), (Entries{">A", "Default", "SAVE USER PRESET"})) << blocker.name.size();
        // the start-up preset is still the factory one
        EXPECT_EQ(controlValues[parameterRadius], 40);
        // and the save entry opens the preset dialog rather than loading the unlisted Z
        driveDialog({[](HWND preset) { pressKey(preset, VK_ESCAPE); }}, [&] { choose(saveEntry()); });
        // The escape leaves the factory values in force.
        EXPECT_EQ(controlValues[parameterRadius], 40);
        closeDialog();
    }
}

// 63 characters still fit, and the mark makes the list entry 64 characters long.
TEST_F(PresetTest, NamesOfSixtyThreeCharactersAreListedWithTheirMark) {
    const std::string name(63, 'n');
    putValue(HKEY_CURRENT_USER, name, blockWithRadius(77));
    openDialog();
    EXPECT_EQ(listEntries(), (Entries{">" + name, "Default", "SAVE USER PRESET"}));
    choose(0);
    EXPECT_EQ(controlValues[parameterRadius], 77);
}

// Returns FALSE for every message, so the second dialog does nothing of its own; only the
// PresetList works on it.
INT_PTR CALLBACK plainDialogProc(HWND, UINT, WPARAM, LPARAM) {
    return FALSE;
}

TEST_F(PresetTest, TwoListsKeepTheirOwnCountsAndEntryInForce) {
    putValue(HKEY_CURRENT_USER, "A", blockWithRadius(77));
    putValue(HKEY_CURRENT_USER, "B", blockWithRadius(60));
    openDialog();
    ASSERT_EQ(presets->listedCount(), 3);

    // a second dialog over a key without user presets, open at the same time
    PlugInContext otherPlugIn(nullptr, testImportKey, productBlockId, productBlockTag, ParameterLayout,
                              parameterBlockSize);
    otherPlugIn.defaultPresetOffset = 1;
    HWND otherWindow = CreateDialogParamA(GetModuleHandleA(nullptr), "PRESETTEST", nullptr, plainDialogProc, 0);
    ASSERT_NE(otherWindow, nullptr);
    // Shares the fixture's frame context and answering prompts with the first list. Only the key
    // and the window differ.
    PresetList other(otherPlugIn, frameContext, otherWindow, presetListId, nullptr, answeringPrompts());
    other.open();
    EXPECT_EQ(other.listedCount(), 1);
    EXPECT_EQ(other.current(), 0);
    EXPECT_EQ(Bytes(otherPlugIn.block, otherPlugIn.block + parameterBlockSize), defaultBlock());

    // the first list still takes its second entry for the user preset B; were
    // it taken for the save entry, the preset dialog would open and fail the test
    driveDialog({}, [&] { choose(1); });
    EXPECT_EQ(controlValues[parameterRadius], 60);
    EXPECT_EQ(presets->listedCount(), 3);
    EXPECT_EQ(presets->current(), 1);
    EXPECT_EQ(other.current(), 0);
    EXPECT_EQ(Bytes(otherPlugIn.block, otherPlugIn.block + parameterBlockSize), defaultBlock());
    EXPECT_TRUE(messageBoxes.empty());
    DestroyWindow(otherWindow);
}

// With a single value under the key, mode 1 returns its name, data and length, and mode 2 fails.
TEST(RegistryAccess, ModesReadEnumerateAndDelete) {
    const char* key = "Software\\Oakhurst\\GlissadeTest";
    RegDeleteKeyA(HKEY_CURRENT_USER, key);
    HKEY opened = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &opened, nullptr), 0);
    const uint8_t bytes[5] = {1, 2, 3, 4, 5};
    RegSetValueExA(opened, "five", 0, REG_BINARY, bytes, 5);
    RegCloseKey(opened);

    // The buffers are presetBufferSize long, while each call passes its own room: 64, 4 or 3.
    char name[presetBufferSize] = "";
    uint8_t data[presetBufferSize] = {};
    DWORD length = 0;
    EXPECT_EQ(accessRegistryValue(HKEY_CURRENT_USER, key, name, data, 1, 64, &length), ERROR_SUCCESS);
    EXPECT_STREQ(name, "five");
    EXPECT_EQ(length, 5u);
    EXPECT_EQ(std::memcmp(data, bytes, 5), 0);
    EXPECT_NE(accessRegistryValue(HKEY_CURRENT_USER, key, name, data, 2, 64), ERROR_SUCCESS);

    // mode 0 reads the named value, cut to the room given
    std::memset(data, 0, sizeof data);
    std::strcpy(name, "five");
    EXPECT_EQ(accessRegistryValue(HKEY_CURRENT_USER, key, name, data, 0, 64, &length), ERROR_SUCCESS);
    EXPECT_EQ(length, 5u);
    // Three bytes of room cannot hold the five stored bytes, so the read fails instead of
    // returning part of them.
    EXPECT_NE(accessRegistryValue(HKEY_CURRENT_USER, key, name, data, 0, 3), ERROR_SUCCESS);
    // data and names that do not fit fail the enumeration
    EXPECT_NE(accessRegistryValue(HKEY_CURRENT_USER, key, name, data, 1, 4), ERROR_SUCCESS);

    // Mode -1 removes the value named in name ("five"). The repeat fails because the value is
    // gone.
    EXPECT_EQ(accessRegistryValue(HKEY_CURRENT_USER, key, name, data, -1, 64), ERROR_SUCCESS);
    EXPECT_NE(accessRegistryValue(HKEY_CURRENT_USER, key, name, data, -1, 64), ERROR_SUCCESS);
    // A missing key reports ERROR_FILE_NOT_FOUND itself, not a generic failure.
    EXPECT_EQ(accessRegistryValue(HKEY_CURRENT_USER, "Software\\Oakhurst\\NoSuchKey", name, data, 1, 64),
              ERROR_FILE_NOT_FOUND);
    RegDeleteKeyA(HKEY_CURRENT_USER, key);
}

// readMakerString returns the caller's buffer. Each failed read below leaves the text of the last
// good read in it.
TEST(RegistryAccess, MakerStringKeepsItsTextWhenAValueCannotBeRead) {
    const char* key = "Software\\Oakhurst\\GlissadeTest";
    RegDeleteKeyA(HKEY_CURRENT_USER, key);
    HKEY opened = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &opened, nullptr), 0);
    // stored without its terminating zero, as writeRegistryValue stores text
    RegSetValueExA(opened, "Dir", 0, REG_SZ, reinterpret_cast<const BYTE*>("C:\\x\\"), 5);
    // makerStringSize - 1 characters leave room for the terminating zero. tooLong, one character
    // more, does not.
    const std::string fits(makerStringSize - 1, 'f');
    RegSetValueExA(opened, "Fits", 0, REG_SZ, reinterpret_cast<const BYTE*>(fits.data()),
                   static_cast<DWORD>(fits.size()));
    const std::string tooLong(makerStringSize, 'z');
    RegSetValueExA(opened, "Long", 0, REG_SZ, reinterpret_cast<const BYTE*>(tooLong.data()),
                   static_cast<DWORD>(tooLong.size()));
    RegCloseKey(opened);

    char text[makerStringSize] = "";
    EXPECT_STREQ(readMakerString(key, "Dir", text), "C:\\x\\");
    // A missing value, an over-long value and a missing key all leave "C:\x\" from the read
    // before.
    EXPECT_STREQ(readMakerString(key, "Missing", text), "C:\\x\\");
    EXPECT_STREQ(readMakerString(key, "Long", text), "C:\\x\\");
    EXPECT_STREQ(readMakerString("Software\\Oakhurst\\NoSuchKey", "Dir", text), "C:\\x\\");
    EXPECT_EQ(std::string(readMakerString(key, "Fits", text)), fits);
    // Reading Long after Fits still gives fits: a failed read writes no part of the longer text.
    EXPECT_EQ(std::string(readMakerString(key, "Long", text)), fits);
    RegDeleteKeyA(HKEY_CURRENT_USER, key);
}

}  // namespace
