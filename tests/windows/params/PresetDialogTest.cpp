// The preset dialog over the test dialog: saving under the name rules,
// deleting from both hives, and the keys and buttons that end it.
#include "PresetFixture.h"

#include <cstring>

#include "plugin/settings/ParameterBlock.h"
#include "plugin/params/PresetDialog.h"
#include "skin/BitmapButton.h"
#include "skin/Registry.h"

namespace {

using Entries = std::vector<std::string>;
using Step = std::function<void(HWND)>;

// Position of the first exact match, or -1. Callers assert a non-negative result so a missing
// listing fails naming the entry.
int entryIndex(const Entries& entries, const std::string& text) {
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i] == text)
            return static_cast<int>(i);
    return -1;
}

// What a preview run leaves in the block: new values, a stale checksum and id.
void putUnstampedBlockInForce(PlugInContext& plugIn, int radius) {
    // A valid block carrying the radius, whose first bytes are then spoiled. A stored block equal
    // to a freshly stamped one proves that saving stamps it again.
    const Bytes block = blockWithRadius(radius);
    std::memcpy(plugIn.block, block.data(), block.size());
    plugIn.block[0] ^= 0x5A;
    plugIn.block[4] = 0;
    plugIn.block[5] = 9;
}

TEST_F(PresetTest, TheDialogProposesThePresetInForceAndListsStoredNames) {
    putValue(HKEY_CURRENT_USER, "A", blockWithRadius(77));
    // Ten bytes is not a whole block, which makes B the damaged entry the list must still show.
    putValue(HKEY_CURRENT_USER, "B", Bytes(10, 1));
    openDialog();
    // Putting A in force is what makes the preset dialog propose A as the name.
    choose(0);

    std::string proposed;
    Entries names;
    std::vector<RECT> buttons;
    RECT box = {};
    // The steps run on timer ticks while the action opens the preset dialog modally. The first
    // step reads the dialog's state, the second closes it with Escape.
    driveDialog({[&](HWND preset) {
                     char text[64] = "";
                     GetDlgItemTextA(preset, presetNameBox, text, sizeof text);
                     proposed = text;
                     HWND combo = GetDlgItem(preset, presetNameBox);
                     for (int i = 0; i < SendMessageA(combo, CB_GETCOUNT, 0, 0); ++i) {
                         SendMessageA(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
                         names.push_back(text);
                     }
                     itemClientRect(preset, presetNameBox, box);
                     const PresetDialog* shown = shownPresetDialog();
                     ASSERT_NE(shown, nullptr);
                     const FrameContext& own = shown->frameContext;
                     EXPECT_EQ(own.window, preset);
                     for (int i = 0; i < own.controlCount; ++i)
                         buttons.push_back(static_cast<BitmapButton*>(own.controls[i])->rect);
                     // the background is the main dialog's tile, not a copy
                     EXPECT_EQ(own.background, frameContext.background);
                 },
                 [](HWND preset) { pressKey(preset, VK_ESCAPE); }},
                [&] { choose(saveEntry()); });

    EXPECT_EQ(proposed, "A");
    // names as stored: the damaged one too, without marks
    EXPECT_EQ(names, (Entries{"A", "B"}));
    // Export, Delete, Cancel, Save, placed from the name box; one pixel more for the pressed look
    ASSERT_EQ(buttons.size(), 4u);
    // Export sits at a fixed corner and the others are placed from the name box. For example, a
    // box at (100,10) gives Delete (55,38), Cancel (135,38) and Save (205,38).
    const POINT corners[] = {{4, 4},
                             {box.left - 45, box.top + 28},
                             {box.left + 35, box.top + 28},
                             {box.left + 105, box.top + 28}};
    const SIZE sizes[] = {{37, 20}, {56, 20}, {58, 20}, {47, 20}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(buttons[i].left, corners[i].x) << i;
        EXPECT_EQ(buttons[i].top, corners[i].y) << i;
        // Each rect is the bitmap size plus one, e.g. Export 38 by 21.
        EXPECT_EQ(buttons[i].right - buttons[i].left, sizes[i].cx + 1) << i;
        EXPECT_EQ(buttons[i].bottom - buttons[i].top, sizes[i].cy + 1) << i;
    }
    // the main dialog's tile survives the preset dialog's frame
    ASSERT_NE(frameContext.background, nullptr);
    // The shared tile's memory DC must outlive the preset dialog, because the main dialog keeps
    // drawing with it.
    EXPECT_NE(frameContext.background->memoryDC, nullptr);
}

TEST_F(PresetTest, SavingStoresTheBlockInForceUnderTheCleanedName) {
    // For each case: the text typed, the value name stored, and the entry listed in the main list.
    const struct {
        const char* typed;
        const char* stored;
        const char* listed;
    } cases[] = {
        {"Soft", "Soft", ">Soft"},
        {">My Preset   ", "My Preset", ">My Preset"},
        {"?Fixed ", "Fixed", ">Fixed"},
        {"  >Kept", "  >Kept", ">  >Kept"},
        {"   ", "", ">"},
        {"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrstuv", ">abcdefghijklmnopqrstuv"},
    };
    // The cases show the name rules. A leading '>' or '?' is dropped and trailing spaces are
    // trimmed. Leading spaces keep a following '>'. All spaces store an empty name. 26 letters are
    // cut to 22. The list adds a '>' in front.
    for (const auto& c : cases) {
        deleteAllPresets();
        openDialog();
        // Done after openDialog, so the spoiled block is the one in force when Save is pressed.
        putUnstampedBlockInForce(*plugIn, 77);
        // The load count before saving, so any load caused by the save would show.
        const int loads = presetsLoaded;

        driveDialog({[&](HWND preset) { typeName(preset, c.typed); },
                     [](HWND preset) { pressButton(preset, presetSaveCommand); }},
                    [&] { choose(saveEntry()); });

        // id, tag and checksum stamped afresh
        const Bytes expected = blockWithRadius(77);
        // The same freshly stamped block must be written to both hives.
        for (HKEY hive : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
            Bytes stored;
            ASSERT_TRUE(readValue(hive, c.stored, stored)) << '"' << c.typed << '"';
            EXPECT_EQ(stored, expected) << '"' << c.typed << '"';
        }
        const Entries entries = listEntries();
        const int index = entryIndex(entries, c.listed);
        ASSERT_GE(index, 0) << c.listed;
        EXPECT_EQ(presets->current(), index);
        EXPECT_EQ(listSelection(), index);
        // the saved block is the one in force: nothing is loaded
        EXPECT_EQ(presetsLoaded, loads);
        // The controls keep their value because the save loads nothing into them.
        EXPECT_EQ(controlValues[parameterRadius], 40);
        closeDialog();
    }
}

TEST_F(PresetTest, SavingUnderAnExistingNameOverwritesIt) {
    putValue(HKEY_CURRENT_USER, "A", blockWithRadius(10));
    openDialog();
    putUnstampedBlockInForce(*plugIn, 99);
    driveDialog({[](HWND preset) { typeName(preset, "a"); },  // value names ignore case
                 [](HWND preset) { pressButton(preset, presetSaveCommand); }},
                [&] { choose(saveEntry()); });
    Bytes stored;
    ASSERT_TRUE(readValue(HKEY_CURRENT_USER, "A", stored));
    // The overwritten value carries a valid stamp, not the spoiled bytes put in force.
    EXPECT_TRUE(isValidBlock(*plugIn, stored.data()));
    int position = firstValueBit;
    int32_t radius = 0;
    // The radius is the 7 bits written first after firstValueBit, the same place blockWithRadius
    // writes it.
    readBits(stored.data(), position, 7, radius);
    EXPECT_EQ(radius, 99);
    // No fourth entry appears: the list is still A, Default and the save entry.
    EXPECT_EQ(listEntries().size(), 3u);
    EXPECT_EQ(presets->current(), 0);
}

TEST_F(PresetTest, EnterSavesWhileEscapeAndCancelLeaveEverythingAsItWas) {
    const struct {
        const char* name;
        Step end;
        bool saves;
    } cases[] = {
        {"enter", [](HWND preset) { pressKey(preset, VK_RETURN); }, true},
        {"escape", [](HWND preset) { pressKey(preset, VK_ESCAPE); }, false},
        {"cancel", [](HWND preset) { pressButton(preset, presetCancelCommand); }, false},
    };
    for (const auto& c : cases) {
        deleteAllPresets();
        putValue(HKEY_CURRENT_USER, "A", blockWithRadius(77));
        openDialog();
        choose(0);
        // Each case types a name and then ends the dialog its own way.
        driveDialog({[](HWND preset) { typeName(preset, "Typed"); }, c.end}, [&] { choose(saveEntry()); });
        EXPECT_EQ(valueExists(HKEY_CURRENT_USER, "Typed"), c.saves) << c.name;
        if (!c.saves) {
            // the list shows the preset that was in force
            EXPECT_EQ(listSelection(), 0) << c.name;
            EXPECT_EQ(presets->current(), 0) << c.name;
            // The list shows the same entries as before, A still marked as the one in force.
            EXPECT_EQ(listEntries(), (Entries{">A", "Default", "SAVE USER PRESET"})) << c.name;
        }
        closeDialog();
    }
}

TEST_F(PresetTest, DeleteRemovesThePresetFromBothHivesAndLoadsTheFirstEntry) {
    writeRegistryValue("A", testPresetKey, blockWithRadius(77).data(), parameterBlockSize, false);
    openDialog();
    choose(0);
    // Confirms A was loaded before the dialog opens, so the radius check after deleting means
    // something.
    ASSERT_EQ(controlValues[parameterRadius], 77);

    // the proposed name is the preset in force
    driveDialog({[](HWND preset) { pressButton(preset, presetDeleteCommand); }}, [&] { choose(saveEntry()); });

    EXPECT_FALSE(valueExists(HKEY_CURRENT_USER, "A"));
    EXPECT_FALSE(valueExists(HKEY_LOCAL_MACHINE, "A"));
    EXPECT_EQ(listEntries(), (Entries{"Default", "SAVE USER PRESET"}));
    // With A gone, the first entry, Default, is loaded, and its radius of 40 is back in the
    // controls.
    EXPECT_EQ(controlValues[parameterRadius], 40);
    EXPECT_EQ(presets->current(), 0);
    EXPECT_TRUE(messageBoxes.empty());
}

TEST_F(PresetTest, DeleteComplainsOnlyWhenNeitherHiveHoldsTheName) {
    // Every combination of the name being stored in the user hive and the machine hive.
    const struct { bool inUser, inMachine; } cases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
    for (const auto& c : cases) {
        deleteAllPresets();
        messageBoxes.clear();
        if (c.inUser)
            putValue(HKEY_CURRENT_USER, "Gone", blockWithRadius(5));
        if (c.inMachine)
            putValue(HKEY_LOCAL_MACHINE, "Gone", blockWithRadius(5));
        // An unrelated preset must survive the delete.
        putValue(HKEY_CURRENT_USER, "Stays", blockWithRadius(6));
        openDialog();
        driveDialog({[](HWND preset) { typeName(preset, "Gone"); },
                     [](HWND preset) { pressButton(preset, presetDeleteCommand); }},
                    [&] { choose(saveEntry()); });
        EXPECT_FALSE(valueExists(HKEY_CURRENT_USER, "Gone"));
        EXPECT_FALSE(valueExists(HKEY_LOCAL_MACHINE, "Gone"));
        EXPECT_TRUE(valueExists(HKEY_CURRENT_USER, "Stays"));
        if (c.inUser || c.inMachine) {
            EXPECT_TRUE(messageBoxes.empty());
        } else {
            // Exactly one error box, owned by the main dialog and not by the preset dialog.
            ASSERT_EQ(messageBoxes.size(), 1u);
            EXPECT_EQ(messageBoxes[0].text, "Unable to locate User Preset");
            EXPECT_EQ(messageBoxes[0].caption, "Error");
            EXPECT_EQ(messageBoxes[0].style & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
            EXPECT_EQ(messageBoxes[0].owner, dialog);
        }
        closeDialog();
    }
}

}  // namespace
