// The item store: the first visit, paging and its ends, buying with enough cash and refusing
// without, equipping, and price labels that are no number.
#include "frontend/player_store_manager.h"
#include "frontend_fixture.h"
#include "level/save_keys.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// A store of items priced `prices` (label texts), each with a card, a model, a price label and
// badge, and property values i / 10, i / 20 and 1 - i / 10.
std::string storeScene(const std::vector<std::string>& prices, int start = 0) {
    // The arrays grow together in the loop below, so one index i means the same item in the cards,
    // models, labels, badges and value lists. The store component receives them as parallel lists,
    // and a list that missed an entry would pair an item with another item's price or values.
    Json cards = Json::array(), models = Json::array(), cardRefs = Json::array(), modelRefs = Json::array();
    Json labels = Json::array(), badges = Json::array(), first = Json::array(), second = Json::array(), third = Json::array();
    for (size_t i = 0; i < prices.size(); ++i) {
        const std::string n = std::to_string(i);
        cards.push_back({{"name", "Card" + n},
                         {"children",
                          {{{"name", "Badge"}},
                           {{"name", "Price"}, {"components", {{{"type", "Text"}, {"fields", {{"text", prices[i]}}}}}}}}}});
        models.push_back({{"name", "M" + n}});
        cardRefs.push_back("/Canvas/Card" + n);
        modelRefs.push_back("/Models/M" + n);
        labels.push_back("/Canvas/Card" + n + "/Price");
        badges.push_back("/Canvas/Card" + n + "/Badge");
        first.push_back(i / 10.0);
        second.push_back(i / 20.0);
        third.push_back(1 - i / 10.0);
    }
    // These objects follow the item cards in the canvas, and the lines below reach some of them by
    // offset from `prices.size()`: Video is at +0, Buy +1, Select +2, Selected +3, Next +4, Prev
    // +5, Cash +6 and the three property sliders +7 to +9. Inserting or reordering a name here
    // means changing those offsets too.
    for (const char* name : {"Video", "Buy", "Select", "Selected", "Next", "Prev", "Cash", "First", "Second", "Third"})
        cards.push_back({{"name", name}});
    // Both prompts start inactive, so a test that finds one shown knows that a button press opened
    // it. They come after the offsets used below and do not shift them.
    cards.push_back({{"name", "NotEnough"}, {"active", false}});
    cards.push_back({{"name", "Confirm"}, {"active", false}});
    Json canvas = {{"name", "Canvas"}, {"children", cards}};
    // With four prices the cards take indices 0 to 3, so Cash is at 4 + 6 = 10. The "?" is a text
    // the store is not expected to write, so a check of the cash label passes only once the store
    // has filled it in.
    canvas["children"][prices.size() + 6]["components"] = {{{"type", "Text"}, {"fields", {{"text", "?"}}}}};
    // In a four-item scene these are indices 11 to 13: First, Second and Third.
    for (int k = 7; k <= 9; ++k) canvas["children"][prices.size() + k]["components"] = {{{"type", "Slider"}}};
    Json store = {{"name", "Store"},
                  {"components",
                   {{{"type", "playerStoreManager"},
                     {"fields",
                      {{"itemSwipe", cardRefs}, {"ModelSwipe", modelRefs}, {"VideoButton", "/Canvas/Video"},
                       {"buy_button", "/Canvas/Buy"}, {"select_button", "/Canvas/Select"}, {"selected_button", "/Canvas/Selected"},
                       {"NECMessage", "/Canvas/NotEnough"}, {"ConfirmBuy", "/Canvas/Confirm"}, {"arrayIndex", start},
                       {"FirstProperty", "/Canvas/First"}, {"SecondProperty", "/Canvas/Second"}, {"ThirdProperty", "/Canvas/Third"},
                       {"FirstValues", first}, {"SecondValues", second}, {"ThirdValues", third},
                       {"ItemPrices", labels}, {"ItemPricesImages", badges},
                       {"next_button", "/Canvas/Next"}, {"prev_button", "/Canvas/Prev"}, {"totalCashText", "/Canvas/Cash"}}}}}}};
    return Json{{"objects", {store, canvas, {{"name", "Models"}, {"children", models}}}}}.dump();
}

