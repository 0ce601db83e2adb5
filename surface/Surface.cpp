// The surface record, the window and its pages: opening, page selection and copies, when
// the visible page is shown, and the read-back used by backends and tests.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "surface/Backend.h"
#include "surface/Raster.h"
#include "surface/SurfaceState.h"

namespace {

// Lives for the whole process; openSurface assigns over it in place, so references from
// surfaceState() stay valid across a reopening.
SurfaceState state;

// Before openSurface there are no pages, so every index fails and the page operations below do
// nothing.
bool validPage(int page) { return page >= 0 && page < static_cast<int>(state.pages.size()); }

// "dir/optikbank.exe" -> "optikbank"
std::string titleFromPath(std::string_view path)
{
    std::size_t slash = path.find_last_of("/\\");
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    std::size_t dot = name.find_last_of('.');
    // Only the last extension goes, "a.b.exe" giving "a.b"; a leading dot is kept, so ".exe" stays
    // whole.
    if (dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
    // A path ending in a separator, such as "dir/", leaves no name and takes the default.
    return name.empty() ? std::string("optikbank") : std::string(name);
}

}  // namespace

SurfaceState& surfaceState() { return state; }

void presentVisible()
{
    state.visibleDirty = false;
    if (state.backend && validPage(state.visible)) state.backend->present(state.pages[state.visible]);
}

void presentIfDirty()
{
    if (state.visibleDirty) presentVisible();
}

void attachBackend(Backend* backend) { state.backend = backend; }

void setProgramName(std::string_view path) { state.title = titleFromPath(path); }

void openSurface(int width, int height, int /*bitsPerPixel: always 32*/, int pageCount)
{
    Backend* backend = state.backend;
    std::string title = state.title;
    // Resets every field, which is why the backend and title set beforehand are saved above and
    // restored below.
    state = SurfaceState{};
    state.backend = backend;
    state.title = title;

    std::string why = "no window backend";
    if (!backend || !backend->open(width, height, title, why)) {
        std::fprintf(stderr, "%s: cannot open the window: %s\n", title.c_str(), why.c_str());
        if (backend) backend->end(1);
        std::exit(1);
    }
    // A negative size must become 0 here, or the conversion to size_t below would turn it into a
    // huge pixel count.
    state.width = std::max(width, 0);
    state.height = std::max(height, 0);
    std::size_t pixels = static_cast<std::size_t>(state.width) * state.height;
    // At least one page, so that the reset work and visible index 0 is valid.
    state.pages.assign(std::max(pageCount, 1), std::vector<std::uint32_t>(pixels, 0xFF000000u));
    presentVisible();
}

void setPages(int workPage, int visiblePage)
{
    // One bad index rejects both, so the pair never changes by half.
    if (!validPage(workPage) || !validPage(visiblePage)) return;
    state.work = workPage;
    // Drawing still waiting on this page stays marked dirty for presentIfDirty.
    if (visiblePage == state.visible) return;
    state.visible = visiblePage;
    presentVisible();
}

void copyPage(int sourcePage, int targetPage)
{
    if (!validPage(sourcePage) || !validPage(targetPage)) return;
    if (sourcePage != targetPage) state.pages[targetPage] = state.pages[sourcePage];
    if (targetPage == state.visible) presentVisible();
}

int pixelCoordinate(float value) { return raster::roundCoordinate(value); }

int surfaceWidth() { return state.width; }
int surfaceHeight() { return state.height; }
int workPage() { return state.work; }
int visiblePage() { return state.visible; }

std::span<const std::uint32_t> pagePixels(int page)
{
    // The span is a view, not a copy: later drawing shows through it, and reopening the surface
    // invalidates it.
    if (!validPage(page)) return {};
    return state.pages[page];
}

std::uint32_t pagePixel(int page, int x, int y)
{
    if (!validPage(page) || x < 0 || y < 0 || x >= state.width || y >= state.height) return 0;
    // Rows lie end to end: at width 800, (3, 2) is index 1603.
    return state.pages[page][static_cast<std::size_t>(y) * state.width + x];
}

LastPoint lastPoint() { return state.last; }
TextCursor textCursor() { return state.cursor; }
