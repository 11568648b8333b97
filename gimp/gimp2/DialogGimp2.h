// The GIMP 2.10 dialog: the radius, with a preview of the drawable.
#pragma once

#include <glib.h>

// Shows the dialog starting from `radius`; true with the chosen radius in
// `radius` when the user pressed OK.
bool askRadius(gint32 drawable, int& radius);
