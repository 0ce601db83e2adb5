// floodFill: 4-connected scanline fill on an explicit stack, bounded by one exact colour.
#include <vector>

#include "surface/Raster.h"

namespace {

using raster::Canvas;
using raster::Point;

// Fills through every pixel unequal to the border colour. A visited mark, not the fill
// colour, says what is done, so a fill colour met on the way neither stops nor loops it.
class ScanlineFill {
public:
    ScanlineFill(const Canvas& canvas, std::uint32_t fill, std::uint32_t border)
        : canvas_(canvas), fill_(fill), border_(border),
          visited_(static_cast<std::size_t>(canvas.width) * canvas.height, false)
    {
    }

    void run(Point seed)
    {
        pending_.push_back(seed);
        while (!pending_.empty()) {
            Point p = pending_.back();
            pending_.pop_back();
            if (open(p.x, p.y)) fillSpan(p);
        }
    }

private:
    bool open(int x, int y) const
    {
        return !visited_[index(x, y)] && canvas_.at(x, y) != border_;
    }
    std::size_t index(int x, int y) const { return static_cast<std::size_t>(y) * canvas_.width + x; }

    void fillSpan(Point p)
    {
        int left = p.x;
        int right = p.x;
        while (left > 0 && open(left - 1, p.y)) --left;
        while (right < canvas_.width - 1 && open(right + 1, p.y)) ++right;
        for (int x = left; x <= right; ++x) {
            visited_[index(x, p.y)] = true;
            canvas_.at(x, p.y) = fill_;
        }
        if (p.y > 0) queueRow(left, right, p.y - 1);
        if (p.y < canvas_.height - 1) queueRow(left, right, p.y + 1);
    }

    // One seed per run of open pixels in the row next to a filled span.
    void queueRow(int left, int right, int y)
    {
        bool inRun = false;
        for (int x = left; x <= right; ++x) {
            bool isOpen = open(x, y);
            if (isOpen && !inRun) pending_.push_back({x, y});
            inRun = isOpen;
        }
    }

    const Canvas& canvas_;
    std::uint32_t fill_;
    std::uint32_t border_;
    std::vector<bool> visited_;
    std::vector<Point> pending_;
};

}  // namespace

void floodFill(float x, float y, std::uint32_t fillColour, std::uint32_t borderColour, int mode)
{
    Point seed = raster::takePoint(x, y, mode);
    Canvas canvas = raster::workCanvas();
    if (!canvas.contains(seed.x, seed.y) || canvas.at(seed.x, seed.y) == borderColour) return;
    ScanlineFill(canvas, fillColour, borderColour).run(seed);
}
