/*
 * Builds a scrolling column of rows from a template and keeps track of the selected one.
 * CreateList clears the old rows, stacks new ones, sizes the container to fit and puts the row
 * toggles into one group. The caller then sets ItemID and Locked through ListItems, and
 * SelectItemByID searches by them. A press on the accept button runs Accept, which looks up the
 * lit toggle's row, stores its id and raises OnChoose.
 */
#include "ui/uiPanelList.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiToggle.h"
#include "engine/ui/UiToggleGroup.h"
#include "ui/SceneReference.h"

namespace Frostrun {

namespace {
// The element's laid-out size in canvas units; its size delta when it is under no canvas.
Engine::Vec2 LaidOutSize(const Engine::RectTransform& rect) {
    Engine::UiNodeFrame frame;
    if (Engine::RectTransform::ResolveFrame(*rect.gameObject(), frame)) return {frame.rect.w, frame.rect.h};
    return rect.SizeDelta();
}
} // namespace

void uiPanelList::ReadFields(const Engine::Json& fields) {
    using Engine::JsonReader;
    mTitlePath = JsonReader::GetString(fields, "txtTitle");
    mContainerPath = JsonReader::GetString(fields, "ScrollItemsContainer");
    mAcceptPath = JsonReader::GetString(fields, "btnAcceptButton");
    mPanelID = JsonReader::GetInt(fields, "PanelID", mPanelID);
    std::string resource = JsonReader::GetString(fields, "listItemResource");
    // An absent or empty field skips the load, so a template set earlier stays in place.
    if (!resource.empty()) SetListItemResource(resource);
}

void uiPanelList::Awake() { ResolveReferences(); }

void uiPanelList::ResolveReferences() {
    // The body runs once, since a second pass would add another click listener and a single press
    // would raise OnChoose twice. The flag is set even when a lookup finds nothing, so a missing
    // element is not searched for again.
    if (mbResolved) return;
    mbResolved = true;
    if (!txtTitle) txtTitle = SceneReference::Find<Engine::UiText>(*this, mTitlePath);
    if (!ScrollItemsContainer) ScrollItemsContainer = SceneReference::Find<Engine::RectTransform>(*this, mContainerPath);
    if (!btnAcceptButton) btnAcceptButton = SceneReference::Find<Engine::UiButton>(*this, mAcceptPath);
    mToggleGroup = GetComponent<Engine::UiToggleGroup>();
    if (btnAcceptButton) btnAcceptButton->AddClickListener([this] { Accept(); });
}

// ---- building ----

void uiPanelList::SetListItemResource(std::string_view path) {
    // The template and its path change together: CreateList tests the pointer but instantiates the
    // rows by path.
    std::shared_ptr<const Engine::Json> resource = Engine::Resources::LoadTemplate(path);
    if (resource && resource->is_object()) {
        listItemResource = std::move(resource);
        mListItemResourcePath = path;
    } else {
        listItemResource = nullptr;
        mListItemResourcePath.clear();
    }
}

void uiPanelList::CreateList(int length, std::string_view resourcePath) {
    SetListItemResource(resourcePath);
    CreateList(length);
}

void uiPanelList::CreateList(int length) {
    ResolveReferences();
    // The old rows go before the checks below, so a call that fails leaves an empty list and not
    // stale rows.
    clearListItems();
    if (!listItemResource) {
        Engine::Log::Error("Creating UI list without a valid list item resource");
        return;
    }
    if (!ScrollItemsContainer) {
        Engine::Log::Error("Creating UI list without a scroll items container");
        return;
    }
    Engine::GameObject* container = ScrollItemsContainer->gameObject();
    Engine::Scene& scene = container->GetScene();
    const float containerWidth = LaidOutSize(*ScrollItemsContainer).x;

    // A negative length counts as zero; cast straight to size_t it would become a huge count.
    mListItems.assign(static_cast<std::size_t>(length > 0 ? length : 0), uiPanelItem{});
    // Our UI is y-down: the cursor walks down from the container's top edge.
    Engine::Vec2 cursor{0, LIST_BOX_HEIGHT_PADDING};
    for (uiPanelItem& item : mListItems) {
        Engine::GameObject* row = Engine::Resources::Instantiate(scene, mListItemResourcePath, container);
        // A row that fails keeps its entry with a null object and takes up no height, so the
        // indices still match those the caller counts on.
        if (!row) continue; // the engine has logged why
        item.GameObjRef = row->Id();
        item.ScrollPosition = cursor;
        Engine::RectTransform* rect = row->GetComponent<Engine::RectTransform>();
        if (!rect) continue;
        rect->SetAnchoredPosition(cursor);
        const Engine::Vec2 size = LaidOutSize(*rect);
        const Engine::Vec2 delta = rect->SizeDelta();
        // The size delta need not equal the laid-out width, so only the missing width is added to
        // it. A row laid out 300 wide with a delta of -20, in a container 400 wide, gets -20 +
        // (400 - 300) = 80.
        rect->SetSizeDelta({delta.x + (containerWidth - size.x), delta.y});
        cursor.y += size.y;
    }
    cursor.y += LIST_BOX_HEIGHT_PADDING;
    const Engine::Vec2 containerSize = LaidOutSize(*ScrollItemsContainer);
    const Engine::Vec2 containerDelta = ScrollItemsContainer->SizeDelta();
    // The same correction for the height. Three rows of 100 bring the cursor to 25 + 300 + 25 =
    // 350, so a container laid out 200 high has 150 added to its delta.
    ScrollItemsContainer->SetSizeDelta({containerDelta.x, containerDelta.y + (cursor.y - containerSize.y)});

    if (!mToggleGroup) return;
    std::vector<Engine::UiToggle*> toggles;
    for (const uiPanelItem& item : mListItems)
        if (Engine::GameObject* row = scene.Resolve(item.GameObjRef))
            row->GetComponentsInChildren<Engine::UiToggle>(toggles, true);
    for (Engine::UiToggle* toggle : toggles) toggle->SetGroup(mToggleGroup);
}

void uiPanelList::clearListItems() {
    Engine::Scene& scene = gameObject()->GetScene();
    std::vector<Engine::UiToggle*> toggles;
    for (const uiPanelItem& item : mListItems) {
        Engine::GameObject* row = scene.Resolve(item.GameObjRef);
        if (!row || row->IsDestroyed()) continue;
        // Freed only at the end of the frame: leave the group and the layout now.
        toggles.clear();
        row->GetComponentsInChildren<Engine::UiToggle>(toggles, true);
        for (Engine::UiToggle* toggle : toggles) toggle->SetGroup(nullptr);
        row->SetActive(false);
        scene.Destroy(row);
    }
    mListItems.clear();
}

// ---- selection ----

bool uiPanelList::SelectItemByID(int itemID) {
    Engine::Scene& scene = gameObject()->GetScene();
    for (std::size_t i = 0; i < mListItems.size(); ++i) {
        const uiPanelItem& item = mListItems[i];
        // A locked match does not end the search, so a later unlocked row with the same id can
        // still be chosen.
        if (item.ItemID != itemID || item.Locked) continue;
        // A row whose object or toggle is gone still becomes the selection; there is just no
        // toggle to light.
        if (Engine::GameObject* row = scene.Resolve(item.GameObjRef))
            if (Engine::UiToggle* toggle = row->GetComponentInChildren<Engine::UiToggle>(true)) toggle->SetIsOn(true);
        setScrollPositionToIndex(static_cast<int>(i));
        mSelectedItemID = itemID;
        return true;
    }
    Engine::Log::Warning("List panel item with id " + std::to_string(itemID) + " was not found. Current Selected ID is " +
                         std::to_string(mSelectedItemID));
    return false;
}

void uiPanelList::setScrollPositionToIndex(int index) {
    ResolveReferences();
    if (!ScrollItemsContainer || index < 0 || index >= static_cast<int>(mListItems.size())) return;
    Engine::Vec2 position = ScrollItemsContainer->AnchoredPosition();
    // Moving the container up by the row's own offset brings that row to the top: the first row
    // sits at 25, so the container goes to -25.
    position.y = -mListItems[static_cast<std::size_t>(index)].ScrollPosition.y;
    ScrollItemsContainer->SetAnchoredPosition(position);
}

void uiPanelList::Accept() {
    // Without a toggle group or a lit toggle the press does nothing and OnChoose is not raised.
    if (!mToggleGroup || !mToggleGroup->AnyTogglesOn()) return;
    Engine::UiToggle* toggle = mToggleGroup->ActiveToggle();
    // The row's ItemID is the id its user gave it (the level select writes the waypoint's id there).
    Engine::Scene& scene = gameObject()->GetScene();
    for (const uiPanelItem& item : mListItems) {
        Engine::GameObject* row = scene.Resolve(item.GameObjRef);
        // The toggle may sit deeper inside the row, so the row is found by ancestry. When no row
        // matches, the earlier selection stays.
        if (row && toggle->gameObject()->IsChildOf(*row)) {
            mSelectedItemID = item.ItemID;
            break;
        }
    }
    // Raised after the id is stored, so that listeners can read the new choice from
    // SelectedItemID.
    OnChoose.Invoke();
}

} // namespace Frostrun
