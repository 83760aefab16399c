// The consent panel over the main menu: shown once, the first time the menu starts on a device
// (and at most once per run), with the answer buttons closing it and a link to the privacy
// policy. It hides and restores the menu's decoration through the live MainMenuController.
#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/type_registry.h"

namespace velmora {

class Experience : public Component {
public:
    // The panel has been shown in this run (false at process start).
    static bool IsOnce;

    Ref<SceneObject> panel;

    static void describe(TypeBuilder<Experience>& t);

    void onStart() override;

    // Shows the panel unless it was shown in this run or "Consent" is stored; storing "Consent"
    // = 1 at once, before the player answers.
    void experience();
    // Either answer closes the panel and shows the menu's decoration again; nothing is stored.
    void I_Agree();
    void Not_Agree();
    // Opens the privacy-policy page; the panel stays up.
    void LearnHow();

private:
    void close();
};

}  // namespace velmora
