// The item store.
#include "frontend/player_store_manager.h"

#include <charconv>
#include <climits>

#include "level/save_keys.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace velmora {

namespace {

// Drives the store from one index, arrayIndex, which picks the card, model, property values, price
// label and ownership key together. onStart sets up the first view; after that BtnController moves
// the index and redraws through setProperties and showItem. A purchase takes two calls: "Buy"
// compares the cash with ItemPrice and records the result in confirmation, and YNButton then uses
// that result to pay. Cash, ownership and the equipped item live in the preferences, so they
// outlast the scene.
void show(const Ref<SceneObject>& o, bool shown) {
    if (o) o->setActive(shown);
}

// Gives null for a negative index or one past the end, so lists shorter than itemSwipe are
// allowed. The pointer refers into the vector and holds only until the vector changes.
template <class T>
const T* at(const std::vector<T>& v, int i) {
    return i >= 0 && i < static_cast<int>(v.size()) ? &v[i] : nullptr;
}

}  // namespace

void playerStoreManager::describe(TypeBuilder<playerStoreManager>& t) {
    t.field("itemSwipe", &playerStoreManager::itemSwipe)
        .field("ModelSwipe", &playerStoreManager::ModelSwipe)
        .field("VideoButton", &playerStoreManager::VideoButton)
        .field("buy_button", &playerStoreManager::buy_button)
        .field("select_button", &playerStoreManager::select_button)
        .field("selected_button", &playerStoreManager::selected_button)
        .field("NECMessage", &playerStoreManager::NECMessage)
        .field("ConfirmBuy", &playerStoreManager::ConfirmBuy)
        .field("arrayIndex", &playerStoreManager::arrayIndex)
        .field("FirstProperty", &playerStoreManager::FirstProperty)
        .field("SecondProperty", &playerStoreManager::SecondProperty)
        .field("ThirdProperty", &playerStoreManager::ThirdProperty)
        .field("FirstValues", &playerStoreManager::FirstValues)
        .field("SecondValues", &playerStoreManager::SecondValues)
        .field("ThirdValues", &playerStoreManager::ThirdValues)
        .field("ItemPrices", &playerStoreManager::ItemPrices)
        .field("ItemPricesImages", &playerStoreManager::ItemPricesImages)
        .field("next_button", &playerStoreManager::next_button)
        .field("prev_button", &playerStoreManager::prev_button)
        .field("totalCashText", &playerStoreManager::totalCashText)
        .field("ItemPrice", &playerStoreManager::ItemPrice)
        .field("confirmation", &playerStoreManager::confirmation)
        .field("BtnClickSound", &playerStoreManager::BtnClickSound)
        .field("GunSwipeSound", &playerStoreManager::GunSwipeSound)
        .field("isAd", &playerStoreManager::isAd)
        .op("BtnController", &playerStoreManager::BtnController)
        .op("YNButton", &playerStoreManager::YNButton)
        .op("OKButton", &playerStoreManager::OKButton);
}

bool playerStoreManager::owned(int item) const { return engine().prefs().getInt(keys::buyItemKey(item)) == 1; }

// A bar whose list has no entry for arrayIndex keeps its previous value: with two FirstValues and
// index 2, the first slider is left as it was.
void playerStoreManager::setProperties() {
    auto set = [&](const Ref<Slider>& s, const std::vector<float>& values) {
        if (const float* v = at(values, arrayIndex); v && s) s->setValue(*v);
    };
    set(FirstProperty, FirstValues);
    set(SecondProperty, SecondValues);
    set(ThirdProperty, ThirdValues);
}

void playerStoreManager::showCash(const std::string& prefix) {
    if (totalCashText) totalCashText->text = prefix + std::to_string(engine().prefs().getInt(keys::kCash));
}

// Call this only for an owned item, since it shows exactly one of the two buttons without checking
// ownership.
void playerStoreManager::showOwnedState() {
    const bool equipped = engine().prefs().getInt(keys::kEquipeItem) == arrayIndex;
    show(selected_button, equipped);
    show(select_button, !equipped);
}

void playerStoreManager::onStart() {
    show(VideoButton, false);
    confirmation = false;
    engine().time().setTimeScale(1.0f);
    showCash("");
    // Item 0 is granted at each start, before the ownership test below, so a new player has
    // something to equip.
    engine().prefs().setInt(keys::buyItemKey(0), 1);
    for (int i = 0; i < itemCount(); ++i) {
        const bool current = i == arrayIndex;
        show(itemSwipe[i], current);
        if (const auto* m = at(ModelSwipe, i)) show(*m, current);
        if (current) setProperties();
    }
    if (owned(arrayIndex)) {
        show(buy_button, false);
        showOwnedState();
    }
    pagingUpdate();
}

