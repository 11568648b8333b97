// cmd.exe hands "*.jpg" to the program as it is: the tool finds the files itself.
#pragma once

#include "CommandLine.h"

// Every file name with * or ? in its last part replaced by the files it
// matches, in name order; a name that matches nothing is kept as it is, so
// that opening it fails with the usual message. Option values stay as given.
Arguments expandWildcards(const Arguments& arguments);
