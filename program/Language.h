#pragma once

#include <QString>
#include <QStringList>

namespace program {

// The name of the folder of the program's translations, in the program folder and in the
// install's share/ziduvo.
inline const char* const TranslationsFolder = "translations";

// The folders the program's translations are looked up in, best first, seen from the folder of
// the executable: its own translations folder (a portable copy, and the build's program folder),
// the install's share/ziduvo/translations beside its bin folder (wherever the install was put),
// and the folder the install was built for.
QStringList TranslationFolders(const QString& executableFolder);

// Shows the program in the system's language, before any window is built: loads its translation
// and Qt's for the standard dialogs. In English nothing is read. Returns the language shown,
// empty for English.
QString LoadLanguage(const QString& executableFolder);

} // namespace program
