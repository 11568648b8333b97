// The installer's fixed texts, addresses and resource ids.
#pragma once

// The maker's web address shown by the link, and the page the link opens.
constexpr const char* makerWebAddress = "www.oakhurst-plugins.example";
constexpr const char* installerWebPage = "https://www.oakhurst-plugins.example/install/";

constexpr const char* browseEntry = "******** BROWSE ********";
constexpr const char* windowTitle = "Oakhurst Plugins : Installation";
constexpr const char* browseTitle = "Please Select Your Plug-Ins Folder";
constexpr const char* instanceMutexName = " ";

// The prompt above the folder list, and what it says while nothing is ticked.
constexpr const char* choosePrompt = "Select folder where setup will install files:";
constexpr const char* nothingChosenPrompt = "Tick the Glissade plug-in above to install it.";
constexpr int promptX = 20;

// Child windows of the "MAIN" template.
constexpr int folderListId = 1033;
constexpr int focusButtonId = 1034;

// Pictures and cursor.
constexpr unsigned backgroundBitmap = 222;
constexpr unsigned pictureBitmap = 213;
constexpr unsigned installBitmap = 219;
constexpr unsigned finishBitmap = 220;
constexpr unsigned cancelBitmap = 203;
constexpr unsigned checkStripBitmap = 128;
constexpr unsigned linkCursorId = 120;

// The commands the controls post.
constexpr int exitCommand = 2;
constexpr int installCommand = 219;
constexpr int linkCommand = 1029;
constexpr int componentCommand = 2000;
