// The product's version, the one place it is written: the dialog caption, the
// command-line tool's --version and the release bundle's name all read it.
// Plain C preprocessor only, so resource scripts and shell scripts can read it too.
#pragma once

#define GLISSADE_VERSION "1.40"
