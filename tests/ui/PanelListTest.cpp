// uiPanelList: rows stacked from the container's top (y down), selection by id
// that skips locked rows, and the accept button.
#include "engine/ui/UiButton.h"
#include "engine/ui/UiToggle.h"
#include "engine/ui/UiToggleGroup.h"
#include "ui/ScreenTestKit.h"
#include "ui/uiPanelList.h"

namespace ScreenTest {
namespace {

using Engine::LogLevel;
using Frostrun::uiPanelList;

// Builds the list panel from its "_ui/PanelList" resource and checks how rows are laid out,
// rebuilt, selected and accepted. Tests take the panel from MakeList, fill it with CreateList,
// then set ids and locks straight on the entries of ListItems. RowToggle follows an entry's
// GameObjRef to its scene object, so it works only after the rows exist.
class PanelList : public ScreenWorld {
protected:
    // Gives null when the object can't be made or has no uiPanelList, so callers assert on the
    // result before using it.
    uiPanelList* MakeList() {
        Engine::GameObject* o = Make("_ui/PanelList");
        return o ? o->GetComponent<uiPanelList>() : nullptr;
    }
    // Nothing is checked here: i must be below ListItems().size() and the row's object must still
    // resolve.
    Engine::UiToggle* RowToggle(uiPanelList& list, int i) {
        return GetScene().Resolve(list.ListItems()[i].GameObjRef)->GetComponent<Engine::UiToggle>();
    }
};

TEST_F(PanelList, ThreeRowsStackFromThePaddedTop) {
    uiPanelList* list = MakeList();
    ASSERT_NE(list, nullptr);
    list->CreateList(3);
    ASSERT_EQ(list->ListItems().size(), 3u);
    // Row i sits at 25 + i * 100, the top padding plus the rows above it, so row 2 is at 225.
    const float ys[] = {25, 125, 225};
    const float width = list->ScrollItemsContainer->CanvasRect().w;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Frostrun::uiPanelItem& item = list->ListItems()[i];
        Engine::GameObject* row = GetScene().Resolve(item.GameObjRef);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->Parent(), list->ScrollItemsContainer->gameObject());
        EXPECT_EQ(item.ScrollPosition, (Engine::Vec2{0, ys[i]}));
        auto* rect = row->GetComponent<Engine::RectTransform>();
        EXPECT_EQ(rect->AnchoredPosition(), (Engine::Vec2{0, ys[i]}));
        EXPECT_FLOAT_EQ(rect->CanvasRect().w, width);
        EXPECT_FLOAT_EQ(rect->CanvasRect().h, 100);
        EXPECT_EQ(item.ItemID, 0);
        EXPECT_FALSE(item.Locked);
        EXPECT_EQ(RowToggle(*list, i)->Group(), list->ToggleGroup());
    }
    // The content height is 25 + 3 * 100 + 25 = 350, with padding at both ends.
    EXPECT_FLOAT_EQ(list->ScrollItemsContainer->CanvasRect().h, 350);
}

TEST_F(PanelList, RebuildingReplacesTheRowsAndTheirToggles) {
    uiPanelList* list = MakeList();
    ASSERT_NE(list, nullptr);
    list->CreateList(4);
    // Kept as an id, not a pointer, so it can still be looked up once the row is gone.
    Engine::GameObjectId old = list->ListItems()[0].GameObjRef;
    list->CreateList(2);
    EXPECT_EQ(list->ListItems().size(), 2u);
    EXPECT_EQ(list->ToggleGroup()->Toggles().size(), 2u);
    EXPECT_FLOAT_EQ(list->ScrollItemsContainer->CanvasRect().h, 250);
    // The list and the toggle group shrink at once, but the old row objects are checked only after
    // a step. Without removal the container would hold 4 + 2 = 6 children.
    Step(1);
    EXPECT_EQ(GetScene().Resolve(old), nullptr);
    EXPECT_EQ(list->ScrollItemsContainer->gameObject()->ChildCount(), 2);
}

TEST_F(PanelList, NoRowTemplateIsAnErrorAndLeavesTheListEmpty) {
    Engine::LogCapture capture;
    uiPanelList* list = MakeList();
    ASSERT_NE(list, nullptr);
    // These two rows give the failing call below something to clear.
    list->CreateList(2);
    list->CreateList(3, "_ui/NoSuchRow");
    EXPECT_FALSE(list->HasListItemResource());
    EXPECT_TRUE(list->ListItems().empty());
    EXPECT_TRUE(capture.HasExact(LogLevel::Error, "Creating UI list without a valid list item resource"));
    Step(1);
    EXPECT_EQ(list->ScrollItemsContainer->gameObject()->ChildCount(), 0);
}

TEST_F(PanelList, SelectingByIdSkipsLockedRows) {
    uiPanelList* list = MakeList();
    ASSERT_NE(list, nullptr);
    list->CreateList(3);
    // Id 7 is on rows 1 and 2, and row 1 is locked, so the search has to pass it and land on row
    // 2.
    int ids[] = {5, 7, 7};
    for (int i = 0; i < 3; ++i) list->ListItems()[i].ItemID = ids[i];
    list->ListItems()[1].Locked = true;

    EXPECT_TRUE(list->SelectItemByID(7));
    EXPECT_EQ(list->SelectedItemID(), 7);
    EXPECT_TRUE(RowToggle(*list, 2)->IsOn());
    EXPECT_FALSE(RowToggle(*list, 1)->IsOn());
    // Row 2 lies at 25 + 2 * 100 = 225, and the container moves up by that amount.
    EXPECT_FLOAT_EQ(list->ScrollItemsContainer->AnchoredPosition().y, -225) << "row 2 scrolled to the top";

    Engine::LogCapture capture;
    EXPECT_FALSE(list->SelectItemByID(9));
    EXPECT_EQ(list->SelectedItemID(), 7);
    EXPECT_TRUE(capture.HasExact(LogLevel::Warning, "List panel item with id 9 was not found. Current Selected ID is 7"));
    EXPECT_TRUE(RowToggle(*list, 2)->IsOn());
}

TEST_F(PanelList, AcceptRaisesOnChooseOnlyWithARowOn) {
    uiPanelList* list = MakeList();
    ASSERT_NE(list, nullptr);
    int chosen = 0;
    list->OnChoose.AddListener([&] { ++chosen; });
    list->CreateList(3);
    for (int i = 0; i < 3; ++i) list->ListItems()[i].ItemID = 10 + i;
    // The first click must find no row on, whatever state CreateList left.
    list->ToggleGroup()->SetAllTogglesOff();
    list->btnAcceptButton->Click();
    EXPECT_EQ(chosen, 0);

    // The row is switched on through its toggle, not by id, and the accepted id must follow it: 10
    // + 1 = 11.
    RowToggle(*list, 1)->SetIsOn(true);
    list->btnAcceptButton->Click();
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(list->SelectedItemID(), 11);
}

} // namespace
} // namespace ScreenTest
