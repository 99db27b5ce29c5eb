// A spot's bait-fish positions file over arbitrary bytes, through the
// schools it makes (on the null device, with a model library that finds no
// model: the schools are allocated and then given up, as for a spot whose
// bait model is missing).
#include <cstddef>
#include <cstdint>

#include "FuzzDevice.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/PosList.h"
#include "world/environment/BaitSchool.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CPosList points;
    points.LoadFromMemory(data, size);
    CModelLibrary models;
    models.SetFolder("fuzz-no-such-folder\\");
    CBaitSchools schools;
    schools.LoadFromPoints(FuzzDevice(), points, &models, nullptr);
    schools.Release();
    return 0;
}
