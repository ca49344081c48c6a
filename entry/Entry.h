#pragma once

#include "records/Record.h"

#include <QStringList>
#include <vector>

class Form1;

namespace entry {

// The breeds the breed box offers for each size class, in the order shown.
QStringList BreedsOfSize(int sizeIndex);

// The filter of the picture chooser.
inline const char* const PictureFilter = "DOGPICTURE (*.JPG) |*.JPG";

// Handlers of the entry panel.
void onSizeClassClicked(Form1& form);
void onChooseClicked(Form1& form);
void onPictureNameChanged(Form1& form);
void onPictureNameLeft(Form1& form);
void onSaveClicked(Form1& form, records::Module1& module);
void onResaveClicked(Form1& form, records::Module1& module);
void onNewClicked(Form1& form, records::Module1& module);

// Record procedures of the entry panel.
void SaveNewDog(Form1& form, records::Module1& module);
void ResaveLastDog(Form1& form, records::Module1& module);
void ClearEntryPanel(Form1& form, records::Module1& module);

// Copies a chosen picture into the picture folder through a temporary file, so an
// interrupted copy never leaves half a picture. Returns false when the assistant declines
// to replace a different picture of the same name; a copy that cannot be made throws a
// Failure whose description names the file and the picture folder.
bool CopyPicture(Form1& form, const QString& source, const QString& destination);

// Connects the entry panel's events to their handlers.
void Connect(Form1& form, records::Module1& module);

} // namespace entry
