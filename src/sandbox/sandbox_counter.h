// A counter kept in the preferences store: its AddOne operation adds 1 to an int key and shows
// the total in a label, so a second run on the same store file carries the count over.
#pragma once

#include <string>

#include "platform/core/handle.h"
#include "platform/core/type_registry.h"
#include "platform/ui/text.h"

namespace velmora {

class SandboxCounter : public Component {
public:
    std::string key = "SandboxCount";
    int count = 0;  // the stored value, as last read or written
    Ref<Text> label;

    static void describe(TypeBuilder<SandboxCounter>& t);

    void onEnable() override;
    void addOne();

private:
    void show();
};

}  // namespace velmora
