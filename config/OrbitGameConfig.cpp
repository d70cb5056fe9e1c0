/*
 * Converts between the config record and a map of texts by document name. Both directions loop
 * over kOrbitGameConfigDocuments, which pairs each name with a member pointer. Current passes the
 * SDK to FromSdk, which overlays the SDK's map on a record the constructor has filled.
 */
#include "config/OrbitGameConfig.h"

#include "config/DefaultDocuments.h"
#include "platform/sdk/PublisherSdk.h"
#include "platform/services/Log.h"

OrbitGameConfig::OrbitGameConfig() {
    // Copied field by field, not through the table, so a new document needs a line here too or it
    // starts empty.
    const BuiltInDocumentTexts& builtIn = BuiltInDocuments();
    splatooneModeSettings = builtIn.splatooneModeSettings;
    settingsByNumber = builtIn.settingsByNumber;
    powerUpSettings = builtIn.powerUpSettings;
    generalSettings = builtIn.generalSettings;
    levelsSettings = builtIn.levelsSettings;
    progressionBySceneAndGoals = builtIn.progressionBySceneAndGoals;
}

std::map<std::string, std::string> OrbitGameConfig::ToDocuments() const {
    std::map<std::string, std::string> documents;
    for (const OrbitGameConfigDocument& document : kOrbitGameConfigDocuments)
        documents[document.name] = this->*document.text;
    return documents;
}

OrbitGameConfig OrbitGameConfig::FromDocuments(const std::map<std::string, std::string>& documents) {
    OrbitGameConfig config;
    // A name present with an empty text still replaces the built-in one.
    for (const OrbitGameConfigDocument& document : kOrbitGameConfigDocuments)
        if (auto it = documents.find(document.name); it != documents.end())
            config.*document.text = it->second;
    return config;
}

OrbitGameConfig OrbitGameConfig::FromSdk(engine::PublisherSdk* sdk) {
    if (!sdk) {
        engine::Log::warning("OrbitGameConfig: no publisher SDK; the built-in documents are used");
        return OrbitGameConfig();
    }
    return FromDocuments(sdk->gameConfig());
}

OrbitGameConfig OrbitGameConfig::Current() {
    return FromSdk(engine::PublisherSdk::current());
}
