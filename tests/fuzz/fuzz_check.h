#pragma once
#include <cstdio>
#include <cstdlib>

// A broken promise of the code under test: reported and ended like a crash, so libFuzzer keeps
// the input.
#define FUZZ_CHECK(cond)                                                                   \
    do {                                                                                   \
        if (!(cond)) {                                                                     \
            std::fprintf(stderr, "check failed: %s (%s:%d)\n", #cond, __FILE__, __LINE__); \
            std::abort();                                                                  \
        }                                                                                  \
    } while (0)
