#include "SampleData.h"

// A note at the top of the folder, so that whoever opens it knows where it
// comes from.
static bool WriteReadme(DataFolder& folder)
{
    return folder.Write("data/README.txt",
                        std::string("This folder is written by tools/sampledata. Run it again to make it anew.\n"));
}
SAMPLEDATA_WRITER(readme, 0, WriteReadme);
