// The lure models' attach points and the model each category loads.
#include "world/tackle/LureSet.h"

// Indexed by category, not by slot: CLureSet::LoadLure reads the model here with the same number
// it gives CreateLure. Categories 3 and 4 share a class and differ through this table alone,
// loading models 18 and 19.
const int32_t g_LureModelByCategory[LURE_CATEGORY_COUNT] = {12, 1, 3, 18, 19, 20, 8, 9, 10, 24};

// The models' points stand back to back with nothing in the data to separate them; the group
// numbers are comments only. Each group must have as many rows as kPointCounts gives its model,
// because a row added or taken out shifts the start of every later model.
const D3DXVECTOR3 g_LureAttachPoints[70] = {
    // 0
    {0, -0.000383f, -0.021415f},
    {0, -0.007212f, -0.011367f},
    {0, -0.000065f, -0.045915f},
    // 1
    {0, -0.000216f, -0.051496f},
    {0, -0.009179f, -0.043086f},
    {0, -0.004741f, -0.102286f},
    // 2
    {0, 0.00024f, -0.05573f},
    {0, 0.001731f, -0.109718f},
    {0, -0.000063f, -0.001625f},
    {0, 0.000488f, -0.111559f},
    {0, -0.005718f, -0.066055f},
    {0, -0.006281f, -0.037738f},
    // 3
    {0, 0.000724f, -0.045245f},
    {0, -0.006332f, -0.023674f},
    {0, -0.004342f, -0.091568f},
    // 4
    {0, -0.004368f, -0.052723f},
    {0, -0.008403f, -0.043081f},
    {0, -0.00463f, -0.102166f},
    // 5
    {0, -0.000539f, -0.024523f},
    {0, -0.01224f, -0.017676f},
    {0, -0.007372f, -0.054051f},
    // 6
    {0, 0.00115f, -0.026711f},
    {0, -0.008753f, -0.017878f},
    {0, -0.00123f, -0.062135f},
    // 7
    {0, -0.012461f, -0.014165f},
    {0, -0.025662f, 0.008126f},
    {0, -0.016139f, -0.044931f},
    // 8
    {0, -0.001528f, -0.03684f},
    {0, -0.025157f, -0.046747f},
    {0, 0.025193f, -0.049738f},
    // 9
    {0, 0.006142f, -0.025218f},
    {0, -0.004918f, -0.01677f},
    // 10
    {0, -0.002444f, -0.026466f},
    // 11
    {0, -0.002784f, -0.028568f},
    // 12
    {0, -0.002963f, -0.025959f},
    {0, -0.010139f, -0.015948f},
    {0, -0.000903f, -0.051739f},
    // 13
    {0, 0.005983f, -0.030293f},
    {0, -0.003248f, -0.023516f},
    {0, 0.004787f, -0.067248f},
    // 14
    {0, 0.000724f, -0.045245f},
    {0, -0.006332f, -0.023674f},
    {0, -0.004342f, -0.091568f},
    // 15
    {0, -0.004368f, -0.052723f},
    {0, -0.008403f, -0.043081f},
    {0, -0.00463f, -0.102166f},
    // 16
    {0, 0.010232f, -0.03438f},
    {0, -0.017499f, -0.037981f},
    {0, 0.041127f, -0.039752f},
    {0, 0.018571f, -0.022912f},
    // 17
    {0, -0.000539f, -0.024523f},
    {0, -0.01224f, -0.017676f},
    {0, -0.007372f, -0.054051f},
    // 18
    {0, 0.006084f, -0.031712f},
    {0, -0.003621f, -0.029574f},
    {0, 0.007691f, -0.082801f},
    // 19
    {0, 0.003642f, -0.028089f},
    {0, -0.007875f, -0.029742f},
    {0, 0.002276f, -0.067109f},
    // 20
    {0, -0.012899f, -0.01491f},
    {0, -0.027569f, 0.002497f},
    {0, -0.019323f, -0.049155f},
    // 21
    {0, -0.001528f, -0.03684f},
    {0, -0.025157f, -0.046747f},
    {0, 0.025193f, -0.049738f},
    // 22
    {0, -0.001528f, -0.03684f},
    {0, -0.025157f, -0.046747f},
    {0, 0.025193f, -0.049738f},
    // 23
    {0, -0.002257f, -0.02068f},
    // 24
    {0, -0.002025f, -0.034711f},
};

namespace {

constexpr int32_t kPointCounts[LURE_MODEL_COUNT] = {3, 3, 6, 3, 3, 3, 3, 3, 3, 2, 1, 1, 3,
                                                    3, 3, 3, 4, 3, 3, 3, 3, 3, 3, 1, 1};

// Sums the counts of all models before this one, which is the index of its first point.
// FirstPoint(3) is 3 + 3 + 6 = 12, the first row of group 3; model 0 gives 0, and LURE_MODEL_COUNT
// gives the size of the whole table.
constexpr int32_t FirstPoint(int32_t model)
{
    int32_t at = 0;
    for (int32_t i = 0; i < model; ++i) {
        at += kPointCounts[i];
    }
    return at;
}

// Compares the total only. A point moved from one model's count to another's still adds up to 70,
// so the counts have to be matched against the groups by hand.
static_assert(FirstPoint(LURE_MODEL_COUNT) == 70, "the table holds 70 points");

constexpr LurePointEntry Entry(int32_t model) { return {kPointCounts[model], &g_LureAttachPoints[FirstPoint(model)]}; }

} // namespace

// The entries must stay in model order, since GetLureAttachPoints uses the model number directly
// as the index.
const LurePointEntry g_LurePointTable[LURE_MODEL_COUNT] = {
    Entry(0),  Entry(1),  Entry(2),  Entry(3),  Entry(4),  Entry(5),  Entry(6),  Entry(7),  Entry(8),
    Entry(9),  Entry(10), Entry(11), Entry(12), Entry(13), Entry(14), Entry(15), Entry(16), Entry(17),
    Entry(18), Entry(19), Entry(20), Entry(21), Entry(22), Entry(23), Entry(24),
};

// The count is written on both paths, so the pointer to it must not be null. The points returned
// lie in the static table and are not the caller's to free: model 16 gives a count of 4 and the
// address of row 46.
const D3DXVECTOR3* GetLureAttachPoints(int32_t model, int32_t* count)
{
    if (model < 0 || model >= LURE_MODEL_COUNT) {
        *count = 0;
        return nullptr;
    }
    *count = g_LurePointTable[model].count;
    return g_LurePointTable[model].points;
}
