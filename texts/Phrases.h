// Every text the program shows or says, by name, with its German source and the room a
// translation has. The translators' template (po/optikbank.pot) is made from this table, so
// a text added here reaches every catalogue.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "texts/Language.h"

enum class Phrase : int {
    // On the picture, in the font's cells.
    heading,
    objectCaption,
    focalCaption,
    endButton,
    startButton,
    worksheetTask1,
    worksheetTask2,
    worksheetSymbols,
    cardTitle,
    cardText,
    cardQuestions,
    helpTitle,
    helpKeys,
    noImageDistance,
    noImageHeight,
    // Said by screen readers: the controls in the panel layout table's order, the values in
    // the order a teacher reads them out, the picture.
    nameObjectLeft,
    nameObjectRight,
    nameSizeDown,
    nameSizeUp,
    nameFocalDown,
    nameFocalUp,
    nameEnd,
    nameInfo,
    nameStart,
    nameMagnifier,
    valueObjectDistance,
    valueImageDistance,
    valueObjectHeight,
    valueImageHeight,
    valueFocalLength,
    valueNoImage,
    pictureName,
    worksheetName,
    // The scene in words: what the picture shows, with its values filled in where a name
    // stands in braces ("{g}"), and what changed in it.
    sceneName,
    scenePlaces,
    sceneImageSmaller,
    sceneImageSame,
    sceneImageLarger,
    sceneRays,
    sceneFocalInside,
    sceneFocalOutside,
    sceneNowSmaller,
    sceneNowSame,
    sceneNowLarger,
    sceneNowDashed,
    sceneNowSolid,
    // The same for an object in F (no image) and inside the focal length (a virtual image).
    scenePlacesNone,
    sceneRaysNone,
    scenePlacesVirtual,
    sceneImageVirtual,
    sceneRaysVirtual,
    sceneFocalInsideAbove,
    sceneFocalOutsideAbove,
    sceneNowNone,
    sceneNowVirtual,
    sceneNowReal,
    // Why a press changed nothing, said by the program and by the browser page. Then the page
    // around the picture: from the fullscreen control on the texts are read outside the
    // program (the page, menus, software centres) straight from the catalogues: the program's
    // own tables leave them out, so that spokenText gives them in German.
    refusedObjectLeft,
    refusedObjectRight,
    refusedSizeDown,
    refusedSizeUp,
    refusedStart,
    refusedFocalDown,
    refusedFocalUp,
    refusedKeyRight,
    fullscreenEnter,
    fullscreenLeave,
    languageMenu,
    contrastToggle,
    helpControl,
    endedTitle,
    endedRestart,
    failedTitle,
    failedReload,
    failedNoWasm,
    failedPolicy,
    failedUnreachable,
    failedDamaged,
    failedOther,
    failedNoScript,
    failedPageDamaged,
    failedSandboxed,
    pageDescription,
    pageLoading,
    // Desktop menus and software centres.
    desktopName,
    desktopGenericName,
    desktopComment,
    desktopKeywords,
    appstreamSummary,
    appstreamAbout,
    appstreamUse,
};
inline constexpr int phraseCount = static_cast<int>(Phrase::appstreamUse) + 1;

// A text's source. `german` is code page 437; lines are parted by '\n'. A translation may use
// at most `lines` lines of at most `cells` font cells each (0: spoken only, no bound).
struct PhraseSource {
    std::string_view key;     // the catalogues' context: "panel.heading"
    std::string_view german;
    int cells;
    int lines;
    std::string_view note;    // for translators
    // A button's accessible name: the key of the caption the button shows, which the name must
    // contain as it stands (voice control users say what they see). The build checks it.
    std::string_view caption = {};
};

extern const std::array<PhraseSource, phraseCount> phraseSources;

const PhraseSource& phraseSource(Phrase phrase);

// A text for the picture in the run's language: German as code page 437 bytes, any other
// language as code points in the order they stand on screen (right-to-left texts reversed
// and joined), with '\n' between lines. Exactly one of the two is non-empty.
struct ShownText {
    std::string_view cp437;
    std::u16string_view visual;
};
ShownText shownText(Phrase phrase);

// A text as speech and assistive technology take it: UTF-8 in reading order.
std::string spokenText(Phrase phrase);

// A text in a given language, for tools and tests.
ShownText shownText(Phrase phrase, Language language);
std::string spokenText(Phrase phrase, Language language);
