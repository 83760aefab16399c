// Translation of the UI module's draw items into draw commands.
#include "platform/render/ui_module_source.h"

#include <algorithm>

#include "platform/ui/button.h"
#include "platform/ui/ui_draw.h"

namespace velmora {

namespace {

// Turns the UI module's visible items into draw commands for the renderer. forEachUiDrawItem
// visits the items, and each becomes one command appended to the caller's list in visiting order,
// with its text alignment mapped by alignOf. Fields that an item does not set keep the command's
// defaults.
UiTextAlign alignOf(TextAlignment a) {
    switch (a) {
    case TextAlignment::UpperLeft: return UiTextAlign::TopLeft;
    case TextAlignment::UpperCenter: return UiTextAlign::Top;
    case TextAlignment::UpperRight: return UiTextAlign::TopRight;
    case TextAlignment::MiddleLeft: return UiTextAlign::Left;
    case TextAlignment::MiddleCenter: return UiTextAlign::Center;
    case TextAlignment::MiddleRight: return UiTextAlign::Right;
    case TextAlignment::LowerLeft: return UiTextAlign::BottomLeft;
    case TextAlignment::LowerCenter: return UiTextAlign::Bottom;
    case TextAlignment::LowerRight: return UiTextAlign::BottomRight;
    }
    return UiTextAlign::Center;
}

}  // namespace

void appendUiModuleCommands(Engine& engine, std::vector<UiDrawCommand>& out) {
    forEachUiDrawItem(engine, [&](const UiDrawItem& item) {
        UiDrawCommand c;
        c.min = item.rect.min;
        c.max = item.rect.max;
        c.color = item.color;
        if (item.kind == UiDrawItem::Kind::Text) {
            c.kind = UiDrawKind::Text;
            // The command gets its own copy of the string, so it does not depend on the item after
            // the visit.
            c.text = std::string(item.text);
            c.fontSize = item.fontSize;
            c.bold = item.bold;
            c.align = alignOf(item.alignment);
        } else {
            c.cornerRadius = item.cornerRadius;
            c.sprite = std::string(item.sprite);
            if (item.object && item.cornerRadius > 0 && item.object->getComponent<Button>()) {
                c.shadowOpacity = 0.3f;
                // The blur is 12 % of the button's height within 4 to 16 pixels: a height of 100
                // gives 12, 20 gives 4 and 200 gives 16.
                c.shadowBlur = std::clamp((item.rect.max.y - item.rect.min.y) * 0.12f, 4.0f, 16.0f);
            }
        }
        out.push_back(std::move(c));
    });
}

}  // namespace velmora
