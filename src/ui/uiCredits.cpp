/*
 * Fills a credits panel and opens its links. ReadFields has to run before Awake, which builds the
 * handle labels and loads the credits text from the strings read there. The link listeners capture
 * the screen and read the strings again at each click, then go through Open; the exit button sends
 * the Back command instead. Captions that depend on the language are set apart, in
 * RefreshLocalizedFields.
 */
#include "ui/uiCredits.h"

#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "platform/UrlOpener.h"
#include "ui/MenuServices.h"
#include "ui/ScreenCommand.h"
#include "ui/ScreenServices.h"
#include "ui/uiBehaviourAutoScroll.h"

namespace Frostrun {

uiCredits::uiCredits() {
    mRefs.Declare("btnExit", btnExit);
    mRefs.Declare("btnTwitter", btnTwitter);
    mRefs.Declare("btnInstagram", btnInstagram);
    mRefs.Declare("btnWebsite", btnWebsite);
    mRefs.Declare("btnPrivacy", btnPrivacy);
    mRefs.Declare("txtFieldTitle", txtFieldTitle);
    mRefs.Declare("txtFieldContent", txtFieldContent);
}

void uiCredits::ReadFields(const Engine::Json& fields) {
    mRefs.Read(fields);
    // Each read passes the string's present value as the fallback, so a key missing from the JSON
    // keeps it.
    InitMessageContent = Engine::JsonReader::GetString(fields, "InitMessageContent", InitMessageContent);
    TwitterHandle = Engine::JsonReader::GetString(fields, "TwitterHandle", TwitterHandle);
    InstagramHandle = Engine::JsonReader::GetString(fields, "InstagramHandle", InstagramHandle);
    WebsiteUrl = Engine::JsonReader::GetString(fields, "WebsiteUrl", WebsiteUrl);
    PrivacyUrl = Engine::JsonReader::GetString(fields, "PrivacyUrl", PrivacyUrl);
}

// The opener is looked up at each click and may be null; the click then does nothing.
void uiCredits::Open(const std::string& url) {
    if (Platform::UrlOpener* opener = MenuServices::Resolved().urlOpener) opener->OpenUrl(url);
}

void uiCredits::Awake() {
    mRefs.Resolve(*this);
    if (btnExit) btnExit->AddClickListener([] { ScreenCommand::Send(AppCommand::Back); });
    if (btnTwitter) {
        // Handles are configured without the @ sign: "abc" is labelled "@abc", while TwitterUrl
        // appends the bare "abc" to the address.
        setButtonLabel(btnTwitter, "@" + TwitterHandle);
        btnTwitter->AddClickListener([this] { Open(TwitterUrl(TwitterHandle)); });
    }
    if (btnInstagram) {
        setButtonLabel(btnInstagram, "@" + InstagramHandle);
        btnInstagram->AddClickListener([this] { Open(InstagramUrl(InstagramHandle)); });
    }
    if (btnWebsite) btnWebsite->AddClickListener([this] { Open(WebsiteUrl); });
    if (btnPrivacy) btnPrivacy->AddClickListener([this] { Open(PrivacyUrl); });
    // An empty path or a failed load leaves the text object with whatever it already shows.
    if (txtFieldContent && !InitMessageContent.empty())
        if (std::optional<std::string> text = Engine::Resources::LoadText(InitMessageContent))
            txtFieldContent->SetText(*text);
}

void uiCredits::enableInteractables(bool enable) {
    if (btnExit) btnExit->SetInteractable(enable);
}

void uiCredits::RefreshLocalizedFields() {
    if (btnWebsite) setButtonLabel(btnWebsite, ScreenServices::GetLocString("ui_website"));
    if (btnPrivacy) setButtonLabel(btnPrivacy, ScreenServices::GetLocString("ui_privacy"));
    if (btnExit) setButtonLabel(btnExit, ScreenServices::GetLocString("ui_ok"));
    if (txtFieldTitle) txtFieldTitle->SetText(ScreenServices::GetLocString("ui_credits"));
}

// The scroller is looked for on the text's own object, not on its parents or children; without one
// there is nothing to reset.
void uiCredits::ResetScroll() {
    if (!txtFieldContent) return;
    if (auto* scroll = txtFieldContent->gameObject()->GetComponent<uiBehaviourAutoScroll>()) scroll->Reset();
}

} // namespace Frostrun
