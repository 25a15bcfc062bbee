/*
 * Shows short floating texts that wait, pulse larger then smaller, hold, and then fade out while
 * drifting, after which they are removed. Add queues one popup and works out its scale-based
 * values. SetLastScaleRange and SetLastSpeed retune only the popup added last, so they belong
 * right after its Add. Update moves every popup through its phases and erases finished ones, and
 * Draw renders each popup with an eight-way dark outline under the text.
 */
#include "engine/media/popup_texts.h"

#include "engine/media/resource_manager.h"

namespace {

// The pulse runs between these factors of the popup's scale: at scale 1 it grows to 1.4 and
// shrinks to 0.8.
constexpr float MIN_SCALE_FACTOR = 0.8f;
constexpr float MAX_SCALE_FACTOR = 1.4f;
// Scale change per second, also multiplied by the popup's scale: at scale 1 the growth from 1.0 to
// 1.4 takes about 0.06 seconds.
constexpr float PULSE_SPEED = 6.5f;
constexpr float DRIFT_UNIT = 100.0f;  // design pixels per second per unit of drift
// Every popup is drawn first in a dark outline, the text shifted this many
// design pixels each way round, so that it reads over any background; the
// outline fades with the text.
constexpr float OUTLINE_WIDTH = 2.0f;
constexpr std::uint32_t OUTLINE_COLOUR = 0x00141C30u;
// Outline alpha is the text's alpha times this factor: text alpha 200 gives 170.
constexpr float OUTLINE_OPACITY = 0.85f;
constexpr Vec2 OUTLINE_DIRECTIONS[] = {{-1.0f, -1.0f}, {0.0f, -1.0f}, {1.0f, -1.0f}, {-1.0f, 0.0f},
                                       {1.0f, 0.0f},   {-1.0f, 1.0f}, {0.0f, 1.0f},  {1.0f, 1.0f}};

}  // namespace

void CPopupTexts::Add(std::int32_t font, const std::u16string& text, std::int32_t tag,
                      std::uint32_t colour, float x, float y, float letterSpacing, float driftX,
                      float driftY, float scale, float hold, float delay, std::int32_t sound) {
    PopupText popup;
    popup.tag = tag;
    popup.text = text;
    popup.colour = colour;
    popup.x = x;
    popup.y = y;
    popup.letterSpacing = letterSpacing;
    popup.driftX = driftX;
    popup.driftY = driftY;
    popup.hold = hold;
    popup.delay = delay;
    popup.sound = sound;
    // The width is measured unscaled; Draw multiplies it by the current scale to centre the text
    // on x.
    popup.width = ResourceManager::Instance().GetTextWidth(font, text, letterSpacing, true, -1);
    // A popup of no size would never grow past its maximum and so never end.
    if (scale <= 0.0f) {
        scale = 1.0f;
    }
    popup.baseScale = scale;
    popup.scale = scale;
    popup.minScale = MIN_SCALE_FACTOR * scale;
    popup.maxScale = MAX_SCALE_FACTOR * scale;
    popup.pulseSpeed = PULSE_SPEED * scale;
    m_texts.push_back(std::move(popup));
}

