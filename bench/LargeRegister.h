#pragma once

// A register of many dogs for the timings, written fast in one transaction.

#include <QString>
#include <functional>

class QSqlDatabase;

namespace bench {

inline constexpr int RegisterSize = 100'000;
inline constexpr int SameNameCount = 100; // dogs that all carry SameName, spread evenly
inline const char* const SameName = "Lucky";
// A name only one dog carries, the one halfway through the register: the slowest of all for
// counting its row position.
inline const char* const MiddleName = "Dog50001";
// Every OtherBreedEvery-th dog is of OtherBreed, the others of the sample dog's breed: the dog
// list's search for "bern" finds RegisterSize / OtherBreedEvery dogs.
inline constexpr int OtherBreedEvery = 20;
inline const char* const OtherBreed = "Bernese Mountain Dog";

// Fills the empty register at registerPath with RegisterSize dogs, SameNameCount of them
// named SameName and the others each a name of its own.
void FillRegister(const QString& registerPath);

// Pictures in the picture folder for the backup's timing: PictureCount photographs of about
// 30 KB, dog1.jpg to dog1000.jpg.
inline constexpr int PictureCount = 1'000;
void FillPictures(const QString& pictureFolder);

// Runs work on a connection of its own to the register, closed again afterwards: the file at
// registerPath, or the server database its folder's register.conf names.
void withRegister(const QString& registerPath, const std::function<void(QSqlDatabase&)>& work);

// The name of a column of dogdata by its ordinal, as the table declares it.
QString ColumnName(const QString& registerPath, int ordinal);

// Removes every dog whose file number lies above lastKept.
void RemoveDogsAfter(const QString& registerPath, qint64 lastKept);

// Removes every dog whose file number lies above lastKept, with whatever the register keeps of
// it: its details, history, search row, sale documents and photographs, and its kept copy
// among the deleted dogs.
void ForgetDogsAfter(const QString& registerPath, qint64 lastKept);

// The highest file number in the register.
qint64 LastFileNumber(const QString& registerPath);

} // namespace bench
