// The pictures the browser program must show, rendered by the same program on the headless
// backend after the same input, written as binary PPM files (800 x 600, RGB) into a folder:
// every reference in German, and the first picture in each language named after the folder
// (first-tr.ppm), which the page shows for ?lang=tr.
// Usage: web_reference <folder> [language code ...]
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "app/Frame.h"
#include "surface/Surface.h"
#include "tests/support/BenchDragWays.h"
#include "tests/support/HeadlessPicture.h"
#include "tests/support/MagnifierDrag.h"
#include "texts/Language.h"

namespace {

void press(HeadlessBackend& backend, int x, int y, PointerKind kind)
{
    backend.setMouse({x, y, 0, 1, 0, kind}, 0);
    backend.setMouse({x, y, 0, 0, 0, kind}, 1);
}

// A millisecond apart, so that no more than the key buffer holds waits at once.
void typeAll(HeadlessBackend& backend, std::initializer_list<const char*> keys)
{
    std::uint64_t at = 0;
    for (const char* key : keys) backend.typeKey(key, at++);
}

struct Reference {
    const char* name;
    Script script;
};

// The object's "->" button is at (200..218, 321..339); the gap left of it, at x 197, is nearer
// to it than to "<-".
const Reference references[] = {
    {"first", [](HeadlessBackend&) {}},
    {"key-g", [](HeadlessBackend& b) { b.typeKey("g", 0); }},
    // The contrast mode, as the key c turns it on and as a start in it shows it.
    {"key-c", [](HeadlessBackend& b) { b.typeKey("c", 0); }},
    // The magnifier mode, as the key m turns it on; the object dragged inside the focal length
    // in it; the mode left again (MagnifierDrag.h).
    {"key-m", [](HeadlessBackend& b) { b.typeKey("m", 0); }},
    {"magnifier-drag", magnifierOnThenDrag},
    {"magnifier-drag-off", magnifierOnDragOff},
    {"click-right", [](HeadlessBackend& b) { press(b, 209, 330, PointerKind::mouse); }},
    {"click-right-then-g",
     [](HeadlessBackend& b) {
         press(b, 209, 330, PointerKind::mouse);
         b.typeKey("g", 1000);
     }},
    // The info card's hold, ended early by a key.
    {"info-then-g",
     [](HeadlessBackend& b) {
         press(b, 158, 330, PointerKind::mouse);
         b.typeKey("g", 1000);
     }},
    {"tap-right", [](HeadlessBackend& b) { press(b, 209, 330, PointerKind::touch); }},
    {"tap-beside-right", [](HeadlessBackend& b) { press(b, 197, 330, PointerKind::touch); }},
    {"click-beside-right", [](HeadlessBackend& b) { press(b, 197, 330, PointerKind::mouse); }},
    // The keyboard: the ring on the first control, then on "->" and pressed with Enter.
    {"tab", [](HeadlessBackend& b) { b.typeKey("\t", 0); }},
    // Enter on each control from "<-" to the focal "->" in the panel's order, and Space after
    // it on some.
    {"keyboard-object-group",
     [](HeadlessBackend& b) {
         typeAll(b, {"\t", "\t", "\r", " ", "\t", "\r", "\t", "\r", " ", "\t", "\r"});
     }},
    {"keyboard-focal-group",
     [](HeadlessBackend& b) {
         typeAll(b, {"\t", "\t", "\r", " ", "\t", "\r", "\t", "\r", " ", "\t", "\r",
                     "\t", "\r", "\t", "\r", " ", "\t", "\r"});
     }},
    {"tab-to-right-enter",
     [](HeadlessBackend& b) {
         for (int i = 0; i < 3; ++i) b.typeKey("\t", 0);
         b.typeKey("\r", 0);
     }},
};

// Quick taps on "->" and then a click on "larger", which acts after every tap before it:
// quick-taps-<k> is the picture after k of the taps acted, for k from 0 to 10.
constexpr int quickTaps = 10;

void quickTapsThenLarger(HeadlessBackend& backend, int acted)
{
    std::uint64_t at = 0;
    for (int i = 0; i < acted; ++i, at += 1000) clickAt(backend, {209, 330}, at);
    clickAt(backend, {256, 330}, at);
}

bool writePpm(const std::string& path, const std::vector<std::uint32_t>& pixels)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    std::fprintf(file, "P6\n%d %d\n255\n", surfaceWidth(), surfaceHeight());
    std::vector<unsigned char> bytes;
    bytes.reserve(pixels.size() * 3);
    for (std::uint32_t pixel : pixels) {
        bytes.push_back(static_cast<unsigned char>(pixel >> 16));
        bytes.push_back(static_cast<unsigned char>(pixel >> 8));
        bytes.push_back(static_cast<unsigned char>(pixel));
    }
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <folder> [language code ...]\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    const auto write = [](const std::string& path, const Script& script) {
        if (writePpm(path, headlessPicture(script))) return true;
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    };
    for (const Reference& reference : references) {
        if (!write(folder + "/" + reference.name + ".ppm", reference.script)) return 1;
        // The keys c and m leave their modes on in this process, not for the next.
        chooseContrast(false);
        chooseMagnifier(false);
    }
    // drag-<name>: the buttons' picture that the drag of that name ends on.
    for (const BenchDragWay& way : benchDragWays) {
        if (!write(folder + "/drag-" + way.name + ".ppm", way.buttons)) return 1;
    }
    for (int acted = 0; acted <= quickTaps; ++acted) {
        const auto script = [acted](HeadlessBackend& b) { quickTapsThenLarger(b, acted); };
        if (!write(folder + "/quick-taps-" + std::to_string(acted) + ".ppm", script)) return 1;
    }
    for (int at = 2; at < argc; ++at) {
        const std::optional<Language> language = languageForCode(argv[at]);
        if (!language) {
            std::fprintf(stderr, "no language %s\n", argv[at]);
            return 2;
        }
        chooseLanguage(*language);
        const bool written = write(folder + "/first-" + argv[at] + ".ppm", [](HeadlessBackend&) {});
        chooseLanguage(Language::de);
        if (!written) return 1;
    }
    return 0;
}
