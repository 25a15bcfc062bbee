// The gulls and turtles of the bonus game: target choice, dives and water
// lines, a dodged dive, a dropped turtle, a carried turtle inside its gull's
// click box, their pictures from the shipped data set, and a whole bonus
// level of levels.xml won by a scripted player.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bonus_world.h"
#include "engine/backend/image.h"
#include "engine/platform/xml_reader.h"
#include "game/data_file_test_support.h"

namespace bonus_test {
namespace {

// Fixture that adds bonus-game helpers to BonusWorldTest: running frames until a gull changes
// state, staging a dive onto one turtle, loading the shipped animations, and turning recorded
// draws into rectangles that are checked against click boxes.
class BonusCreaturesTest : public BonusWorldTest {
protected:
    // Runs frames until the gull's state changes; the frames it took.
    int RunWhileState(const CBonusGull& gull, std::int32_t state, int limit = 1000) {
        int frames = 0;
        // Stops at the first frame whose update leaves a different state, or after `limit` frames.
        // At the limit the state may still be `state`, so callers check the state themselves
        // afterwards.
        while (gull.state == state && frames < limit) {
            Frame();
            ++frames;
        }
        return frames;
    }

    // A bonus level with one turtle and a gull diving straight onto it, run
    // until the dive ends (in the catch, unless something is wrong).
    CBonusGull& DiveOntoATurtle() {
        StartBonus(1000, {Turtle(1000.0f)});
        CBonusTurtle& turtle = PlaceTurtle(400.0f);
        CBonusGull& gull = PlaceGull(315.0f, 500.0f, GULL_DIVE);
        gull.targetId = turtle.id;
        // Straight down, so the dive keeps the gull's x and ends on the turtle's water line.
        gull.direction = {0.0f, 1.0f};
        // The returned reference points into game.Gulls(). Only the first gull placed in this
        // bonus is used.
        RunWhileState(gull, GULL_DIVE);
        return gull;
    }

    // Replaces the test's animations by the shipped ones of the data set.
    void UseShippedAnimations() {
        const std::filesystem::path data = data_test::ShippedDataFolder();
        // Clearing first leaves only the shipped records, so the creatures pick up shipped clips
        // and not the test's own.
        Resources().Animations2D().clear();
        CXmlReader reader;
        ASSERT_TRUE(reader.Open((data / "resources.xml").string()));
        XmlNode node;
        while (reader.Read(node)) {
            // Every node other than an opening Animation2D element is skipped, including its
            // closing tag and any child elements.
            if (node.type != XML_START_ELEMENT || node.name != "Animation2D") {
                continue;
            }
            Animation2DRecord record;
            record.id = node.attributes["id"];
            // Each record cuts its frames from the fixture's single `sheet` image. Only the frame
            // file named by `path` differs per record.
            record.image = sheet;
            // std::atoi yields 0 for a missing or non-numeric attribute, which would give frames
            // with no size.
            record.width = std::atoi(node.attributes["width"].c_str());
            record.height = std::atoi(node.attributes["height"].c_str());
            // Fails with the record's id in the message when a frame file yields no frames.
            ASSERT_GT(ReadAnimationFrames(record.frames, (data / node.attributes["path"]).string(),
                                          sheet, 0, 0, static_cast<float>(record.width),
                                          static_cast<float>(record.height)),
                      0)
                << record.id;
            Resources().Animations2D().push_back(record);
        }
    }

    // The rectangle of the last picture drawn, in design pixels.
    struct Box {
        float left;
        float right;
        float top;
        float bottom;
    };

    // A shipped picture of resources.xml, decoded.
    using Picture = backend::DecodedImage;
    // Static and returning a value, so it reports with EXPECT_TRUE and ADD_FAILURE rather than
    // ASSERT. On failure it returns a default-constructed picture.
    static Picture ShippedPicture(const std::string& id) {
        const std::filesystem::path data = data_test::ShippedDataFolder();
        CXmlReader reader;
        EXPECT_TRUE(reader.Open((data / "resources.xml").string()));
        XmlNode node;
        Picture picture;
        while (reader.Read(node)) {
            // Only the first Image element whose id matches is decoded. Later duplicates are never
            // reached.
            if (node.type == XML_START_ELEMENT && node.name == "Image" &&
                node.attributes["id"] == id) {
                EXPECT_EQ(backend::DecodeImageFile((data / node.attributes["path"]).string(),
                                                   picture),
                          backend::DecodeResult::Ok)
                    << id;
                return picture;
            }
        }
        ADD_FAILURE() << "no picture " << id;
        return picture;
    }

