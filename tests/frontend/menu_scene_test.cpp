/*
 * Tests the menu scene: loading objects, show and hide rules and frame animations from
 * Resources/Data/menu scene.xml, and choosing visibility from the page path. It also covers each
 * object type's update and drawing. MenuSceneTest registers a 256 x 256 picture named PIC, writes
 * scene files and drives single objects through an Update helper with empty input. Draws are
 * checked through the device calls recorded by the fixture. SceneAnimationTest builds one
 * frame-animated object with a 20 x 10 cell at (8, 16) and steps it one frame delay at a time,
 * recording each frame shown and the delay it got.
 */
#include "frontend/menu_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/input_devices.h"
#include "frontend_world.h"

namespace {

using resource_test::LogHas;

// Radians per degree, used to turn the degree values written in scene files into the radians the
// objects hold.
constexpr float DEGREE = 0.017453292f;

class MenuSceneTest : public frontend_test::FrontendWorldTest {
protected:
    // The base fixture is set up first, then PIC is registered and its index kept for comparisons.
    void SetUp() override {
        FrontendWorldTest::SetUp();
        picture = AddImage("PIC", 256, 256);
    }

    // Writes the scene file that the next CMenuScene::Load reads.
    static void WriteScene(const std::string& body) {
        resource_test::WriteFile("Resources/Data/menu scene.xml", body);
    }

    // Takes elapsed before the scales, whereas CSceneObject::Update takes the scales first. The
    // scales default to 1.
    static void Update(CSceneObject& object, const std::string& path, float elapsed,
                       float scaleX = 1.0f, float scaleY = 1.0f) {
        object.Update(path, InputState{}, scaleX, scaleY, elapsed);
    }

