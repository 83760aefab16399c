// Slider: value constraints, pointer dragging, fill and handle anchors.
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/ui/ui_layout.h"

namespace velmora {

// Keeps a slider's value inside its range and turns pointer positions into values. Presses and
// drags go through setFromPointer to setValue, which shares store with setValueWithoutNotify, so
// both constrain, compare and update the visuals alike and differ only in the event. The fill and
// handle move solely through their anchors, which take effect when their frames are next computed.
// Code that writes the value field directly bypasses all of this until onEnable runs.
void Slider::describe(TypeBuilder<Slider>& t) {
    t.field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("value", &Slider::value)
        .field("wholeNumbers", &Slider::wholeNumbers)
        .field("interactable", &Slider::interactable)
        .field("onValueChanged", &Slider::onValueChanged)
        .field("fillRect", &Slider::fillRect)
        .field("handleRect", &Slider::handleRect)
        .op("SetValue", &Slider::setValue);
}

float Slider::constrain(float v) const {
    // A reversed range still clamps (std::clamp with lo > hi would be undefined).
    const float lo = std::min(minValue, maxValue);
    const float hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) {
        v = std::round(v);
        // Rounding can step outside a fractional range. With 0.4..2.5, 0.4 rounds to 0 and is
        // lifted to 1, and 2.5 rounds to 3 and is lowered to 2.
        if (v < lo) v = std::ceil(lo);
        if (v > hi) v = std::floor(hi);
    }
    return v;
}

bool Slider::store(float v) {
    // NaN would pass through the clamp and, being unequal to everything, would count as a change
    // on each call.
    if (std::isnan(v)) {
        engine().log().warning("Slider " + object().path() + ": value NaN ignored");
        return false;
    }
    const float c = constrain(v);
    if (c == value) return false;
    value = c;
    updateVisuals();
    return true;
}

void Slider::setValue(float v) {
    if (store(v)) onValueChanged.invoke(value);
}

void Slider::setValueWithoutNotify(float v) { store(v); }

float Slider::normalizedValue() const {
    const float span = maxValue - minValue;
    if (span == 0 || !std::isfinite(span)) return 0;
    return std::clamp((value - minValue) / span, 0.0f, 1.0f);
}

void Slider::setFromPointer(const PointerData& p) {
    const auto frame = uiFrameOf(object());
    if (!frame) return;
    const float width = frame->rect.size().x;
    if (width <= 0) return;
    // With a rect from x 100 to 300, a pointer at 150 gives t = 0.25, which is 2.5 on a range of
    // 0..10.
    const float t = std::clamp((p.position.x - frame->rect.min.x) / width, 0.0f, 1.0f);
    setValue(minValue + t * (maxValue - minValue));
}

void Slider::onEnable() {
    // A value from a scene file may lie outside the range; bring it in quietly.
    if (!std::isnan(value)) value = constrain(value);
    else value = std::min(minValue, maxValue);
    updateVisuals();
}

void Slider::updateVisuals() {
    const float t = normalizedValue();
    if (RectTransform* fill = fillRect.get()) {
        fill->anchorMin.x = 0;
        fill->anchorMax.x = t;
    }
    if (RectTransform* handle = handleRect.get()) {
        handle->anchorMin.x = t;
        handle->anchorMax.x = t;
    }
}

}  // namespace velmora
