// The check that every test program makes of the parameter-block descriptors it builds: the
// block tables of the modules under test are static and built before main (those of a module
// loaded as a DLL when it is loaded), so one call after that covers them all.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "host/testing/paramblock.h"

// Success when no descriptor built so far in this program had a fault in its tag list; the
// failure lists each fault. Use as EXPECT_TRUE(NoDescriptorErrors()).
inline ::testing::AssertionResult NoDescriptorErrors() {
    std::vector<std::string> errors = ParamBlockDescErrors();
    if (errors.empty()) return ::testing::AssertionSuccess();
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    failure << errors.size() << " malformed descriptor(s):";
    for (const std::string& e : errors)
        failure << "\n  " << e;
    return failure;
}
