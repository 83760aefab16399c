// An object kept across scene loads that counts the loads it has seen. The scene file holds it,
// so every reload brings a second copy: the copy finds the kept one (`instance`) and destroys
// itself, leaving one counter for the whole run.
#pragma once

#include "platform/core/type_registry.h"

namespace velmora {

class SandboxLoadCounter : public Component {
public:
    static inline SandboxLoadCounter* instance = nullptr;

    int loads = 0;

    static void describe(TypeBuilder<SandboxLoadCounter>& t);

    void onCreate() override;
    void onDestroy() override;
};

}  // namespace velmora
