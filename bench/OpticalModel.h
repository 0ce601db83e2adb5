// The thin-lens model of the bench: object distance g, image distance b and image height B
// from the lens position, the object and the focal length. Pure functions, no drawing.
#pragma once

#include "bench/Rounding.h"

// What the lens makes of the object: a real image right of the lens, hanging from the axis
// (g > f); none, the rays leaving the lens parallel (g = f, the object in the focal point);
// or a virtual image on the object's side, upright and enlarged (g < f, the magnifying glass).
enum class ImageKind { real, none, virtualImage };

ImageKind imageKind(int objectDistance, int focalLength);

struct ImageValues {
    int objectDistance;   // g = lensX - objectX, px
    float imageDistance;  // b from 1/b = 1/f - 1/g, computed in double, held as float; negative
                          // for a virtual image, +infinity when there is none
    int imageHeight;      // B = G * |b| / g with the float b, rounded half to even; 0 for none
};

// Needs objectDistance > 0 (the interaction loop keeps g >= f + 2, or g >= 2 in the magnifier
// mode).
ImageValues imageValues(int lensX, int objectX, int objectHeight, int focalLength);

// B from the stored b: G * |b| / g rounded half to even, 0 where b is not finite.
int imageHeightOf(int objectHeight, float imageDistance, int objectDistance);

// Depth below the axis at which the ray from the object tip through the front focal point
// meets the lens plane: G * f / (g - f), an integer product over an integer difference.
// Negative (above the axis) for an object inside the focal length; needs g != f.
double focalRayDepth(int objectHeight, int focalLength, int objectDistance);
