/*
 * Builds the cache key and reports whether it fitted.
 */
#include "engine/render/LibraryEntry.h"

#include <cstdio>

bool LibraryMakeKey(char (&key)[LIBRARY_KEY_BYTES], const char* folder, const char* name)
{
    int n = std::snprintf(key, sizeof key, "%s%s", folder, name);
    // snprintf returns the untruncated length: 255 fits, 256 does not.
    return n >= 0 && static_cast<size_t>(n) < sizeof key;
}
