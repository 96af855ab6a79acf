// Layout groups, layout elements, the content size fitter, text sizes in
// layout, and the rule that only marked layouts and changed graphics
// rebuild.

#include <functional>
#include <string>
#include <vector>

#include "UIFixture.h"
#include "engine/ui/UIText.h"
#include "engine/ui/layout/ContentSizeFitter.h"
#include "engine/ui/layout/GridLayoutGroup.h"
#include <cmath>
#include "engine/ui/layout/HorizontalLayoutGroup.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "engine/ui/layout/LayoutUtility.h"
#include "engine/ui/layout/VerticalLayoutGroup.h"

namespace ui_test {
namespace {

using engine::GameObject;
using engine::RectOffset;
using engine::TextAnchor;
using engine::Vector2;

// A child's place inside its parent, from the parent's upper left, y down.
struct Placed {
    float x, y, w, h;
};

// Both rects are measured from their own pivots and localPosition is the child's pivot seen from
// the parent's, so adding at.x to the child's xMin gives its left edge in the parent's space. The
// y axis points up there, so the distance down is the parent's yMax minus the child's top edge.
// Scale and rotation play no part in the sum.
Placed PlaceOf(GameObject* child) {
    auto* rt = UIFixture::Rect(child);
    const engine::Rect parent = rt->ParentRect();
    const engine::Rect own = rt->rect();
    const engine::Vector3 at = rt->localPosition();
    return {at.x + own.xMin() - parent.xMin(), parent.yMax() - (at.y + own.yMax()), own.width, own.height};
}

// The tolerance of a thousandth absorbs float rounding from divided space, such as the two-thirds
// share in one of the group cases. A NaN in the measured place fails too, since no comparison with
// NaN holds.
void ExpectPlaced(GameObject* child, const Placed& want, const std::string& what) {
    const Placed got = PlaceOf(child);
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what << " x";
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what << " y";
    EXPECT_NEAR(got.w, want.w, 1e-3f) << what << " width";
    EXPECT_NEAR(got.h, want.h, 1e-3f) << what << " height";
}

// Sizes of one child on both axes: min, preferred, flexible (-1 unset).
struct ElementSizes {
    // The order matters: the tables fill this by position, and the column cases swap the first
    // three values with the last three.
    float minW, prefW, flexW, minH, prefH, flexH;
};

// The rect starts at 10 x 10, a size that the expected places of grouped children do not use, so a
// child the group failed to size shows up in the comparison. A value of -1 is passed on as it is
// and leaves that property unset.
GameObject* MakeElement(const std::string& name, GameObject* parent, const ElementSizes& s) {
    GameObject* go = UIFixture::MakeRect(name, parent, {0, 0}, {10, 10});
    auto* e = go->AddComponent<engine::LayoutElement>();
    e->SetMinWidth(s.minW);
    e->SetPreferredWidth(s.prefW);
    e->SetFlexibleWidth(s.flexW);
    e->SetMinHeight(s.minH);
    e->SetPreferredHeight(s.prefH);
    e->SetFlexibleHeight(s.flexH);
    return go;
}

// Swaps row and column of an anchor, which relies on the enum counting in rows of three from
// UpperLeft at 0. UpperRight is 2, so it becomes 2 * 3 + 0 = 6, LowerLeft; MiddleCenter is 4 and
// stays 4.
TextAnchor Transposed(TextAnchor a) {
    const int v = static_cast<int>(a);
    return static_cast<TextAnchor>((v % 3) * 3 + v / 3);
}

// Each case is a row; the column case is the same row transposed (width
// for height, left for top), so both groups are checked by one table.
TEST_F(UIFixture, HorizontalAndVerticalGroupsPlaceChildrenInOrder) {
    struct Case {
        const char* name;
        Vector2 size;  // the group's rect
        RectOffset padding;
        float spacing;
        TextAnchor align;
        // Along is the axis the group stacks its children on, across the other one. They map to
        // width and height for a row and to height and width for a column.
        bool expandAlong, expandAcross;
        std::vector<ElementSizes> children;
        // One entry per child, in the same order; the check loop indexes this with the child's
        // index, so a shorter list would be read past its end.
        std::vector<Placed> expected;
    };
    // The preferred widths add up to 180, so a rect 300 wide leaves 120 to spare. Centring starts
    // at 60, the lower right at 120, and force-expand gives each child 40 more: 90, 100 and 110.
    const std::vector<ElementSizes> three = {
        {-1, 50, -1, -1, 20, -1}, {-1, 60, -1, -1, 30, -1}, {-1, 70, -1, -1, 40, -1}};
    // With flexible shares 1, 2 and 0 the spare 120 splits into 40 per share, giving 90, 140 and
    // 70. In 150 of room, between a min total of 90 and a preferred total of 180, each child gets
    // two thirds of the way up: 20 + 30 * 2/3 = 40. In 60 of room the children keep their min
    // sizes and run past the edge to 90. Centring with padding uses the inner 270: 10 + (270 -
    // 190) / 2 = 50.
    const Case cases[] = {
        {"preferred sizes from the upper left", {300, 100}, {}, 0, TextAnchor::UpperLeft, false, false, three,
         {{0, 0, 50, 20}, {50, 0, 60, 30}, {110, 0, 70, 40}}},
        {"centred in spare space", {300, 100}, {}, 0, TextAnchor::MiddleCenter, false, false, three,
         {{60, 40, 50, 20}, {110, 35, 60, 30}, {170, 30, 70, 40}}},
        {"lower right", {300, 100}, {}, 0, TextAnchor::LowerRight, false, false, three,
         {{120, 80, 50, 20}, {170, 70, 60, 30}, {230, 60, 70, 40}}},
        {"padding and spacing", {300, 100}, {10, 20, 5, 15}, 5, TextAnchor::UpperLeft, false, false, three,
         {{10, 5, 50, 20}, {65, 5, 60, 30}, {130, 5, 70, 40}}},
        {"padding, spacing, centred", {300, 100}, {10, 20, 5, 15}, 5, TextAnchor::MiddleCenter, false, false, three,
         {{50, 35, 50, 20}, {105, 30, 60, 30}, {170, 25, 70, 40}}},
        {"force-expand shares the spare space", {300, 100}, {}, 0, TextAnchor::MiddleCenter, true, false, three,
         {{0, 40, 90, 20}, {90, 35, 100, 30}, {190, 30, 110, 40}}},
        {"force-expand across fills the height", {300, 100}, {}, 0, TextAnchor::UpperLeft, false, true, three,
         {{0, 0, 50, 100}, {50, 0, 60, 100}, {110, 0, 70, 100}}},
        {"flexible shares", {300, 100}, {}, 0, TextAnchor::UpperLeft, false, false,
         {{-1, 50, 1, -1, 20, -1}, {-1, 60, 2, -1, 20, -1}, {-1, 70, 0, -1, 20, -1}},
         {{0, 0, 90, 20}, {90, 0, 140, 20}, {230, 0, 70, 20}}},
        {"between min and preferred", {150, 100}, {}, 0, TextAnchor::UpperLeft, false, false,
         {{20, 50, -1, -1, 20, -1}, {30, 60, -1, -1, 20, -1}, {40, 70, -1, -1, 20, -1}},
         {{0, 0, 40, 20}, {40, 0, 50, 20}, {90, 0, 60, 20}}},
        {"below the min sizes overflows", {60, 100}, {}, 0, TextAnchor::UpperLeft, false, false,
         {{20, 50, -1, -1, 20, -1}, {30, 60, -1, -1, 20, -1}, {40, 70, -1, -1, 20, -1}},
         {{0, 0, 20, 20}, {20, 0, 30, 20}, {50, 0, 40, 20}}},
        {"a min across above the room wins", {300, 100}, {0, 0, 0, 0}, 0, TextAnchor::UpperLeft, false, false,
         {{-1, 50, -1, 120, 130, -1}}, {{0, 0, 50, 120}}},
    };
    GameObject* canvas = MakeCanvas();
    for (const Case& c : cases) {
        for (const bool vertical : {false, true}) {
            const std::string what = std::string(c.name) + (vertical ? " (column)" : " (row)");
            const Vector2 size = vertical ? Vector2(c.size.y, c.size.x) : c.size;
            GameObject* group = MakeRect(what, canvas, {0, 0}, size);
            // The two branches make pointers to sibling classes, which have no common type for the
            // conditional operator. Casting one to the shared base lets the other convert, and the
            // setup below then serves both groups.
            engine::HorizontalOrVerticalLayoutGroup* g =
                vertical ? static_cast<engine::HorizontalOrVerticalLayoutGroup*>(
                               group->AddComponent<engine::VerticalLayoutGroup>())
                         : group->AddComponent<engine::HorizontalLayoutGroup>();
            RectOffset pad = c.padding;
            // The offsets are in the order left, right, top, bottom, so the transposed padding
            // takes the top and bottom first: {10, 20, 5, 15} becomes {5, 15, 10, 20}.
            if (vertical) pad = {c.padding.m_Top, c.padding.m_Bottom, c.padding.m_Left, c.padding.m_Right};
            g->SetPadding(pad);
            g->SetSpacing(c.spacing);
            g->SetChildAlignment(vertical ? Transposed(c.align) : c.align);
            g->SetChildForceExpandWidth(vertical ? c.expandAcross : c.expandAlong);
            g->SetChildForceExpandHeight(vertical ? c.expandAlong : c.expandAcross);
            std::vector<GameObject*> kids;
            for (size_t i = 0; i < c.children.size(); ++i) {
                ElementSizes s = c.children[i];
                // Children are transposed along with the group: what was asked for in width is now
                // asked for in height.
                if (vertical) s = {s.minH, s.prefH, s.flexH, s.minW, s.prefW, s.flexW};
                kids.push_back(MakeElement("Child" + std::to_string(i), group, s));
            }
            // The layout runs as part of the frame, so the places can be read once this returns.
            // Everything must be configured and parented before it.
            engine::Application::StepFrame(1.0 / 60.0);
            for (size_t i = 0; i < kids.size(); ++i) {
                Placed want = c.expected[i];
                // Places count down from the upper left, so transposing is a plain swap of x with
                // y and width with height, with no flip of sign.
                if (vertical) want = {want.y, want.x, want.h, want.w};
                ExpectPlaced(kids[i], want, what + " child " + std::to_string(i));
            }
            group->SetActive(false);  // out of the next cases' way
        }
    }
}

// Along the row the sizes add up, with padding and one gap between two children; across it the
// largest child counts, plus the padding. The ignored and the inactive child carry large sizes so
// that counting either would break the sums: one more child of min width 100 would turn 45 into
// 150.
TEST_F(UIFixture, GroupSizesAddUpChildrenPaddingAndSpacing) {
    GameObject* canvas = MakeCanvas();
    GameObject* row = MakeRect("Row", canvas, {0, 0}, {10, 10});
    auto* g = row->AddComponent<engine::HorizontalLayoutGroup>();
    g->SetPadding({4, 6, 1, 3});
    g->SetSpacing(5);
    g->SetChildForceExpandWidth(false);
    g->SetChildForceExpandHeight(false);
    MakeElement("A", row, {10, 50, 1, 5, 20, -1});
    MakeElement("B", row, {20, 60, 2, 8, 30, -1});
    GameObject* ignored = MakeElement("Ignored", row, {100, 100, 9, 100, 100, 9});
    // An element that ignores layout stays active and stays a child, but is neither measured nor
    // placed by the group.
    ignored->GetComponent<engine::LayoutElement>()->SetIgnoreLayout(true);
    GameObject* off = MakeElement("Off", row, {100, 100, 9, 100, 100, 9});
    off->SetActive(false);
    // Runs the layout at once rather than in a frame, so that the group's totals are up to date
    // for the queries below.
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(Rect(row));
    auto* rt = Rect(row);
    EXPECT_FLOAT_EQ(engine::LayoutUtility::GetMinWidth(rt), 4 + 6 + 10 + 5 + 20);
    EXPECT_FLOAT_EQ(engine::LayoutUtility::GetPreferredWidth(rt), 4 + 6 + 50 + 5 + 60);
    EXPECT_FLOAT_EQ(engine::LayoutUtility::GetFlexibleWidth(rt), 3);
    // The larger min height of the two, 8 and not 5 + 8, on top of the vertical padding of 4.
    EXPECT_FLOAT_EQ(engine::LayoutUtility::GetMinHeight(rt), 1 + 3 + 8);
    EXPECT_FLOAT_EQ(engine::LayoutUtility::GetPreferredHeight(rt), 1 + 3 + 30);
    // Both children leave the flexible height at -1, and an unset value reads as 0 in the total
    // rather than as a negative one.
    EXPECT_FLOAT_EQ(engine::LayoutUtility::GetFlexibleHeight(rt), 0);
    EXPECT_EQ(g->rectChildren().size(), 2u);
    // The ignored child keeps the place it was given.
    EXPECT_FLOAT_EQ(Rect(ignored)->rect().width, 10);
}

// The same queries are repeated after each setter with no frame or rebuild between, so they must
// read the components as they stand. The steps build on each other: each expectation depends on
// the values left by the ones before it.
TEST_F(UIFixture, LayoutPropertiesTakeTheHighestPriorityThenTheLargest) {
    GameObject* canvas = MakeCanvas();
    GameObject* go = MakeRect("Text", canvas, {0, 0}, {400, 100});
    auto* text = go->AddComponent<engine::UIText>();
    text->SetFontSize(20);
    text->SetText("abcd");  // 4 x 10 wide, 24 high
    auto* rt = Rect(go);
    EXPECT_FLOAT_EQ(engine::LayoutUtility::GetPreferredWidth(rt), 40);
    EXPECT_FLOAT_EQ(engine::LayoutUtility::GetPreferredHeight(rt), 24);
    // The text offers no flexible width, and the query answers 0 for it.
    EXPECT_FLOAT_EQ(engine::LayoutUtility::GetFlexibleWidth(rt), 0);
    auto* element = go->AddComponent<engine::LayoutElement>();
    element->SetPreferredWidth(15);  // priority 1 beats the text's 40
    EXPECT_FLOAT_EQ(engine::LayoutUtility::GetPreferredWidth(rt), 15);
    EXPECT_FLOAT_EQ(engine::LayoutUtility::GetPreferredHeight(rt), 24);  // unset: the text decides
    element->SetMinWidth(30);  // preferred is never below min
    EXPECT_FLOAT_EQ(engine::LayoutUtility::GetPreferredWidth(rt), 30);
    // With equal priority the element's 15 competes with the text's 40, and the larger wins. At
    // priority 1 the smaller value had won by rank alone.
    element->SetLayoutPriority(0);  // equal priority: the largest
    element->SetMinWidth(-1);
    EXPECT_FLOAT_EQ(engine::LayoutUtility::GetPreferredWidth(rt), 40);
    // The element still asks for 15 and now has the highest priority, so it would win if it were
    // counted. Getting 40 shows that being disabled takes it out before priorities are compared.
    element->SetEnabled(false);
    element->SetLayoutPriority(5);
    EXPECT_FLOAT_EQ(engine::LayoutUtility::GetPreferredWidth(rt), 40);  // a disabled element has no say
}

// Cells of 100 x 50 with gaps of 10 x 5 repeat every 110 x 55. Three columns need 320, more than
// the 300 of the rect, so the flexible grid stops at two while a fixed count of three overflows.
TEST_F(UIFixture, GridPlacesCellsByConstraintCornerAndAxis) {
    using engine::GridAxis;
    using engine::GridConstraint;
    using engine::GridCorner;
    struct Case {
        const char* name;
        GridConstraint constraint;
        // Columns for FixedColumnCount, rows for FixedRowCount.
        int count;
        // The corner decides where the first cell goes within the block of cells, and the
        // alignment where the block goes within the rect. From the lower right, the first of five
        // cells in three columns lands at (220, 55), while the block itself still sits at the
        // upper left.
        GridCorner corner;
        // Horizontal fills a row before starting the next, Vertical a column: with two rows the
        // second cell goes to (0, 55) and the third to (110, 0).
        GridAxis axis;
        // A block larger than the rect is centred too and sticks out on both sides: (300 - 320) /
        // 2 = -10 across and (300 - 105) / 2 = 97.5 down.
        TextAnchor align;
        RectOffset padding;
        std::vector<Vector2> expected;  // upper-left corners of the five cells
    };
    const Case cases[] = {
        {"flexible fills rows that fit", GridConstraint::Flexible, 2, GridCorner::UpperLeft, GridAxis::Horizontal,
         TextAnchor::UpperLeft, {}, {{0, 0}, {110, 0}, {0, 55}, {110, 55}, {0, 110}}},
        {"three columns", GridConstraint::FixedColumnCount, 3, GridCorner::UpperLeft, GridAxis::Horizontal,
         TextAnchor::UpperLeft, {}, {{0, 0}, {110, 0}, {220, 0}, {0, 55}, {110, 55}}},
        {"two rows, columns first", GridConstraint::FixedRowCount, 2, GridCorner::UpperLeft, GridAxis::Vertical,
         TextAnchor::UpperLeft, {}, {{0, 0}, {0, 55}, {110, 0}, {110, 55}, {220, 0}}},
        {"from the lower right", GridConstraint::FixedColumnCount, 3, GridCorner::LowerRight, GridAxis::Horizontal,
         TextAnchor::UpperLeft, {}, {{220, 55}, {110, 55}, {0, 55}, {220, 0}, {110, 0}}},
        {"block centred", GridConstraint::FixedColumnCount, 3, GridCorner::UpperLeft, GridAxis::Horizontal,
         TextAnchor::MiddleCenter, {}, {{-10, 97.5f}, {100, 97.5f}, {210, 97.5f}, {-10, 152.5f}, {100, 152.5f}}},
        {"padding narrows what fits", GridConstraint::Flexible, 2, GridCorner::UpperLeft, GridAxis::Horizontal,
         TextAnchor::UpperLeft, {20, 0, 10, 0}, {{20, 10}, {130, 10}, {20, 65}, {130, 65}, {20, 120}}},
    };
    GameObject* canvas = MakeCanvas();
    for (const Case& c : cases) {
        GameObject* grid = MakeRect(c.name, canvas, {0, 0}, {300, 300});
        auto* g = grid->AddComponent<engine::GridLayoutGroup>();
        g->SetCellSize({100, 50});
        g->SetSpacing({10, 5});
        g->SetConstraint(c.constraint);
        g->SetConstraintCount(c.count);
        g->SetStartCorner(c.corner);
        g->SetStartAxis(c.axis);
        g->SetChildAlignment(c.align);
        g->SetPadding(c.padding);
        std::vector<GameObject*> cells;
        // The children start at 7 x 7, so the 100 x 50 expected of them can come from nowhere but
        // the grid's cell size.
        for (int i = 0; i < 5; ++i) cells.push_back(MakeImage("Cell" + std::to_string(i), grid, {0, 0}, {7, 7}));
        engine::Application::StepFrame(1.0 / 60.0);
        for (size_t i = 0; i < cells.size(); ++i)
            ExpectPlaced(cells[i], {c.expected[i].x, c.expected[i].y, 100, 50},
                         std::string(c.name) + " cell " + std::to_string(i));
        grid->SetActive(false);
    }
}

// Cells that take no room (a zero, negative or NaN size, or a spacing that
// cancels the cell) would fit any count: every child sits at the grid's
// start corner, sized as the cell (0 for a cell of no size), with no
// overflow on the way.
TEST_F(UIFixture, GridCellsOfNoSizeOrStepPlaceEveryChildAtTheStartCorner) {
    struct Case {
        const char* name;
        Vector2 cell, spacing;
        // A negative or NaN cell size is expected as 0 on its own axis while the other axis keeps
        // its value, as with 0 x 50.
        Vector2 placedSize;
    };
    // The last case has a positive step, but dividing 300 by 1e-30 gives about 3e32, far beyond
    // what an int holds, so a count taken from it has to be limited before it is converted. Its
    // cells are so small that their places and sizes pass as 0 within the tolerance.
    const Case cases[] = {
        {"zero cells", {0, 0}, {0, 0}, {0, 0}},
        {"negative width", {-10, 50}, {0, 0}, {0, 50}},
        {"NaN width", {NAN, 50}, {0, 0}, {0, 50}},
        {"spacing cancels the cell", {10, 10}, {-10, -10}, {10, 10}},
        {"cells too small to count", {1e-30f, 1e-30f}, {0, 0}, {0, 0}},
    };
    GameObject* canvas = MakeCanvas();
    for (const Case& c : cases)
        for (auto constraint : {engine::GridConstraint::Flexible, engine::GridConstraint::FixedColumnCount}) {
            // The flexible grid derives its column count from the room, the fixed one is given it,
            // so both ways of counting meet each degenerate cell. The count of the fixed grid is
            // left at the component's starting value.
            const std::string what = std::string(c.name) + (constraint == engine::GridConstraint::Flexible ? "" : ", fixed columns");
            GameObject* grid = MakeRect(what, canvas, {0, 0}, {300, 300});
            auto* g = grid->AddComponent<engine::GridLayoutGroup>();
            g->SetCellSize(c.cell);
            g->SetSpacing(c.spacing);
            g->SetConstraint(constraint);
            std::vector<GameObject*> cells;
            for (int i = 0; i < 3; ++i) cells.push_back(MakeImage("Cell" + std::to_string(i), grid, {0, 0}, {7, 7}));
            engine::Application::StepFrame(1.0 / 60.0);
            // A NaN that leaked into a place or a size would fail here, because the near
            // comparison does not accept it.
            for (size_t i = 0; i < cells.size(); ++i)
                ExpectPlaced(cells[i], {0, 0, c.placedSize.x, c.placedSize.y}, what + " cell " + std::to_string(i));
            grid->SetActive(false);
        }
}

// Five cells in three constraints. Flexible needs one column at least, 100, and prefers the
// smallest square that holds five, three columns: 3 * 110 - 10 = 320. Four fixed columns take 4 *
// 110 - 10 = 430 and two rows, 105 high. Two fixed rows need three columns, 320 again.
TEST_F(UIFixture, GridSizesFollowTheConstraint) {
    struct Case {
        const char* name;
        engine::GridConstraint constraint;
        int count;
        // The flexible min height depends on the actual width: 300 fits two columns, so five cells
        // take three rows, 3 * 55 - 5 = 160.
        float minW, prefW, minH;
    };
    // Five 100 x 50 cells, spacing 10 x 5, in a 300-wide rect.
    const Case cases[] = {
        {"flexible: one column at least, a square preferred", engine::GridConstraint::Flexible, 2, 100, 320, 160},
        {"fixed columns", engine::GridConstraint::FixedColumnCount, 4, 430, 430, 105},
        {"fixed rows", engine::GridConstraint::FixedRowCount, 2, 320, 320, 105},
    };
    GameObject* canvas = MakeCanvas();
    for (const Case& c : cases) {
        GameObject* grid = MakeRect(c.name, canvas, {0, 0}, {300, 300});
        auto* g = grid->AddComponent<engine::GridLayoutGroup>();
        g->SetCellSize({100, 50});
        g->SetSpacing({10, 5});
        g->SetConstraint(c.constraint);
        g->SetConstraintCount(c.count);
        for (int i = 0; i < 5; ++i) MakeImage("Cell" + std::to_string(i), grid, {0, 0}, {7, 7});
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(Rect(grid));
        EXPECT_FLOAT_EQ(engine::LayoutUtility::GetMinWidth(Rect(grid)), c.minW) << c.name;
        EXPECT_FLOAT_EQ(engine::LayoutUtility::GetPreferredWidth(Rect(grid)), c.prefW) << c.name;
        EXPECT_FLOAT_EQ(engine::LayoutUtility::GetMinHeight(Rect(grid)), c.minH) << c.name;
        EXPECT_FLOAT_EQ(engine::LayoutUtility::GetFlexibleWidth(Rect(grid)), 0) << c.name;
        grid->SetActive(false);
    }
}

// The width has to be settled before the height is asked for, since a text's preferred height
// depends on where it wraps. In the first case the text is widened to 140 and then needs one line
// of 24; measured at the old width of 100 it would have come out as 48.
TEST_F(UIFixture, ContentSizeFitterModesSizeATextWidthFirst) {
    using engine::FitMode;
    struct Case {
        const char* name;
        FitMode h, v;
        // An unconstrained axis keeps the size the rect was made with, 100 or 30. The text's min
        // size is 0 on both axes, so fitting to it collapses the rect.
        Vector2 expected;
    };
    // "aaaa bbbb cccc" at 20: 14 half-em points, 140 wide unwrapped; in
    // 100 it wraps to two lines of 24.
    const Case cases[] = {
        {"preferred both: one line", FitMode::PreferredSize, FitMode::PreferredSize, {140, 24}},
        {"height only: wraps in the given width", FitMode::Unconstrained, FitMode::PreferredSize, {100, 48}},
        {"width only", FitMode::PreferredSize, FitMode::Unconstrained, {140, 30}},
        {"min sizes", FitMode::MinSize, FitMode::MinSize, {0, 0}},
        {"unconstrained", FitMode::Unconstrained, FitMode::Unconstrained, {100, 30}},
    };
    GameObject* canvas = MakeCanvas();
    for (const Case& c : cases) {
        GameObject* go = MakeRect(c.name, canvas, {0, 0}, {100, 30});
        auto* text = go->AddComponent<engine::UIText>();
        text->SetFontSize(20);
        text->SetText("aaaa bbbb cccc");
        auto* fitter = go->AddComponent<engine::ContentSizeFitter>();
        fitter->SetHorizontalFit(c.h);
        fitter->SetVerticalFit(c.v);
        engine::Application::StepFrame(1.0 / 60.0);
        const engine::Rect r = Rect(go)->rect();
        EXPECT_FLOAT_EQ(r.width, c.expected.x) << c.name;
        EXPECT_FLOAT_EQ(r.height, c.expected.y) << c.name;
        // The pivot (the centre) stays where it was.
        EXPECT_FLOAT_EQ(Rect(go)->localPosition().x, 0) << c.name;
        go->SetActive(false);
    }
}

// A scroll view's content: a column with a fitter over rows, each row an
// icon and a label side by side.
struct ListView {
    GameObject* content = nullptr;
    std::vector<GameObject*> rows;
    std::vector<engine::UIText*> labels;
    std::vector<engine::Image*> icons;