    // Index of PIC, set in SetUp.
    std::int32_t picture = -1;
};

// Objects take the rules of the last show or hide element read before them. The first object comes
// before any rule, and the last follows a bare hide, so both have no rules and are not visible by
// default. menu_item is split at ', ' and a slash is appended to each name, while menu_root
// becomes a root rule. The other element is skipped, giving six objects.
TEST_F(MenuSceneTest, LoadReadsRulesObjectsAndAnimations) {
    WriteScene(R"(<Base>
        <object type="0" image="PIC" x="1"/>
        <show menu_item="A, B" menu_root="R"/>
        <object type="2" image="PIC" r="90" min_angle="-10" max_angle="10" speed_r="-0.5"
                r_left="4" r_top="8" r_right="20" r_bottom="24" color="0x80FF0000" s_x="2"/>
        <object type="4" image="PIC" r_left="16" r_top="32" r_right="48" r_bottom="64">
            <animation max_frame_x="4" max_frame_y="1" last_frame_x="3" anim_dir_x="1"
                       anim_delay="0,25" loop="1"/>
            <animation max_frame_x="9"/>
        </object>
        <hide/>
        <object type="1" image="MISSING" x="5" speed_x="3"/>
        <object image="PIC" x="5"/>
        <object type="3" image="PIC" speed_x="64"/>
        <other type="0" image="PIC"/>
    </Base>)");
    CMenuScene scene;
    ASSERT_TRUE(scene.Load());
    EXPECT_TRUE(LogHas("Initializing menu scene", "Blue"));
    EXPECT_TRUE(LogHas("Initialization is completed", "Green"));
    ASSERT_EQ(scene.objects.size(), 6u);

    const CSceneObject& early = scene.objects[0];
    EXPECT_TRUE(early.rules.empty());
    EXPECT_FALSE(early.defaultVisible);
    EXPECT_EQ(early.x, 1.0f);

    const CSceneObject& swaying = scene.objects[1];
    ASSERT_EQ(swaying.rules.size(), 3u);
    const std::vector<std::pair<std::string, bool>> rules{
        {"R", true}, {"A/", false}, {"B/", false}};
    for (std::size_t i = 0; i < rules.size(); ++i) {
        EXPECT_EQ(swaying.rules[i].name, rules[i].first);
        EXPECT_EQ(swaying.rules[i].isRoot, rules[i].second);
        EXPECT_TRUE(swaying.rules[i].show);
    }
    EXPECT_TRUE(swaying.defaultVisible);
    EXPECT_FALSE(swaying.visible) << "an object with rules waits for its first update";
    EXPECT_EQ(swaying.image, picture);
    EXPECT_EQ(swaying.color, 0x80FF0000u);
    EXPECT_EQ(swaying.s_x, 2.0f);
    EXPECT_EQ(swaying.s_y, 1.0f);
    // Angles are written in degrees and stored in radians. The oscillator starts at the loaded
    // angle but keeps speed_r unconverted, and a negative speed gives direction -1.
    EXPECT_FLOAT_EQ(swaying.r, 90.0f * DEGREE);
    EXPECT_FLOAT_EQ(swaying.oscillator.minimum, -10.0f * DEGREE);
    EXPECT_FLOAT_EQ(swaying.oscillator.maximum, 10.0f * DEGREE);
    EXPECT_EQ(swaying.oscillator.value, swaying.r);
    EXPECT_EQ(swaying.oscillator.speed, -0.5f) << "the speed stays as given, in radians";
    EXPECT_EQ(swaying.oscillator.direction, -1.0f);

    const CSceneObject& animated = scene.objects[2];
    ASSERT_EQ(animated.animations.size(), 2u);
    EXPECT_EQ(animated.currentAnimation, 0);
    EXPECT_EQ(animated.animations[0].max_frame_x, 4);
    // anim_delay '0,25' reads as 0.25, with the comma as decimal point.
    EXPECT_EQ(animated.animations[0].anim_delay, 0.25f);
    EXPECT_EQ(animated.animations[0].loop, 1);
    EXPECT_EQ(animated.animations[1].max_frame_x, 9);
    for (const SceneAnimation& animation : animated.animations) {
        // Each animation takes its origin from the object's r_left and r_top at load, 16 and 32,
        // and starts with no delay pending.
        EXPECT_EQ(animation.originX, 16);
        EXPECT_EQ(animation.originY, 32);
        EXPECT_EQ(animation.currentDelay, 0.0f);
    }
    // Half a second is two 0.25 s delays, yet the first animation advances a single frame, to 1.
    // The second animation keeps frame 0 and no elapsed time.
    scene.Update("", InputState{}, 1.0f, 1.0f, 0.5f);
    EXPECT_EQ(scene.objects[2].animations[0].cur_frame_x, 1);
    EXPECT_EQ(scene.objects[2].animations[1].cur_frame_x, 0) << "only the first animation plays";
    EXPECT_EQ(scene.objects[2].animations[1].elapsed, 0.0f);

    // Dead objects stay in the list with their reset values.
    const CSceneObject& noPicture = scene.objects[3];
    EXPECT_EQ(noPicture.image, -1);
    EXPECT_EQ(noPicture.type, 1);
    EXPECT_EQ(noPicture.x, 0.0f);
    EXPECT_EQ(noPicture.speed_x, 0.0f);
    EXPECT_FALSE(noPicture.visible);
    // An object without a type attribute gets type -1 and also loses its x.
    const CSceneObject& noType = scene.objects[4];
    EXPECT_EQ(noType.type, -1);
    EXPECT_EQ(noType.x, 0.0f);

    const CSceneObject& scrolling = scene.objects[5];
    EXPECT_TRUE(scrolling.rules.empty());
    EXPECT_FALSE(scrolling.defaultVisible);
    EXPECT_EQ(scrolling.speed_x, 64.0f);
}

// With the file removed, the second Load returns false, logs the Red error and no completion, and
// keeps the one object from the first load. A later file broken inside the third object yields the
// two complete objects, returns true and logs completion.
TEST_F(MenuSceneTest, AMissingFileKeepsTheObjectsAndASyntaxErrorKeepsWhatWasRead) {
    CMenuScene scene;
    WriteScene("<Base><show/><object type=\"0\" image=\"PIC\"/></Base>");
    ASSERT_TRUE(scene.Load());
    ASSERT_EQ(scene.objects.size(), 1u);

    std::filesystem::remove("Resources/Data/menu scene.xml");
    HtmlLog().Start();
    EXPECT_FALSE(scene.Load());
    EXPECT_TRUE(LogHas("Couldn't open menu scene file (Resources/Data/menu scene.xml)", "Red"));
    EXPECT_FALSE(LogHas("Initialization is completed"));
    EXPECT_EQ(scene.objects.size(), 1u);

    WriteScene(
        "<Base><show/><object type=\"0\" image=\"PIC\"/><object type=\"1\" image=\"PIC\"/>"
        "<object type=\"2\" <<</Base>");
    HtmlLog().Start();
    EXPECT_TRUE(scene.Load());
    EXPECT_EQ(scene.objects.size(), 2u);
    EXPECT_TRUE(LogHas("Initialization is completed", "Green"));
}

// In these cases a non-root rule matches only when the path ends with its name, and a root rule
// matches its name anywhere in the path. Neither matches the empty path, and case counts.
TEST_F(MenuSceneTest, RulesMatchByPosition) {
    struct Case {
        ShowHideRule rule;
        const char* path;
        bool matches;
    };
    const Case cases[] = {
        {{"A", true, true}, "A/B/", true},   {{"A", true, true}, "X/A/", true},
        {{"B/", false, true}, "A/B/", true}, {{"A/", false, true}, "A/B/", false},
        {{"A/", false, true}, "X/A/", true}, {{"A", true, true}, "", false},
        {{"A/", false, true}, "", false},    {{"a/", false, true}, "A/", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rule.name) + " in \"" + c.path + "\"");
        EXPECT_EQ(CSceneObject::RuleMatches(c.rule, c.path), c.matches);
    }
}

