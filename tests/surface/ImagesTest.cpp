// grabImage and putImage: the image form, refusals, clipping and the transparent put.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "tests/support/HeadlessSurface.h"
#include "tests/surface/SurfaceArt.h"

namespace {

constexpr std::uint32_t black = 0xFF000000;
// Fills a buffer before a grab, so that a word still holding it was not written.
constexpr std::uint32_t untouched = 0xDEADBEEF;

using ImageTest = HeadlessSurface;

TEST_F(ImageTest, ImageFormPadsRowsToSixteenBytes)
{
    // Each row is rounded up to a multiple of four words and follows eight header words: width 1
    // takes 4 words a row, width 5 takes 8.
    EXPECT_EQ(imageWords(1, 1), 8u + 4u);
    EXPECT_EQ(imageWords(5, 2), 8u + 2 * 8u);
    EXPECT_EQ(imageWords(8, 15), 8u + 15 * 8u);
    // A stamp's buffer of (8 len + 1) * 15 words holds the grab of 8 len x 15 pixels.
    for (int len = 1; len <= 100; ++len) EXPECT_LE(imageWords(8 * len, 15), std::size_t(8 * len + 1) * 15);
}

TEST_F(ImageTest, GrabCopiesTheInclusiveRectangleAfterAHeader)
{
    // Each column has a colour of its own, 0xA15 at x = 10 up to 0xE15 at x = 14, so a shifted or
    // mirrored copy would show.
    for (int x = 10; x <= 14; ++x) drawLine(x, 20, x, 21, 0x00000100u * x + 21, plainLine, solidStyle, bothAbsolute);
    // The image needs 8 + 2 * 8 = 24 words; the other 16 show whether the grab writes past its
    // end.
    std::vector<std::uint32_t> image(40, untouched);
    // The second corner is (14 - 4, 21 - 1) = (10, 20), above and to the left of the first.
    grabImage(14, 21, -4, -1, secondRelative, image);  // corners in any order
    EXPECT_EQ(std::vector<std::uint32_t>(image.begin(), image.begin() + 8),
              (std::vector<std::uint32_t>{5, 2, 32, 0, 0, 0, 0, 0}));
    for (int row = 0; row < 2; ++row) {
        for (int x = 0; x < 5; ++x) EXPECT_EQ(image[8 + row * 8 + x], 0x00000100u * (10 + x) + 21);
        // The padding is written as zero, not left as it was in the buffer.
        for (int pad = 5; pad < 8; ++pad) EXPECT_EQ(image[8 + row * 8 + pad], 0u);
    }
    EXPECT_EQ(image[24], untouched);
}

TEST_F(ImageTest, GrabCopiesNothingUnlessWhollyInsideAndRoomEnough)
{
    struct Case {
        float x1, y1, x2, y2;
        std::size_t words;
        bool copied;
    };
    // The three cases outside the window have room enough, so only their position can refuse them.
    // The last is wholly inside and needs 128 words but gets 127.
    const Case cases[] = {
        {0, 0, 799, 14, 8 + 800 * 15, true},   // 100 characters wide
        {0, 0, 807, 14, 8 + 808 * 15, false},  // 101 characters
        {-1, 0, 5, 5, 100, false},
        {790, 590, 799, 600, 200, false},
        {0, 0, 7, 14, 8 + 8 * 15 - 1, false},  // one word short
    };
    for (const Case& c : cases) {
        std::vector<std::uint32_t> image(c.words, untouched);
        grabImage(c.x1, c.y1, c.x2, c.y2, bothAbsolute, image);
        EXPECT_EQ(image[0] != untouched, c.copied) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
        // The copied case has a buffer of exactly the needed size and a width without padding, so
        // its last word is the last pixel. In refused cases both ends keep the marker, header
        // included.
        EXPECT_EQ(image.back() != untouched, c.copied);
    }
}

// A 3 x 2 image: magenta (whatever its alpha) is the key colour of the transparent put.
std::vector<std::uint32_t> keyedImage()
{
    // Each row has three pixels and one padding word. The third header word is 16 where a grab
    // writes 32, yet the puts below still take one 32-bit word a pixel.
    return {3, 2, 16, 0, 0, 0, 0, 0,
            0xFFFF00FF, 0xFF123456, 0x00FF00FF, 0,
            0x80654321, 0xFFFF00FE, 0x00000000, 0};
}

TEST_F(ImageTest, TransparentPutSkipsMagentaAndWritesAlphaZero)
{
    putImage(10, 10, keyedImage(), true);
    // Pixels that are written lose their alpha byte: 0xFF123456 becomes 0x00123456. 0xFFFF00FE
    // misses the key by one in blue and is drawn, and zero is a colour like others, not a gap.
    const std::uint32_t expected[2][3] = {{black, 0x00123456, black}, {0x00654321, 0x00FF00FE, 0x00000000}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(pagePixel(0, 10 + x, 10 + y), expected[y][x]) << x << "," << y;
}

TEST_F(ImageTest, OpaquePutCopiesExactly)
{
    putImage(10, 10, keyedImage(), false);
    const std::uint32_t expected[2][3] = {{0xFFFF00FF, 0xFF123456, 0x00FF00FF}, {0x80654321, 0xFFFF00FE, 0x00000000}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(pagePixel(0, 10 + x, 10 + y), expected[y][x]) << x << "," << y;
    // The padding word of the row must not reach the page as a fourth column.
    EXPECT_EQ(pagePixel(0, 13, 10), black);
}

TEST_F(ImageTest, PutIsClippedToTheWindow)
{
    // Two columns and one row fall off the window, so only the image's last pixel, 0x00000000,
    // lands, at (0, 0).
    putImage(-2, -1, keyedImage(), false);
    EXPECT_EQ(pagePixel(0, 0, 0), 0x00000000u);
    EXPECT_EQ(pagePixel(0, 1, 0), black);
    putImage(798, 599, keyedImage(), false);
    EXPECT_EQ(pagePixel(0, 798, 599), 0xFFFF00FFu);
    EXPECT_EQ(pagePixel(0, 799, 599), 0xFF123456u);
    putImage(800, 0, keyedImage(), false);
    putImage(0, -2, keyedImage(), false);
    // One pixel came from the first put and two from the second; the last two puts lie just
    // outside, at the right and at the top.
    EXPECT_EQ(countPixels(0, black), 800 * 600 - 3);
}

TEST_F(ImageTest, PutAtTheEndsOfTheIntRangeStaysClipped)
{
    // Far corners of int's range: the offsets into the image must not overflow, and only a
    // corner that reaches the window is drawn.
    const int far[] = {INT_MIN, INT_MIN + 1, -2147483000, INT_MAX - 1, INT_MAX};
    for (int x : far)
        for (int y : far) putImage(x, y, keyedImage(), false);
    // One coordinate is now inside the window, so the far one alone has to keep the image off the
    // page.
    for (int v : far) {
        putImage(v, 0, keyedImage(), false);
        putImage(0, v, keyedImage(), false);
    }
    EXPECT_EQ(countPixels(0, black), 800 * 600);
}

TEST_F(ImageTest, ImagesWithoutAHeaderOrTooShortPutNothing)
{
    std::vector<std::uint32_t> empty(64, 0);
    putImage(0, 0, empty, false);
    std::vector<std::uint32_t> truncated = keyedImage();
    // Thirteen words hold the header, the first row and one pixel of the second, where 16 are
    // needed. The whole image is refused, not just the row that is cut short.
    truncated.resize(13);
    putImage(0, 0, truncated, false);
    EXPECT_EQ(countPixels(0, black), 800 * 600);
}

TEST_F(ImageTest, GrabAndPutRoundTrip)
{
    drawCircle(20, 20, 10, 0xFF00E600, 0, 0, wholeEllipseEnd, true, pointAbsolute);
    std::vector<std::uint32_t> image(imageWords(21, 21));
    // Radius 10 about (20, 20) spans 10..30 on both axes, hence 21 x 21 pixels and a second corner
    // 20 further on.
    grabImage(10, 10, 20, 20, secondRelative, image);
    // The put then lands on page 1 and leaves the circle on page 0 for the comparison.
    setPages(1, 0);
    putImage(300, 200, image, false);
    // Equal counts over the whole pages rule out stray pixels outside the square that is compared
    // next.
    EXPECT_EQ(countPixels(1, 0xFF00E600), countPixels(0, 0xFF00E600));
    EXPECT_EQ(art(1, 300, 200, 21, 21, 0xFF00E600), art(0, 10, 10, 21, 21, 0xFF00E600));
}

}  // namespace
