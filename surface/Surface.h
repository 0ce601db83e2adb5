// The graphics surface: one window, four pages of 0xAARRGGBB pixels, drawing primitives,
// text in the 8 x 16 code page 437 font, keys, mouse, timed waits and number texts.
//
// One surface per process, reached through these plain operations. Everything here is
// platform-free; the window, its events and the clock come from a Backend (Backend.h)
// that is attached before openSurface.
//
// Coordinates are window pixels, x right, y down, origin top left. Callers hand points
// over as floats; the surface rounds them half away from zero and clips every primitive
// to the window. Colours are stored unchanged, alpha included, and never blended.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

class Backend;

// How the points of a call are given. The second (or only) point of every drawing call
// becomes the last point, kept as an unrounded float pair; (0, 0) before the first call.
enum CoordMode : int {
    bothAbsolute = 0,      // both points absolute
    secondRelative = 1,    // second point relative to the first
    bothRelative = 3,      // first relative to the last point, second relative to the first
    pointAbsolute = 4,     // the one point absolute
    pointRelative = 5,     // the one point relative to the last point
};

enum LineKind : int {
    plainLine = 0,
    boxOutline = 1,
    filledBox = 2,  // corners in any order, both inclusive
};

// 16-bit line styles: bit 15 styles the first pixel drawn, then each lower bit the next
// pixel, wrapping from bit 0 to bit 15; the cycle restarts with every call.
inline constexpr std::uint16_t solidStyle = 0xFFFF;
inline constexpr std::uint16_t dashDotStyle = 0x047F;  // 5 off, 1 on, 3 off, 7 on

// An end angle of exactly this value with start angle 0 asks drawCircle for the whole
// ellipse instead of an arc.
inline constexpr float wholeEllipseEnd = 6.283186f;

// --- window and pages ------------------------------------------------------------------

// The backend that provides window, events and clock. Not owned; must outlive the surface.
void attachBackend(Backend* backend);
// The program's name, from which the window title is made (file name less extension).
void setProgramName(std::string_view path);

// Opens the window and creates pageCount pages of width x height, all 0xFF000000. Resets
// every other piece of surface state (pages, colours, cursor, last point, key buffer).
// Work and visible page are both 0. A window that cannot be opened ends the process with
// a one-line message on stderr and status 1.
void openSurface(int width, int height, int bitsPerPixel, int pageCount);
// Drawing, text and grabs act on the work page; the visible page is the one shown.
void setPages(int workPage, int visiblePage);
void copyPage(int sourcePage, int targetPage);

// --- primitives (on the work page) ---------------------------------------------------------

// kind: LineKind. Lines run by Bresenham; a line whose second point lies off the window is
// drawn from where it leaves the window back towards the first point.
void drawLine(float x1, float y1, float x2, float y2, std::uint32_t colour, int kind,
              std::uint16_t style, int mode);
// A whole ellipse (start 0, end wholeEllipseEnd) or an arc from start to end in radians,
// counter-clockwise as seen on the screen. aspect 0 means 1; mode pointAbsolute or
// pointRelative for the centre. fill applies to the whole ellipse only.
void drawCircle(float x, float y, float radius, std::uint32_t colour, float aspect,
                float start, float end, bool fill, int mode);
// 4-connected fill through every pixel unequal to borderColour (full 32-bit compare).
// Nothing happens when the seed lies off the window or has the border colour.
void floodFill(float x, float y, std::uint32_t fillColour, std::uint32_t borderColour, int mode);

// Image form: a 32-byte header (imageHeaderWords words: width, height, row pitch in bytes,
// then zeros), then `height` rows of `width` pixels, each row padded to a multiple of 16 bytes.
inline constexpr int imageHeaderWords = 8;
// Words an image of width x height needs.
std::size_t imageWords(int width, int height);
// Copies the inclusive rectangle of the work page into image; copies nothing unless the
// rectangle lies wholly inside the window, or when image is too small for it.
void grabImage(float x1, float y1, float x2, float y2, int mode, std::span<std::uint32_t> image);
// Puts image with its top left at (x, y) on the work page, clipped. transparent: pixels
// whose low 24 bits are 0xFF00FF are skipped and all others written with alpha 0x00;
// otherwise every pixel is copied exactly. An image with no header (all zero) puts nothing.
void putImage(int x, int y, std::span<const std::uint32_t> image, bool transparent);

