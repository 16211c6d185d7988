// The credits: the maker's two social-media pages, web site and privacy page
// (opened in the system's browser) over the auto-scrolling credits text.
#pragma once

#include <string>

#include "ui/ScreenReferences.h"
#include "ui/uiBASE.h"

namespace Engine { class UiButton; class UiText; }

namespace Frostrun {

class uiBehaviourAutoScroll;

class uiCredits : public uiBASE {
public:
    // Fields (relative paths): "btnExit", "btnTwitter", "btnInstagram", "btnWebsite", "btnPrivacy",
    // "txtFieldTitle", "txtFieldContent"; "InitMessageContent" (a text resource path);
    // "TwitterHandle", "InstagramHandle", "WebsiteUrl", "PrivacyUrl" (the build's configuration).
    uiCredits();
    void ReadFields(const Engine::Json& fields) override;
    void Awake() override;

    // ---- screen hooks ----
    void enableInteractables(bool enable) override; // the exit button
    void RefreshLocalizedFields() override;

    // The credits scroll again from the top after their start delay.
    void ResetScroll();
    // The address a link button opens.
    static std::string TwitterUrl(const std::string& handle) { return "https://twitter.com/" + handle; }
    static std::string InstagramUrl(const std::string& handle) { return "https://www.instagram.com/" + handle; }

    Engine::UiButton* btnExit = nullptr;
    Engine::UiButton* btnTwitter = nullptr;
    Engine::UiButton* btnInstagram = nullptr;
    Engine::UiButton* btnWebsite = nullptr;
    Engine::UiButton* btnPrivacy = nullptr;
    Engine::UiText* txtFieldTitle = nullptr;
    Engine::UiText* txtFieldContent = nullptr;
    std::string InitMessageContent;
    std::string TwitterHandle, InstagramHandle, WebsiteUrl, PrivacyUrl;

private:
    static void Open(const std::string& url);

    ScreenReferences mRefs;
};

} // namespace Frostrun
