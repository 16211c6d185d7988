// Accessible names: how a widget's name is read and compared, and that every
// button the game ships can be named in all six languages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/resources/Json.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "toolbox/LocalizationDatabase.h"
#include "ui/AccessibleName.h"
#include "ui/ScreenServices.h"

using Frostrun::AccessibleName;
using Languages = Tinmoth::Toolbox::LocalizationDatabase::Languages;

namespace {

// Reads the whole file byte for byte in binary mode, so the UTF-8 text arrives unchanged. A file
// that cannot be opened gives an empty string and no error here.
std::string ReadAsset(const std::string& path) {
    std::ifstream in(std::string(FROSTRUN_ASSET_DIR) + "/" + path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Text that does not parse becomes a default Json value, which the object and array checks in
// HasText and FindButtons pass over without failing the test.
Engine::Json ParseAsset(const std::string& path) {
    std::optional<Engine::Json> json = Engine::JsonReader::Parse(ReadAsset(path)).value;
    return json ? *json : Engine::Json();
}

// True when the object, or something below it (templates followed), has a text.
bool HasText(const Engine::Json& object, int depth = 0) {
    // Depth goes up by one for each child and each template followed, so the limit also ends
    // templates that include each other. Depths 0 to 8 are searched, and a text deeper than that
    // is not found.
    if (depth > 8 || !object.is_object()) return false;
    if (object.contains("components"))
        for (const Engine::Json& c : object["components"])
            if (Engine::JsonReader::GetString(c, "type") == "UiText") return true;
    // A template is named relative to the resources folder and without its extension, and the
    // value must be a string.
    if (object.contains("template") && HasText(ParseAsset("resources/" + object["template"].get<std::string>() + ".json"), depth + 1))
        return true;
    if (object.contains("children"))
        for (const Engine::Json& child : object["children"])
            if (HasText(child, depth + 1)) return true;
    return false;
}

struct ButtonFound {
    std::string where;
    std::string key;  // accessibleName, empty when none
    bool bLabelled;   // a text below it
};

// Walks children depth first and adds to out, so one list can collect from many files. Unlike
// HasText it does not follow templates: a button defined in a template is listed only when that
// template's own file is walked.
void FindButtons(const Engine::Json& node, const std::string& where, std::vector<ButtonFound>& out) {
    if (node.is_array()) {
        for (const Engine::Json& n : node) FindButtons(n, where, out);
        return;
    }
    if (!node.is_object()) return;
    // The path grows by one name per level, as in "scenes/a.json/Menu/Play", and a nameless object
    // shows as "?". It serves only to point at the button in a failure message.
    const std::string here = where + "/" + Engine::JsonReader::GetString(node, "name", "?");
    if (node.contains("components"))
        for (const Engine::Json& c : node["components"])
            if (Engine::JsonReader::GetString(c, "type") == "UiButton")
                out.push_back({here, Engine::JsonReader::GetString(c, "accessibleName"), HasText(node)});
    if (node.contains("children"))
        for (const Engine::Json& child : node["children"]) FindButtons(child, here, out);
}

} // namespace

TEST(AccessibleName, NamesCompareWithoutCaseAndSurroundingBlanks) {
    struct Case {
        const char* name;
        const char* a;
        const char* b;
        bool bSame;
    };
    const Case cases[] = {
        {"same", "Play", "Play", true},
        {"case", "PLAY", "play", true},
        {"blanks round it", "  play\t", "Play ", true},
        {"a line break at the end", "main menu\n", "Main Menu", true},
        {"accented capitals", "ÉCRAN SUIVANT", "écran suivant", true},
        {"German sharp s lower-cases alike", "Schließen", "SCHLIEßEN", true},
        {"inner blanks count", "main  menu", "main menu", false},
        {"part of it", "Play", "Play now", false},
        {"empty against text", "", "Play", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AccessibleName::Matches(c.a, c.b), c.bSame);
    }
}

TEST(AccessibleName, AKeyNamesAnIconButtonInTheCurrentLanguageElseItsShownLabel) {
    auto runtime = std::make_unique<Engine::Runtime>();
    Engine::Scene& scene = runtime->GetScene();
    Engine::GameObject* icon = scene.CreateGameObject("Close");
    auto* iconButton = icon->AddComponent<Engine::UiButton>();
    iconButton->SetAccessibleNameKey("ui_name_close");
    Engine::GameObject* labelled = scene.CreateGameObject("Play");
    auto* labelledButton = labelled->AddComponent<Engine::UiButton>();
    // Created before the visible label, so a search that simply took the first text below the
    // button would return this one and fail the test.
    Engine::GameObject* hidden = scene.CreateGameObject("Alternative", labelled);
    hidden->AddComponent<Engine::UiText>()->SetText("play ¢");
    hidden->SetActive(false);
    scene.CreateGameObject("Label", labelled)->AddComponent<Engine::UiText>()->SetText(" play ");

    Engine::Json texts = ParseAsset("data/localization.json");
    Tinmoth::Toolbox::LocalizationDatabase db(&texts);
    Frostrun::ScreenServices& services = Frostrun::ScreenServices::Current();
    Tinmoth::Toolbox::LocalizationDatabase* before = services.localization;
    // The services object is shared beyond this test while db is a local, so the old pointer has
    // to go back before db is destroyed. The loop uses EXPECT rather than ASSERT, so a mismatch
    // cannot return early and skip that.
    services.localization = &db;
    struct Case {
        Languages language;
        const char* iconName;
    };
    const Case cases[] = {{Languages::English, "Close"}, {Languages::French, "Fermer"}, {Languages::German, "Schließen"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.iconName);
        // Only the database's language changes between cases. The buttons stay as they are, so the
        // name has to be looked up again on each call.
        db.CurrentLanguage = c.language;
        EXPECT_EQ(AccessibleName::Of(*iconButton), c.iconName);
        EXPECT_EQ(AccessibleName::Of(*labelledButton), "play") << "the shown label, blanks cut; the hidden one is skipped";
    }
    services.localization = before;
}

TEST(AccessibleName, EveryShippedButtonHasANameInAllSixLanguages) {
    Engine::Json texts = ParseAsset("data/localization.json");
    Tinmoth::Toolbox::LocalizationDatabase db(&texts);
    std::vector<ButtonFound> buttons;
    for (const char* folder : {"resources/_ui", "scenes"}) {
        // Lists only the files directly in each folder, not those in subfolders.
        for (const auto& entry : std::filesystem::directory_iterator(std::string(FROSTRUN_ASSET_DIR) + "/" + folder)) {
            if (entry.path().extension() != ".json") continue;
            const std::string file = std::string(folder) + "/" + entry.path().filename().string();
            FindButtons(ParseAsset(file), file, buttons);
        }
    }
    // Without this check, unreadable assets would leave the list empty and the loop below would
    // pass having tested nothing.
    ASSERT_GE(buttons.size(), 20u) << "the templates were not read";
    for (const ButtonFound& b : buttons) {
        SCOPED_TRACE(b.where);
        // Without a key, the text found in the JSON is enough, and its translations are not
        // checked here. With a key, the label is ignored and the key itself must resolve in each
        // language.
        if (b.key.empty()) {
            EXPECT_TRUE(b.bLabelled) << "an icon button needs an \"accessibleName\" key";
            continue;
        }
        // The cast relies on the language values running from 0 without gaps.
        for (int l = 0; l < Tinmoth::Toolbox::LocalizationDatabase::LANGUAGE_COUNT; ++l) {
            const auto* strings = db.LanguageStrings(static_cast<Languages>(l));
            ASSERT_NE(strings, nullptr);
            auto it = strings->find(b.key);
            // The end check comes first because the iterator may not be dereferenced there. A
            // missing key and a key with empty text both fail.
            EXPECT_TRUE(it != strings->end() && !it->second.empty())
                << b.key << " has no text in " << Tinmoth::Toolbox::LocalizationDatabase::LanguageCode(static_cast<Languages>(l));
        }
    }
}
