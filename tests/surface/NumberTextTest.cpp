// numberToText: fixed notation with 7 (float) or 15 (double) significant digits.
#include <gtest/gtest.h>

#include "surface/Surface.h"

namespace {

TEST(NumberText, SinglePrecision)
{
    const std::pair<float, const char*> cases[] = {
        {75.0f, "75"},      {75.5f, "75.5"},       {50.3f, "50.3"},   {-12.5f, "-12.5"},
        {0.5f, "0.5"},      {0.0f, "0"},           {-0.0f, "0"},      {4522.5f, "4522.5"},
        {16.8f, "16.8"},    {25.25f, "25.25"},     {0.1f, "0.1"},     {-0.75f, "-0.75"},
        {123456.7f, "123456.7"}, {9999999.0f, "9999999"}, {1.0f / 3.0f, "0.3333333"}, {2.0f / 3.0f, "0.6666667"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(numberToText(value), text) << value;
}

TEST(NumberText, DoublePrecision)
{
    const std::pair<double, const char*> cases[] = {
        {12.3, "12.3"},   {75.0, "75"},  {-12.5, "-12.5"}, {0.5, "0.5"}, {0.0, "0"}, {-0.0, "0"},
        {50.3, "50.3"},   {1.0 / 3.0, "0.333333333333333"}, {123.456, "123.456"},
        {4522.5, "4522.5"}, {0.1 + 0.2, "0.3"},
        // A 16th digit would be the double's binary noise: 9.800000000000001, 0.7000000000000001.
        {98 / 10.0, "9.8"}, {7 / 10.0, "0.7"}, {-163 / 10.0, "-16.3"},
        {123456789012345.0, "123456789012345"}, {0.123456789012345, "0.123456789012345"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(numberToText(value), text) << value;
}

// Never produced by the program; only asked to be sane and short.
TEST(NumberText, ExponentFormOutsideTheFixedRange)
{
    EXPECT_EQ(numberToText(0.01f), "1E-02");
    EXPECT_EQ(numberToText(-2.5e20), "-2.5E+20");
    EXPECT_EQ(numberToText(1.0e7f), "1E+07");
    EXPECT_EQ(numberToText(1.0e15), "1E+15");
}

}  // namespace
