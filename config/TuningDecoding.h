#pragma once
// Decoding the remote documents into tuning records.
//
// A decoder first writes a warning-level line with the record's fixed prefix
// and the JSON of the record as it holds it before decoding, then makes a
// fresh record (its built-in field defaults) and overwrites it from the
// document: keys present replace fields, keys absent keep the defaults, keys
// the record does not know are ignored. A document that is not a JSON object
// leaves the fresh record at its defaults, with an error line naming the
// document.
//
// A tuning record names its prefix, its document and the OrbitGameConfig
// field holding it:
//     static constexpr const char* kLogPrefix = "GENERAL: ";
//     static constexpr const char* kDocumentName = "generalSettings";
//     static constexpr std::string OrbitGameConfig::*kDocument = &OrbitGameConfig::generalSettings;
#include <concepts>
#include <string>
#include <string_view>

#include "config/OrbitGameConfig.h"
#include "config/TuningBounds.h"
#include "platform/services/JsonRecord.h"
#include "platform/services/Log.h"

template <class R>
concept TuningRecord = engine::JsonRecord<R> && requires {
    { R::kLogPrefix } -> std::convertible_to<const char*>;
    { R::kDocumentName } -> std::convertible_to<const char*>;
    R::kDocument;
};

// The warning line "<prefix><JSON of the record>".
// Records without bounds of their own keep every decoded value.
template <class R> void BoundRemoteValues(R&) {}

template <TuningRecord R> void LogRecordBeforeDecoding(const R& held) {
    engine::Log::warning(std::string(R::kLogPrefix) + engine::toJson(held));
}

// A fresh record overwritten from the document text.
template <TuningRecord R> R DecodeDocumentText(std::string_view text) {
    bool ok = false;
    R record = engine::fromJson<R>(text, &ok);
    if (!ok)
        engine::Log::error(std::string("OrbitGameConfig: the document \"") + R::kDocumentName +
                           "\" is not a valid JSON object; its record keeps the built-in defaults");
    BoundRemoteValues(record);
    return record;
}

// A fresh record overwritten from its document in the given game config.
template <TuningRecord R> R DecodeDocument(const OrbitGameConfig& config) {
    return DecodeDocumentText<R>(config.*R::kDocument);
}

// The whole decoder: the prefix line with the held record, then the fresh
// record from the document.
template <TuningRecord R> R LogAndDecode(const R& held, const OrbitGameConfig& config) {
    LogRecordBeforeDecoding(held);
    return DecodeDocument<R>(config);
}

// Decodes into `held` in place: LogAndDecode, then held = the result.
template <TuningRecord R> void Redecode(R& held, const OrbitGameConfig& config) {
    held = LogAndDecode(held, config);
}
