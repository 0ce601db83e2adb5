// The thin-lens equation as the bench evaluates it, step by step and to the bit.
#include "bench/OpticalModel.h"

#include <cmath>
#include <limits>

ImageKind imageKind(int objectDistance, int focalLength)
{
    if (objectDistance > focalLength) return ImageKind::real;
    return objectDistance == focalLength ? ImageKind::none : ImageKind::virtualImage;
}

ImageValues imageValues(int lensX, int objectX, int objectHeight, int focalLength)
{
    const int g = lensX - objectX;
    // 1/f - 1/g is exactly 0 here: the image would stand at infinity.
    if (g == focalLength) return {g, std::numeric_limits<float>::infinity(), 0};
    const float b = static_cast<float>(1.0 / (1.0 / focalLength - 1.0 / g));
    return {g, b, imageHeightOf(objectHeight, b, g)};
}

int imageHeightOf(int objectHeight, float imageDistance, int objectDistance)
{
    if (!std::isfinite(imageDistance)) return 0;
    // B uses b as stored, not the double quotient it came from.
    return roundHalfEven(objectHeight * std::fabs(static_cast<double>(imageDistance)) / objectDistance);
}

double focalRayDepth(int objectHeight, int focalLength, int objectDistance)
{
    return static_cast<double>(objectHeight * focalLength) / (objectDistance - focalLength);
}
