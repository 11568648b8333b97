// The SSE2 form's processor features and its region: code between
// SSE2_FORM_BEGIN and SSE2_FORM_END is compiled for them, in the namespace
// sse2Form, and nothing after it is (FormRegion.h).
// Portable: no Windows header.
#pragma once

#include "engine/kernels/FormRegion.h"

#define SSE2_FORM_FEATURES(feature) feature(sse2)

#define SSE2_FORM_BEGIN GLISSADE_FORM_BEGIN(SSE2_FORM_FEATURES, sse2Form)
#define SSE2_FORM_END GLISSADE_FORM_END
