#pragma once
// The pool of worm names of one match: when enabled it shuffles the names
// asset's two lists and queues them; each GetRandomName takes the next one,
// so names are unique within a match as long as the lists hold no
// duplicates. Bots ask for male names.
#include <deque>
#include <memory>
#include <string>

#include "bots/NamesSettings.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class BotNames : public engine::Component {
public:
    static inline engine::Ref<BotNames> Instance;

    // The names asset (set by the scene).
    std::shared_ptr<NamesSettings> namesSettings;
    // Names still to be handed out.
    std::deque<std::string> male;
    std::deque<std::string> female;

    // The next name of the male (true) or female (false) queue. When the
    // queue is used up the name is made from the lists again with a number,
    // still unique within the match, and a warning is logged.
    std::string GetRandomName(bool male);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // Names made after a queue ran dry.
    int extraNames_ = 0;
};