void playerStoreManager::showItem() {
    for (int i = 0; i < itemCount(); ++i) {
        const auto* model = at(ModelSwipe, i);
        if (i != arrayIndex) {
            show(itemSwipe[i], false);
            if (model) show(*model, false);
            continue;
        }
        show(itemSwipe[i], true);
        if (model) show(*model, true);
        const Ref<Text>* label = at(ItemPrices, i);
        const Ref<SceneObject>* badge = at(ItemPricesImages, i);
        if (owned(arrayIndex)) {
            if (label && *label) (*label)->setEnabled(false);
            if (badge) show(*badge, false);
            show(buy_button, false);
            showOwnedState();
        } else {
            if (label && *label) {
                const std::string& text = (*label)->text;
                int price = 0;
                auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), price);
                // The whole label must parse as an int. "1500" gives 1500, but "1500 $" stops at
                // the space, an empty label has no digits and 99999999999 is out of range, so
                // those take the fallback.
                if (ec != std::errc() || end != text.data() + text.size()) {
                    // A label that is no price must not make the item cheap: nothing can buy it.
                    engine().log().warning("playerStoreManager: price label " + (*label)->object().path() + " reads \"" + text +
                                           "\", not a whole number; the item cannot be bought");
                    price = INT_MAX;
                }
                // This is the amount "Buy" compares and "Yes" deducts, so the label's text is the
                // real price and not just decoration.
                ItemPrice = price;
                (*label)->setEnabled(true);
            }
            if (badge) show(*badge, true);
            show(buy_button, true);
            show(select_button, false);
            show(selected_button, false);
        }
    }
}

// With three items, index 0 shows only next, index 1 both and index 2 only previous. A single item
// shows neither.
void playerStoreManager::pagingUpdate() {
    show(next_button, arrayIndex != itemCount() - 1);
    show(prev_button, arrayIndex != 0);
}

void playerStoreManager::BtnController(const std::string& name) {
    PreferencesStore& prefs = engine().prefs();
    // The bounds stop the index at both ends instead of wrapping. Raise it before the two calls,
    // because both read arrayIndex.
    if (name == "Next" && arrayIndex < itemCount() - 1) {
        ++arrayIndex;
        setProperties();
        showItem();
    }
    if (name == "Previous" && arrayIndex > 0) {
        --arrayIndex;
        setProperties();
        showItem();
    }
    if (name == "Buy") {
        // Exact cash is enough: 500 against a price of 500 opens the prompt, while 499 brings the
        // message. No cash moves here; confirmation carries the answer to YNButton.
        if (prefs.getInt(keys::kCash) >= ItemPrice) {
            show(ConfirmBuy, true);
            confirmation = true;
        }
        if (prefs.getInt(keys::kCash) < ItemPrice) {
            show(NECMessage, true);
            confirmation = false;
        }
    }
    if (name == "Equipe") {
        if (owned(arrayIndex)) prefs.setInt(keys::kEquipeItem, arrayIndex);
        show(buy_button, false);
        show(select_button, false);
        show(selected_button, true);
    }
    if (name == "Back") engine().scenes().load("MainMenu");
    if (name == "Proceed") engine().scenes().load("LevelSelection");
    pagingUpdate();
}

void playerStoreManager::YNButton(const std::string& btnName) {
    if (btnName == "Yes") {
        // Relies on arrayIndex and ItemPrice still being those of the "Buy" press, since neither
        // is passed in.
        if (confirmation) {
            PreferencesStore& prefs = engine().prefs();
            if (const Ref<Text>* label = at(ItemPrices, arrayIndex); label && *label) (*label)->setEnabled(false);
            if (const Ref<SceneObject>* badge = at(ItemPricesImages, arrayIndex)) show(*badge, false);
            prefs.setInt(keys::buyItemKey(arrayIndex), 1);
            // With 1200 cash and a price of 500, 700 is stored. showCash reads the preferences, so
            // it must come after this write; it then shows "$ 700".
            prefs.setInt(keys::kCash, prefs.getInt(keys::kCash) - ItemPrice);
            showCash("$ ");
            show(buy_button, false);
            // Buying does not equip: the item is offered for selection, and only "Equipe" stores
            // it as the equipped one.
            show(select_button, true);
            show(selected_button, false);
        }
        show(ConfirmBuy, false);
    }
    if (btnName == "No") show(ConfirmBuy, false);
}

void playerStoreManager::OKButton() { show(NECMessage, false); }

}  // namespace velmora
