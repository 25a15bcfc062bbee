// Reading menu.xml: the rectangles derived from the r attributes, parents
// and paths of nested items, hidden and dropped pictures, the centred text
// layout, and the missing file.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "engine/media/media_test_support.h"
#include "menu_test_support.h"

namespace {

using menu_test::MenuTest;

// Compares all four edges, because each case needs every coordinate to match exactly.
bool SameRect(const MenuRect& a, const MenuRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Each case loads one item and checks the rectangles derived from its r, r1 and r2 attributes. In
// the second case rect1 is 120 high, taller than rect's 100, so height becomes 120. rect2 is then
// stacked at top 2 x 120 = 240 and bottom 240 + 100 = 340, keeping rect's left and right edges,
// and width is 60 - 10 = 50. With no attributes, rect is 206 x 61 and rect1 and rect2 are stacked
// below it at 61 and 122.
TEST_F(MenuTest, RectanglesAreDerivedFromTheItemHeight) {
    constexpr std::int32_t LOWEST = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t HIGHEST = std::numeric_limits<std::int32_t>::max();
    // rect is expected in both item.rect and item.sourceRect. rect1 and rect2 are the second and
    // third rectangles, whether derived or given.
    struct Case {
        const char* name;
        const char* attributes;
        MenuRect rect, rect1, rect2;
        int width, height;
    };
    // An r1 with only a right edge counts as empty and is derived from rect, while a given r2 is
    // kept as written. In the last case the stacking overflows: rect1's bottom would be 2100000000
    // + 100000000 and rect2's top 2000000000 + 2 x 100000000. Both are past the int32 maximum, so
    // they are expected to be held at HIGHEST instead of wrapping.
    const Case cases[] = {
        {"no r attributes", "", {0, 0, 206, 61}, {0, 61, 206, 122}, {0, 122, 206, 183}, 206, 61},
        {"a taller rect1 sets the height",
         "r_left='10' r_top='0' r_right='60' r_bottom='100' r1_left='60' r1_top='0' "
         "r1_right='110' r1_bottom='120'",
         {10, 0, 60, 100},
         {60, 0, 110, 120},
         {10, 240, 60, 340},
         50,
         120},
        {"an empty rect1 and a given rect2",
         "r_right='40' r_bottom='30' r1_right='40' r2_left='1' r2_top='2' r2_right='3' "
         "r2_bottom='4'",
         {0, 0, 40, 30},
         {0, 30, 40, 60},
         {1, 2, 3, 4},
         40,
         30},
        {"a malformed number is 0",
         "r_right='wide'",
         {0, 0, 0, 61},
         {0, 61, 0, 122},
         {0, 122, 0, 183},
         0,
         61},
        {"coordinates at the ends of the range",
         "r_left='-2147483648' r_top='0' r_right='2147483647' r_bottom='2147483647'",
         {LOWEST, 0, HIGHEST, HIGHEST},
         {LOWEST, HIGHEST, HIGHEST, HIGHEST},
         {LOWEST, HIGHEST, HIGHEST, HIGHEST},
         HIGHEST,
         HIGHEST},
        {"moved down past the end of the range",
         "r_top='2000000000' r_bottom='2100000000'",
         {0, 2000000000, 206, 2100000000},
         {0, 2100000000, 206, HIGHEST},
         {0, HIGHEST, 206, HIGHEST},
         206,
         100000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Load(std::string("<item id='I' type='_SIMPLE' ") + c.attributes + "/>"));
        const MenuItem& item = Item("I");
        EXPECT_TRUE(SameRect(item.rect, c.rect));
        // Right after loading, the source rectangle is expected to equal rect.
        EXPECT_TRUE(SameRect(item.sourceRect, c.rect));
        EXPECT_TRUE(SameRect(item.rect1, c.rect1));
        EXPECT_TRUE(SameRect(item.rect2, c.rect2));
        EXPECT_EQ(item.width, c.width);
        EXPECT_EQ(item.height, c.height);
    }
}

// Items come back in document order, depth first. Each keeps its enclosing item's id as parent,
// and a path built from its ancestors' ids, each followed by a slash, as in C's path A/B/.
// hasChildren is set on the items that enclose others.
TEST_F(MenuTest, NestedItemsGetParentsPathsAndChildren) {
    struct Expected {
        const char* id;
        const char* parent;
        const char* path;
        bool hasChildren;
    };
    struct Case {
        const char* name;
        const char* body;
        std::vector<Expected> items;
    };
    // In the second case X gets parent A yet path AB/, not AB/A/. The third case closes the root
    // element, puts an item in another element and reopens the root, so only the item inside a
    // Menu element is read.
    const Case cases[] = {
        {"two deep",
         "<item id='A'><item id='B'><item id='C'/></item><item id='D'/></item><item id='E'/>",
         {{"A", "", "", true},
          {"B", "A", "A/", true},
          {"C", "B", "A/B/", false},
          {"D", "A", "A/", false},
          {"E", "", "", false}}},
        // Ids are found in the path as substrings: A is taken to stand in AB/.
        {"an id inside another",
         "<item id='AB'><item id='A'><item id='X'/></item><item id='Y'/></item>",
         {{"AB", "", "", true},
          {"A", "AB", "AB/", true},
          {"X", "A", "AB/", false},
          {"Y", "AB", "AB/", false}}},
        {"outside the root element",
         "</Menu><Other><item id='LOST'/></Other><Menu><item id='KEPT'/>",
         {{"KEPT", "", "", false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Load(c.body));
        // Checking the count first keeps the indexed loop below inside the list.
        ASSERT_EQ(menu.GetItems().size(), c.items.size());
        for (std::size_t i = 0; i < c.items.size(); ++i) {
            const MenuItem& item = menu.GetItems()[i];
            SCOPED_TRACE(c.items[i].id);
            EXPECT_EQ(item.id, c.items[i].id);
            EXPECT_EQ(item.parentId, c.items[i].parent);
            EXPECT_EQ(item.path, c.items[i].path);
            EXPECT_EQ(item.hasChildren, c.items[i].hasChildren);
        }
    }
}

// One load covers colours, cursors and item attributes. Colours are read as hexadecimal with a 0x
// prefix, and the cursor whose image names no picture is dropped, leaving two of three. x='1,5'
// reads as 1.5, so a comma serves as the decimal point. An image or hover image named EMPTY hides
// the item. Names that match nothing leave the item shown, with indexes of -1, and without
// centered or options_id it gets centered true and option key -1.
TEST_F(MenuTest, AttributesPicturesAndCursors) {
    ASSERT_TRUE(
        Load("<color active='0xFF112233'/><color passive='0xFF445566'/>"
             "<cursor image='NOWHERE' disp_x='9'/>"
             "<cursor image='BUTTON' disp_x='-11' disp_y='-12' r_right='55' r_bottom='59' "
             "r1_top='59' r1_right='55' r1_bottom='118'/>"
             "<cursor image='BUTTON' disp_x='99'/>"
             "<item id='SHOWN' type='_SIMPLE' image_id='BUTTON' image_id_1='BUTTON' font_id='FONT' "
             "options_id='3' color='0x80FFFFFF' x='1,5' y='2' x_disp='-4' y_disp='5' centered='0' "
             "scale='0.5' blink='1' func='_back' group_id='G'/>"
             "<item id='EMPTY_PICTURE' image_id='EMPTY'/>"
             "<item id='EMPTY_HOVER' image_id='BUTTON' image_id_1='EMPTY'/>"
             "<item id='UNKNOWN' image_id='NOWHERE' font_id='NOWHERE' text_id='NOWHERE'/>"));
    EXPECT_EQ(menu.GetActiveColour(), 0xFF112233u);
    EXPECT_EQ(menu.GetPassiveColour(), 0xFF445566u);
    // The unknown cursor is dropped; the first valid one is used.
    ASSERT_EQ(menu.GetCursors().size(), 2u);
    EXPECT_EQ(menu.GetCursors()[0].image, button);
    EXPECT_FLOAT_EQ(menu.GetCursors()[0].hotSpotX, -11.0f);
    EXPECT_FLOAT_EQ(menu.GetCursors()[0].hotSpotY, -12.0f);
    // pressedRect comes from the r1 attributes, so its bottom is r1_bottom, 118.
    EXPECT_EQ(menu.GetCursors()[0].pressedRect.bottom, 118);

    const MenuItem& shown = Item("SHOWN");
    EXPECT_EQ(shown.image, button);
    EXPECT_EQ(shown.hoverImage, button);
    EXPECT_EQ(shown.font, font);
    EXPECT_EQ(shown.optionKey, 3);
    EXPECT_EQ(shown.colour, 0x80FFFFFFu);
    EXPECT_FLOAT_EQ(shown.x, 1.5f);
    EXPECT_EQ(shown.xDisp, -4);
    EXPECT_EQ(shown.yDisp, 5);
    EXPECT_FALSE(shown.centered);
    EXPECT_FLOAT_EQ(shown.scale, 0.5f);
    EXPECT_TRUE(shown.blink);
    EXPECT_EQ(shown.func, "_back");
    EXPECT_EQ(shown.groupId, "G");
    EXPECT_FALSE(shown.hidden);
    // With blink set, the blinker starts at 255 and counts downwards.
    EXPECT_FLOAT_EQ(shown.blinker.value, 255.0f);
    EXPECT_EQ(shown.blinker.direction, -1);

    EXPECT_TRUE(Item("EMPTY_PICTURE").hidden);
    EXPECT_TRUE(Item("EMPTY_HOVER").hidden);
    const MenuItem& unknown = Item("UNKNOWN");
    EXPECT_FALSE(unknown.hidden);
    EXPECT_EQ(unknown.image, -1);
    EXPECT_EQ(unknown.font, -1);
    EXPECT_EQ(unknown.textIndex, -1);
    EXPECT_EQ(unknown.optionKey, -1);
    EXPECT_TRUE(unknown.centered);
}

// textX is x minus the summed width, 100 - 39.7, and the item's scale of 3 does not enter it.
TEST_F(MenuTest, TextsAreCentredOnTheFontsOwnAdvances) {
    // A, space, B: (30 + 2) x 0.5 + (20 + 2) x 0.35 + (30 + 2) x 0.5 = 39.7.
    ASSERT_TRUE(
        Load("<item id='I' text_id='AB' font_id='FONT' x='100' y='10' scale='3'/>"
             "<item id='NO_FONT' text_id='AB' x='100' y='10'/>"));
    EXPECT_NEAR(Item("I").textX, 100.0f - 39.7f, 1e-4f);
    // (61 - 20 - 1) x 0.5 below the top, whatever the scale.
    EXPECT_FLOAT_EQ(Item("I").textY, 30.0f);
    // An item without a font gets no text layout: both coordinates stay at 0 even though x and y
    // are given.
    EXPECT_FLOAT_EQ(Item("NO_FONT").textX, 0.0f);
    EXPECT_FLOAT_EQ(Item("NO_FONT").textY, 0.0f);
}

// After the file is removed, a second Load returns false and logs the Blue start and then the Red
// error. The items of the first load stay in place.
TEST_F(MenuTest, AMissingFileIsReportedAndKeepsTheItems) {
    ASSERT_TRUE(Load("<item id='KEPT'/>"));
    std::filesystem::remove("Resources/Data/menu.xml");
    EXPECT_FALSE(menu.Load());
    EXPECT_TRUE(
        media_test::LogHasInOrder({{"Blue", "Initializing menu"},
                                   {"Red", "Couldn't open menu file (Resources/Data/menu.xml)"}}));
    ASSERT_EQ(menu.GetItems().size(), 1u);
    EXPECT_EQ(menu.GetItems()[0].id, "KEPT");
}

TEST_F(MenuTest, ASyntaxErrorIsReportedAndKeepsWhatWasRead) {
    struct Case {
        const char* bytes;
        const char* red;
        int kept;
    };
    const Case cases[] = {
        {"", "Syntax error in Resources/Data/menu.xml, line 1: No Element", 0},
        {"<Menu><item id=\"FIRST\"/><item id=\"SECOND\"/><item id=</Menu>",
         "Syntax error in Resources/Data/menu.xml, line 1: Unexpected '<'", 2},
        {"<Menu>\n<item id=\"FIRST\"/>\n<item id=\"SECOND\">\n",
         "Syntax error in Resources/Data/menu.xml, line 4: Unexpected End of File", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        // The log is started afresh before each case's load.
        HtmlLog().Start();
        resource_test::WriteFile("Resources/Data/menu.xml", c.bytes);
        EXPECT_TRUE(menu.Load());
        EXPECT_EQ(menu.GetItems().size(), static_cast<std::size_t>(c.kept));
        EXPECT_TRUE(media_test::LogHasInOrder(
            {{"Red", c.red},
             {"Green", "Initialization is completed (" + std::to_string(c.kept) + ")"}}));
    }
}

}  // namespace
