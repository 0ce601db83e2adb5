// The scene in words: what the picture shows, from the values it is drawn from (the bench of
// the last composed frame), for a pupil who cannot see it. UTF-8, in the run's language.
#pragma once

#include <string>

#include "bench/OpticalModel.h"

// What a sentence of news is about: the image against the object, the style the focal ray's
// part behind the lens is drawn in, and whether the image is real, virtual or none at all.
enum class ImageSize { smaller, same, larger };
struct SceneFacts {
    ImageSize size = ImageSize::smaller;
    bool focalRayDashed = false;
    ImageKind kind = ImageKind::real;
    bool operator==(const SceneFacts&) const = default;
};

// Of the current `bench`: B against G in pixels, as both figures are drawn; the focal ray
// dash-dotted exactly when the picture draws it so.
SceneFacts sceneFacts();

// The whole scene, sentence after sentence: where lens, object, F, F' and the image stand;
// the image real and inverted (or virtual and upright, or none) and how it compares with the
// object; the three rays and what each does behind the lens; why the focal ray is drawn as it is.
std::string sceneText();

// What changed between two scenes as sentences ("Das Bild ist jetzt größer als der
// Gegenstand."), blank-separated; empty when nothing did.
std::string sceneNews(const SceneFacts& before, const SceneFacts& now);
