// The interaction loop. Each pass reads one key string and one mouse state, applies the
// keyboard command, the keyboard route over the panel (KeyboardRoute.h) and the panel control
// under the pointer, and composes a new frame when the pass may have changed the bench.
// `bench.lastKey` doubles as the redraw flag: an acting panel control overwrites the key with
// the token "1", and any non-empty value at the end of a pass composes a frame.
#include "app/InteractionLoop.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "app/BenchDrag.h"
#include "app/Frame.h"
#include "app/KeyboardRoute.h"
#include "app/Notices.h"
#include "app/ObjectLimits.h"
#include "app/PanelHit.h"
#include "furniture/HelpCard.h"
#include "furniture/InfoCard.h"
#include "records/Appearance.h"
#include "records/BenchState.h"
#include "surface/Surface.h"

namespace {

constexpr char redrawToken = '1';
// The window's close button arrives as this key string; it ends the program like "e".
constexpr std::string_view closeKey = "\xFF" "k";
constexpr std::array<std::string_view, 2> quitKeys{"e", closeKey};

constexpr int clickMask = 1;  // the left button held alone
constexpr int objectStepPx = 4;
// Leftward moves act only while objectX is above this; a step of 4 after a step of 2 ends
// at -542, the leftmost position.
constexpr int leftmostObjectX = -540;

// Moving the object right or lengthening the focal length keeps the object more than the
// focal length (and so g >= f + 2) from the lens; in the magnifier mode only the object's step
// is bound, by 2 px from the lens.
bool objectClearOfFocus()
{
    return bench.objectX < bench.lensX - bench.focalLength - 4;
}

bool objectStepFits() { return bench.objectX < nearestObjectX() - 2; }

bool focalStepFits() { return bench.focalLength < 180 && (bench.magnifier || objectClearOfFocus()); }

struct KeyCommand {
    std::string_view key;
    bool (*acts)();
    void (*change)();
};

// Compared whole and byte by byte, in this order; at most one matches. Every other key
// string changes nothing and only causes a new frame.
constexpr std::array<KeyCommand, 8> keyCommands{{
    // Holds exactly while the object stands more than three focal lengths from the lens, or
    // inside the focal length (b < 0) in the magnifier mode, up to the nearest position.
    {"r",
     [] {
         return bench.objectX < bench.lensX - 2.0 * bench.imageDistance
                && bench.objectX + 2 <= nearestObjectX();
     },
     [] { bench.objectX += 2; }},
    {"l", [] { return bench.objectX > leftmostObjectX; }, [] { bench.objectX -= 2; }},
    {"g", [] { return bench.objectHeight < 200; }, [] { bench.objectHeight += 2; }},
    {"k", [] { return bench.objectHeight > 0; }, [] { bench.objectHeight -= 1; }},
    // The contrast mode on and off; the frame this key causes shows it.
    {"c", [] { return true; }, [] { appearance.contrast = !appearance.contrast; }},
    // The magnifier mode on and off, likewise.
    {"m", [] { return true; }, [] { chooseMagnifier(!magnifierChosen()); }},
    // The help card, said as it opens; F1 is 0xFF and its scan code 59.
    {"?", [] { return true; }, [] { tellHelpCard(); showHelpCard(); }},
    {"\xFF;", [] { return true; }, [] { tellHelpCard(); showHelpCard(); }},
}};

struct PanelCommand {
    PanelControl control;
    bool (*acts)();
    void (*action)();
    bool setsRedraw;  // false for "Ende" (never returns) and the info card (sets it itself)
    bool saysValuesUnmoved = false;  // a press that left the bench as it was says why, and the values
};

// One row per control; the clickable areas do not overlap, so a pointer means at most one.
constexpr std::array<PanelCommand, panelControlCount> panelCommands{{
    {objectLeftButton, [] { return bench.objectX > leftmostObjectX; },
     [] { bench.objectX -= objectStepPx; }, true},
    {objectRightButton, objectStepFits, [] { bench.objectX += objectStepPx; }, true},
    {sizeDownButton, [] { return bench.objectHeight > 28; }, [] { bench.objectHeight -= 4; },
     true},
    {sizeUpButton, [] { return bench.objectHeight < 140; }, [] { bench.objectHeight += 4; },
     true},
    {focalLeftButton, [] { return bench.focalLength > 66; }, [] { bench.focalLength -= 2; },
     true},
    {focalRightButton, focalStepFits, [] { bench.focalLength += 2; }, true},
    {startPositionButton, [] { return true; }, resetBench, true, true},
    {endButton, [] { return true; }, [] { endProcess(0); }, false},
    // Said as it opens: the card holds the program for its five seconds.
    {infoButton, [] { return true; }, [] { tellInfoCard(); showInfoCard(); }, false},
}};

void applyKeyCommand()
{
    for (const KeyCommand& command : keyCommands) {
        if (bench.lastKey != command.key) continue;
        if (command.acts())
            command.change();
        else if (!lastKeyRepeated())
            tellRefusedKey(command.key);
        return;
    }
}

const PanelCommand* commandOf(PanelControl control)
{
    for (const PanelCommand& command : panelCommands)
        if (command.control == control) return &command;
    return nullptr;
}

bool isQuitKey(std::string_view key)
{
    for (std::string_view quit : quitKeys)
        if (key == quit) return true;
    return false;
}

}  // namespace

bool panelControlActs(PanelControl control)
{
    const PanelCommand* command = commandOf(control);
    return command && command->acts();
}

void pressPanelControl(PanelControl control, bool repeated)
{
    const PanelCommand* command = commandOf(control);
    if (!command) return;
    if (!command->acts()) {
        if (!repeated) tellRefusedControl(control);
        return;
    }
    const auto settings = [] { return std::array{bench.objectX, bench.objectHeight, bench.focalLength}; };
    const auto before = settings();
    command->action();
    if (command->saysValuesUnmoved && !repeated && settings() == before) tellUnmovedControl(control);
    if (command->setsRedraw) bench.lastKey.assign(1, redrawToken);
}

bool runLoopPass()
{
    bench.lastKey = readKey();
    applyKeyCommand();
    applyKeyboardRoute();

    const MouseState mouse = pollMouse();
    bench.mouseX = mouse.x;
    bench.mouseY = mouse.y;
    bench.mouseButtons = mouse.buttons;
    // A button held from the pass before repeats its press: its refusal is told once.
    static PanelControl held = panelControlCount;
    const PanelControl heldBefore = held;
    held = panelControlCount;
    // A drag sets its figure's value from every poll and never pauses; a press that has not
    // moved yet is a click pass like any other.
    const bool dragging = followBenchDrag(mouse);
    if (!dragging && bench.mouseButtons == clickMask) {
        held = controlMeantBy(mouse.kind);
        pressPanelControl(held, held == heldBefore);
        // Also when nothing was hit: a held button repeats once per pass at this pace.
        timedWait(clickPauseMs);
    }

    if (!bench.lastKey.empty()) composeFrame();
    return isQuitKey(bench.lastKey);
}

void runInteractionLoop()
{
    while (!runLoopPass()) {
    }
}
