/*
 * Draws the current menu screen. Draw passes each visible item whose parent is the current id to
 * DrawItem, which picks a layout by the item's type string and issues image and text calls to the
 * resource manager. Positions are in menu units multiplied by m_scaleX and m_scaleY, and most
 * types nudge a pressed item one pixel right and down. DrawVersion and DrawCopyright draw only on
 * the root screen, and DrawCursor draws the first loaded cursor.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/media/resource_manager.h"
#include "engine/platform/text_storage.h"
#include "frontend/menu.h"

namespace {

constexpr std::uint32_t WHITE = 0xFFFFFFFF;
constexpr const char16_t* VERSION_NUMBER = u" 1.04";

CResourceManager& Resources() {
    return ResourceManager::Instance();
}

// The blinker's value as the alpha byte over white.
std::uint32_t BlinkAlpha(const CBlinker& blinker) {
    // The value is truncated to an integer and shifted into the top byte with the low 24 bits all
    // set, so a value of 110.7 gives alpha 110.
    return (static_cast<std::uint32_t>(static_cast<std::int32_t>(blinker.value)) << 24) |
           0x00FFFFFFu;
}

std::u16string Widen(const std::string& text) {
    // Each byte becomes one UTF-16 unit, which suits the ASCII digits and letter it is given here.
    return std::u16string(text.begin(), text.end());
}

}  // namespace

bool CMenu::Draw() const {
    // Returns false only when no items were loaded; a screen with nothing to show still returns
    // true.
    if (m_items.empty()) {
        return false;
    }
    for (const MenuItem& item : m_items) {
        // Top-level items have an empty parentId, so they show while m_currentId is empty.
        if (!item.hidden && item.parentId == m_currentId) {
            DrawItem(item);
        }
    }
    return true;
}

void CMenu::DrawItem(const MenuItem& item) const {
    const Vec2 scaling{item.scale * m_scaleX, item.scale * m_scaleY};
    // Half the width scaled by the item, used to centre images on item.x.
    const float half = static_cast<float>(item.width) * item.scale / 2.0f;
    const std::uint32_t buttonColour = BlinkAlpha(item.blinker);
    // When blinking, the AND keeps the item's colour bits and limits its alpha to the blinker's:
    // alpha 255 with a blinker alpha of 110 gives 110.
    const std::uint32_t textColour = item.blink ? item.colour & buttonColour : item.colour;
    // One pixel of offset for a pressed item, added after scaling.
    const float p = item.pressed ? 1.0f : 0.0f;
    const std::u16string caption = TextStorage().GetTextAt(item.textIndex);
    const auto image = [&](std::int32_t index, const MenuRect& source, Vec2 position,
                           std::uint32_t colour) {
        Resources().DrawImage(index, &source, &scaling, nullptr, 0.0f, position, colour);
    };
    const auto text = [&](const std::u16string& line, Vec2 position, std::uint32_t colour,
                          bool centreX) {
        Resources().DrawText(item.font, line, scaling, position, colour, centreX, false, 0.0f, 0.0f,
                             true);
    };
    // Check boxes and sliders anchor at the centred caption when asked.
    const float anchorX = item.centered ? item.textX : item.x;
    const Vec2 secondCaption{(anchorX + static_cast<float>(item.xDisp)) * m_scaleX,
                             (item.textY + static_cast<float>(item.yDisp)) * m_scaleY};
    const Vec2 buttonAt{(item.x - half) * m_scaleX + p, item.y * m_scaleY + p};

    const std::string& type = item.type;
    if (type == "_SIMPLE") {
        // A non-zero state with a hover image draws rect1 of that image; otherwise the normal
        // image with sourceRect.
        if (item.state != 0 && item.hoverImage >= 0) {
            image(item.hoverImage, item.rect1, buttonAt, buttonColour);
        } else {
            image(item.image, item.sourceRect, buttonAt, buttonColour);
        }
        text(caption, {item.textX * m_scaleX + p, item.textY * m_scaleY + p}, textColour, false);
    } else if (type == "_HEADER") {
        image(item.image, item.sourceRect, buttonAt, WHITE);
        // A disabled header keeps its image but drops its caption.
        if (!item.disabled) {
            text(caption, {item.textX * m_scaleX, item.textY * m_scaleY}, textColour, false);
        }
    } else if (type == "_COMBO") {
        // The caption sits at x plus xDisp rather than at the centred textX, and is drawn in
        // white.
        image(item.image, item.sourceRect, buttonAt, item.colour);
        text(caption,
             {(item.x + static_cast<float>(item.xDisp)) * m_scaleX,
              (item.textY + static_cast<float>(item.yDisp)) * m_scaleY},
             WHITE, false);
    } else if (type == "_CHECK") {
        image(item.image, item.sourceRect, {(anchorX - half) * m_scaleX + p, item.y * m_scaleY + p},
              item.colour);
        text(caption, secondCaption, WHITE, false);
    } else if (type == "_SCROLL") {
        // The fill and the knob stop at the track's ends, whatever the value.
        const auto percent = static_cast<float>(std::clamp(item.value, 0, 100));
        const float fill = percent * static_cast<float>(item.width) / 100.0f;
        const float trackWidth = static_cast<float>(RectWidth(item.rect1));
        // The track from rect1 is centred on x, using its own width plus one.
        image(item.image, item.rect1,
              {(item.x - (trackWidth + 1.0f) * item.scale / 2.0f) * m_scaleX, item.y * m_scaleY},
              item.colour);
        MenuRect filled = item.sourceRect;
        filled.right = SaturatingAdd(filled.left, TruncateToInt32(fill));
        // rise is how much taller the fill strip is than the track, scaled; the fill is lifted by
        // half of it so both share a centre line.
        const auto rise =
            static_cast<float>(std::int64_t{RectHeight(item.sourceRect)} - RectHeight(item.rect1)) *
            item.scale;
        image(item.image, filled, {(item.x - half) * m_scaleX, (item.y - rise / 2.0f) * m_scaleY},
              item.colour);
        const auto knobWidth = static_cast<float>(RectWidth(item.rect2));
        const auto knobHeight = static_cast<float>(RectHeight(item.rect2));
        // At fill 0 and scale 1, the knob's centre sits on the track's left end, x - width / 2,
        // and it moves right by fill. Both coordinates are truncated to whole pixels.
        const float knobX =
            (item.x - (knobWidth + static_cast<float>(item.width)) * item.scale / 2.0f + fill) *
            m_scaleX;
        const float knobY =
            (item.y + (static_cast<float>(item.height) - knobHeight + 1.0f) * item.scale / 2.0f) *
            m_scaleY;
        image(item.image, item.rect2, {std::trunc(knobX), std::trunc(knobY)}, item.colour);
        text(caption, secondCaption, WHITE, false);
    } else if (type == "_DISPLAYMODE") {
        // Each half of the switch is nudged only when the item is pressed with the matching state,
        // 1 or 2.
        const float d1 = item.pressed && item.state == 1 ? 1.0f : 0.0f;
        const float d2 = item.pressed && item.state == 2 ? 1.0f : 0.0f;
        image(item.image, item.sourceRect,
              {(item.x - half) * m_scaleX + d1, item.y * m_scaleY + d1}, item.colour);
        image(item.image, item.rect1,
              {(item.x - half + static_cast<float>(item.xDisp)) * m_scaleX + d2,
               item.y * m_scaleY + d2},
              item.colour);
        // The text appears only when value indexes a known display mode. It reads as width, an x,
        // then height, and is centred horizontally.
        if (item.value >= 0 && static_cast<std::size_t>(item.value) < m_displayModes.size()) {
            const backend::DisplayMode& mode = m_displayModes[static_cast<std::size_t>(item.value)];
            const std::u16string line =
                Widen(std::to_string(mode.width) + "x" + std::to_string(mode.height));
            text(line,
                 {(item.textX + static_cast<float>(item.xDisp) * 0.5f) * m_scaleX,
                  (item.y + static_cast<float>(item.yDisp)) * m_scaleY},
                 textColour, true);
        }
    } else if (type == "_PROFILE") {
        image(item.image, item.sourceRect, {(item.x - half) * m_scaleX, item.y * m_scaleY + p},
              WHITE);
        if (!item.disabled) {
            // textX holds half the name's width in screen pixels here.
            const float nameHalf = item.centered ? item.textX * item.scale : 0.0f;
            text(item.text,
                 {(item.x + static_cast<float>(item.xDisp)) * m_scaleX - nameHalf + p,
                  (item.textY * item.scale + static_cast<float>(item.yDisp)) * m_scaleY + p},
                 textColour, false);
        }
    } else if (type == "_GREETING") {
        // The name and "!" follow the caption, and the whole line moves left by half the scaled
        // name width, so caption and name stay centred together.
        const std::u16string name = GetSelectedProfileName() + u"!";
        const float nameWidth = Resources().GetTextWidth(item.font, name, 0.0f, false, -1);
        text(caption + name,
             {(item.textX - nameWidth * 0.5f * item.scale) * m_scaleX, item.textY * m_scaleY},
             textColour, false);
    }
}

void CMenu::DrawVersion(std::int32_t font, float x, float y, float scale,
                        std::uint32_t colour) const {
    // Drawn only on the root screen, where m_currentId is empty.
    if (!m_currentId.empty()) {
        return;
    }
    Resources().DrawText(font, TextStorage().GetText("VERSION") + VERSION_NUMBER,
                         {scale * m_scaleX, scale * m_scaleY}, {x * m_scaleX, y * m_scaleY}, colour,
                         false, false, 0.0f, 0.0f, true);
}

void CMenu::DrawCopyright(std::int32_t font, float x, float y, float scale,
                          std::uint32_t colour) const {
    if (!m_currentId.empty()) {
        return;
    }
    Resources().DrawText(font, TextStorage().GetText("COPYRIGHT"),
                         {scale * m_scaleX, scale * m_scaleY}, {x * m_scaleX, y * m_scaleY}, colour,
                         false, false, 0.0f, 0.0f, true);
}

void CMenu::DrawCursor() const {
    if (m_cursors.empty()) {
        return;
    }
    // Only the first cursor is drawn; its pressed flag picks the second rectangle.
    const MenuCursor& cursor = m_cursors.front();
    const MenuRect& source = cursor.pressed ? cursor.pressedRect : cursor.rect;
    const Vec2 scaling{m_scaleX, m_scaleY};
    // The position is used as stored, without the menu scale, while the image size is scaled.
    Resources().DrawImage(cursor.image, &source, &scaling, nullptr, 0.0f, {m_cursorX, m_cursorY},
                          WHITE);
}
