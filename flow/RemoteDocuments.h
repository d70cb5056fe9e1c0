#pragma once
// Decoding a remote document for the game flow. A document that is not a
// JSON object is no tuning at all: instead of leaving the record at its bare
// field defaults (no levels, no bots, a pause at once), the document's
// built-in text is decoded, with an error line naming the document.
#include <string>
#include <string_view>

#include "config/OrbitGameConfig.h"
#include "config/TuningDecoding.h"
#include "platform/services/JsonRecord.h"
#include "platform/services/Log.h"

// A fresh record overwritten from the text; from the built-in text when the
// text is not a JSON object. *usedBuiltIn tells which.
template <TuningRecord R> R DecodeOrBuiltIn(std::string_view text, bool* usedBuiltIn = nullptr) {
    bool ok = false;
    R record = engine::fromJson<R>(text, &ok);
    if (usedBuiltIn)
        *usedBuiltIn = !ok;
    if (ok) {
        BoundRemoteValues(record);
        return record;
    }
    engine::Log::error(std::string(R::kLogPrefix) + "the document \"" + R::kDocumentName +
                       "\" is not a valid JSON object; its built-in text is used");
    return engine::fromJson<R>(OrbitGameConfig().*R::kDocument);
}

template <TuningRecord R> R DecodeOrBuiltIn(const OrbitGameConfig& config, bool* usedBuiltIn = nullptr) {
    return DecodeOrBuiltIn<R>(config.*R::kDocument, usedBuiltIn);
}