class ItemStoreTest : public FrontendTest {
protected:
    // The step after loading lets the store's start code run before a test looks at it.
    // Preferences set before this call are therefore in place when the store reads them. A second
    // call loads the scene anew, so take the new reference it returns instead of keeping the
    // earlier one.
    playerStoreManager& open(const std::vector<std::string>& prices = {"0", "100", "250", "400"}, int start = 0) {
        loadScene("Store", storeScene(prices, start));
        step();
        return component<playerStoreManager>("/Store");
    }
    // The three state buttons, as "buy", "select" or "selected" (whichever are shown).
    std::string state() {
        std::string s;
        // Names are joined with a space, so two buttons shown at once give for example "buy
        // select" and fail a comparison with a single name. The check thus also proves that the
        // other two buttons are hidden.
        for (auto [path, name] : {std::pair{"/Canvas/Buy", "buy"}, {"/Canvas/Select", "select"}, {"/Canvas/Selected", "selected"}})
            if (shown(path)) s += s.empty() ? name : std::string(" ") + name;
        return s;
    }
    std::string cash() { return component<Text>("/Canvas/Cash").text; }
    // This reads the enabled flag of the text component, which is separate from whether the
    // label's object is shown.
    bool labelEnabled(int i) { return component<Text>("/Canvas/Card" + std::to_string(i) + "/Price").enabled(); }
};

}  // namespace

TEST_F(ItemStoreTest, FirstVisitOwnsAndEquipsTheFirstItem) {
    open();
    // The test sets no preference itself, so the ownership of item 0 must have been written by
    // opening the store.
    EXPECT_EQ(engine.prefs().getInt(keys::buyItemKey(0)), 1);
    EXPECT_EQ(state(), "selected");
    EXPECT_EQ(cash(), "0");
    EXPECT_FALSE(shown("/Canvas/Video"));
    EXPECT_TRUE(shown("/Canvas/Card0") && shown("/Models/M0"));
    EXPECT_FALSE(shown("/Canvas/Card1") || shown("/Models/M1"));
    EXPECT_FALSE(shown("/Canvas/Prev"));
    EXPECT_TRUE(shown("/Canvas/Next"));
    EXPECT_EQ(engine.time().timeScale(), 1.0f);
}

TEST_F(ItemStoreTest, PagingShowsOneItemAndStopsAtTheEnds) {
    playerStoreManager& store = open();
    // At index 0 there is nothing before the item, so the press must leave the index alone instead
    // of wrapping round to 3.
    store.BtnController("Previous");
    EXPECT_EQ(store.arrayIndex, 0);
    store.BtnController("Next");
    EXPECT_EQ(store.arrayIndex, 1);
    EXPECT_EQ(state(), "buy");
    EXPECT_EQ(store.ItemPrice, 100);
    EXPECT_TRUE(labelEnabled(1));
    EXPECT_TRUE(shown("/Canvas/Card1/Badge"));
    // Item 1 has the values 1 / 10 = 0.1 and 1 - 1 / 10 = 0.9 from the scene, so the sliders
    // follow the current index.
    EXPECT_FLOAT_EQ(component<Slider>("/Canvas/First").value, 0.1f);
    EXPECT_FLOAT_EQ(component<Slider>("/Canvas/Third").value, 0.9f);
    // From index 1 the first two presses reach 3, the last of four items; the other three must
    // change nothing.
    for (int i = 0; i < 5; ++i) store.BtnController("Next");
    EXPECT_EQ(store.arrayIndex, 3);
    EXPECT_FALSE(shown("/Canvas/Next"));
    EXPECT_TRUE(shown("/Canvas/Prev"));
    // The expected value is true for i == 3 only, so this also fails when an earlier card is left
    // showing.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(shown("/Canvas/Card" + std::to_string(i)), i == 3);
    store.BtnController("Previous");
    store.BtnController("Previous");
    store.BtnController("Previous");
    EXPECT_EQ(state(), "selected");  // the owned, equipped first item
    store.BtnController("Unknown");  // only the paging update
    EXPECT_EQ(store.arrayIndex, 0);
}

