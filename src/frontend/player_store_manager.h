// The item store: pages through the items one at a time (card, 3D model and three property bars
// of the item shown), buys the item shown with the saved cash after a confirmation prompt, and
// equips an owned item. Buttons pass their own name to BtnController ("Next", "Previous",
// "Buy", "Equipe", "Back", "Proceed") and to YNButton ("Yes", "No").
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/type_registry.h"

namespace velmora {

class AudioSource;
class Slider;
class Text;

class playerStoreManager : public Component {
public:
    std::vector<Ref<SceneObject>> itemSwipe;   // one card per item; the item count is its length
    std::vector<Ref<SceneObject>> ModelSwipe;  // one model per item
    Ref<SceneObject> VideoButton;              // hidden on start, shown by nothing
    Ref<SceneObject> buy_button;
    Ref<SceneObject> select_button;
    Ref<SceneObject> selected_button;
    Ref<SceneObject> NECMessage;  // not enough cash
    Ref<SceneObject> ConfirmBuy;
    int arrayIndex = 0;  // the item shown
    Ref<Slider> FirstProperty;
    Ref<Slider> SecondProperty;
    Ref<Slider> ThirdProperty;
    std::vector<float> FirstValues;
    std::vector<float> SecondValues;
    std::vector<float> ThirdValues;
    std::vector<Ref<Text>> ItemPrices;  // the label's text is the item's price
    std::vector<Ref<SceneObject>> ItemPricesImages;
    Ref<SceneObject> next_button;
    Ref<SceneObject> prev_button;
    Ref<Text> totalCashText;
    int ItemPrice = 0;  // price of the item shown, from its label when it is not owned
    bool confirmation = false;  // the last "Buy" found the cash sufficient
    Ref<AudioSource> BtnClickSound;
    Ref<AudioSource> GunSwipeSound;
    bool isAd = false;

    static void describe(TypeBuilder<playerStoreManager>& t);

    void onStart() override;

    // Runs every entry matching `name` ("Next", "Previous", "Buy", "Equipe", "Back", "Proceed"),
    // then updates the paging buttons.
    void BtnController(const std::string& name);
    // "Yes" pays ItemPrice and takes the item when the last "Buy" found the cash sufficient;
    // "Yes" and "No" close the prompt.
    void YNButton(const std::string& btnName);
    // Closes the not-enough-cash message.
    void OKButton();

private:
    int itemCount() const { return static_cast<int>(itemSwipe.size()); }
    bool owned(int item) const;
    void setProperties();
    // Shows the item at arrayIndex and hides the others, with its price or ownership state.
    void showItem();
    // The state buttons of an owned item: selected when it is the equipped one.
    void showOwnedState();
    void pagingUpdate();
    void showCash(const std::string& prefix);
};

}  // namespace velmora
