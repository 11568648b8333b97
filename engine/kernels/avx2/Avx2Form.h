// The AVX2 form's processor features and its region: code between
// AVX2_FORM_BEGIN and AVX2_FORM_END is compiled for them, in the namespace
// avx2Form, and nothing after it is (FormRegion.h).
// Portable: no Windows header.
#pragma once

#include "engine/kernels/FormRegion.h"

#define AVX2_FORM_FEATURES(feature) feature(avx2) feature(fma)

#define AVX2_FORM_BEGIN GLISSADE_FORM_BEGIN(AVX2_FORM_FEATURES, avx2Form)
#define AVX2_FORM_END GLISSADE_FORM_END
