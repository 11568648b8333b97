// The AVX-512 form's region: code between AVX512_FORM_BEGIN and
// AVX512_FORM_END is compiled for AVX-512 F, BW, VL and VNNI besides AVX2 with FMA,
// and nothing after it is. Headers that other files share are included before
// the region, so that none of their code is compiled for a processor that may
// not have the instructions.
// Portable: no Windows header.
#pragma once

#define AVX512_FORM_BEGIN \
    _Pragma("GCC push_options") _Pragma("GCC target(\"avx512f,avx512bw,avx512vl,avx512vnni,avx2,fma\")")
#define AVX512_FORM_END _Pragma("GCC pop_options")
