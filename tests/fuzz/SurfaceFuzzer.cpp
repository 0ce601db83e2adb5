// Fuzz target: the graphics surface's operations with arbitrary arguments, meant to run
// under AddressSanitizer and UndefinedBehaviorSanitizer. Each input opens a surface of its
// own size (empty, tiny, or larger than the window) and then calls the primitives, text
// output, page operations, the key buffer and the number texts with any values: NaN,
// infinities, huge and negative numbers, every kind, style and coordinate mode. Beyond
// the sanitizers it checks what must hold whatever the arguments.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "platform/headless/HeadlessBackend.h"
#include "surface/Surface.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

constexpr int mostOperations = 64;

int anyMode(FuzzInput& in) { return in.byte() % 4 == 0 ? in.anyInt() : in.byte() % 7; }

void checkState(const char* after)
{
    const TextCursor cursor = textCursor();
    if (cursor.row < 1 || cursor.row > textRows || cursor.column < 1 || cursor.column > textColumns + 1)
        fuzzFailure(std::string("text cursor out of the grid after ") + after);
    const std::size_t pixels = static_cast<std::size_t>(surfaceWidth()) * surfaceHeight();
    if (pagePixels(workPage()).size() != pixels || pagePixels(visiblePage()).size() != pixels)
        fuzzFailure(std::string("work or visible page lost after ") + after);
}

// The text of a finite value must read back as the value to its digits.
void checkNumberText(const std::string& text, double value, double precision)
{
    if (text.empty() || text.front() == ' ' || text.back() == '.')
        fuzzFailure("number text \"" + text + "\" is empty, blank-led or ends in a point");
    if (!std::isfinite(value)) return;
    const bool exponent = text.find('E') != std::string::npos;
    if (!exponent && text.find('.') != std::string::npos && text.back() == '0')
        fuzzFailure("number text \"" + text + "\" keeps a trailing zero");
    const double back = std::strtod(text.c_str(), nullptr);
    const double tolerance = std::max(std::fabs(value) * precision, 0.0);
    if (!(std::fabs(back - value) <= tolerance))
        fuzzFailure("number text \"" + text + "\" does not read back as " + std::to_string(value));
}

// The newest fifteen keys, oldest first, are what readKey gives back.
void keyRound(FuzzInput& in, HeadlessBackend& backend)
{
    const int count = in.byte() % 40;
    std::deque<std::string> expected;
    for (int i = 0; i < count; ++i) {
        std::string key = in.text(2);
        if (key.empty()) key = "x";
        backend.typeKey(key, backend.milliseconds());
        expected.push_back(key);
        if (expected.size() > 15) expected.pop_front();
    }
    readKey();  // the keys arrive with this poll; the first one is read
    if (!expected.empty()) expected.pop_front();
    for (const std::string& key : expected)
        if (readKey() != key) fuzzFailure("the key buffer lost or reordered a key");
    if (!readKey().empty()) fuzzFailure("the key buffer gave more keys than were typed");
}

void imageRound(FuzzInput& in)
{
    const float x1 = in.anyFloat(), y1 = in.anyFloat(), x2 = in.anyFloat(), y2 = in.anyFloat();
    const int mode = anyMode(in);
    // Sometimes exactly big enough, sometimes too small, sometimes ample.
    const int w = std::abs(static_cast<int>(in.int8())), h = std::abs(static_cast<int>(in.int8()));
    std::size_t words = imageWords(w, h);
    if (in.flag()) words = in.uint16();
    std::vector<std::uint32_t> image(words, 0);
    grabImage(x1, y1, x2, y2, mode, image);
    const int x = in.anyInt(), y = in.anyInt();
    putImage(x, y, image, in.flag());
}

void madeUpImage(FuzzInput& in)
{
    std::vector<std::uint32_t> image(in.byte() % 64, 0);
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = i < 3 && in.flag() ? in.byte() * 4u : in.uint32();
    const int x = in.anyInt(), y = in.anyInt();
    putImage(x, y, image, in.flag());
}

const char* operate(FuzzInput& in, HeadlessBackend& backend)
{
    switch (in.byte() % 15) {
    case 0: {
        const int work = in.int8(), visible = in.int8();
        setPages(work, visible);
        return "setPages";
    }
    case 1: {
        const int source = in.int8(), target = in.int8();
        copyPage(source, target);
        return "copyPage";
    }
    case 2: {
        const float x1 = in.anyFloat(), y1 = in.anyFloat(), x2 = in.anyFloat(), y2 = in.anyFloat();
        const std::uint32_t colour = in.uint32();
        const int kind = in.flag() ? in.anyInt() : in.byte() % 3;
        const std::uint16_t style = in.uint16();
        drawLine(x1, y1, x2, y2, colour, kind, style, anyMode(in));
        return "drawLine";
    }
    case 3: {
        const float x = in.anyFloat(), y = in.anyFloat(), radius = in.anyFloat();
        const std::uint32_t colour = in.uint32();
        const float aspect = in.anyFloat();
        const bool whole = in.flag();
        const float start = whole ? 0.0f : in.anyFloat();
        const float end = whole ? wholeEllipseEnd : in.anyFloat();
        const bool fill = in.flag();
        drawCircle(x, y, radius, colour, aspect, start, end, fill, anyMode(in));
        return "drawCircle";
    }
    case 4: {
        const float x = in.anyFloat(), y = in.anyFloat();
        const std::uint32_t fill = in.uint32(), border = in.uint32();
        floodFill(x, y, fill, border, anyMode(in));
        return "floodFill";
    }
    case 5: imageRound(in); return "grabImage and putImage";
    case 6: madeUpImage(in); return "putImage";
    case 7: {
        const std::uint32_t foreground = in.uint32(), background = in.uint32();
        setTextColours(foreground, background);
        return "setTextColours";
    }
    case 8: {
        const int row = in.anyInt(), column = in.anyInt();
        moveTextCursor(row, column);
        return "moveTextCursor";
    }
    case 9: {
        const std::string text = in.text(300);
        printText(text, in.flag());
        return "printText";
    }
    case 10: {
        const float value = in.anyFloat();
        checkNumberText(numberToText(value), value, 1e-6);
        return "numberToText(float)";
    }
    case 11: {
        const double value = in.anyDouble();
        checkNumberText(numberToText(value), value, 6e-15);
        return "numberToText(double)";
    }
    case 12: {
        const float value = in.anyFloat();
        const int pixel = pixelCoordinate(value);
        if (std::isfinite(value) && std::fabs(value) < 1e9f
            && pixel != static_cast<int>(std::round(static_cast<double>(value))))
            fuzzFailure("pixelCoordinate does not round half away from zero");
        return "pixelCoordinate";
    }
    case 13: keyRound(in, backend); return "readKey";
    default:
        timedWait(in.int16());
        pollMouse();
        return "timedWait";
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput in(data, size);
    HeadlessBackend backend;
    attachBackend(&backend);
    // Mostly small pages, which keep runs fast; now and then the window's own size.
    const bool windowSized = in.byte() % 32 == 0;
    const int width = windowSized ? 800 : static_cast<int>(in.byte()) - 4;
    const int height = windowSized ? 600 : static_cast<int>(in.byte()) - 4;
    openSurface(width, height, 32, in.byte() % 6);
    for (int i = 0; i < mostOperations && !in.done(); ++i) checkState(operate(in, backend));
    attachBackend(nullptr);
    return 0;
}
