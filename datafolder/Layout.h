#pragma once

#include "core/Names.h"

#include <QString>

namespace datafolder {

// The names a laid-out folder holds besides the register.
inline const char* const HelpFileName = core::name::HelpDocument;
inline const char* const PictureFolderName = core::name::PictureFolder;
inline const char* const DefaultPictureName = core::name::DefaultPicture;

// Where the pieces of a laid-out folder come from. An empty path means the piece is made
// here: the default picture is drawn, the register is made empty. The help document always
// comes from a file.
struct LayoutSources {
    QString helpDocument;
    QString defaultPicture;
    QString emptyRegister;
};

// Lays out folder (which must exist): the picture folder with the default picture, the help
// document and an empty register. The register and the pictures already there are left exactly
// as they are; the help document is brought up to date unless it was edited since it was laid
// out. Throws core::Failure, naming what could not be made.
void LayOut(const QString& folder, const LayoutSources& sources);

// Brings the help document at destination up to date with source, unless it was edited since it
// was laid out; lays it out when it is missing. Throws core::Failure when it cannot.
void LayOutHelp(const QString& source, const QString& destination);

// The sources a laid-out folder offers to lay out another one from it.
LayoutSources SourcesIn(const QString& laidOutFolder);

} // namespace datafolder