TEST_F(ItemStoreTest, BuyingWithEnoughCashAfterTheYes) {
    engine.prefs().setInt(keys::kCash, 350);
    playerStoreManager& store = open();
    // The label holds the bare number on opening, while after a purchase it is written with a "$ "
    // in front.
    EXPECT_EQ(cash(), "350");
    store.BtnController("Next");
    store.BtnController("Buy");
    EXPECT_TRUE(shown("/Canvas/Confirm"));
    EXPECT_FALSE(shown("/Canvas/NotEnough"));
    // "No" closes the prompt and leaves the item unowned, so the purchase has to be started again
    // with "Buy" below.
    store.YNButton("No");
    EXPECT_FALSE(shown("/Canvas/Confirm"));
    EXPECT_EQ(engine.prefs().getInt(keys::buyItemKey(1)), 0);

    store.BtnController("Buy");
    store.YNButton("Yes");
    // The price label of item 1 is "100", so 350 - 100 = 250 remains.
    EXPECT_EQ(engine.prefs().getInt(keys::kCash), 250);
    EXPECT_EQ(engine.prefs().getInt(keys::buyItemKey(1)), 1);
    EXPECT_EQ(cash(), "$ 250");
    EXPECT_EQ(state(), "select");  // owned, not equipped
    EXPECT_FALSE(labelEnabled(1));
    EXPECT_FALSE(shown("/Canvas/Card1/Badge"));
    EXPECT_FALSE(shown("/Canvas/Confirm"));
    // The equipped index still reads 0 after item 1 was bought: buying and equipping are separate
    // steps.
    EXPECT_EQ(engine.prefs().getInt(keys::kEquipeItem), 0);

    // Exactly enough: the prompt opens and the cash ends at 0.
    store.BtnController("Next");
    // Item 2 costs 250 and 250 is left from the first purchase, so the cash check must accept an
    // equal amount.
    store.BtnController("Buy");
    store.YNButton("Yes");
    EXPECT_EQ(engine.prefs().getInt(keys::kCash), 0);
    EXPECT_EQ(cash(), "$ 0");
}

TEST_F(ItemStoreTest, RefusingWithoutEnoughCash) {
    // One less than the price of 100, the closest amount that must still be refused.
    engine.prefs().setInt(keys::kCash, 99);
    playerStoreManager& store = open();
    store.BtnController("Next");
    store.BtnController("Buy");
    EXPECT_TRUE(shown("/Canvas/NotEnough"));
    EXPECT_FALSE(shown("/Canvas/Confirm"));
    // This flag has to stay false after a refusal, because the "Yes" that follows must not
    // complete a purchase.
    EXPECT_FALSE(store.confirmation);
    store.YNButton("Yes");  // no sufficient Buy before it: nothing is paid
    EXPECT_EQ(engine.prefs().getInt(keys::kCash), 99);
    EXPECT_EQ(engine.prefs().getInt(keys::buyItemKey(1)), 0);
    store.OKButton();
    EXPECT_FALSE(shown("/Canvas/NotEnough"));
    EXPECT_EQ(state(), "buy");
}

TEST_F(ItemStoreTest, EquippingAnOwnedItemShowsItSelectedOnReturn) {
    // Ownership is stored directly, so the test reaches the "select" state without cash or a
    // purchase.
    engine.prefs().setInt(keys::buyItemKey(2), 1);
    playerStoreManager& store = open();
    store.BtnController("Next");
    store.BtnController("Next");
    EXPECT_EQ(state(), "select");
    store.BtnController("Equipe");
    EXPECT_EQ(engine.prefs().getInt(keys::kEquipeItem), 2);
    EXPECT_EQ(state(), "selected");
    store.BtnController("Previous");
    store.BtnController("Previous");
    EXPECT_EQ(state(), "select");  // item 0 is owned but no longer equipped
    EXPECT_FALSE(engine.prefs().hasKey(keys::kEquipedItem));  // the model store's key stays apart

    // Starting on the equipped item shows it selected.
    open({"0", "100", "250", "400"}, 2);
    EXPECT_EQ(state(), "selected");
}

TEST_F(ItemStoreTest, BackAndProceedLeaveTheStore) {
    // Each pass opens the store afresh, because the previous button has left it. The step lets the
    // requested scene change take place before the active name is read.
    for (auto [button, scene] : {std::pair{"Back", "MainMenu"}, {"Proceed", "LevelSelection"}}) {
        open().BtnController(button);
        step();
        EXPECT_EQ(engine.scenes().activeName(), scene);
    }
}

TEST_F(ItemStoreTest, APriceLabelThatIsNoNumberCannotBeBought) {
    // Ample cash rules out a lack of money as the reason for the refusals below.
    engine.prefs().setInt(keys::kCash, 1000000);
    // Item 0 has a proper price; the other three do not. "12a" begins with digits and " 5" has a
    // leading space, so a parser that skips blanks or stops at the first bad character would
    // wrongly accept them.
    playerStoreManager& store = open({"0", "12a", " 5", ""});
    for (int i = 1; i <= 3; ++i) {
        store.BtnController("Next");
        store.BtnController("Buy");
        EXPECT_TRUE(shown("/Canvas/NotEnough")) << i;
        store.OKButton();
    }
    // Three items were each paged to and pressed once with "Buy", and each bad label is reported a
    // single time in all.
    EXPECT_EQ(logCount("not a whole number"), 3);
    EXPECT_EQ(engine.prefs().getInt(keys::kCash), 1000000);
}
