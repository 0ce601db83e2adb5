// Test fixture: a fresh 800 x 600 surface with four pages on the headless backend, and a
// fresh bench record.
#pragma once

#include <gtest/gtest.h>

#include "records/BenchState.h"
#include "platform/headless/HeadlessBackend.h"
#include "surface/Surface.h"

class HeadlessSurface : public ::testing::Test {
protected:
    void SetUp() override
    {
        bench = BenchState{};
        attachBackend(&backend);
        openSurface(800, 600, 32, 4);
    }
    void TearDown() override { attachBackend(nullptr); }

    HeadlessBackend backend;
};
