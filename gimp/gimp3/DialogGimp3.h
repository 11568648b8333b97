// The GIMP 3 dialog: the procedure's radius, with a preview of the drawable.
#pragma once

#include <libgimp/gimp.h>

// Shows the dialog on `config`; true when the user pressed OK, the chosen
// radius then in `config`.
bool askRadius(GimpProcedure* procedure, GimpProcedureConfig* config, GimpDrawable* drawable);
