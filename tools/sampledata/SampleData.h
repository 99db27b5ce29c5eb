// The sample-data generator: writes the whole data folder, deterministically.
// Each generator source registers its writers with SAMPLEDATA_WRITER; the
// program runs them in order of their rank, then their name.
#pragma once

#include <string>
#include <vector>

#include "ByteWrite.h"

class DataFolder {
public:
    explicit DataFolder(std::string root) : m_Root(std::move(root)) {}

    // Writes a file under the root; the name uses slashes ("data/cmn/sky.tpk").
    // Creates the folders on the way. Returns false on any failure.
    bool Write(const std::string& name, const Bytes& bytes);
    bool Write(const std::string& name, const std::string& text);

    const std::string& Root() const { return m_Root; }
    std::string PathOf(const std::string& name) const { return m_Root + "/" + name; }

private:
    std::string m_Root;
};

using SampleDataWriterFn = bool (*)(DataFolder& folder);

struct SampleDataWriter {
    const char* name;
    int rank;
    SampleDataWriterFn fn;
};

std::vector<SampleDataWriter>& SampleDataWriters();

struct SampleDataRegistration {
    SampleDataRegistration(const char* name, int rank, SampleDataWriterFn fn)
    {
        SampleDataWriters().push_back({name, rank, fn});
    }
};

#define SAMPLEDATA_WRITER(name, rank, fn)                                                                              \
    static const SampleDataRegistration g_SampleDataRegistration_##name(#name, rank, fn)

// Commands beyond "generate" (pack tools and the like) register here.
using SampleDataCommandFn = int (*)(int argc, char** argv); // argv[0] is the command name
struct SampleDataCommand {
    const char* name;
    const char* usage;
    SampleDataCommandFn fn;
};
std::vector<SampleDataCommand>& SampleDataCommands();
struct SampleDataCommandRegistration {
    SampleDataCommandRegistration(const char* name, const char* usage, SampleDataCommandFn fn)
    {
        SampleDataCommands().push_back({name, usage, fn});
    }
};
#define SAMPLEDATA_COMMAND(name, usage, fn)                                                                            \
    static const SampleDataCommandRegistration g_SampleDataCommand_##name(#name, usage, fn)