// Six objects sit under successive rule elements. Across every path listed: the object before any
// rule never shows and the one under a bare show always does. Show A, B shows only when the path
// ends in A/ or B/, and hide A, B does the reverse. Hide root A hides whenever A appears in the
// path, and a bare hide never shows.
TEST_F(MenuSceneTest, VisibilityFollowsThePage) {
    WriteScene(R"(<Base>
        <object type="0" image="PIC"/>
        <show/><object type="0" image="PIC"/>
        <show menu_item="A, B"/><object type="0" image="PIC"/>
        <hide menu_item="A, B"/><object type="0" image="PIC"/>
        <hide menu_root="A"/><object type="0" image="PIC"/>
        <hide/><object type="0" image="PIC"/>
    </Base>)");
    CMenuScene scene;
    ASSERT_TRUE(scene.Load());
    ASSERT_EQ(scene.objects.size(), 6u);
    struct Case {
        const char* path;
        // before any rule, <show/>, show A B, hide A B, hide root A, <hide/>
        std::vector<bool> visible;
    };
    const Case cases[] = {
        {"", {false, true, false, true, true, false}},
        {"A/", {false, true, true, false, false, false}},
        {"B/", {false, true, true, false, true, false}},
        {"X/A/", {false, true, true, false, false, false}},
        {"X/", {false, true, false, true, true, false}},
        {"A/X/", {false, true, false, true, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("path \"") + c.path + "\"");
        // All six objects are updated with each path in turn, so each row is decided from the
        // rules alone, not from earlier rows.
        scene.Update(c.path, InputState{}, 1.0f, 1.0f, 0.1f);
        for (std::size_t i = 0; i < c.visible.size(); ++i) {
            EXPECT_EQ(scene.objects[i].visible, c.visible[i]) << "object " << i;
        }
    }
}

// The limits are -100 and 1100 on both axes. From 1099.5 a step of 30 x 0.1 = 3 passes 1100 and
// jumps to -100, and from -150, already below, the position jumps to 1100. A negative speed, or
// one as small as 1e-6, leaves the position as it is, even at 1500, outside the limits.
TEST_F(MenuSceneTest, MovingObjectsWrapAndOnlyMoveForward) {
    struct Case {
        const char* name;
        float start;
        float speed;
        float elapsed;
        float expected;
    };
    const Case cases[] = {
        {"past the maximum it jumps to the minimum", 1099.5f, 30.0f, 0.1f, -100.0f},
        {"within the limits it moves", 500.0f, 30.0f, 0.5f, 515.0f},
        {"below the minimum it jumps to the maximum", -150.0f, 30.0f, 0.1f, 1100.0f},
        {"a negative speed stays still", 1099.5f, -30.0f, 0.1f, 1099.5f},
        {"a negative speed does not even wrap", 1500.0f, -30.0f, 0.1f, 1500.0f},
        {"a speed of 1e-6 stays still", 1500.0f, 0.000001f, 0.1f, 1500.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSceneObject object;
        object.type = SCENE_OBJECT_MOVING;
        object.x = c.start;
        object.y = c.start;
        object.speed_x = c.speed;
        object.speed_y = c.speed;
        object.min_x = object.min_y = -100.0f;
        object.max_x = object.max_y = 1100.0f;
        Update(object, "", c.elapsed);
        EXPECT_FLOAT_EQ(object.x, c.expected);
        EXPECT_FLOAT_EQ(object.y, c.expected);
    }
}

// Speeds of opposite sign give the same first angle. The next hundred steps keep the first object
// within 10 degrees either side, with 1e-6 of slack for rounding.
TEST_F(MenuSceneTest, ARotatingObjectSwingsTowardsItsMaximumFirst) {
    WriteScene(R"(<Base><show/>
        <object type="2" image="PIC" min_angle="-10" max_angle="10" speed_r="-0.5"/>
        <object type="2" image="PIC" min_angle="-10" max_angle="10" speed_r="0.5"/>
        <object type="2" image="PIC" r="5" min_angle="-10" max_angle="10"/>
    </Base>)");
    CMenuScene scene;
    ASSERT_TRUE(scene.Load());
    ASSERT_EQ(scene.objects.size(), 3u);
    scene.Update("", InputState{}, 1.0f, 1.0f, 0.1f);
    // (1.25 - 0) x 0.5 x 0.1 either way: the speed's sign and the direction cancel.
    EXPECT_FLOAT_EQ(scene.objects[0].r, 0.0625f);
    EXPECT_FLOAT_EQ(scene.objects[1].r, 0.0625f);
    for (int i = 0; i < 100; ++i) {
        scene.Update("", InputState{}, 1.0f, 1.0f, 0.1f);
        EXPECT_LE(scene.objects[0].r, 10.0f * DEGREE + 1e-6f);
        EXPECT_GE(scene.objects[0].r, -10.0f * DEGREE - 1e-6f);
    }
    // Without a speed the oscillator never took the angle over.
    EXPECT_EQ(scene.objects[2].r, 0.0f);
}

// The offsets are 64 x 0.3 = 19.2 and 32 x 0.3 = 9.6. Piece 0 runs from the destination corner
// (10, 20) to 266 - 19.2 = 246.8 and 148 - 9.6 = 138.4, rounded to 247 and 138. The other three
// pieces end at the rounded offsets 19 and 10 and mirror the size factors (1, 2) on one or both
// axes. The anchor is (5 + 19.2) x 1 = 24.2 and (7 + 9.6) x 2 = 33.2, and all four draws are
// placed there.
TEST_F(MenuSceneTest, AScrollingTextureCutsFourPieces) {
    CSceneObject object;
    object.type = SCENE_OBJECT_SCROLLING;
    object.image = picture;
    object.visible = true;
    object.defaultVisible = true;
    object.r_right = 256;
    object.r_bottom = 128;
    object.dr_left = 10;
    object.dr_top = 20;
    object.dr_right = 266;
    object.dr_bottom = 148;
    object.x = 5.0f;
    object.y = 7.0f;
    object.s_x = 2.0f;
    object.speed_x = 64.0f;
    object.speed_y = 32.0f;
    // Scale (0.5, 2): the pieces' size factors are (1, 2).
    Update(object, "", 0.3f, 0.5f, 2.0f);
    EXPECT_FLOAT_EQ(object.scrollOffsetX, 19.2f);
    EXPECT_FLOAT_EQ(object.scrollOffsetY, 9.6f);
    const backend::Rect rects[] = {
        {10, 20, 247, 138}, {10, 20, 19, 10}, {10, 20, 19, 138}, {10, 20, 247, 10}};
    const Vec2 scales[] = {{1, 2}, {-1, -2}, {-1, 2}, {1, -2}};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(object.pieceRects[i].left, rects[i].left);
        EXPECT_EQ(object.pieceRects[i].top, rects[i].top);
        EXPECT_EQ(object.pieceRects[i].right, rects[i].right);
        EXPECT_EQ(object.pieceRects[i].bottom, rects[i].bottom);
        EXPECT_EQ(object.pieceScales[i], scales[i]);
    }
    EXPECT_FLOAT_EQ(object.anchorX, 24.2f);
    EXPECT_FLOAT_EQ(object.anchorY, 33.2f);

    device.draws.clear();
    EXPECT_EQ(object.Render(0.5f, 2.0f), RESULT_OK);
    ASSERT_EQ(device.draws.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(device.draws[i].source);
        EXPECT_EQ(device.draws[i].source->right, rects[i].right);
        EXPECT_EQ(device.draws[i].source->bottom, rects[i].bottom);
        EXPECT_EQ(device.draws[i].scale.x, scales[i].x);
        EXPECT_EQ(device.draws[i].scale.y, scales[i].y);
        EXPECT_FLOAT_EQ(device.draws[i].translation.x, 24.2f);
        EXPECT_FLOAT_EQ(device.draws[i].translation.y, 33.2f);
    }
}

// The offset wraps at r_right, 256 texels: eight steps of 64 x 0.5 = 32 come back to 0, and four
// reach 128. Backwards, the first step of 64 x 0.25 = 16 gives 256 rather than 240, and only the
// second step gives 240.
TEST_F(MenuSceneTest, AScrollReturnsToZeroAfterOnePeriod) {
    struct Case {
        const char* name;
        float speed;
        float elapsed;
        int steps;
        float expected;
    };
    const Case cases[] = {
        {"256 texels at 64 per second: 0 after 4 s", 64.0f, 0.5f, 8, 0.0f},
        {"halfway after 2 s", 64.0f, 0.5f, 4, 128.0f},
        {"backwards it starts over at the far end", -64.0f, 0.25f, 1, 256.0f},
        {"and then runs down", -64.0f, 0.25f, 2, 240.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSceneObject object;
        object.type = SCENE_OBJECT_SCROLLING;
        object.r_right = 256;
        object.speed_x = c.speed;
        for (int i = 0; i < c.steps; ++i) {
            Update(object, "", c.elapsed);
        }
        EXPECT_FLOAT_EQ(object.scrollOffsetX, c.expected);
    }
}

// Steps a frame animation once per frame delay and lists the frames shown
// (column + row x columns) and the delay each one got.
class SceneAnimationTest : public MenuSceneTest {
protected:
    // With defaultVisible set and no rules, an update can make the object visible.
    void SetUp() override {
        MenuSceneTest::SetUp();
        object.type = SCENE_OBJECT_FRAME_ANIMATION;
        object.image = picture;
        object.defaultVisible = true;
        object.r_left = 8;
        object.r_top = 16;
        object.r_right = 8 + 20;
        object.r_bottom = 16 + 10;
    }

    // Resets the cell to (8, 16, 28, 26), because earlier runs move it across the grid. It then
    // installs a single animation of 0.1 s frames and 1 s pauses, starting at that cell. The
    // returned reference points into object.animations and stays good only until the list is
    // replaced.
    SceneAnimation& Animation(int columns, int rows, int lastX, int lastY, int backAnim, int loop,
                              int every) {
        object.r_left = 8;
        object.r_top = 16;
        object.r_right = 8 + 20;
        object.r_bottom = 16 + 10;
        SceneAnimation animation;
        animation.max_frame_x = columns;
        animation.max_frame_y = rows;
        animation.last_frame_x = lastX;
        animation.last_frame_y = lastY;
        animation.anim_dir_x = 1;
        animation.back_anim = backAnim;
        animation.loop = loop;
        animation.double_action_every_iteration = every;
        animation.anim_delay = 0.1f;
        animation.iteration_delay = 1.0f;
        animation.originX = object.r_left;
        animation.originY = object.r_top;
        object.animations = {animation};
        return object.animations[0];
    }

    // Each update passes exactly the delay the animation is waiting for, so each call is expected
    // to advance one frame. a is a reference, so after each update it reads the new frame,
    // recorded as column + row x columns, and the delay that frame got.
    std::pair<std::vector<int>, std::vector<float>> Run(int frames) {
        std::vector<int> shown;
        std::vector<float> delays;
        const SceneAnimation& a = object.animations[0];
        const int columns = a.max_frame_x;
        for (int i = 0; i < frames; ++i) {
            Update(object, "", a.currentDelay);
            shown.push_back(a.cur_frame_x + a.cur_frame_y * columns);
            delays.push_back(a.currentDelay);
        }
        return {shown, delays};
    }

    CSceneObject object;
    resource_test::CSteppingClock clock{100.0, 0.0};
    resource_test::ScopedClock fixedClock{&clock};
};

// In the first case frames 1 and 2 wait D, reaching the last frame 3 waits the pause P, and
// wrapping to 0 waits P again. On the second run, with every set to 2, frame 3 still waits P but
// frame 0 gets D.
TEST_F(SceneAnimationTest, RunsTable) {
    constexpr float P = 1.0f;  // the pause between runs
    constexpr float D = 0.1f;  // one frame
    struct Case {
        const char* name;
        int columns, rows, lastX, lastY, backAnim, loop, every;
        std::vector<int> frames;
        std::vector<float> delays;
    };
    // In ping-pong the pause falls only on frame 0 and is left out on its second return. With loop
    // 0, a forward animation stays on its last frame and a ping-pong one on frame 0, both still
    // waiting D.
    const Case cases[] = {
        {"forward looping: a pause on the last and the first frame, none on every 2nd run",
         4,
         1,
         3,
         0,
         0,
         1,
         2,
         {1, 2, 3, 0, 1, 2, 3, 0, 1},
         {D, D, P, P, D, D, P, D, D}},
        {"forward looping with n 0 never leaves the pause out",
         4,
         1,
         3,
         0,
         0,
         1,
         0,
         {1, 2, 3, 0, 1, 2, 3, 0},
         {D, D, P, P, D, D, P, P}},
        {"forward over rows, one column a step",
         2,
         2,
         1,
         1,
         0,
         1,
         1,
         {1, 2, 3, 0, 1},
         {D, D, P, D, D}},
        {"ping-pong looping pauses only at the first frame",
         2,
         2,
         1,
         1,
         1,
         1,
         2,
         {1, 2, 3, 2, 1, 0, 1, 2, 3, 2, 1, 0, 1},
         {D, D, D, D, D, P, D, D, D, D, D, D, D}},
        {"forward once rests on the last frame", 3, 1, 2, 0, 0, 0, 0, {1, 2, 2, 2}, {D, D, D, D}},
        {"ping-pong once rests on the first frame",
         3,
         1,
         2,
         0,
         1,
         0,
         0,
         {1, 2, 1, 0, 0, 0},
         {D, D, D, D, D, D}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Animation(c.columns, c.rows, c.lastX, c.lastY, c.backAnim, c.loop, c.every);
        const auto [frames, delays] = Run(static_cast<int>(c.frames.size()));
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(delays, c.delays);
        // The rectangle follows the frame across the grid.
        const SceneAnimation& a = object.animations[0];
        // The cell moves by whole cell sizes from the origin (8, 16): 20 across and 10 down.
        EXPECT_EQ(object.r_left, 8 + a.cur_frame_x * 20);
        EXPECT_EQ(object.r_right, 8 + (a.cur_frame_x + 1) * 20);
        EXPECT_EQ(object.r_top, 16 + a.cur_frame_y * 10);
        EXPECT_EQ(object.r_bottom, 16 + (a.cur_frame_y + 1) * 10);
    }
}

// Frame numbers, steps and cell sizes from the file may sit at the ends of the
// int32 range: the frame and its rectangle then stop at those ends.
TEST_F(SceneAnimationTest, ExtremeNumbersGiveDefinedFrames) {
    constexpr std::int32_t LOWEST = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t HIGHEST = std::numeric_limits<std::int32_t>::max();
    struct Case {
        const char* name;
        std::int32_t columns, lastX, backAnim, curX, dirX;
        std::int32_t pictureLeft, pictureRight;  // the cell's columns on the picture
        std::int32_t frameX, frameY;             // after one step
        std::int32_t left, right;                // the cell's columns after it
    };
    // Each case sets a frame, step or cell that would overflow, and the expectations hold the
    // results at HIGHEST instead of wrapping. In the fourth case the frame becomes 1000000001, and
    // 8 + 1000000001 x 20 ends at HIGHEST for both edges.
    const Case cases[] = {
        {"a step past the last number", 4, 3, 0, 1, HIGHEST, 8, 28, HIGHEST - 4, 0, HIGHEST,
         HIGHEST},
        {"turning back from the lowest step", 4, 3, 1, 3, LOWEST, 8, 28, HIGHEST - 4, 0, HIGHEST,
         HIGHEST},
        {"a grid of the lowest width", LOWEST, 5, 0, 1, 1, 8, 28, HIGHEST, 0, HIGHEST, HIGHEST},
        {"a frame far along the row", HIGHEST, HIGHEST - 1, 0, 1000000000, 1, 8, 28, 1000000001, 0,
         HIGHEST, HIGHEST},
        {"a cell as wide as the range", 4, 3, 0, 1, 1, LOWEST, HIGHEST, 2, 0, HIGHEST, HIGHEST},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneAnimation& a = Animation(c.columns, 1, c.lastX, 0, c.backAnim, 1, 0);
        a.cur_frame_x = c.curX;
        a.anim_dir_x = c.dirX;
        object.r_left = c.pictureLeft;
        object.r_right = c.pictureRight;
        Update(object, "", a.currentDelay);
        EXPECT_EQ(object.animations[0].cur_frame_x, c.frameX);
        EXPECT_EQ(object.animations[0].cur_frame_y, c.frameY);
        EXPECT_EQ(object.r_left, c.left);
        EXPECT_EQ(object.r_right, c.right);
        EXPECT_EQ(object.r_top, 16);
        EXPECT_EQ(object.r_bottom, 26);
    }

    // Cuts added to a cell at the end of the range stop there too.
    SceneAnimation& a = Animation(4, 1, 3, 0, 0, 1, 0);
    // The cell starts at HIGHEST - 10, so adding a cut_left of HIGHEST stops at HIGHEST. A cut of
    // LOWEST turns the top and bottom 16 and 26 into LOWEST + 16 and LOWEST + 26.
    a.cut_left = a.cut_right = HIGHEST;
    a.cut_top = a.cut_bottom = LOWEST;
    object.r_left = HIGHEST - 10;
    object.visible = true;
    device.draws.clear();
    EXPECT_EQ(object.Render(1.0f, 1.0f), RESULT_OK);
    ASSERT_EQ(device.draws.size(), 1u);
    ASSERT_TRUE(device.draws[0].source);
    EXPECT_EQ(device.draws[0].source->left, HIGHEST);
    EXPECT_EQ(device.draws[0].source->right, HIGHEST);
    EXPECT_EQ(device.draws[0].source->top, LOWEST + 16);
    EXPECT_EQ(device.draws[0].source->bottom, LOWEST + 26);
}

// Frames last 0.1 s and the first delay is 0, so an update of 0 already moves to frame 1. One
// update of 0.06 is not enough, and a second makes 0.12 and moves to frame 2. The elapsed time
// then restarts at 0 instead of carrying the 0.02 over.
TEST_F(SceneAnimationTest, AFrameStaysUntilItsDelayIsOver) {
    Animation(4, 1, 3, 0, 0, 1, 2);
    Update(object, "", 0.0f);
    ASSERT_EQ(object.animations[0].cur_frame_x, 1);
    Update(object, "", 0.06f);
    EXPECT_EQ(object.animations[0].cur_frame_x, 1);
    Update(object, "", 0.06f);
    EXPECT_EQ(object.animations[0].cur_frame_x, 2);
    EXPECT_EQ(object.animations[0].elapsed, 0.0f);
}

// Three frames reach the last frame, which waits the 1 s pause plus a random part of up to 0.5 s.
TEST_F(SceneAnimationTest, ARandomPauseStaysWithinItsRange) {
    SceneAnimation& a = Animation(4, 1, 3, 0, 0, 1, 2);
    a.add_random_iteration_delay = 0.5f;
    Run(3);
    EXPECT_GE(object.animations[0].currentDelay, 1.0f);
    EXPECT_LE(object.animations[0].currentDelay, 1.5f);
}

// With no animation the cell stays at (8, 16, 28, 26). The draw drops the fractions of x and y,
// placing the picture at 3 and 4 instead of 3.7 and 4.2.
TEST_F(SceneAnimationTest, WithoutAnAnimationItIsAStillPicture) {
    object.animations.clear();
    object.x = 3.7f;
    object.y = 4.2f;
    Update(object, "", 1.0f);
    EXPECT_TRUE(object.visible);
    EXPECT_EQ(object.r_left, 8);
    device.draws.clear();
    EXPECT_EQ(object.Render(1.0f, 1.0f), RESULT_OK);
    ASSERT_EQ(device.draws.size(), 1u);
    ASSERT_TRUE(device.draws[0].source);
    EXPECT_EQ(device.draws[0].source->left, 8);
    EXPECT_EQ(device.draws[0].source->right, 28);
    EXPECT_EQ(device.draws[0].translation.x, 3.0f);
    EXPECT_EQ(device.draws[0].translation.y, 4.0f);
}

// A still or swaying picture lands at x 10.7 x (2 x 0.5) = 10.7 and y 20.9 x 1.5 = 31.35, cut to
// (10, 31), and a moving one keeps the fractions. A frame uses the screen scale alone plus its
// cuts: 10.7 x 0.5 - 8 x 0.5 = 1.35 and 20.9 x 1.5 - 2 x 1.5 = 28.35, cut to (1, 28). Its source
// grows by the cuts to (-4, 4, 33, 41).
TEST_F(MenuSceneTest, RenderPlacesEachType) {
    struct Case {
        const char* name;
        std::int32_t type;
        std::int32_t rightEdge;  // 0: the whole picture
        bool animated;
        Vec2 position;
        backend::Rect source;
    };
    // x 10.7, y 20.9, size factors (2, 1) at the screen scale (0.5, 1.5).
    const Case cases[] = {
        {"a still picture is cut to whole pixels",
         SCENE_OBJECT_STILL,
         30,
         false,
         {10, 31},
         {4, 6, 30, 40}},
        {"a still picture without a rectangle is drawn whole",
         SCENE_OBJECT_STILL,
         0,
         false,
         {10, 31},
         {}},
        {"a swaying picture is cut too",
         SCENE_OBJECT_ROTATING,
         30,
         false,
         {10, 31},
         {4, 6, 30, 40}},
        {"a drifting picture keeps its fractions",
         SCENE_OBJECT_MOVING,
         30,
         false,
         {10.7f, 31.35f},
         {4, 6, 30, 40}},
        {"a frame is moved by its cuts and not by the size factors",
         SCENE_OBJECT_FRAME_ANIMATION,
         30,
         true,
         {1, 28},
         {-4, 4, 33, 41}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSceneObject object;
        object.type = c.type;
        object.image = picture;
        object.visible = true;
        object.x = 10.7f;
        object.y = 20.9f;
        object.s_x = 2.0f;
        object.r_c_x = 4.0f;
        object.r_c_y = 6.0f;
        object.r = 0.25f;
        object.color = 0xC0FFEE00;
        object.r_left = 4;
        object.r_top = 6;
        object.r_right = c.rightEdge;
        object.r_bottom = 40;
        if (c.animated) {
            SceneAnimation animation;
            animation.cut_left = -8;
            animation.cut_top = -2;
            animation.cut_right = 3;
            animation.cut_bottom = 1;
            object.animations = {animation};
        }
        device.draws.clear();
        EXPECT_EQ(object.Render(0.5f, 1.5f), RESULT_OK);
        ASSERT_EQ(device.draws.size(), 1u);
        const media_test::RecordedDraw& draw = device.draws[0];
        EXPECT_FLOAT_EQ(draw.translation.x, c.position.x);
        EXPECT_FLOAT_EQ(draw.translation.y, c.position.y);
        if (c.rightEdge == 0) {
            EXPECT_FALSE(draw.source);
        } else {
            ASSERT_TRUE(draw.source);
            EXPECT_EQ(draw.source->left, c.source.left);
            EXPECT_EQ(draw.source->top, c.source.top);
            EXPECT_EQ(draw.source->right, c.source.right);
            EXPECT_EQ(draw.source->bottom, c.source.bottom);
        }
        // For every type the draw scale is (2 x 0.5, 1 x 1.5) = (1, 1.5). The centre is the
        // rotation centre times the screen scale: (4 x 0.5, 6 x 1.5) = (2, 9).
        EXPECT_EQ(draw.scale.x, 1.0f);
        EXPECT_EQ(draw.scale.y, 1.5f);
        EXPECT_EQ(draw.centre.x, 2.0f);
        EXPECT_EQ(draw.centre.y, 9.0f);
        EXPECT_EQ(draw.rotation, 0.25f);
        EXPECT_EQ(draw.colour, 0xC0FFEE00u);
    }
}

// A hidden object draws nothing yet reports success, and an object with no picture fails. The
// scene still returns success, with the one valid draw.
TEST_F(MenuSceneTest, HiddenAndDeadObjectsDrawNothing) {
    CMenuScene scene;
    scene.objects.resize(3);
    scene.objects[0].type = SCENE_OBJECT_STILL;
    scene.objects[0].image = picture;  // hidden
    scene.objects[1].type = SCENE_OBJECT_STILL;
    scene.objects[1].visible = true;  // no picture: its draw fails quietly
    scene.objects[2].type = SCENE_OBJECT_STILL;
    scene.objects[2].image = picture;
    scene.objects[2].visible = true;
    device.draws.clear();
    EXPECT_EQ(scene.objects[0].Render(1.0f, 1.0f), RESULT_OK);
    EXPECT_TRUE(Failed(scene.objects[1].Render(1.0f, 1.0f)));
    EXPECT_EQ(scene.Render(1.0f, 1.0f), RESULT_OK);
    EXPECT_EQ(device.draws.size(), 1u);

    // A dead object is never updated, so it never becomes visible.
    CSceneObject dead;
    // The type of dead is left at its default, so even with defaultVisible and no rules it stays
    // hidden after an update.
    dead.image = picture;
    dead.defaultVisible = true;
    Update(dead, "", 0.1f);
    EXPECT_FALSE(dead.visible);
}

}  // namespace
