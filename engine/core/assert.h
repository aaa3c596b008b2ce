// Programmer errors stop the program in every build, with a message that says what the caller did wrong.
#pragma once

#include <cstdio>
#include <cstdlib>

#define ENGINE_ASSERT(condition, message)                                                              \
    do {                                                                                               \
        if (!(condition)) {                                                                            \
            std::fprintf(stderr, "engine: %s (%s:%d)\n", message, __FILE__, __LINE__);                \
            std::abort();                                                                              \
        }                                                                                              \
    } while (false)
