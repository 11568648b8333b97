// The SSE2 form's region: code between SSE2_FORM_BEGIN and SSE2_FORM_END is
// compiled for SSE2, and nothing after it is. Headers that other files share
// are included before the region, so that none of their code is compiled for
// a processor that may not have the instructions.
// Portable: no Windows header.
#pragma once

#define SSE2_FORM_BEGIN _Pragma("GCC push_options") _Pragma("GCC target(\"sse2\")")
#define SSE2_FORM_END _Pragma("GCC pop_options")
