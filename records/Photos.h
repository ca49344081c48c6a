#pragma once

// A dog's further photographs after its picture (dogdata's picture column), in the order shown,
// kept in dog_photos by their names in the picture folder (schema version 8). A photograph is
// placed in the picture folder by the rules of the entry panel's "CHOICE" (PlaceChosenPicture),
// and on a server also kept in dogpictures, as the picture is (store/PictureStore.h). The
// picture itself is never one of them and is never changed here.

#include "store/Engine.h"
#include "store/Paths.h"
#include "store/Transaction.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace records {

// The dog's further photographs, position 1 first, read in one statement. Failures are thrown
// as core::Failure.
QStringList ReadDogPhotos(const QString& dataFolder, qint64 fileNumber);

// What a change of the photographs did, as its "photos" history row says it: the names added,
// the names removed and, when the order of those kept changed, the new order. Empty when
// nothing changed.
QString PhotosChangeDetail(const QStringList& before, const QStringList& after);

// The statement that reads the dog's photographs, in their order, for a write to read with its
// other statements; and the names it read.
store::Engine::Statement DogPhotosStatement(qint64 fileNumber);
QStringList DogPhotosOf(store::RowReader& rows);

// Inside a write (DogTable::Write): the dog's photographs, now as read in the write, become
// photos, with a "photos" history row at moment saying what changed, unless they are no longer
// asRead (another till changed them since): then nothing is written and false is returned.
// Photographs that are asRead already write nothing and return true. A few statements, whatever
// the number of photos, sent with the write's commit.
bool WriteDogPhotos(store::Transaction& w, qint64 fileNumber, const QStringList& now,
                    const QStringList& asRead, const QStringList& photos, const QDateTime& moment);

// What became of SaveDogPhotos.
enum class PhotosSaved { Saved, Changed, Gone };

// Stores photos as the dog's photographs in one transaction of the register, with its history
// row, unless they are no longer asRead (Changed) or the dog is no longer in dogdata (Gone).
// Every name must be a picture's name (store::IsPictureName). Failures are thrown as core::Failure.
PhotosSaved SaveDogPhotos(const QString& dataFolder, qint64 fileNumber, const QStringList& asRead,
                          const QStringList& photos,
                          const QDateTime& moment = QDateTime::currentDateTime());

} // namespace records
