/*
 * Drives the generator from the command line. Writers and commands add themselves to two
 * registries through static objects; main then either sorts the writers and runs them over a fresh
 * data folder, or hands the arguments to the command named first. DataFolder::Write settles the
 * spelling of the folders, makes missing ones and reports failure as false. A writer that returns
 * false ends the run at once with exit code 1.
 */
#include "SampleData.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>

#include <strings.h>

// The list is local so that it is built on the first call: registrations run as static
// initialisers of other sources, in no fixed order between them, and may come before this source's
// own.
std::vector<SampleDataWriter>& SampleDataWriters()
{
    static std::vector<SampleDataWriter> writers;
    return writers;
}

std::vector<SampleDataCommand>& SampleDataCommands()
{
    static std::vector<SampleDataCommand> commands;
    return commands;
}

namespace {

// The game matches folder names without case, so "data/Cmn" and "data/cmn"
// are one folder to it: a writer reuses the spelling already on disk rather
// than making a second folder that the game would never look in.
std::filesystem::path PathWithExistingCase(const std::filesystem::path& root, const std::string& name)
{
    std::filesystem::path path = root;
    std::filesystem::path rel(name);
    std::error_code ec;
    // The last part is the file name and keeps the caller's spelling; only folders are matched.
    // With "data/Cmn" on disk, "data/cmn/a.dds" becomes "data/Cmn/a.dds".
    for (auto it = rel.begin(); it != rel.end(); ++it) {
        std::string part = it->string();
        if (std::next(it) != rel.end() && std::filesystem::is_directory(path, ec)) {
            for (const auto& entry : std::filesystem::directory_iterator(path, ec)) {
                if (strcasecmp(entry.path().filename().c_str(), part.c_str()) == 0) {
                    part = entry.path().filename().string();
                    break;
                }
            }
        }
        path /= part;
    }
    return path;
}

} // namespace

bool DataFolder::Write(const std::string& name, const Bytes& bytes)
{
    std::filesystem::path path = PathWithExistingCase(m_Root, name);
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) {
        std::fprintf(stderr, "sampledata: cannot create %s\n", path.parent_path().c_str());
        return false;
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "sampledata: cannot write %s\n", path.c_str());
        return false;
    }
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // The close stands first so that the file is closed even after a short write; its result
    // counts because buffered bytes may fail only then.
    ok = std::fclose(f) == 0 && ok;
    return ok;
}

bool DataFolder::Write(const std::string& name, const std::string& text)
{
    return Write(name, Bytes(text.begin(), text.end()));
}

namespace {

int Generate(const std::string& root)
{
    // Sorting makes the run independent of registration order; the registry itself stays as it
    // was.
    auto writers = SampleDataWriters();
    std::sort(writers.begin(), writers.end(), [](const SampleDataWriter& a, const SampleDataWriter& b) {
        return a.rank != b.rank ? a.rank < b.rank : std::strcmp(a.name, b.name) < 0;
    });
    // The data folder is written anew each time, so that it holds exactly
    // what the writers make.
    std::error_code ec;
    std::filesystem::remove_all(std::filesystem::path(root) / "data", ec);
    DataFolder folder(root);
    for (const SampleDataWriter& w : writers) {
        if (!w.fn(folder)) {
            std::fprintf(stderr, "sampledata: writer %s failed\n", w.name);
            return 1;
        }
    }
    return 0;
}

void Usage()
{
    std::fprintf(stderr, "usage: sampledata generate <folder that will hold data/>\n");
    for (const SampleDataCommand& c : SampleDataCommands()) {
        std::fprintf(stderr, "       sampledata %s %s\n", c.name, c.usage);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "generate") == 0) {
        return Generate(argv[2]);
    }
    if (argc >= 2) {
        for (const SampleDataCommand& c : SampleDataCommands()) {
            if (std::strcmp(argv[1], c.name) == 0) {
                return c.fn(argc - 1, argv + 1);
            }
        }
    }
    Usage();
    return 2;
}
