// The optical model (g, b, B into `bench`) and the image figure, axis, lens plane and rays.
#pragma once

void drawImageAndRays();
