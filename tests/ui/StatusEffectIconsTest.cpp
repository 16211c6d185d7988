// The icons of boosts and effects: every boost the table ships and every effect
// the HUD can show has a template, the slot text reads as a player expects, and
// the new sprites draw their shape where it belongs.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data/ShippedData.h"
#include "engine/ui/ShapeRasterizer.h"
#include "engine/ui/UiSprite.h"
#include "ui/uiStatusEffectBar.h"

using Engine::Json;
using Engine::JsonReader;
using Frostrun::StatusEffectType;
using Frostrun::uiStatusEffectBar;

// Boost paths come from the shipped table and effect paths from IconPathOf in code, so the two
// sources are checked in turn against the same template files. A new boost without a template
// fails here under its own name.
TEST(StatusEffectIcons, EveryShippedBoostAndEveryEffectHasAnIconTemplate) {
    const Json boosts = ShippedData::Load("boosts.json");
    ASSERT_TRUE(boosts.is_array());
    // With an empty table the loop below would run zero times and pass without checking a single
    // path.
    ASSERT_FALSE(boosts.empty());
    for (const Json& boost : boosts) {
        const std::string path = JsonReader::GetString(boost, "iconpath", "");
        SCOPED_TRACE(JsonReader::GetString(boost, "name", "?"));
        EXPECT_TRUE(ShippedData::TemplateFileExists(path)) << "no template for " << path;
    }
    // The walk goes by number from 1 to SHIELD, so it relies on the effects having consecutive
    // values with SHIELD the highest. An effect placed after SHIELD is not visited until this
    // bound moves with it.
    for (int i = 1; i <= static_cast<int>(StatusEffectType::SHIELD); ++i) {
        const char* path = uiStatusEffectBar::IconPathOf(static_cast<StatusEffectType>(i));
        SCOPED_TRACE(i);
        EXPECT_TRUE(ShippedData::TemplateFileExists(path)) << "no template for " << path;
    }
    EXPECT_STREQ(uiStatusEffectBar::IconPathOf(StatusEffectType::NONE), "");
}

TEST(StatusEffectIcons, ASlotReadsTheTimeLeftOrTheBoostsValue) {
    struct Case {
        const char* name;
        StatusEffectType type;
        bool bInfinite;
        float seconds;
        int value;
        const char* expected;
    } cases[] = {
        {"a fresh shield", StatusEffectType::SHIELD, false, 5.0f, 0, "5.0"},
        {"rounded up to the tenth", StatusEffectType::COINMAGNET, false, 4.23f, 0, "4.3"},
        {"never 0.0 while on", StatusEffectType::SHIELD, false, 0.01f, 0, "0.1"},
        {"a timed multiplier shows its time", StatusEffectType::TRICKMULTIPLY, false, 2.0f, 3, "2.0"},
        {"a run-long coin multiplier", StatusEffectType::COINMULTIPLY, true, 0.0f, 2, "\u00d72"},
        {"a run-long slalom multiplier", StatusEffectType::SLALOMMULTIPLY, true, 0.0f, 4, "\u00d74"},
        {"a run-long trick bonus", StatusEffectType::TRICKADD, true, 0.0f, 100, "+100"},
        {"a run-long coin bonus", StatusEffectType::COINADD, true, 0.0f, 1, "+1"},
        {"a run-long magnet", StatusEffectType::COINMAGNET, true, 0.0f, 0, "\u221e"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char text[16];
        uiStatusEffectBar::FormatSlotText(c.type, c.bInfinite, c.seconds, c.value, text);
        // EXPECT_STREQ compares the characters; EXPECT_EQ on these two would compare addresses and
        // fail even for equal text.
        EXPECT_STREQ(text, c.expected);
    }
}

// Each sprite is probed both on its shape and in a gap, so neither a blank nor a completely filled
// drawing can pass. The magnet's points are close together: (0.23, 0.22) is on the pole and (0.23,
// 0.3) already in the cut, so moving the cut by a few hundredths breaks a case.
TEST(StatusEffectIcons, TheNewSpritesDrawTheirShapes) {
    using Engine::UiSprite;
    // Points in sprite space (0..1, y down) that lie inside (negative distance) or outside.
    struct Case {
        const char* name;
        const char* spriteName;
        UiSprite sprite;
        float x, y;
        bool bInside;
    } cases[] = {
        {"magnet: the bend at the bottom", "magnet", UiSprite::Magnet, 0.5f, 0.77f, true},
        {"magnet: a pole at the top left", "magnet", UiSprite::Magnet, 0.23f, 0.22f, true},
        {"magnet: the gap between the arms", "magnet", UiSprite::Magnet, 0.5f, 0.35f, false},
        {"magnet: the cut that marks the poles", "magnet", UiSprite::Magnet, 0.23f, 0.3f, false},
        {"shield: the rim", "shield", UiSprite::Shield, 0.2f, 0.3f, true},
        {"shield: the point", "shield", UiSprite::Shield, 0.5f, 0.88f, true},
        {"shield: the hollow emblem", "shield", UiSprite::Shield, 0.55f, 0.4f, false},
        {"shield: beside the point", "shield", UiSprite::Shield, 0.15f, 0.85f, false},
        {"clock: the face's ring", "clock", UiSprite::Clock, 0.5f, 0.12f, true},
        {"clock: the hour hand", "clock", UiSprite::Clock, 0.5f, 0.35f, true},
        {"clock: an empty quarter", "clock", UiSprite::Clock, 0.35f, 0.65f, false},
        {"flag: the pole", "flag", UiSprite::Flag, 0.24f, 0.8f, true},
        {"flag: the pennant", "flag", UiSprite::Flag, 0.5f, 0.3f, true},
        {"flag: under the pennant", "flag", UiSprite::Flag, 0.6f, 0.7f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Ties the name to the enum value, so that the shape probed below is also the one the name
        // leads to.
        EXPECT_EQ(Engine::UiSpriteFromName(c.spriteName), c.sprite);
        const float d = Engine::ShapeRasterizer::Distance(c.sprite, c.x, c.y);
        // Only the sign counts, and a distance of exactly 0 is taken as outside. The printed
        // distance tells how far a failing point is from the edge.
        EXPECT_EQ(d < 0.0f, c.bInside) << "distance " << d;
    }
}