    // Static, and handed the lists, so that a test can add a row to a finished list as the
    // constructor does. It appends the icon and the label itself; the returned row is for the
    // caller to store, which keeps the three lists in step by index.
    static GameObject* MakeRow(GameObject* content, int i, std::vector<engine::UIText*>& labels,
                               std::vector<engine::Image*>& icons) {
        GameObject* row = UIFixture::MakeRect("Row" + std::to_string(i), content, {0, 0}, {10, 10});
        auto* h = row->AddComponent<engine::HorizontalLayoutGroup>();
        h->SetChildForceExpandWidth(false);
        h->SetChildForceExpandHeight(false);
        // The gap puts the label at 32 + 8 = 40 from the row's left edge, the x that the tests
        // expect.
        h->SetSpacing(8);
        GameObject* icon = UIFixture::MakeRect("Icon", row, {0, 0}, {10, 10});
        icons.push_back(icon->AddComponent<engine::Image>());
        auto* e = icon->AddComponent<engine::LayoutElement>();
        e->SetPreferredWidth(32);
        e->SetPreferredHeight(32);
        GameObject* label = UIFixture::MakeRect("Label", row, {0, 0}, {10, 10});
        auto* text = label->AddComponent<engine::UIText>();
        text->SetFontSize(20);
        text->SetText("Row " + std::to_string(i));
        labels.push_back(text);
        return row;
    }

