#pragma once
// Places swords, shrooms and digs on the level surface while the match runs.
// At its first frame it decodes the power-up tuning of the remote
// configuration into the record that every actor and power-up reads
// (PowerUpsSpawner::Instance->powerUpSettings) and decides which power-ups
// this level gets: a collectShrooms level gets no swords, a collectSwords
// level no shrooms, a flat level no digs. Each kind then has a routine that
// waits for the game stage, places the first power-up 0.25 s into it and one
// more every interval, and ends for good the first time it finds the stage
// other than game. The pool sizes (from the level's tuning row) bound how
// many of a kind can be out at once.
#include <string>

#include "config/PowerUpsSO.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

class PowerUpsSpawner : public engine::Component {
public:
    static inline engine::Ref<PowerUpsSpawner> Instance;

    // Set in the scene; replaced at the first frame by the decoded tuning.
    PowerUpsSO powerUpSettings;
    bool spawnShrooms = true;
    bool spawnSwords = true;
    // The scene's value: whether this level places digs at all.
    bool spawnDig = true;
    // Seconds between two placements of each kind.
    float shroomsInterval = 8.f;
    float swordsInterval = 8.f;
    float digInterval = 24.f;
    // The JSON text the record was decoded from.
    std::string powerUpSettingsJson;
    // The first frame has run (the record is the decoded one).
    bool settingsDecoded = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // kind: 0 swords, 1 shrooms, 2 digs.
    engine::Routine PlacingRoutine(int kind);
    void PlaceOne(const char* poolName);
};
