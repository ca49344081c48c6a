/*
 * Drives the browse panel with real mouse and key events. start builds a fresh harness, writes a
 * red picture and waits for the window to be exposed. The other steps reach the panel through that
 * harness, so start must run first.
 */
#include "support/BrowseDriver.h"

#include <QtTest>

namespace testing_support {

bool BrowseDriver::start() {
    h = std::make_unique<Harness>();
    writePicture(h->folder.file(QStringLiteral("dogpic/rex.jpg")), QColor(220, 20, 20));
    h->form->show();
    return QTest::qWaitForWindowExposed(h->form);
}

void BrowseDriver::click(QWidget* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

void BrowseDriver::retype(QLineEdit* box, const QString& text) {
    // Ctrl+A selects the whole text, so Delete clears the box however much it held.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

void BrowseDriver::find(const QString& keyword) {
    retype(h->form->browsePanel().keywordBox(), keyword);
    click(h->form->browsePanel().findButton());
}

void BrowseDriver::chooseEntry(int i) {
    toolkit::ListBox* list = h->form->browsePanel().resultList();
    // Clicks the centre of entry i's rectangle, in viewport coordinates.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->EntryRect(i).center());
}

DogRow describedDog(const QString& name, const QString& description) {
    DogRow dog = sampleDog(name);
    // An empty description keeps the sample dog's own.
    if (!description.isEmpty()) {
        dog[store::DescriptionColumn] = description;
    }
    return dog;
}

} // namespace testing_support
