// A new job's state and its binding to the context.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <new>

#include "plugin/host/FilterJob.h"
#include "plugin/host/PlugInContext.h"

namespace {

TEST(FilterJob, StartsWithZeroValuesAndAnUnmatchableLastRun) {
    PlugInContext context(nullptr, productRegistryKey, productBlockId, productBlockTag, ParameterLayout,
                          parameterBlockSize);
    // Constructing the job registers it in the context; detach below clears that link.
    auto job = std::make_unique<FilterJob>(&context);
    EXPECT_EQ(context.job, job.get());
    for (int index = 0; index < maxParameters; ++index)
        ASSERT_EQ(job->parameterValues[index], 0) << "parameter " << index;
    EXPECT_EQ(job->historyPosition, 0);
    EXPECT_EQ(job->historyNewest, 0);
    for (int i = 0; i < parameterBlockSize; ++i)
        ASSERT_EQ(job->lastRunBlock[i], 0xFF) << "byte " << i;
    job->detach();
    EXPECT_EQ(context.job, nullptr);
}

TEST(PlugInContext, TakesPlanesAndKeyFromItsArguments) {
    FilterRecord record{};
    record.planes = 4;
    PlugInContext context(&record, productRegistryKey, productBlockId, productBlockTag, ParameterLayout,
                          parameterBlockSize);
    EXPECT_EQ(context.planes, 4);
    // The key is copied from productRegistryKey and planes is read from the record.
    EXPECT_STREQ(context.registryKey, "Software\\Oakhurst\\Glissade");
    EXPECT_EQ(context.defaultPresetOffset, 2);
    EXPECT_EQ(context.job, nullptr);
    EXPECT_EQ(context.dialog, nullptr);

    // A null record and a null key are accepted: planes falls to 0 and the key to an empty string.
    PlugInContext bare(nullptr, nullptr, 20, 1, nullptr, 64);
    EXPECT_STREQ(bare.registryKey, "");
    EXPECT_EQ(bare.planes, 0);
}

TEST(PlugInContext, StartsWithTheFactoryPresetWhateverWasInMemory) {
    // a context built where an earlier one left other settings
    alignas(PlugInContext) unsigned char storage[sizeof(PlugInContext)];
    // Filling the storage with 0x5C first shows that the constructor itself writes the factory
    // block and zeroes the rest of block, instead of relying on zeroed memory.
    std::memset(storage, 0x5C, sizeof storage);
    PlugInContext* context = new (storage) PlugInContext(nullptr, productRegistryKey, productBlockId, productBlockTag,
                                                         ParameterLayout, parameterBlockSize);
    EXPECT_EQ(std::memcmp(context->block, defaultParameterBlock, parameterBlockSize), 0);
    EXPECT_TRUE(isValidBlock(*context, context->block));
    for (int i = parameterBlockSize; i < blockBufferSize; ++i)
        ASSERT_EQ(context->block[i], 0) << "byte " << i;
    // An object built with placement new needs an explicit destructor call; the storage itself is
    // on the stack.
    context->~PlugInContext();
}

TEST(PlugInContext, CutsAKeyPathLongerThanItsBuffer) {
    const std::string longPath(300, 'k');
    PlugInContext context(nullptr, longPath.c_str(), 20, 1, nullptr, 64);
    // A 300-character path keeps registryKeyLength - 1 characters, leaving room for the
    // terminating null.
    EXPECT_EQ(std::string(context.registryKey), std::string(registryKeyLength - 1, 'k'));
}

TEST(HostRect, StoresLeftTopRightBottomInTheHostsOrder) {
    HostRect rect{};
    // Arguments go in left, top, right, bottom order, whatever order the struct's fields are in.
    setHostRect(rect, 1, 2, 3, 4);
    EXPECT_EQ(rect.top, 2);
    EXPECT_EQ(rect.left, 1);
    EXPECT_EQ(rect.bottom, 4);
    EXPECT_EQ(rect.right, 3);
}

}  // namespace
