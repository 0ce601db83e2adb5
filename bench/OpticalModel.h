// The thin-lens model of the bench: object distance g, image distance b and image height B
// from the lens position, the object and the focal length. Pure functions, no drawing.
#pragma once

#include "bench/Rounding.h"

struct ImageValues {
    int objectDistance;   // g = lensX - objectX, px
    float imageDistance;  // b from 1/b = 1/f - 1/g, computed in double, held as float
    int imageHeight;      // B = G * b / g with the float b, rounded half to even
};

// Needs objectDistance > focalLength (the interaction loop keeps g >= f + 2).
ImageValues imageValues(int lensX, int objectX, int objectHeight, int focalLength);

// Depth below the axis at which the ray from the object tip through the front focal point
// meets the lens plane: G * f / (g - f), an integer product over an integer difference.
double focalRayDepth(int objectHeight, int focalLength, int objectDistance);
