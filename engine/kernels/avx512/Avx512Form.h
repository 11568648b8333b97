// The AVX-512 form's processor features and its region: code between
// AVX512_FORM_BEGIN and AVX512_FORM_END is compiled for them, in the namespace
// avx512Form, and nothing after it is (FormRegion.h). With VNNI, a squared
// difference adds to a sum in one instruction; the few processors without it
// (the first with AVX-512) run the AVX2 form.
// Portable: no Windows header.
#pragma once

#include "engine/kernels/FormRegion.h"

#define AVX512_FORM_FEATURES(feature) \
    feature(avx512f) feature(avx512bw) feature(avx512vl) feature(avx512vnni) feature(avx2) feature(fma)

#define AVX512_FORM_BEGIN GLISSADE_FORM_BEGIN(AVX512_FORM_FEATURES, avx512Form)
#define AVX512_FORM_END GLISSADE_FORM_END
