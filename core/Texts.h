#pragma once

#include <QtGlobal>

// Prompt-line texts that more than one handler shows, in the translations' context "core".
namespace core::text {

// The register changed since the listing: the listed entry no longer names the same dog.
inline const char* const DataChanged =
    QT_TRANSLATE_NOOP("core", "Data changed, please search again!!");
// Sell or Delete without a chosen entry; also the dog sheet without a report.
inline const char* const ChooseFirst = QT_TRANSLATE_NOOP("core", "Please choose a dog first!!");

} // namespace core::text
