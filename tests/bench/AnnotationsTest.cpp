// The measurement annotations: label texts and positions from the mark table for the
// telling bench states, and on the page the labels, dimension lines and ticks of the start
// frame.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "bench/AnnotationMarks.h"
#include "tests/bench/BenchFrame.h"

namespace {

// Checks the bench's annotations on two levels. labelsFor places a state, draws the bench and
// reduces the mark table to its grey labels, which are compared as text and position, even where
// they lie off the page. Other tests read pixels of the drawn frame for lines, ticks and clipping.
// The table cases pick one label by its LabelRow index, so that enum has to follow the order in
// which the marks are listed.
struct Label {
    std::string text;
    int x;
    int y;
    bool operator==(const Label&) const = default;
};

void PrintTo(const Label& l, std::ostream* os)
{
    *os << '"' << l.text << "\" at (" << l.x << ", " << l.y << ")";
}

// The rows of the labels, in painting order.
enum LabelRow { gLabel, bLabel, fLabel, fFront, fRear, gCaption, gValue, bCaption, bValue };

class Annotations : public BenchFrame {
protected:
    // The labels of the bench after the frame's image values are computed.
    static std::vector<Label> labelsFor(int objectX, int objectHeight, int focalLength)
    {
        // The order matters: drawBench computes the image values for the state just placed, and
        // the marks are read after it. Lines and ticks are filtered out, so an index into the
        // result counts labels only.
        place(objectX, objectHeight, focalLength);
        drawBench();
        std::vector<Label> labels;
        for (const AnnotationMark& mark : annotationMarks())
            if (mark.kind == MarkKind::greyLabel)
                labels.push_back({mark.text, mark.x, mark.y});
        return labels;
    }
};

TEST_F(Annotations, StartPositionLabels)
{
    const std::vector<Label> expected{
        {"g = 75 mm", 210, 268}, {"b = 50 mm", 460, 268}, {"f = 30 mm", 300, 230},
        {"F", 277, 150},         {"F'", 513, 122},        {"G =", 115, 78},
        {"25 mm", 115, 90},      {"B = ", 620, 158},      {"16.8 mm", 620, 174},
    };
    // Comparing the whole list also pins the number of labels and their order, on which the
    // LabelRow indices rest.
    EXPECT_EQ(labelsFor(100, 100, 120), expected);
    for (const Label& label : expected)
        if (label.text != "G =")
            expectLabel(label.text, label.x, label.y);
    expectLabel("G =", 115, 78, 12);  // its last 3 rows lie under the value's first
}

TEST_F(Annotations, StartPositionLinesAndTicks)
{
    drawBench();
    // The lines leave out the object's column 100 and the image's column 600: g = 400 - 100 = 300,
    // so b = 120 * 300 / (300 - 120) = 200 and the image stands at 400 + 200.
    for (int x = 101; x <= 599; ++x)
        EXPECT_EQ(pixel(x, 284), grey) << x;  // the g line meets the b line at the lens
    EXPECT_NE(pixel(100, 284), grey);
    EXPECT_NE(pixel(600, 284), grey);
    for (int x = 281; x <= 400; ++x)
        EXPECT_EQ(pixel(x, 259), grey) << x;
    EXPECT_NE(pixel(280, 259), grey);
    // Ticks reach four pixels either side of their line. Columns 400 and 401 both carry one, as
    // the g line ends where the b line begins.
    for (int dy = -4; dy <= 4; ++dy) {
        for (int x : {101, 400, 401, 599})
            EXPECT_EQ(pixel(x, 284 + dy), grey) << x << ", " << 284 + dy;
        for (int x : {281, 400})
            EXPECT_EQ(pixel(x, 259 + dy), grey) << x << ", " << 259 + dy;
        for (int x : {280, 520})
            EXPECT_EQ(pixel(x, 140 + dy), black) << x << ", " << 140 + dy;
    }
    EXPECT_NE(pixel(101, 279), grey);
    EXPECT_NE(pixel(101, 289), grey);
    for (int y = 180; y <= 188; ++y)
        EXPECT_EQ(pixel(400, y), grey) << y;
}

struct LabelCase {
    const char* name;
    int objectX;
    int objectHeight;
    int focalLength;
    LabelRow row;
    Label label;
};

// Four pixels make a millimetre. B is rounded to whole pixels first, b is not: at x 96, b = 120 *
// 304 / 184 = 198.26 gives 49.6 mm, while B = 65.2 becomes 65, then 16.25, shown as 16.2. Halves
// go to the even neighbour in positions too: the B value's y is 140 + 65 / 2 = 172.5, so 172, but
// 173.5 at the start gives 174.
const LabelCase labelCases[] = {
    {"x104g", 104, 100, 120, gLabel, {"g = 74 mm", 212, 268}},
    {"x104b", 104, 100, 120, bLabel, {"b = 50.5 mm", 461, 268}},
    {"x104B", 104, 100, 120, bValue, {"17 mm", 622, 174}},
    {"x102g", 102, 101, 120, gLabel, {"g = 74.5 mm", 211, 268}},
    {"x102b", 102, 101, 120, bLabel, {"b = 50.2 mm", 460, 268}},
    {"x102G", 102, 101, 120, gValue, {"25.25 mm", 117, 90}},
    {"x96b", 96, 100, 120, bLabel, {"b = 49.6 mm", 459, 268}},
    {"x96Bcaption", 96, 100, 120, bCaption, {"B = ", 618, 158}},
    {"x96B", 96, 100, 120, bValue, {"16.2 mm", 618, 172}},
    {"g99caption", 100, 99, 120, gCaption, {"G =", 115, 78}},
    {"g99", 100, 99, 120, gValue, {"24.75 mm", 115, 90}},
    {"g98caption", 100, 98, 120, gCaption, {"G =", 115, 79}},
    {"g98", 100, 98, 120, gValue, {"24.5 mm", 115, 91}},
    {"farG", 218, 201, 180, gLabel, {"g = 45.5 mm", 269, 268}},
    {"farb", 218, 201, 180, bLabel, {"b = 4095 mm", 8550, 268}},
    {"farf", 218, 201, 180, fLabel, {"f = 45 mm", 300, 230}},
    {"farGvalue", 218, 201, 180, gValue, {"50.25 mm", 233, 40}},
    {"farB", 218, 201, 180, bValue, {"4522.5 mm", 16800, 9185}},
    {"leftG", -542, 100, 120, gLabel, {"g = 235.5 mm", -111, 268}},
    {"leftB", -542, 100, 120, bValue, {"3.8 mm", 558, 148}},
};

void PrintTo(const LabelCase& c, std::ostream* os)
{
    *os << c.name;
}

class AnnotationLabels : public Annotations, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(AnnotationLabels, TextAndPosition)
{
    const LabelCase& c = GetParam();
    // at() throws if the row is absent, so a missing label fails the case instead of reading past
    // the end.
    EXPECT_EQ(labelsFor(c.objectX, c.objectHeight, c.focalLength).at(c.row), c.label);
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, AnnotationLabels, ::testing::ValuesIn(labelCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Annotations, X104EndsTheBLineAt601)
{
    place(104, 100, 120);
    drawBench();
    // b = 120 * 296 / 176 = 201.8 puts the image at column 602, and the line stops one pixel short
    // of it.
    EXPECT_EQ(pixel(601, 284), grey);
    EXPECT_EQ(pixel(601, 280), grey);
    EXPECT_NE(pixel(602, 284), grey);
    expectLabel("b = 50.5 mm", 461, 268);
}

TEST_F(Annotations, FarImageKeepsTheLeftLabelsAndRunsTheBLineToTheEdge)
{
    // The object stands 182 from the lens, just 2 beyond the focal length, so b = 180 * 182 / 2 =
    // 16380 and the b line must be cut at the page's last column.
    place(218, 201, 180);
    drawBench();
    EXPECT_EQ(pixel(799, 284), grey);
    expectLabel("g = 45.5 mm", 269, 268);
}

TEST_F(Annotations, ObjectFarLeftShowsOnlyTheRightPartOfTheGLine)
{
    place(-542, 100, 120);
    drawBench();
    for (int x = 0; x <= 400; ++x)
        EXPECT_EQ(pixel(x, 284), grey) << x;
    // The g label spans x -111 .. -16: none of it is on the page.
    EXPECT_FALSE(anyPixel(0, 268, 100, 282, labelGrey));
}

TEST_F(Annotations, RefreshesTheImageValuesFromTheFrame)
{
    place(104, 100, 120);
    drawBench();
    // drawBench has already filled these values; clearing them proves that drawAnnotations
    // computes them itself, 400 - 104 = 296 and 68.
    bench.objectDistance = 0;
    bench.imageHeight = 0;
    drawAnnotations();
    EXPECT_EQ(bench.objectDistance, 296);
    EXPECT_EQ(bench.imageHeight, 68);
}

}  // namespace
