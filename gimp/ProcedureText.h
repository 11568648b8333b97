// What the procedure tells GIMP's users, the same in both builds.
#pragma once

// The procedure's name: registered with GIMP, the key under which the last radius is stored, and
// the dialog's help id.
#define GLISSADE_PROCEDURE "plug-in-glissade"
#define GLISSADE_MENU_LABEL "_Glissade..."
#define GLISSADE_MENU_PATH "<Image>/Filters/Enhance"
#define GLISSADE_BLURB "Smooth noise and texture away while keeping edges sharp"
// The 0 to 100 here matches minimumRadius and maximumRadius; the 16-bit precision for deeper
// images follows from smoothingFormatOf, which reads every non-u8 drawable as u16.
#define GLISSADE_HELP                                                                                            \
    "Glissade evens out noise, grain and fine texture in a photograph while it keeps edges and outlines sharp. " \
    "Radius (0 to 100) sets how far the smoothing reaches: larger values smooth larger surfaces.\n\n"            \
    "Works on RGB layers, with or without transparency; transparency is left as it is. With a selection only "   \
    "the selection changes, and a feathered edge blends into the rest.\n\n"                                      \
    "8-bit and 16-bit integer images are smoothed exactly as the glissade command-line tool smooths 8-bit and "  \
    "16-bit files. 32-bit integer and floating-point images are smoothed at 16-bit precision: their values are " \
    "rounded to 1/65535, and values below 0 or above 1 are clipped to 0 and 1."
#define GLISSADE_AUTHOR "Oakhurst"
#define GLISSADE_COPYRIGHT "Oakhurst"
#define GLISSADE_DATE "2026"
#define GLISSADE_RADIUS_BLURB "How far the smoothing reaches, 0 to 100"