void CPopupTexts::Update(float elapsed) {
    for (std::size_t i = 0; i < m_texts.size();) {
        PopupText& popup = m_texts[i];
        // A delay of zero or more is a wait. When it runs out it is set to -1, so the sound, if
        // any, plays only once. A popup added with a negative delay starts at once and plays no
        // sound.
        if (popup.delay >= 0.0f) {
            popup.delay -= elapsed;
            if (popup.delay < 0.0f) {
                popup.delay = -1.0f;
                if (popup.sound >= 0) {
                    ResourceManager::Instance().GetSoundManager().Play(
                        SoundType::Sample, static_cast<unsigned>(popup.sound), true, false);
                }
            }
            ++i;
            continue;
        }
        // A phase that ends hands the rest of the frame to the next one. A
        // phase also ends when its bound is already passed (a tuned range), so
        // that every popup comes to an end.
        if (popup.phase == PopupText::GROW) {
            if (popup.scale < popup.maxScale) {
                popup.scale += elapsed * popup.pulseSpeed;
            }
            if (popup.scale >= popup.maxScale) {
                popup.scale = popup.maxScale;
                popup.phase = PopupText::SHRINK;
            }
        }
        if (popup.phase == PopupText::SHRINK) {
            if (popup.scale > popup.minScale) {
                popup.scale -= elapsed * popup.pulseSpeed;
            }
            if (popup.scale <= popup.minScale) {
                popup.scale = popup.minScale;
                popup.phase = PopupText::HOLD;
            }
        }
        if (popup.phase == PopupText::HOLD) {
            popup.hold -= elapsed;
            if (popup.hold <= 0.0f) {
                popup.hold = 0.0f;
                popup.phase = PopupText::FADE;
            }
        }
        if (popup.phase == PopupText::FADE && popup.opacity > 0.0f) {
            popup.x += elapsed * DRIFT_UNIT * popup.driftX;
            popup.y += elapsed * DRIFT_UNIT * popup.driftY;
            popup.opacity -= elapsed * popup.fadeSpeed;
            if (popup.opacity <= 0.0f) {
                popup.opacity = 0.0f;
                popup.phase = PopupText::FINISHED;
            }
        }
        popup.drawScaleX = popup.scale * m_scaleX;
        popup.drawScaleY = popup.scale * m_scaleY;
        // The whole part of opacity becomes the top byte of the colour: opacity 200.7 gives alpha
        // 200, and the lower three bytes are kept.
        popup.colour =
            (static_cast<std::uint32_t>(static_cast<std::int32_t>(popup.opacity)) << 24) |
            (popup.colour & 0x00FFFFFFu);
        if (popup.phase == PopupText::FINISHED) {
            // Erasing keeps i in place, since the next popup has moved into this slot.
            m_texts.erase(m_texts.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

void CPopupTexts::Draw() {
    CResourceManager& resources = ResourceManager::Instance();
    for (PopupText& popup : m_texts) {
        // Popups still waiting out their delay are not drawn.
        if (popup.delay > 0.0f) {
            continue;
        }
        // Centres the text horizontally on x: the unscaled width times the current scale is halved
        // and taken off the screen position.
        popup.drawX = popup.x * m_scaleX - popup.scale * popup.width * 0.5f;
        popup.drawY = popup.y * m_scaleY;
        const auto outlineAlpha =
            static_cast<std::uint32_t>(static_cast<float>(popup.colour >> 24) * OUTLINE_OPACITY);
        for (const Vec2 direction : OUTLINE_DIRECTIONS) {
            resources.DrawText(DRAW_FONT, popup.text, {popup.drawScaleX, popup.drawScaleY},
                               {popup.drawX + direction.x * OUTLINE_WIDTH * m_scaleX,
                                popup.drawY + direction.y * OUTLINE_WIDTH * m_scaleY},
                               (outlineAlpha << 24) | OUTLINE_COLOUR, false, true,
                               popup.letterSpacing, popup.lineSpacing, true);
        }
        resources.DrawText(DRAW_FONT, popup.text, {popup.drawScaleX, popup.drawScaleY},
                           {popup.drawX, popup.drawY}, popup.colour, false, true,
                           popup.letterSpacing, popup.lineSpacing, true);
    }
}

void CPopupTexts::SetLastScaleRange(float minimumFactor, float maximumFactor) {
    if (m_texts.empty()) {
        return;
    }
    PopupText& popup = m_texts.back();
    // Factors are taken relative to the base scale, as in Add; the current scale and phase are
    // left as they are.
    popup.minScale = minimumFactor * popup.baseScale;
    popup.maxScale = maximumFactor * popup.baseScale;
}

void CPopupTexts::SetLastSpeed(float speedFactor, float fadeSpeed) {
    if (m_texts.empty()) {
        return;
    }
    PopupText& popup = m_texts.back();
    // The pulse speed scales with the base scale, as PULSE_SPEED does in Add; the fade speed is
    // used as given.
    popup.pulseSpeed = speedFactor * popup.baseScale;
    popup.fadeSpeed = fadeSpeed;
}
