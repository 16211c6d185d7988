// The sprites UI images can show: shapes and icons our own rasteriser draws
// (ShapeRasterizer), white on transparent so the image colour tints them.
#pragma once

#include <string_view>

namespace Engine {

enum class UiSprite {
    None,         // a plain rectangle of the image colour
    RoundedPanel, // drawn 9-sliced: corners keep their radius at any size
    Circle,
    Coin,
    Star,
    Lock,
    Arrow,        // points right
    Play,
    Pause,
    Gear,
    Speaker,
    Heart,
    Trophy,
    Flip,         // two arrows turning round: swap the view
    Cross,
    ArrowLeft,    // points left: back and previous, which a mirrored image cannot draw
    Magnet,       // a horseshoe magnet, poles up
    Shield,
    Clock,
    Flag,         // a pennant on a pole: slalom
    COUNT
};

// "roundedPanel", "circle", "coin" ... as templates write them; None for unknown names.
UiSprite UiSpriteFromName(std::string_view name);

} // namespace Engine
