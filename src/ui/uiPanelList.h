// A vertical list of selectable rows built from a row template, with an accept
// button that raises OnChoose. The rows' toggles share the toggle group on the
// list's own object. The level select screen builds its levels with it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "toolbox/CallBack.h"
#include "ui/uiPanelItem.h"

namespace Engine { class RectTransform; class UiButton; class UiText; class UiToggleGroup; }

namespace Frostrun {

class uiPanelList : public Engine::Component {
public:
    static constexpr float LIST_BOX_HEIGHT_PADDING = 25.0f; // layout units above the first row and below the last

    // Fields: "txtTitle", "ScrollItemsContainer", "btnAcceptButton" (relative paths),
    // "listItemResource" (a template path), "PanelID".
    void ReadFields(const Engine::Json& fields) override;
    // Finds the toggle group on this object and binds the accept button.
    void Awake() override;

    // ---- building ----
    // Loads the row template at path; anything but an object template leaves none.
    void SetListItemResource(std::string_view path);
    // Replaces the rows with length new ones from the row template, stacked from the
    // container's top, and sizes the container to hold them.
    void CreateList(int length);
    void CreateList(int length, std::string_view resourcePath);
    // Destroys every row object and empties ListItems.
    void clearListItems();

    // ---- selection ----
    // Turns on the first unlocked row with that id, scrolls to it and makes it the
    // selection; false (warned) when no unlocked row has it.
    bool SelectItemByID(int itemID);
    // Scrolls the container so that row index is at the top.
    void setScrollPositionToIndex(int index);

    // ---- properties ----
    int PanelID() const { return mPanelID; }
    void SetPanelID(int id) { mPanelID = id; }
    int SelectedItemID() const { return mSelectedItemID; }
    void SetSelectedItemID(int id) { mSelectedItemID = id; }
    std::vector<uiPanelItem>& ListItems() { return mListItems; }
    const std::vector<uiPanelItem>& ListItems() const { return mListItems; }
    Engine::UiToggleGroup* ToggleGroup() const { return mToggleGroup; }
    bool HasListItemResource() const { return listItemResource != nullptr; }

    // Raised when the player accepts a row.
    Tinmoth::Toolbox::CallBack OnChoose;

    Engine::UiText* txtTitle = nullptr;                      // null means none
    Engine::RectTransform* ScrollItemsContainer = nullptr;   // holds the rows; null means none
    Engine::UiButton* btnAcceptButton = nullptr;             // null means none

private:
    void ResolveReferences();
    // The accept button: the first lit toggle's row becomes the selection, then OnChoose.
    void Accept();

    std::shared_ptr<const Engine::Json> listItemResource; // the row template; null means none
    std::string mListItemResourcePath;                     // where listItemResource came from
    std::vector<uiPanelItem> mListItems;
    Engine::UiToggleGroup* mToggleGroup = nullptr;         // on this object; null means the rows are not exclusive
    std::string mTitlePath, mContainerPath, mAcceptPath;
    int mPanelID = 0;
    int mSelectedItemID = 0;
    bool mbResolved = false;
};

} // namespace Frostrun
