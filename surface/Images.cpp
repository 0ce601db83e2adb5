// grabImage and putImage: rectangles of the work page in the surface's image form
// (header of imageHeaderWords words: width, height, row pitch in bytes; rows padded to
// 16 bytes).
#include <climits>

#include "surface/Raster.h"

namespace {

using raster::Canvas;
using raster::Point;
using raster::Rect;

constexpr std::uint32_t keyColour = 0x00FF00FF;
constexpr std::uint32_t rgbMask = 0x00FFFFFF;

std::size_t pitchWords(int width) { return (static_cast<std::size_t>(width) + 3) / 4 * 4; }

struct ImageHeader {
    int width;
    int height;
    std::size_t pitch;  // words
};

// The header of a well-formed image that fits its span, or false.
bool readHeader(std::span<const std::uint32_t> image, ImageHeader& header)
{
    if (image.size() < imageHeaderWords) return false;
    std::uint32_t width = image[0];
    std::uint32_t height = image[1];
    std::uint32_t pitchBytes = image[2];
    if (width == 0 || height == 0 || width > 1u << 20 || height > 1u << 20) return false;
    if (pitchBytes % 4 != 0 || pitchBytes / 4 < width) return false;
    header = {static_cast<int>(width), static_cast<int>(height), pitchBytes / 4};
    return image.size() - imageHeaderWords >= header.pitch * header.height;
}

}  // namespace

std::size_t imageWords(int width, int height)
{
    if (width <= 0 || height <= 0) return imageHeaderWords;
    return imageHeaderWords + pitchWords(width) * static_cast<std::size_t>(height);
}

void grabImage(float x1, float y1, float x2, float y2, int mode, std::span<std::uint32_t> image)
{
    raster::PointPair points = raster::takePointPair(x1, y1, x2, y2, mode);
    Canvas canvas = raster::workCanvas();
    Rect box = raster::rectBetween(points.first, points.second);
    if (!canvas.pixels || !canvas.bounds().containsRect(box)) return;
    int width = box.right - box.left + 1;
    int height = box.bottom - box.top + 1;
    if (image.size() < imageWords(width, height)) return;

    std::fill(image.begin(), image.begin() + imageHeaderWords, 0u);
    image[0] = static_cast<std::uint32_t>(width);
    image[1] = static_cast<std::uint32_t>(height);
    image[2] = static_cast<std::uint32_t>(pitchWords(width) * 4);
    std::uint32_t* row = image.data() + imageHeaderWords;
    for (int y = box.top; y <= box.bottom; ++y, row += pitchWords(width)) {
        std::copy(&canvas.at(box.left, y), &canvas.at(box.right, y) + 1, row);
        std::fill(row + width, row + pitchWords(width), 0u);
    }
}

void putImage(int x, int y, std::span<const std::uint32_t> image, bool transparent)
{
    raster::takePoint(static_cast<float>(x), static_cast<float>(y), pointAbsolute);
    Canvas canvas = raster::workCanvas();
    ImageHeader header;
    if (!canvas.pixels || !readHeader(image, header)) return;
    auto farEdge = [](int from, int size) {
        return static_cast<int>(std::min<long long>(static_cast<long long>(from) + size - 1, INT_MAX));
    };
    Rect placed{x, y, farEdge(x, header.width), farEdge(y, header.height)};
    Rect visible = placed.intersect(canvas.bounds());
    // Nothing visible: no offset into the image may even be formed (it could lie gigabytes
    // past it).
    if (visible.empty()) return;
    const auto columns = static_cast<std::size_t>(visible.right - visible.left + 1);
    for (int py = visible.top; py <= visible.bottom; ++py) {
        // Offsets in 64 bits: x and y may lie anywhere in int's range, far left of the window.
        auto rowOffset = static_cast<std::size_t>(static_cast<long long>(py) - y);
        auto columnOffset = static_cast<std::size_t>(static_cast<long long>(visible.left) - x);
        // A checked view of the row's visible part: checked builds stop on any offset
        // outside the image.
        std::span<const std::uint32_t> row =
            image.subspan(imageHeaderWords + rowOffset * header.pitch + columnOffset, columns);
        std::uint32_t* target = &canvas.at(visible.left, py);
        for (std::uint32_t source : row) {
            if (!transparent)
                *target = source;
            else if ((source & rgbMask) != keyColour)
                *target = source & rgbMask;
            ++target;
        }
    }
}
