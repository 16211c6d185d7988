// The shipped localization file: well-formed, complete in six languages, and
// holding every key the screens, HUD, dialogs and notifications ask for.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/resources/Json.h"
#include "toolbox/LocalizationDatabase.h"
#include "toolbox/Utf8Case.h"

using Engine::Json;
using Engine::JsonEscapes;
using Engine::JsonReader;
using Engine::LogLevel;
using Tinmoth::Toolbox::LocalizationDatabase;
using Tinmoth::Toolbox::Utf8Case;
using Languages = LocalizationDatabase::Languages;
using Formatting = LocalizationDatabase::Formatting;

namespace {

// The path is joined at compile time, so the build must define FROSTRUN_ASSET_DIR as a string
// literal.
constexpr const char* SHIPPED_FILE = FROSTRUN_ASSET_DIR "/data/localization.json";
constexpr const char* CODES[] = {"en", "fr", "it", "de", "es", "pt"};

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, which SetUp has to test for.
std::string ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class ShippedLocalizationFile : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so the tests can use mJson without
    // checking that it was parsed.
    void SetUp() override {
        mText = ReadFile(SHIPPED_FILE);
        ASSERT_FALSE(mText.empty()) << "cannot read " << SHIPPED_FILE;
        // AsWritten leaves an escape such as \n as a backslash and a letter. The database expects
        // that form, since FormatString is what turns the pair into a line break.
        auto parsed = JsonReader::Parse(mText, JsonEscapes::AsWritten);
        ASSERT_TRUE(parsed.value) << parsed.error;
        mJson = std::move(*parsed.value);
    }

    std::string mText;
    Json mJson;
};

} // namespace

TEST_F(ShippedLocalizationFile, EveryElementHasAUniqueKeyAndSixTexts) {
    ASSERT_TRUE(mJson.is_array());
    std::set<std::string> keys;
    for (size_t i = 0; i < mJson.size(); ++i) {
        const Json& element = mJson[i];
        SCOPED_TRACE("element " + std::to_string(i));
        ASSERT_TRUE(element.is_object());
        const Json* key = JsonReader::Member(element, "key");
        ASSERT_TRUE(key && key->is_string());
        const std::string& name = key->get_ref<const std::string&>();
        SCOPED_TRACE(name);
        EXPECT_FALSE(name.empty());
        EXPECT_EQ(name.find_first_of(" \t\\"), std::string::npos);
        // The database lets the last of two equal keys win without a warning, so a repeat would
        // hide the first text.
        EXPECT_TRUE(keys.insert(name).second) << "repeated key";
        for (const char* code : CODES) {
            SCOPED_TRACE(code);
            const Json* text = JsonReader::Member(element, code);
            // The assertion comes before get_ref, which throws when the value is not a string. It
            // also ends the whole test, so later elements are not reported.
            ASSERT_TRUE(text && text->is_string());
            const std::string& value = text->get_ref<const std::string&>();
            EXPECT_FALSE(value.empty());
            EXPECT_TRUE(Utf8Case::IsValid(value));
        }
    }
}

TEST_F(ShippedLocalizationFile, PlaceholdersAppearInEveryLanguageOrInNone) {
    for (const Json& element : mJson) {
        const std::string key = JsonReader::GetString(element, "key");
        SCOPED_TRACE(key);
        // English serves as the reference. The check is for presence, not for the number of
        // placeholders, and it fails both when a translation lost [x] and when it gained one.
        const bool bEnglishHasOne = JsonReader::GetString(element, "en").find("[x]") != std::string::npos;
        for (const char* code : CODES) {
            SCOPED_TRACE(code);
            const std::string text = JsonReader::GetString(element, code);
            EXPECT_EQ(text.find("[x]") != std::string::npos, bEnglishHasOne);
            EXPECT_EQ(text.find("[X]"), std::string::npos) << "upper-case placeholders are never replaced";
        }
    }
}

TEST_F(ShippedLocalizationFile, OnlyLineBreakEscapesAreUsed) {
    // The reader keeps escapes as written, so "\u00e9" would show as six characters.
    for (const Json& element : mJson) {
        const std::string key = JsonReader::GetString(element, "key");
        for (const char* code : CODES) {
            SCOPED_TRACE(key + " " + code);
            const std::string text = JsonReader::GetString(element, code);
            // Both casing modes turn the \n and \r pairs into line breaks, so a backslash that is
            // left marks an escape FormatString does not handle. A text "A\nB" comes out with no
            // backslash and passes; "A\tB" keeps its backslash and fails. NONE is not tried, as it
            // leaves each pair alone.
            for (Formatting format : {Formatting::LOWERCASE, Formatting::ALLCAPS})
                EXPECT_EQ(LocalizationDatabase::FormatString(text, format).find('\\'), std::string::npos);
        }
    }
}

TEST_F(ShippedLocalizationFile, LongTextsAreTranslatedNotCopied) {
    for (const Json& element : mJson) {
        const std::string key = JsonReader::GetString(element, "key");
        const std::string english = JsonReader::GetString(element, "en");
        // The length is in bytes: an English text of 19 bytes is skipped, one of 20 is compared.
        if (english.size() < 20) continue; // short labels such as "OK" or "#Frostrun" may be shared
        for (const char* code : CODES) {
            // The string_view makes this compare the characters; comparing two const char* would
            // compare addresses.
            if (std::string_view(code) == "en") continue;
            SCOPED_TRACE(key + " " + code);
            EXPECT_NE(JsonReader::GetString(element, code), english);
        }
    }
}

