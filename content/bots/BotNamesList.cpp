/*
 * Holds the bots' names as one settings object, built on the first call and handed to every caller
 * through a shared pointer.
 */
#include "content/bots/BotNamesList.h"

#include "bots/NamesSettings.h"

std::shared_ptr<NamesSettings> botNamesSettings() {
    // The static runs the lambda once, so later calls return the same object and a change made
    // through one pointer shows to all holders.
    static std::shared_ptr<NamesSettings> names = [] {
        auto n = std::make_shared<NamesSettings>();
        // There are 40 male and 38 female names, which leaves 10 and 8 to spare above the promised
        // 30. A new name must appear in neither list yet.
        n->maleNames = {"Max",     "Leo",    "Oscar", "Milo",   "Finn",   "Jack",  "Toby",  "Oliver",
                        "Charlie", "Sam",    "Ben",   "Teddy",  "Archie", "Louie", "Henry", "Felix",
                        "Hugo",    "Jasper", "Rex",   "Noah",   "Ethan",  "Lucas", "Theo",  "Dexter",
                        "Rufus",   "Ziggy",  "Sonny", "Buster", "Otis",   "Gus",   "Alfie", "Marco",
                        "Pablo",   "Kenji",  "Ravi",  "Omar",   "Tariq",  "Mateo", "Elias", "Bruno"};
        n->femaleNames = {"Lily",   "Mia",    "Zoe",    "Ruby",  "Ella",  "Chloe",  "Rosie", "Daisy",
                          "Luna",   "Ivy",    "Sophie", "Grace", "Poppy", "Maya",   "Nora",  "Hazel",
                          "Stella", "Willow", "Emma",   "Lucy",  "Bella", "Amelia", "Freya", "Olive",
                          "Pearl",  "Tilly",  "Coco",   "Pippa", "Sadie", "Aria",   "Nina",  "Yuki",
                          "Priya",  "Amara",  "Leila",  "Sofia", "Hana",  "Elsa"};
        return n;
    }();
    return names;
}
