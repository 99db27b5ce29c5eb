#include "host/os/HostMemory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// The system brings each thread's count into the peak in batches, so the
// peak may trail the resident figure by a little.
constexpr int64_t kPeakSlackKb = 1024;

// Memory the process writes to counts as resident at once and stays in the
// peak once it is given back.
TEST(HostMemoryTest, WrittenMemoryIsResidentAndStaysInThePeak)
{
    const HostMemoryUse before = HostGetMemoryUse();
    ASSERT_GT(before.residentKb, 0);
    ASSERT_GT(before.peakResidentKb, 0);

    constexpr size_t kBytes = 64u << 20;
    auto block = std::make_unique<char[]>(kBytes);
    std::memset(block.get(), 1, kBytes);
    const HostMemoryUse during = HostGetMemoryUse();
    EXPECT_GE(during.residentKb - before.residentKb, 60 * 1024);
    EXPECT_GE(during.residentAnonKb - before.residentAnonKb, 60 * 1024);
    EXPECT_GT(during.residentFileKb, 0); // the program's own code at least
    EXPECT_GE(during.peakResidentKb, during.residentKb - kPeakSlackKb);
    EXPECT_EQ(block[kBytes - 1], 1);
    block.reset();

    const HostMemoryUse after = HostGetMemoryUse();
    EXPECT_GE(after.peakResidentKb, during.residentKb - kPeakSlackKb);
}

} // namespace
