// The thin-lens equation as the bench evaluates it, step by step and to the bit.
#include "bench/OpticalModel.h"

ImageValues imageValues(int lensX, int objectX, int objectHeight, int focalLength)
{
    const int g = lensX - objectX;
    const float b = static_cast<float>(1.0 / (1.0 / focalLength - 1.0 / g));
    // B uses b as stored, not the double quotient it came from.
    const int heightB = roundHalfEven(objectHeight * static_cast<double>(b) / g);
    return {g, b, heightB};
}

double focalRayDepth(int objectHeight, int focalLength, int objectDistance)
{
    return static_cast<double>(objectHeight * focalLength) / (objectDistance - focalLength);
}
