#pragma once
// The game-config record of the publisher SDK: six JSON documents that carry
// all the tuning of the game. A fresh record holds the built-in texts
// (DefaultDocuments.cpp); the SDK's record overlays the remote ones.
//
// Decoders read the documents from the SDK at the moment they decode
// (OrbitGameConfig::Current()); nothing keeps the texts between levels.
#include <array>
#include <map>
#include <string>

namespace engine {
class PublisherSdk;
}

struct OrbitGameConfig {
    std::string splatooneModeSettings;      // -> PlumeModeConfig
    std::string settingsByNumber;           // -> ProgressionByLevelNumberSO
    std::string powerUpSettings;            // -> PowerUpsSO
    std::string generalSettings;            // -> SettingsSO
    std::string levelsSettings;             // -> LevelOrderAndScale
    std::string progressionBySceneAndGoals; // -> GoalAndProgressionSettings

    // Every document holds its built-in text.
    OrbitGameConfig();

    // The documents by name (the SDK's record keys), for handing the
    // built-in texts to the SDK as its defaults.
    std::map<std::string, std::string> ToDocuments() const;
    // The record from documents by name; a document missing from the map
    // keeps its built-in text, names that are not documents are ignored.
    static OrbitGameConfig FromDocuments(const std::map<std::string, std::string>& documents);
    // The SDK's current record. Without an SDK: the built-in texts, with a
    // warning.
    static OrbitGameConfig FromSdk(engine::PublisherSdk* sdk);
    // FromSdk(engine::PublisherSdk::current()).
    static OrbitGameConfig Current();
};

struct OrbitGameConfigDocument {
    const char* name;
    std::string OrbitGameConfig::*text;
};

inline constexpr std::array<OrbitGameConfigDocument, 6> kOrbitGameConfigDocuments{{
    {"splatooneModeSettings", &OrbitGameConfig::splatooneModeSettings},
    {"settingsByNumber", &OrbitGameConfig::settingsByNumber},
    {"powerUpSettings", &OrbitGameConfig::powerUpSettings},
    {"generalSettings", &OrbitGameConfig::generalSettings},
    {"levelsSettings", &OrbitGameConfig::levelsSettings},
    {"progressionBySceneAndGoals", &OrbitGameConfig::progressionBySceneAndGoals},
}};
