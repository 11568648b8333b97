// The AVX2 form's region: code between AVX2_FORM_BEGIN and AVX2_FORM_END is
// compiled for AVX2 with FMA, and nothing after it is. Headers that other
// files share are included before the region, so that none of their code is
// compiled for a processor that may not have the instructions.
// Portable: no Windows header.
#pragma once

#define AVX2_FORM_BEGIN _Pragma("GCC push_options") _Pragma("GCC target(\"avx2,fma\")")
#define AVX2_FORM_END _Pragma("GCC pop_options")
