// Numbers from the data files that are far out of range, or that give NaN
// once worked with (an endless number less itself), where a picture's place
// or a value is cut to a whole number: the cut stops at the ends of the int32
// range and NaN gives 0. The menu backdrop, the order card's bar and the
// level's time bar have their cases beside their own tests.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "device_world.h"
#include "engine/media/frame_animation.h"
#include "engine/media/gui_image.h"
#include "engine/media/sheet_animation.h"
#include "frontend/menu.h"

namespace {

using device_test::DeviceWorldTest;
using device_test::ONE;

constexpr float NOT_A_NUMBER = std::numeric_limits<float>::quiet_NaN();
constexpr float FAR = 1e30f;
// The highest int32 as a float.
constexpr float HIGHEST = 2147483648.0f;
// More digits than a float holds: the number reads as infinity.
const std::string ENDLESS(41, '9');

class NoCommands : public IMenuCommandSink {
public:
    void SendMenuCommand(std::uint32_t, std::intptr_t) override {}
};

class WholePixelRangeTest : public DeviceWorldTest {
protected:
    // The left edge of the one draw recorded since the last call.
    float DrawnLeft() {
        EXPECT_EQ(device.draws.size(), 1u);
        const float left = device.draws.empty() ? -1.0f : device.draws[0].translation.x;
        device.draws.clear();
        return left;
    }

    float PictureAt(float x) {
        GuiImageDesc desc;
        desc.x = x;
        desc.imageId = "ICONS";
        desc.right = 10;
        desc.bottom = 10;
        CGuiImage picture;
        picture.Create(desc);
        picture.Draw(&device, ONE, true, 0xFFFFFFFF, false);
        return DrawnLeft();
    }

    float SheetAt(float x) {
        CSheetAnimation sheet;
        sheet.AddClip(
            {.imageId = "ICONS", .cellRight = 10, .cellBottom = 10, .columns = 1, .rows = 1});
        sheet.SetPosition(x, 0.0f);
        sheet.Draw(ONE, 0xFFFFFFFF);
        return DrawnLeft();
    }

    float FramesAt(float x) {
        Animation2DRecord record;
        record.id = "SWIM";
        record.frames.push_back({.image = Image("ICONS"), .right = 10, .bottom = 10});
        Resources().Animations2D() = {record};
        CFrameAnimation frames;
        frames.AddClip({.animationId = "SWIM"});
        frames.SetPosition(x, 0.0f);
        frames.Draw(ONE, 0xFFFFFFFF);
        return DrawnLeft();
    }

    // The slider's value while held under a cursor whose hot spot is endless:
    // the cursor's place less the hot spot is NaN.
    float SliderUnderAnEndlessHotSpot() {
        resource_test::WriteFile("Resources/Data/menu.xml",
                                 "<Menu><cursor image=\"ICONS\" disp_x=\"" + ENDLESS +
                                     "\" r_right=\"10\" r_bottom=\"10\"/><item id=\"S\" "
                                     "type=\"_SCROLL\" x=\"200\" r_right=\"200\" r_bottom=\"20\" "
                                     "options_id=\"0\"/></Menu>");
        CMenu menu;
        EXPECT_TRUE(menu.Load());
        menu.SetVolumeOptions(40, 0);
        NoCommands sink;
        InputState held = device_test::At(200, 10, true, true);
        menu.Update(sink, held, 0.0f);
        menu.Update(sink, held, 0.0f);
        const MenuItem* slider = menu.FindItem("S");
        return slider != nullptr ? static_cast<float>(slider->value) : -1.0f;
    }

    // The meter's fill height while working for an endless work time: the
    // time left over the work time is NaN.
    float MeterForAnEndlessWorkTime() {
        resource_test::WriteFile("Resources/Data/upgrades.xml",
                                 "<Upgrades><AudioSystem work_time_1=\"" + ENDLESS +
                                     "\" charging_time_1=\"20\"/></Upgrades>");
        EXPECT_TRUE(g_gameSession.LoadUpgrades());
        g_audioSystem.Setup(1, 1);
        g_audioSystem.Activate();
        g_audioSystem.Update(device_test::Away(), ONE, 0.05f);
        const CGuiImage& fill = g_audioSystem.GetMeterFill();
        return static_cast<float>(fill.source.bottom - fill.source.top);
    }
};

TEST_F(WholePixelRangeTest, CutsToWholeNumbersStopAtTheRangesEndsAndNaNGivesZero) {
    struct Case {
        const char* name;
        std::function<float()> measure;
        float expected;
    };
    const Case cases[] = {
        {"a picture at NaN", [&] { return PictureAt(NOT_A_NUMBER); }, 0.0f},
        {"a picture far to the right", [&] { return PictureAt(FAR); }, HIGHEST},
        {"a sheet animation at NaN", [&] { return SheetAt(NOT_A_NUMBER); }, 0.0f},
        {"a sheet animation far to the right", [&] { return SheetAt(FAR); }, HIGHEST},
        {"a frame animation at NaN", [&] { return FramesAt(NOT_A_NUMBER); }, 0.0f},
        {"a frame animation far to the right", [&] { return FramesAt(FAR); }, HIGHEST},
        {"a slider under an endless hot spot", [&] { return SliderUnderAnEndlessHotSpot(); }, 0.0f},
        {"the music meter for an endless work time", [&] { return MeterForAnEndlessWorkTime(); },
         0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device.draws.clear();
        EXPECT_EQ(c.measure(), c.expected);
    }
}

}  // namespace