    explicit ListView(GameObject* parent, int count) {
        // The anchors span the parent's top edge and the pivot is at the top centre. The width
        // therefore follows the parent, and a change of height by the fitter moves the lower edge
        // and leaves the upper one in place.
        content = UIFixture::MakeRect("Content", parent, {0, 0}, {0, 0}, {0, 1}, {1, 1}, {0.5f, 1});
        auto* v = content->AddComponent<engine::VerticalLayoutGroup>();
        v->SetPadding({6, 6, 10, 10});
        v->SetSpacing(4);
        // Expansion is switched off for the height alone. The width keeps the group's starting
        // setting, under which the rows fill the content: 400 - 6 - 6 = 388.
        v->SetChildForceExpandHeight(false);
        auto* fitter = content->AddComponent<engine::ContentSizeFitter>();
        fitter->SetVerticalFit(engine::FitMode::PreferredSize);
        for (int i = 0; i < count; ++i) rows.push_back(MakeRow(content, i, labels, icons));
    }
};

TEST_F(UIFixture, NestedGroupsWithAFitterFollowTheirTexts) {
    GameObject* canvas = MakeCanvas();
    GameObject* view = MakeRect("View", canvas, {0, 0}, {400, 300});
    ListView list(view, 3);
    engine::Application::StepFrame(1.0 / 60.0);
    // Rows are as high as their icons (32 > a line of 24), as wide as the view inside the padding.
    EXPECT_FLOAT_EQ(Rect(list.content)->rect().height, 10 + 10 + 3 * 32 + 2 * 4);
    // Each row starts one row height and one gap below the last: 10, then 10 + 32 + 4 = 46, then
    // 82.
    ExpectPlaced(list.rows[0], {6, 10, 388, 32}, "row 0");
    ExpectPlaced(list.rows[1], {6, 46, 388, 32}, "row 1");
    ExpectPlaced(list.rows[2], {6, 82, 388, 32}, "row 2");
    // Inside a row: the icon, 8 apart the label at its preferred width (5 half-em points of 20).
    ExpectPlaced(list.icons[1]->gameObject(), {0, 0, 32, 32}, "icon");
    ExpectPlaced(list.labels[1]->gameObject(), {40, 0, 50, 24}, "label");
    // A label of two lines makes its row, and the content, taller; the rows below move down.
    list.labels[1]->SetText("Two\nlines");
    engine::Application::StepFrame(1.0 / 60.0);
    // The second label now needs 2 * 24 = 48, more than its icon's 32, so the change climbs from
    // the label through its row to the content. The row below starts at 46 + 48 + 4 = 98.
    EXPECT_FLOAT_EQ(Rect(list.content)->rect().height, 10 + 10 + 32 + 48 + 32 + 2 * 4);
    ExpectPlaced(list.rows[1], {6, 46, 388, 48}, "taller row");
    ExpectPlaced(list.rows[2], {6, 98, 388, 32}, "row below");
    // The content stays anchored at the view's top.
    const engine::Rect content = Rect(list.content)->rect();
    // The view is 300 high, so its top edge lies 150 above its centre, and the content's top must
    // still be there after growing.
    EXPECT_FLOAT_EQ(Rect(list.content)->localPosition().y + content.yMax(), 150);
}

// Two counters tell the work done: layout rebuilds and mesh builds. Each change has to raise them
// as its row says, and the frame after it has to leave them alone.
TEST_F(UIFixture, OnlyMarkedLayoutsAndChangedGraphicsRebuild) {
    GameObject* canvas = MakeCanvas();
    // Both anchors sit on one point, so the size delta is the view's size; a later case relies on
    // this when it sets the delta to 500 to get that width.
    GameObject* view = MakeRect("View", canvas, {0, 0}, {400, 300}, {0.5f, 0.5f}, {0.5f, 0.5f});
    ListView list(view, 4);
    engine::Application::StepFrame(1.0 / 60.0);
    engine::Application::StepFrame(1.0 / 60.0);
    // Passes if one more frame leaves both counters as they were. Run after each change as well,
    // it catches a mark that is never cleared and would cause the same work frame after frame.
    const auto settle = [&] {
        const uint64_t layouts = m_UI->layout().rebuilds();
        const uint64_t meshes = m_UI->meshBuilds();
        engine::Application::StepFrame(1.0 / 60.0);
        EXPECT_EQ(m_UI->layout().rebuilds(), layouts) << "a frame without change lays out nothing";
        EXPECT_EQ(m_UI->meshBuilds(), meshes) << "a frame without change builds no mesh";
    };
    settle();

    struct Case {
        const char* name;
        // Called when the case's turn comes, not when the table is built, so list.rows.back() in
        // the destroying case means the row added just before.
        std::function<void()> change;
        // Scrolling and recolouring leave the layout alone: the first moves the content as a
        // whole, the second changes no size.
        bool relayout;
        uint64_t meshes;                 // meshes rebuilt by the change
        std::function<void()> check;     // the layout afterwards
    };
    // The cases run in order on one list and build on each other. After the taller icon and the
    // reordering the rows stand as 3, 0, 1, 2, with row 2 at 40 high, so an added row starts at 10
    // + 3 * 36 + 44 = 162. Once that row is destroyed its pointers remain at the end of the lists,
    // so later cases must not use the last entries.
    const Case cases[] = {
        {"a label's text", [&] { list.labels[0]->SetText("Row zero"); }, true, 1,
         [&] { ExpectPlaced(list.labels[0]->gameObject(), {40, 0, 80, 24}, "longer label"); }},
        {"a layout element's size", [&] { list.icons[2]->gameObject()->GetComponent<engine::LayoutElement>()->SetPreferredHeight(40); },
         true, 1, [&] { ExpectPlaced(list.rows[2], {6, 82, 388, 40}, "row of a taller icon"); }},
        {"a row deactivated", [&] { list.rows[0]->SetActive(false); }, true, 0,
         [&] { ExpectPlaced(list.rows[1], {6, 10, 388, 32}, "row moved up"); }},
        {"a row activated again", [&] { list.rows[0]->SetActive(true); }, true, 2,
         [&] { ExpectPlaced(list.rows[1], {6, 46, 388, 32}, "row back down"); }},
        {"a row moved first", [&] { Rect(list.rows[3])->SetAsFirstSibling(); }, true, 0,
         [&] { ExpectPlaced(list.rows[3], {6, 10, 388, 32}, "reordered row"); }},
        {"a row added", [&] { list.rows.push_back(ListView::MakeRow(list.content, 9, list.labels, list.icons)); },
         true, 2, [&] { ExpectPlaced(list.rows.back(), {6, 10 + 36 * 3 + 44, 388, 32}, "added row"); }},
        {"a row destroyed", [&] { GameObject::Destroy(list.rows.back()); }, true, 0,
         [&] { EXPECT_FLOAT_EQ(Rect(list.content)->rect().height, 20 + 32 * 3 + 40 + 3 * 4); }},
        {"the view made wider", [&] { Rect(view)->SetSizeDelta({500, 300}); }, true, 0,
         [&] { ExpectPlaced(list.rows[1], {6, 82, 488, 32}, "wider row"); }},
        {"the content scrolled", [&] { Rect(list.content)->SetAnchoredPosition({0, 50}); }, false, 0,
         [&] { ExpectPlaced(list.rows[1], {6, 82, 488, 32}, "row inside scrolled content"); }},
        {"an icon's colour", [&] { list.icons[1]->SetColor({1, 0, 0, 1}); }, false, 1, [] {}},
    };
    for (const Case& c : cases) {
        const uint64_t layouts = m_UI->layout().rebuilds();
        const uint64_t meshes = m_UI->meshBuilds();
        c.change();
        engine::Application::StepFrame(1.0 / 60.0);
        engine::Application::StepFrame(1.0 / 60.0);  // a destroy lands at the end of the first
        EXPECT_EQ(m_UI->layout().rebuilds() > layouts, c.relayout) << c.name;
        // The mesh count is exact where the layout count need only rise. Rows that merely move or
        // get wider rebuild no mesh, as their icons and labels keep their size; a row added or
        // activated again costs two, its icon and its label.
        EXPECT_EQ(m_UI->meshBuilds() - meshes, c.meshes) << c.name;
        c.check();
        settle();
    }
}

// The groups are asked about their children only after a children list
// changed somewhere, and a list changed and changed back lays out nothing.
TEST_F(UIFixture, AnUnchangedHierarchyAsksNoGroupAboutItsChildren) {
    GameObject* canvas = MakeCanvas();
    GameObject* view = MakeRect("View", canvas, {0, 0}, {400, 300}, {0.5f, 0.5f}, {0.5f, 0.5f});
    ListView list(view, 4);
    // A plain rect in the list: toggling it marks nothing of its own.
    GameObject* spacer = MakeRect("Spacer", list.content, {0, 0}, {10, 10});
    engine::Application::StepFrame(1.0 / 60.0);
    engine::Application::StepFrame(1.0 / 60.0);
    struct Step {
        const char* name;
        std::function<void()> change;
        bool asks;      // the groups are asked about their children
        bool relayout;  // a layout root rebuilds
    };
    // Copied before the steps run, because the row is later moved to another parent and its old
    // place is then gone.
    const Placed secondRow = PlaceOf(list.rows[1]);
    // Toggling the spacer raises the check counter, since a children list changed, but by the time
    // of the frame the list is the same as before and no rebuild follows. Moving a row out really
    // changes the list, so both counters rise. The quiet steps between show that one change is not
    // checked again in later frames.
    const Step steps[] = {
        {"nothing", [] {}, false, false},
        {"the content scrolled", [&] { Rect(list.content)->SetAnchoredPosition({0, 50}); }, false, false},
        {"a plain child toggled off and on again", [&] { spacer->SetActive(false); spacer->SetActive(true); }, true, false},
        {"nothing after that", [] {}, false, false},
        {"a row moved under the view", [&] { list.rows[1]->transform()->SetParent(view->transform(), true); }, true, true},
        {"nothing after the move", [] {}, false, false},
    };
    for (const Step& s : steps) {
        // Both counters are read before the change, so work done directly inside it counts as well
        // as work done in the frame.
        const uint64_t checks = m_UI->layout().childrenChecks();
        const uint64_t layouts = m_UI->layout().rebuilds();
        s.change();
        engine::Application::StepFrame(1.0 / 60.0);
        EXPECT_EQ(m_UI->layout().childrenChecks() > checks, s.asks) << s.name;
        EXPECT_EQ(m_UI->layout().rebuilds() > layouts, s.relayout) << s.name;
    }
    // The place is relative to the content, so the scroll by 50 in an earlier step does not
    // disturb the comparison.
    ExpectPlaced(list.rows[2], secondRow, "the third row took the moved row's place");
}

// Covers layout components filled from scene text instead of setters: enum values given by name,
// nested padding, and a group, a fitter and a grid working together after loading.
TEST_F(UIFixture, LayoutComponentsLoadFromContent) {
    LoadSceneText("Layout", R"({ "objects": [
      { "name": "Canvas", "rect": {}, "components": [ { "type": "Canvas" } ], "children": [
        { "name": "Content", "rect": { "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "sizeDelta": [200, 0] },
          "components": [
            { "type": "VerticalLayoutGroup", "fields": { "m_Spacing": 4, "m_ChildForceExpandHeight": false,
              "m_ChildAlignment": "UpperCenter", "m_Padding": { "m_Left": 8, "m_Right": 8, "m_Top": 8, "m_Bottom": 8 } } },
            { "type": "ContentSizeFitter", "fields": { "m_VerticalFit": "PreferredSize" } } ],
          "children": [
            { "name": "A", "rect": {}, "components": [ { "type": "LayoutElement",
                "fields": { "m_PreferredHeight": 30, "m_PreferredWidth": 50 } } ] },
            { "name": "Grid", "rect": {}, "components": [ { "type": "GridLayoutGroup",
                "fields": { "m_CellSize": [20, 10], "m_Constraint": "FixedColumnCount", "m_ConstraintCount": 3,
                            "m_StartCorner": "UpperRight", "m_StartAxis": "Vertical" } } ],
              "children": [ { "name": "C0", "rect": {} }, { "name": "C1", "rect": {} } ] } ] } ] } ] })");
    engine::Application::StepFrame(1.0 / 60.0);  // the first canvas update after the load lays out
    GameObject* content = GameObject::Find("/Canvas/Content");
    ASSERT_NE(content, nullptr);
    // 8 + 30 + 4 + one grid row of 10 + 8.
    EXPECT_FLOAT_EQ(Rect(content)->rect().height, 60);
    // The element asks for a width of 50, but the group stretches it to the 200 of the content
    // less 8 on either side, 184.
    ExpectPlaced(GameObject::Find("/Canvas/Content/A"), {8, 8, 184, 30}, "element");
    auto* grid = GameObject::Find("/Canvas/Content/Grid")->GetComponent<engine::GridLayoutGroup>();
    ASSERT_NE(grid, nullptr);
    // Reading the fields back tells a value that failed to load apart from a grid that placed its
    // cells wrongly.
    EXPECT_EQ(grid->startCorner(), engine::GridCorner::UpperRight);
    EXPECT_EQ(grid->startAxis(), engine::GridAxis::Vertical);
    EXPECT_EQ(grid->constraintCount(), 3);
    // Two cells use two of the three columns, filled from the right.
    ExpectPlaced(GameObject::Find("/Canvas/Content/Grid/C0"), {20, 0, 20, 10}, "first cell");
    // The vertical axis fills columns first, and two cells under a limit of three columns need a
    // single row, so each column holds one cell. The block is 40 wide at the grid's left edge,
    // which puts the first cell at 20 and the second at 0.
    ExpectPlaced(GameObject::Find("/Canvas/Content/Grid/C1"), {0, 0, 20, 10}, "second cell");
}

}  // namespace
}  // namespace ui_test
