#pragma once

#include "core/Columns.h"

namespace store {

// The register's columns (core/Columns.h), by the names the store's code uses for them.
using core::AgeColumn;
using core::BreedColumn;
using core::BuyingCostColumn;
using core::ColumnCount;
using core::CountryColumn;
using core::DescriptionColumn;
using core::EntryDateColumn;
using core::EntryTimeColumn;
using core::FileNumberColumn;
using core::FirstEntryColumn;
using core::HeightColumn;
using core::KindColumn;
using core::LastEntryColumn;
using core::NameColumn;
using core::PictureColumn;
using core::RecordBuffer;
using core::RowRef;
using core::SaleColumn;
using core::SizeClassColumn;
using core::WeightColumn;

} // namespace store
