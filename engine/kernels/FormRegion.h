// How a form's region is made from its one list of processor features. A
// form names its features once, as a list macro that applies a given macro to
// each (Avx2Form.h); that list both compiles the form's region and, at run
// time, tells whether the processor offers the form (KernelDispatch.cpp).
//
// A region is compiled for the form's features and is the form's own
// namespace, inside the file's unnamed namespace: every header first included
// in it becomes the form's own copy, with internal linkage, so no function
// compiled for one form's instructions can stand in for anyone else's at link
// time. A header that other files share is included before the region: a
// declaration of a function defined elsewhere, first met inside it, is the
// form's own and stops the build as never defined. The form's file exports
// only its table of kernels, defined after the region's end
// (tests/static/check_form_regions.py and check_form_objects.py check both).
// Portable: no Windows header.
#pragma once

#define GLISSADE_FORM_PRAGMA(...) _Pragma(#__VA_ARGS__)
// the list's macros expanded before the pragma's text is made of them
#define GLISSADE_FORM_EXPANDED_PRAGMA(...) GLISSADE_FORM_PRAGMA(__VA_ARGS__)
#define GLISSADE_FORM_TARGET_NAME(feature) #feature,
#define GLISSADE_FORM_SUPPORTS(feature) &&__builtin_cpu_supports(#feature)

// One target pragma names every feature (and SSE2, which each form's
// features imply, to end the list), and each macro ends with its pragma:
// GCC 14 drops what follows a target or pop_options pragma within one
// macro's expansion.
#define GLISSADE_FORM_BEGIN(features, name) \
    namespace {                             \
    namespace name {                        \
    GLISSADE_FORM_PRAGMA(GCC push_options)  \
    GLISSADE_FORM_EXPANDED_PRAGMA(GCC target(features(GLISSADE_FORM_TARGET_NAME) "sse2"))
#define GLISSADE_FORM_END \
    }                     \
    }                     \
    GLISSADE_FORM_PRAGMA(GCC pop_options)

// Whether the processor (and the system, which must save the wide registers)
// offers every feature of the list; after __builtin_cpu_init.
#define GLISSADE_PROCESSOR_OFFERS(features) (true features(GLISSADE_FORM_SUPPORTS))