// --- text (on the work page) ------------------------------------------------------------

inline constexpr int textColumns = 100;
inline constexpr int textRows = 37;

void setTextColours(std::uint32_t foreground, std::uint32_t background);
// row 1..37, column 1..100; anything else leaves the cursor where it is.
void moveTextCursor(int row, int column);
// One opaque 8 x 16 cell per byte at the cursor; control bytes 7, 8, 9, 10, 13 act; wraps
// past column 100 and scrolls the page's text rows up past row 37.
void printText(std::string_view text, bool newLine);
// The same for code points (the other languages' texts, already in the order they stand on
// screen): each one cell in its glyph; code points below 0x20 act as the bytes do, and one
// the font cannot show takes a blank cell.
void printText(std::u16string_view text, bool newLine);

// --- input, timing, end -----------------------------------------------------------------

// What the pointer is. A finger or a pen is less precise than a mouse: a press of one near a
// control counts for that control (the interaction loop's touch help).
enum class PointerKind : int { mouse = 0, touch = 1, pen = 2 };

struct MouseState {
    int x;
    int y;
    int wheel;
    int buttons;  // 1 left, 2 right, 4 middle, summed
    int clip;
    PointerKind kind = PointerKind::mouse;  // of the last press or movement
    bool pressed = false;  // a button went down since the poll before (else held, or none)
};

// The next key string: empty when none waits; one code page 437 byte for a character;
// 0xFF and a scan-code byte for a special key; 0xFF, 'k' for the window's close button.
std::string readKey();
// Whether the key string readKey gave last was the platform's auto-repeat of a held key.
bool lastKeyRepeated();
// A key string and whether the platform marked it as the auto-repeat of a held key.
struct ArrivedKey {
    std::string key;
    bool repeat = false;
};
// Like readKey, but takes only the keys that have already arrived: it never waits for the
// window's events, so a polling wait can look at the key buffer without stretching itself.
ArrivedKey readArrivedKey();
// Puts a key taken by readArrivedKey back in front of the key buffer, with its repeat mark:
// the next readKey gives it, and until then the window's polls know that a key waits.
void unreadKey(ArrivedKey key);
// The last pointer state; all fields -1 while the window is inactive or the pointer outside.
MouseState pollMouse();
// Waits ms milliseconds. From 100 ms on it waits in 50 ms slices while more than 50 ms
// remain and returns before a slice once a key was pressed since the last readKey or check;
// the key stays queued. The auto-repeat of a held key is no press, and mouse events never
// end a wait.
void timedWait(int milliseconds);
// Closes the window and ends the process with code.
[[noreturn]] void endProcess(int code);

// Fixed-notation decimal text, no trailing zeros or point, no leading blank:
// 7 significant digits for float, 15 for double.
std::string numberToText(float value);
std::string numberToText(double value);

// The pixel coordinate a float coordinate lands on: rounded half away from zero, as every
// primitive rounds the points it receives.
int pixelCoordinate(float value);

// --- read-back, for backends and tests ---------------------------------------------------

int surfaceWidth();
int surfaceHeight();
int workPage();
int visiblePage();
std::span<const std::uint32_t> pagePixels(int page);
std::uint32_t pagePixel(int page, int x, int y);  // 0 off the page
struct LastPoint {
    float x;
    float y;
};
LastPoint lastPoint();
// column is 101 right after a byte was printed into column 100: the row is full, and the
// next printed byte goes to column 1 of the next row (a line end goes there without it).
struct TextCursor {
    int row;
    int column;
};
TextCursor textCursor();
