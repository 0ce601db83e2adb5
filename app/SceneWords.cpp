/*
 * Turns the state of the bench into sentences, and the difference between two states into news.
 * The full description first settles which kind of image forms, because each kind has its own
 * phrases and its own set of usable numbers, then fills the phrases' named blanks and joins the
 * results with blanks between them. News works on two small fact records alone, so a caller can
 * keep an earlier record and compare it after the bench has moved on. The bench is only read here:
 * its object distance, image distance and image height must already belong to the same frame, or
 * the sentences contradict each other.
 */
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

// Must equal the scale in AnnotationMarks.cpp: the measured values arrive converted there, while
// the ray heights and the rim are converted here.
constexpr double pixelsPerMillimetre = 4.0;

// A length in pixels as the labels show millimetres: exact where a quarter is, else to tenths.
std::string exactMillimetres(double pixels) { return spokenNumber(numberToText(pixels / pixelsPerMillimetre)); }

std::string tenthMillimetres(double pixels)
{
    // Rounds to whole tenths with ties to even: 67 px is 167.5 tenths, becomes 168 and gives 16.8;
    // 65 px is 162.5, becomes 162 and gives 16.2.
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
        // The search resumes behind the inserted value, so a value is not searched again for its
        // own marker and the loop ends. A marker the phrase lacks is simply not found, so a
        // surplus blank does no harm.
        for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + value.size()))
            text.replace(at, marker.size(), value);
    }
    return text;
}

// Indexed by ImageSize, as is sizeNews: the order must stay smaller, same, larger.
constexpr std::array<Phrase, 3> imageSentence{Phrase::sceneImageSmaller, Phrase::sceneImageSame,
                                              Phrase::sceneImageLarger};
constexpr std::array<Phrase, 3> sizeNews{Phrase::sceneNowSmaller, Phrase::sceneNowSame,
                                         Phrase::sceneNowLarger};
// By ImageKind.
constexpr std::array<Phrase, 3> kindNews{Phrase::sceneNowReal, Phrase::sceneNowNone,
                                         Phrase::sceneNowVirtual};

void addSentence(std::string& text, const std::string& sentence)
{
    // An empty sentence must not leave a stray blank behind.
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
    // Row 1 is the focal ray. Taking its style from the ray table keeps the words in step with the
    // drawing, including the rule that a ray exactly at the rim counts as outside. With the object
    // in F that row is solid, so this is false there.
    facts.focalRayDashed = principalRays()[1].afterLensStyle != solidStyle;
    facts.kind = imageKind(bench.objectDistance, bench.focalLength);
    return facts;
}

namespace {

// The object in F: where it stands, and the rays that never meet.
std::string noImageText(const MeasuredValues& values)
{
    std::string text;
    addSentence(text, filled(Phrase::scenePlacesNone,
                             std::array<Blank, 4>{{{"lens", exactMillimetres(bench.lensX)},
                                                   {"G", spokenNumber(values.objectHeight)},
                                                   {"g", spokenNumber(values.objectDistance)},
                                                   {"f", spokenNumber(values.focalLength)}}}));
    // Row 2 meets the lens plane 27 px above the axis, so t is 6.75 mm; tenths would lose the last
    // digit.
    addSentence(text, filled(Phrase::sceneRaysNone,
                             std::array<Blank, 1>{{{"t", exactMillimetres(bench.axisY - principalRays()[2].lensY)}}}));
    return text;
}

// The object inside the focal length: the magnifying glass's virtual, upright, enlarged image.
std::string virtualImageText(const MeasuredValues& values)
{
    // b is negative, counted to the right: the sentence says how far left of the lens.
    const std::string distance = values.imageDistance.substr(values.imageDistance.front() == '-' ? 1 : 0);
    // Each height is rounded before subtracting, so that the difference fits the rounded heights:
    // 30 px and 67 px give 75 and 168 tenths, hence 9.3 mm, where rounding the 37 px difference
    // would give 9.2. A virtual image is the larger one, so no sign needs removing.
    const int tenthsApart = roundHalfEven(10.0 * bench.imageHeight / pixelsPerMillimetre)
                            - roundHalfEven(10.0 * bench.objectHeight / pixelsPerMillimetre);
    // Depth counts downwards from the axis and is negative for a virtual image; the sentence gets
    // -h, the height above the axis.
    const double h = focalRayDepth(bench.objectHeight, bench.focalLength, bench.objectDistance);
    const bool dashed = principalRays()[1].afterLensStyle != solidStyle;
    std::string text;
    addSentence(text, filled(Phrase::scenePlacesVirtual,
                             std::array<Blank, 5>{{{"lens", exactMillimetres(bench.lensX)},
                                                   {"G", spokenNumber(values.objectHeight)},
                                                   {"g", spokenNumber(values.objectDistance)},
                                                   {"f", spokenNumber(values.focalLength)},
                                                   {"b", spokenNumber(distance)}}}));
    addSentence(text, filled(Phrase::sceneImageVirtual,
                             std::array<Blank, 2>{{{"d", spokenNumber(numberToText(tenthsApart / 10.0))},
                                                   {"B", spokenNumber(values.imageHeight)}}}));
    addSentence(text, filled(Phrase::sceneRaysVirtual,
                             std::array<Blank, 2>{{{"h", tenthMillimetres(-h)},
                                                   {"t", exactMillimetres(bench.axisY - principalRays()[2].lensY)}}}));
    addSentence(text, filled(dashed ? Phrase::sceneFocalOutsideAbove : Phrase::sceneFocalInsideAbove,
                             std::array<Blank, 1>{{{"rim", tenthMillimetres(bench.lensHeight / 2.0)}}}));
    return text;
}

}  // namespace

std::string sceneText()
{
    const MeasuredValues values = measuredValues();
    // Only a real image goes on below. Without an image the texts of b and B are empty, and for a
    // virtual one b and the focal ray's depth are negative.
    switch (imageKind(bench.objectDistance, bench.focalLength)) {
    case ImageKind::none: return noImageText(values);
    case ImageKind::virtualImage: return virtualImageText(values);
    case ImageKind::real: break;
    }
    const SceneFacts facts = sceneFacts();
    const std::string rim = tenthMillimetres(bench.lensHeight / 2.0);
    // Rounded separately as for a virtual image, but a real image may be smaller or larger, so the
    // sign is dropped and the phrase chosen by size tells the direction: 80 px against 67 px is
    // 200 - 168 = 32 tenths, spoken as 3.2.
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

// Equal records give an empty text. A size change is told only while the image stays real, and a
// change of kind replaces it. Moving into F can turn the dashed flag off without news, whereas
// leaving F with a dashed ray is reported after the new kind.
std::string sceneNews(const SceneFacts& before, const SceneFacts& now)
{
    std::string text;
    // Past F the image changes its kind: that news says it all about its size.
    if (before.kind != now.kind) {
        addSentence(text, spokenText(kindNews[static_cast<std::size_t>(now.kind)]));
    } else if (before.size != now.size && now.kind == ImageKind::real)
        addSentence(text, spokenText(sizeNews[static_cast<std::size_t>(now.size)]));
    // With the object in F the ray through F meets no lens: nothing to say of its style.
    if (before.focalRayDashed != now.focalRayDashed && now.kind != ImageKind::none)
        addSentence(text, spokenText(now.focalRayDashed ? Phrase::sceneNowDashed : Phrase::sceneNowSolid));
    return text;
}