TEST_F(ShippedLocalizationFile, LoadsWithoutWarningsAndHoldsEveryKeyTheGameAsksFor) {
    Engine::Log::SetPrintToStderr(false);
    Engine::LogCapture capture;
    // Loading logs one warning for each missing or malformed text, so a count of zero means that
    // every element gave a text in all six languages.
    LocalizationDatabase db(&mJson);
    Engine::Log::SetPrintToStderr(true);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 0);
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);

    // The list is kept by hand, so a key newly used by the game has to be added here. Keys are
    // case-sensitive: gameplay_outOfBounds and ui_restart_level_Q must match letter for letter.
    const char* requiredKeys[] = {
        // dialogs and shared labels
        "ui_ok", "ui_cancel", "ui_done", "ui_open", "ui_later", "ui_launch", "ui_loading", "ui_update_message",
        // main menu, options, controls, language list, credits, rating prompt
        "ui_play", "ui_exit", "ui_default_update_title", "ui_options", "ui_reset_game", "ui_select_language",
        "ui_notification_on", "ui_notification_off", "ui_lowpower_on", "ui_lowpower_off",
        "ui_reset_game_modal_title", "ui_reset_game_modal_msg", "ui_game_reset", "ui_control_options",
        "ui_analog_sensitivity", "ui_website", "ui_privacy", "ui_credits", "ui_rateustitle", "ui_rateussubtitle",
        "ui_ratenow", "ui_askmelater",
        // level select and character select
        "ui_levelselect_highscore", "ui_levelselect_unlock_hint", "ui_character_select", "ui_unlock_title",
        "ui_unlock_character_with_coins", "ui_not_enough_coins", "avatar_stat_high_jump", "avatar_stat_low_jump",
        "avatar_stat_long_jump", "avatar_stat_short_jump", "avatar_stat_veryfast", "avatar_stat_fast",
        "avatar_stat_veryslow", "avatar_stat_slow",
        // HUD and in-run pop-ups
        "ui_hud_score", "ui_popup_ok_jump", "ui_popup_great_jump", "ui_popup_perfect_jump", "ui_popup_miss_jump",
        "ui_popup_bad_landing", "ui_popup_slalom_start", "ui_popup_slalom_end", "ui_popup_slalom_miss",
        "ui_popup_slalom_perfect", "ui_life", "gameplay_outOfBounds", "gameplay_second_chance",
        "popup_airtrick_congrats_level_2", "popup_airtrick_congrats_level_3", "popup_airtrick_congrats_level_4",
        "popup_airtrick_congrats_level_5", "ui_score_label",
        // end of run, second chance, pause menu
        "ui_level_complete", "ui_gameover", "ui_new_high_score", "social_media_new_highscore",
        "social_media_finish_line", "social_media_msgbody", "social_media_hashtag", "share_subject_title",
        "ui_finalchance", "ui_watchvideo", "ui_not_enough_coins_title", "ui_modal_no_internet_title",
        "ui_modal_no_internet", "ui_main_menu", "ui_paused", "ui_restart_level_Q", "ui_restart_level_again",
        "ui_exit_Q", "ui_return_to_lvl_select", "ui_return_to_main_menu",
        // boost spinner, gift box, adverts, cross-promotion, notifications
        "ui_boost_spinner_title", "ui_boost_spinner_preroll_subtitle", "ui_boost_spinner_postroll_subtitle",
        "ui_boost_spinner_button_skip", "ui_boost_spinner_button_reroll", "ui_purchase",
        "ui_purchase_boost_spinner_msg", "ui_gift_box_title", "ui_gift_available", "ui_watchadforgift_title",
        "ui_watchadforgift_body", "ui_ad_loading", "ui_more_velmora", "ui_cross_promo_default",
        "notification_title", "notification_gift_body",
    };
    // The cast needs the enumerators to run from 0 to LANGUAGE_COUNT - 1 without gaps.
    for (int i = 0; i < LocalizationDatabase::LANGUAGE_COUNT; ++i) {
        db.CurrentLanguage = static_cast<Languages>(i);
        for (const char* key : requiredKeys) {
            SCOPED_TRACE(std::string(Tinmoth::Toolbox::EnumName(db.CurrentLanguage)) + " " + key);
            // rfind with position 0 can only match at the very start, so it returns 0 exactly when
            // the text begins with "::", the sign of a missing key.
            EXPECT_NE(db.GetLocalizedString(key).rfind("::", 0), 0u);
        }
    }
}

TEST_F(ShippedLocalizationFile, ShareTextTakesTheScoreInEveryLanguage) {
    LocalizationDatabase db(&mJson);
    db.LocStringFormatting = Formatting::LOWERCASE;
    // Grouping follows the process-wide number locale, so the "12,345" looked for below needs one
    // that groups with commas, such as en_US; de_DE would give "12.345".
    const std::string score = LocalizationDatabase::FormatNumber(12345);
    for (int i = 0; i < LocalizationDatabase::LANGUAGE_COUNT; ++i) {
        db.CurrentLanguage = static_cast<Languages>(i);
        SCOPED_TRACE(Tinmoth::Toolbox::EnumName(db.CurrentLanguage));
        const std::string body = db.GetLocalizedStringWithSubtitution("social_media_msgbody", score);
        EXPECT_NE(body.find("12,345"), std::string::npos) << body;
        EXPECT_EQ(body.find("[x]"), std::string::npos) << body;
    }
}
