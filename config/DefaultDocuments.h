#pragma once
// The built-in texts of the six remote-config documents: what every document
// holds when the remote configuration does not supply it. The texts
// themselves live in DefaultDocuments.cpp, verbatim, in one place.
#include <string_view>

struct BuiltInDocumentTexts {
    std::string_view splatooneModeSettings;
    std::string_view settingsByNumber;
    std::string_view powerUpSettings;
    std::string_view generalSettings;
    std::string_view levelsSettings;
    std::string_view progressionBySceneAndGoals;
};

const BuiltInDocumentTexts& BuiltInDocuments();