    // Where a draw of `picture` puts its visible pixels, in design pixels:
    // the painted rows and columns of its source rectangle, placed as the
    // draw places them (a negative vertical scale turns it upside down
    // above its point).
    static Box Painted(const media_test::RecordedDraw& draw, const Picture& picture) {
        // A draw without a source rectangle takes the whole picture.
        const backend::Rect source =
            draw.source.value_or(backend::Rect{0, 0, picture.width, picture.height});
        // Each edge starts at the opposite side of the source, so the first painted pixel sets all
        // four edges. With no painted pixel, left ends up greater than right and the box is empty.
        int left = source.right, right = source.left, top = source.bottom, bottom = source.top;
        // Rows and columns past the decoded picture are skipped, even if the source rectangle
        // reaches beyond it.
        for (int y = source.top; y < source.bottom && y < picture.height; ++y) {
            for (int x = source.left; x < source.right && x < picture.width; ++x) {
                // A pixel counts as painted when its top byte is nonzero. Fully transparent pixels
                // are left out of the box.
                if ((picture.pixels[static_cast<std::size_t>(y * picture.width + x)] >> 24) != 0) {
                    left = std::min(left, x);
                    right = std::max(right, x + 1);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y + 1);
                }
            }
        }
        // Source column c lands at translation.x + (c - source.left). Only the sign of scale.y is
        // used, and sizes stay in unscaled pixels.
        const float x = draw.translation.x - static_cast<float>(source.left);
        if (draw.scale.y < 0.0f) {
            // Flipped, source row r covers y - (r + 1 - source.top) to y - (r - source.top). For
            // example, with source.top 0, painted rows 2 to 9 (top 2, bottom 10) and translation.y
            // 100, the box runs from 90 to 98.
            const float y = draw.translation.y + static_cast<float>(source.top);
            return {x + static_cast<float>(left), x + static_cast<float>(right),
                    y - static_cast<float>(bottom), y - static_cast<float>(top)};
        }
        const float y = draw.translation.y - static_cast<float>(source.top);
        return {x + static_cast<float>(left), x + static_cast<float>(right),
                y + static_cast<float>(top), y + static_cast<float>(bottom)};
    }

