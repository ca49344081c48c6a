#pragma once

// Prompt-line texts that more than one handler shows.
namespace core::text {

// The register changed since the listing: the listed entry no longer names the same dog.
inline const char* const DataChanged = "Data changed, please search again!!";
// Sell or Delete without a chosen entry; also the dog sheet without a report.
inline const char* const ChooseFirst = "Please choose a dog first!!";

} // namespace core::text
