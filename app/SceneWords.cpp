#include "app/SceneWords.h"

#include <array>
#include <string_view>
#include <utility>

#include "app/BenchStatus.h"
#include "bench/AnnotationMarks.h"
#include "bench/ImageAndRays.h"
#include "bench/OpticalModel.h"
#include "bench/Rounding.h"
#include "records/BenchState.h"
#include "surface/Surface.h"
#include "texts/Phrases.h"

namespace {

constexpr double pixelsPerMillimetre = 4.0;

// A length in pixels as the labels show millimetres: exact where a quarter is, else to tenths.
std::string exactMillimetres(double pixels) { return spokenNumber(numberToText(pixels / pixelsPerMillimetre)); }

std::string tenthMillimetres(double pixels)
{
    return spokenNumber(numberToText(roundHalfEven(10.0 * pixels / pixelsPerMillimetre) / 10.0));
}

using Blank = std::pair<std::string_view, std::string>;

// The phrase with each "{name}" replaced by its value; a name without a value stays.
template <std::size_t count>
std::string filled(Phrase phrase, const std::array<Blank, count>& blanks)
{
    std::string text = spokenText(phrase);
    for (const auto& [name, value] : blanks) {
        const std::string marker = "{" + std::string(name) + "}";
        for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + value.size()))
            text.replace(at, marker.size(), value);
    }
    return text;
}

constexpr std::array<Phrase, 3> imageSentence{Phrase::sceneImageSmaller, Phrase::sceneImageSame,
                                              Phrase::sceneImageLarger};
constexpr std::array<Phrase, 3> sizeNews{Phrase::sceneNowSmaller, Phrase::sceneNowSame,
                                         Phrase::sceneNowLarger};

void addSentence(std::string& text, const std::string& sentence)
{
    if (sentence.empty()) return;
    if (!text.empty()) text += ' ';
    text += sentence;
}

}  // namespace

SceneFacts sceneFacts()
{
    SceneFacts facts;
    facts.size = bench.imageHeight < bench.objectHeight    ? ImageSize::smaller
                 : bench.imageHeight == bench.objectHeight ? ImageSize::same
                                                           : ImageSize::larger;
    facts.focalRayDashed = principalRays()[1].afterLensStyle != solidStyle;
    return facts;
}

std::string sceneText()
{
    const MeasuredValues values = measuredValues();
    const SceneFacts facts = sceneFacts();
    const std::string rim = tenthMillimetres(bench.lensHeight / 2.0);
    const int tenthsApart = roundHalfEven(10.0 * bench.objectHeight / pixelsPerMillimetre)
                            - roundHalfEven(10.0 * bench.imageHeight / pixelsPerMillimetre);
    const std::string apart = spokenNumber(numberToText((tenthsApart < 0 ? -tenthsApart : tenthsApart) / 10.0));
    const PrincipalRay third = principalRays()[2];

    std::string text;
    addSentence(text, filled(Phrase::scenePlaces,
                             std::array<Blank, 5>{{{"lens", exactMillimetres(bench.lensX)},
                                                   {"G", spokenNumber(values.objectHeight)},
                                                   {"g", spokenNumber(values.objectDistance)},
                                                   {"f", spokenNumber(values.focalLength)},
                                                   {"b", spokenNumber(values.imageDistance)}}}));
    addSentence(text, filled(imageSentence[static_cast<std::size_t>(facts.size)],
                             std::array<Blank, 2>{{{"d", apart}, {"B", spokenNumber(values.imageHeight)}}}));
    addSentence(text, filled(Phrase::sceneRays,
                             std::array<Blank, 2>{{{"h", tenthMillimetres(focalRayDepth(bench.objectHeight,
                                                                                        bench.focalLength,
                                                                                        bench.objectDistance))},
                                                   {"t", exactMillimetres(bench.axisY - third.lensY)}}}));
    addSentence(text, filled(facts.focalRayDashed ? Phrase::sceneFocalOutside : Phrase::sceneFocalInside,
                             std::array<Blank, 1>{{{"rim", rim}}}));
    return text;
}

std::string sceneNews(const SceneFacts& before, const SceneFacts& now)
{
    std::string text;
    if (before.size != now.size) addSentence(text, spokenText(sizeNews[static_cast<std::size_t>(now.size)]));
    if (before.focalRayDashed != now.focalRayDashed)
        addSentence(text, spokenText(now.focalRayDashed ? Phrase::sceneNowDashed : Phrase::sceneNowSolid));
    return text;
}