    // Pictures drawn on whole pixels start on the pixel that a box's edge
    // cuts: that pixel counts as inside.
    static void ExpectInside(const Box& shown, const Box& box) {
        // Flooring and ceiling widen the click box to whole pixels. A box edge at 322.4 accepts a
        // picture that starts at 322.
        EXPECT_GE(shown.left, std::floor(box.left));
        EXPECT_LE(shown.right, std::ceil(box.right));
        EXPECT_GE(shown.top, std::floor(box.top));
        EXPECT_LE(shown.bottom, std::ceil(box.bottom));
    }
    Box LastDrawn() {
        // The box is the source rectangle's size placed at the translation, not the painted
        // pixels. It needs at least one draw, and that draw must carry a source rectangle.
        const media_test::RecordedDraw& draw = device.draws.back();
        return {draw.translation.x,
                draw.translation.x + static_cast<float>(draw.source->right - draw.source->left),
                draw.translation.y,
                draw.translation.y + static_cast<float>(draw.source->bottom - draw.source->top)};
    }
};

TEST_F(BonusCreaturesTest, HuntingGullsChooseTheirTurtles) {
    struct Case {
        const char* name;
        std::vector<float> turtles;
        std::vector<float> gulls;
        // Per gull: the index of the turtle it aims at, -1 none.
        std::vector<int> targets;
        std::vector<std::int32_t> states;
    };
    // Each case gives x positions of turtles and gulls. The expected target indexes into
    // `turtles`, because PlaceTurtle appends to game.Turtles() in the same order.
    const Case cases[] = {
        {"two gulls share one lone turtle",
         {500.0f},
         {200.0f, 700.0f},
         {0, 0},
         {GULL_HUNT, GULL_HUNT}},
        {"the nearer turtle goes to the first gull only",
         {300.0f, 600.0f},
         {560.0f, 580.0f},
         {1, 0},
         {GULL_HUNT, GULL_HUNT}},
        {"turtles beyond 30..950 are never chosen", {29.0f, 951.0f}, {400.0f}, {-1}, {GULL_FLY}},
        {"turtles at 30 and 950 are", {30.0f, 950.0f}, {400.0f}, {0}, {GULL_HUNT}},
        {"a caught turtle is passed over", {500.0f, 700.0f}, {480.0f}, {1}, {GULL_HUNT}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartBonus(1000, {Turtle(1000.0f)});
        for (float x : c.turtles) {
            PlaceTurtle(x);
        }
        // Only this case marks Turtles()[0], the turtle at 500, as taken before the gulls look.
        // The gull must then aim at the one at 700.
        if (std::string(c.name) == "a caught turtle is passed over") {
            game.Turtles()[0].taken = true;
        }
        for (float x : c.gulls) {
            PlaceGull(x, 100.0f, GULL_HUNT);
        }
        // Turtles swim at 50 pixels per second: stand them still.
        for (CBonusTurtle& turtle : game.Turtles()) {
            turtle.speed = 0.0f;
        }
        // One frame is enough for every hunting gull to pick its target and heading.
        Frame();
        for (std::size_t g = 0; g < c.gulls.size(); ++g) {
            const CBonusGull& gull = game.Gulls()[g];
            const int target = c.targets[g];
            // -1 in the case's targets means the gull's targetId must also be -1.
            EXPECT_EQ(gull.targetId, target < 0 ? -1 : game.Turtles()[target].id) << g;
            EXPECT_EQ(gull.state, c.states[g]) << g;
            if (target >= 0) {
                // The gull heads toward the turtle's x minus 78. In the second case, the first
                // gull at 560 aims at 600 - 78 = 522, which lies below 560, so its direction.x is
                // -1.
                const float aim = c.turtles[target] - 78.0f;
                EXPECT_EQ(gull.direction.x, aim > c.gulls[g] ? 1.0f : -1.0f) << g;
            } else {
                // A gull that found nothing reads 1.0 on its timer after the frame.
                EXPECT_FLOAT_EQ(gull.timer, 1.0f);
            }
        }
    }
}

TEST_F(BonusCreaturesTest, AGullAboveItsTurtleDivesToItsRowsWaterLine) {
    // The expected water line moves down 25 per row: 510, 535 and 560.
    for (std::int32_t row : {0, 1, 2}) {
        SCOPED_TRACE(row);
        StartBonus(1000, {Turtle(1000.0f)});
        CBonusTurtle& turtle = PlaceTurtle(400.0f, row);
        turtle.speed = 0.0f;
        CBonusGull& gull = PlaceGull(322.0f, 300.0f, GULL_HUNT);
        gull.speed = 0.0f;
        const int dives = Plays(50);
        Frame();
        ASSERT_EQ(gull.state, GULL_DIVE);
        EXPECT_EQ(Plays(50), dives + 1);
        RunWhileState(gull, GULL_DIVE);
        const float waterLine = 510.0f + 25.0f * static_cast<float>(row);
        EXPECT_EQ(gull.state, GULL_CARRY);
        EXPECT_GE(gull.base.y, waterLine);
        // The gull may pass the line by at most one frame's step of 300 × FRAME.
        EXPECT_LT(gull.base.y, waterLine + 300.0f * FRAME);
        EXPECT_FLOAT_EQ(gull.base.x, 322.0f);
        EXPECT_TRUE(game.Turtles()[0].taken);
        // A catch leaves the chain at 0.
        EXPECT_EQ(game.GetChain(), 0);
        // Once the grab is over the gull rises with its turtle.
        RunWhileState(gull, GULL_CARRY, 60);
        EXPECT_EQ(gull.direction, (Vec2{0.0f, -1.0f}));
        EXPECT_FLOAT_EQ(gull.carried.x, gull.base.x + 85.0f);
    }
}

TEST_F(BonusCreaturesTest, ATurtleClickedUnderADiveMakesTheGullMissAndScores) {
    StartBonus(1000, {Turtle(1000.0f)});
    CBonusTurtle& turtle = PlaceTurtle(400.0f);
    CBonusGull& gull = PlaceGull(322.0f, 300.0f, GULL_DIVE);
    gull.targetId = turtle.id;
    // The press lands on the placed turtle while the gull is already diving for it.
    Frame(Press(420.0f, 630.0f));
    EXPECT_EQ(Plays(47), 1);
    Frame();
    // GULL_LOST is a flag set on top of the dive state, not a state of its own.
    EXPECT_EQ(gull.state, GULL_DIVE | GULL_LOST);
    EXPECT_EQ(game.GetScore(), 10);
    EXPECT_EQ(game.GetChain(), 1);
    RunWhileState(gull, GULL_DIVE | GULL_LOST);
    EXPECT_EQ(gull.state, GULL_MISSED);
    EXPECT_GE(gull.base.y, 510.0f);
    // The gull reaches the water line with its target still free.
    EXPECT_FALSE(game.Turtles()[0].taken);
    RunWhileState(gull, GULL_MISSED);
    EXPECT_EQ(gull.state, GULL_FLY);
    EXPECT_FLOAT_EQ(gull.timer, 3.5f);
    EXPECT_EQ(gull.direction.y, -1.0f);
}

TEST_F(BonusCreaturesTest, AClickedTurtleSpeedsUpAndARestingOneWakesWithHalfItsEnergy) {
    struct Case {
        const char* name;
        float energy;
        float energyAfter;
    };
    // A resting turtle (energy 0) wakes with 2.5, and a swimming one keeps its 3. In both cases
    // one FRAME is spent in the frame of the press.
    const Case cases[] = {
        {"resting", 0.0f, 2.5f - FRAME},
        {"swimming", 3.0f, 3.0f - FRAME},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartBonus(1000, {Turtle(1000.0f)});
        CBonusTurtle& turtle = PlaceTurtle(400.0f);
        turtle.energy = c.energy;
        turtle.rest = 0.5f;
        Frame(Press(420.0f, 630.0f));
        EXPECT_FLOAT_EQ(turtle.energy, c.energyAfter);
        EXPECT_FLOAT_EQ(turtle.rest, turtle.restMax);
        // 100 extra, less what fell off in the frame, moved it on.
        EXPECT_FLOAT_EQ(turtle.boost, 100.0f - 150.0f * FRAME);
        // The step uses the boost already reduced in this frame, so the decay comes before the
        // move.
        EXPECT_FLOAT_EQ(turtle.base.x, 400.0f + (50.0f + turtle.boost) * FRAME);
        EXPECT_TRUE(turtle.dodge);
    }
}

TEST_F(BonusCreaturesTest, ALeavingGullClickedTurnsBackAndLeavesAgain) {
    // No turtles, so the clicked gull has nothing to turn toward.
    StartBonus(1000, {});
    CBonusGull& gull = PlaceGull(300.0f, 100.0f, GULL_LEAVE);
    gull.direction = {0.0f, -1.0f};
    Frame(Press(350.0f, 150.0f));
    EXPECT_EQ(gull.state, GULL_LEAVE);
    EXPECT_EQ(gull.boost, 200.0f);
    // Only the sign is checked: after the turn and the frame the gull is still heading up.
    EXPECT_LT(gull.direction.y, 0.0f);
    EXPECT_EQ(Plays(46), 1);
}

TEST_F(BonusCreaturesTest, ADroppedTurtleBouncesOnceAndRests) {
    CBonusGull& gull = DiveOntoATurtle();
    ASSERT_EQ(gull.state, GULL_CARRY);
    // Past the grab, the gull rises with the turtle hanging from its feet.
    Run(1.0f);
    ASSERT_TRUE(gull.animation.IsPlaying(GULL_CLIP_CARRY));
    const float restMax = game.Turtles()[0].restMax;

    Frame(Press(gull.base.x + 100.0f, gull.base.y + 65.0f));
    ASSERT_EQ(gull.state, GULL_FLY);
    EXPECT_EQ(game.GetScore(), 10);  // -50 for the catch held at 0, then +10
    const CBonusTurtle& dropped = game.Turtles()[0];
    EXPECT_TRUE(dropped.falling);
    EXPECT_GT(dropped.Lift(), 0.0f);
    // The chased gull must not come back for it while the test watches.
    game.Gulls().clear();

    float bounce = 0.0f;
    int frames = 0;
    // Short frames, so that the bounce comes close to its height in
    // continuous time.
    while (dropped.bounces < 2 && frames < 5000) {
        Frame(InputState{}, 0.002f);
        if (dropped.bounces == 1) {
            // Only the height during the flight after the first bounce is kept, so its peak is the
            // bounce height.
            bounce = std::max(bounce, dropped.Lift());
        }
        ++frames;
    }
    // A launch at 350 under a pull of 2000 peaks at 350² / 4000 = 30.625, allowed 3 pixels either
    // way.
    EXPECT_NEAR(bounce, 350.0f * 350.0f / (2.0f * 2000.0f), 3.0f);
    EXPECT_EQ(Plays(54), 2);
    EXPECT_FALSE(dropped.taken);
    EXPECT_FALSE(dropped.falling);
    EXPECT_EQ(dropped.energy, 0.0f);

    float rested = 0.0f;
    // Counts whole frames until the turtle's energy returns, with a 10 second cap.
    while (dropped.energy == 0.0f && rested < 10.0f) {
        Frame();
        rested += FRAME;
    }
    // The wait matches restMax to within one and a half frames, the error of counting whole
    // frames.
    EXPECT_NEAR(rested, restMax, 1.5f * FRAME);
    EXPECT_EQ(dropped.energy, dropped.energyMax);
}

TEST_F(BonusCreaturesTest, ACarriedTurtleHangsInsideItsGullsClickBox) {
    UseShippedAnimations();
    const Picture turtlePicture = ShippedPicture("_TURTLE_BODY");
    const Picture gullPictures[] = {ShippedPicture("GULL_PART_1"), ShippedPicture("GULL_PART_2")};
    CBonusGull& gull = DiveOntoATurtle();
    ASSERT_EQ(gull.state, GULL_CARRY);

    // Frames far shorter than the clips' own, so that every frame of the
    // grab and of the carry's wing beat is drawn.
    const int grabFrames = static_cast<int>(gull.animation.GetClip(GULL_CLIP_GRAB)->frames.size());
    const int carryFrames =
        static_cast<int>(gull.animation.GetClip(GULL_CLIP_CARRY)->frames.size());
    std::vector<bool> seen(static_cast<std::size_t>(grabFrames + carryFrames), false);
    int hidden = 0;
    int inTheWater = 0;
    for (int step = 0; step < 2000 && gull.state == GULL_CARRY; ++step) {
        const Box clickBox{gull.base.x, gull.base.x + 200.0f, gull.base.y, gull.base.y + 130.0f};
        const int clip = gull.animation.GetCurrentClip();
        const int frame = gull.animation.GetCurrentFrame(static_cast<unsigned>(clip));
        // Frames are marked only while one of the two clips is actually playing, so other clips
        // never mark a slot.
        if (gull.animation.IsPlaying(GULL_CLIP_GRAB) || gull.animation.IsPlaying(GULL_CLIP_CARRY)) {
            seen[static_cast<std::size_t>(clip == GULL_CLIP_GRAB ? frame : grabFrames + frame)] =
                true;
        }
        device.draws.clear();
        gull.Render(scale);
        // Rendering a carrying gull makes exactly two draws: the turtle first, then the gull.
        ASSERT_EQ(device.draws.size(), 2u);
        SCOPED_TRACE(testing::Message() << "clip " << clip << " frame " << frame);
        // The turtle first, under the gull; upside down it lies above the
        // point it is drawn at.
        const Box turtle = Painted(device.draws.front(), turtlePicture);
        // A bottom at or above 0 means the whole turtle lies above the screen's top edge.
        if (turtle.bottom <= 0.0f) {
            ++hidden;  // lifted out of the water, above the screen
        } else if (device.draws.front().scale.y < 0.0f) {
            // Still upside down in the water where it swam, below the box.
            ++inTheWater;
            // The bottom edge is replaced by the click box's own bottom, so only the left, right
            // and top of a turtle still in the water are checked.
            ExpectInside({turtle.left, turtle.right, turtle.top, clickBox.bottom}, clickBox);
        } else {
            ExpectInside(turtle, clickBox);
        }
        // The grab clip draws from GULL_PART_2 and every other clip from GULL_PART_1.
        ExpectInside(Painted(device.draws.back(), gullPictures[clip == GULL_CLIP_GRAB ? 1 : 0]),
                     clickBox);
        if (HasFailure()) {
            break;  // the first frame outside tells enough
        }
        Frame(InputState{}, 0.005f);
    }
    // Every frame of both clips must have been seen at least once before the carry ended.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), false), 0);
    EXPECT_GT(hidden, 0);
    EXPECT_GT(inTheWater, 0);
}

TEST_F(BonusCreaturesTest, ShippedPicturesCoverTheirClickBoxes) {
    UseShippedAnimations();
    StartBonus(1000, {Turtle(1000.0f)});
    PlaceTurtle(400.0f, 1);
    CBonusTurtle& turtle = game.Turtles()[0];
    // The animation is placed at the turtle's base before any frame update, so the draws are
    // measured from that point.
    turtle.animation.SetPosition(turtle.base.x, turtle.base.y);
    const FrameClip* swim = turtle.animation.GetClip(TURTLE_CLIP_SWIM);
    ASSERT_NE(swim, nullptr);
    ASSERT_FALSE(swim->frames.empty());
    for (int frame = 0; frame < static_cast<int>(swim->frames.size()); ++frame) {
        SCOPED_TRACE(frame);
        turtle.animation.SetCurrentFrame(TURTLE_CLIP_SWIM, frame);
        turtle.Render(scale);
        const Box box = LastDrawn();
        // Each swim frame must stay within the base's box from -10 to +70 across and -10 to +50
        // down.
        EXPECT_GE(box.left, turtle.base.x - 10.0f);
        EXPECT_LE(box.right, turtle.base.x + 70.0f);
        EXPECT_GE(box.top, turtle.base.y - 10.0f);
        EXPECT_LE(box.bottom, turtle.base.y + 50.0f);
    }

    CBonusGull& gull = PlaceGull(300.0f, 200.0f, GULL_FLY);
    gull.animation.SetPosition(gull.base.x, gull.base.y);
    for (unsigned clip : {GULL_CLIP_FLY, GULL_CLIP_GLIDE}) {
        // Plays each clip looping, and then steps through its frames by hand.
        gull.animation.Play(clip, true, false, -1.0f);
        const int frames = static_cast<int>(gull.animation.GetClip(clip)->frames.size());
        ASSERT_GT(frames, 0);
        for (int frame = 0; frame < frames; ++frame) {
            SCOPED_TRACE(frame);
            gull.animation.SetCurrentFrame(clip, frame);
            gull.Render(scale);
            const Box box = LastDrawn();
            // These four checks only require the drawn rectangle to overlap the 200 × 130 area
            // from (300, 200). They do not require it to lie inside.
            EXPECT_LT(box.left, 500.0f);
            EXPECT_GT(box.right, 300.0f);
            EXPECT_LT(box.top, 330.0f);
            EXPECT_GT(box.bottom, 200.0f);
        }
    }
}

TEST_F(BonusCreaturesTest, APlayerWhoClicksEveryDivingGullWinsTheFirstBonusLevel) {
    CLevelBase levels;
    ASSERT_GT(levels.Load((data_test::ShippedDataFolder() / "levels.xml").string()), 0);
    CLevelRecord level;
    // Stops at the first level whose record is a bonus level, or after the last level.
    for (std::int32_t n = 1; n <= levels.GetCount() && !level.bonus; ++n) {
        level = levels.GetLevel(static_cast<std::uint32_t>(n));
    }
    ASSERT_TRUE(level.bonus);
    const std::int32_t turtles = level.CountTurtles();
    game.StartLevel(level);

    const float frame = 1.0f / 60.0f;
    float played = 0.0f;
    // 900 seconds of 60 Hz frames is the cap, in case the level never completes.
    while (!g_gameSession.HasModeBits(MODE_LEVEL_COMPLETE) && played < 900.0f) {
        InputState input;
        for (const CBonusGull& gull : game.Gulls()) {
            // At most one press per frame, on the first gull that is diving and not yet lost.
            if (gull.Is(GULL_DIVE) && !gull.Is(GULL_LOST)) {
                input = Press(gull.base.x + 100.0f, gull.base.y + 65.0f);
                break;
            }
        }
        Frame(input, frame);
        played += frame;
    }
    ASSERT_TRUE(g_gameSession.HasModeBits(MODE_LEVEL_COMPLETE));
    EXPECT_EQ(g_gameSession.GetStatistics().turtlesSaved, turtles);
    EXPECT_EQ(g_gameSession.GetStatistics().turtlesLost, 0);
    EXPECT_EQ(game.GetSaved(), turtles);
    // Saving every turtle must reach at least the level's required score.
    EXPECT_GE(game.GetScore(), level.need);
    EXPECT_TRUE(g_gameSession.HasBonusReward());
    EXPECT_EQ(g_gameSession.GetStatistics().totalLines, 4);
}

}  // namespace
}  // namespace bonus_test
