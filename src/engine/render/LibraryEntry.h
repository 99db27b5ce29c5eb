// The caches of the texture and model libraries: entries keyed by folder +
// name, compared without case, searched newest first so that a later entry
// of a key shadows an earlier one. A null object is a cached failure.
#pragma once

#include <strings.h>

#include <cstddef>
#include <cstring>
#include <vector>

constexpr size_t LIBRARY_KEY_BYTES = 256;

template <typename T>
struct LibraryEntry {
    T* object;
    char key[LIBRARY_KEY_BYTES];
};

// key = folder + name. False when the two do not fit: such a name is neither
// loaded nor cached, since a key cut short would stand for another file.
bool LibraryMakeKey(char (&key)[LIBRARY_KEY_BYTES], const char* folder, const char* name);

template <typename T>
const LibraryEntry<T>* LibraryFind(const std::vector<LibraryEntry<T>>& list, const char* key)
{
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (strcasecmp(it->key, key) == 0) {
            return &*it;
        }
    }
    return nullptr;
}

// The key must come from LibraryMakeKey.
template <typename T>
void LibraryAdd(std::vector<LibraryEntry<T>>& list, T* object, const char (&key)[LIBRARY_KEY_BYTES])
{
    LibraryEntry<T>& e = list.emplace_back();
    e.object = object;
    std::memcpy(e.key, key, sizeof e.key);
}
