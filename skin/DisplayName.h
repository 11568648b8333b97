// Readable names from the upper-case names under which resources are stored.
// Portable: both deliverables use it, and it is tested natively.
#pragma once

// Converts name in place: "GLISSADE.CHM" -> "Glissade.chm", "HIGH_DETAIL" ->
// "High Detail", "MY__PLUGIN.8BF" -> "MyPlugin.8bf". Returns name.
char* displayNameFromResourceName(char* name);

// Length of the folder part of a module path, its last backslash included:
// "C:\Editor\Plug-ins\Glissade.8bf" -> 19. A path without a backslash after its
// first character has no folder part and gives its whole length.
int folderPartLength(const char* path);
