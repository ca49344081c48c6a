#pragma once

#include "records/Shop.h"

#include <QImage>
#include <QSize>
#include <vector>

class Form1;
class QPrinter;

namespace reports {

// The sale document as rich text: its number, the shop, the date of sale, the dog (name, breed,
// sex, date of birth, colour, microchip, registration number, photograph), its origin (the
// supplier and the day acquired as the reports count it, records::AcquiredOn), its health
// entries, the price, the buyer, the footer and two signature lines. The photograph is
// the resource "photo" of the text document it goes into. With row, the photographs are drawn
// side by side at those sizes, the resources "photo", "photo1", "photo2" and so on.
QString SaleDocumentHtml(const records::SaleDocument& document, bool withPhoto,
                         const std::vector<QSize>& row = {});
// What became of the sale since, under the document's number: the document it replaces, the day
// its price was corrected, the day the dog was taken back, the document that replaced it.
QString SaleMarksHtml(const records::SaleMarks& marks);
// The same, one text each, in the language shown.
QStringList SaleMarksTexts(const records::SaleMarks& marks);

// The most photographs a sale document shows: the picture, then the first further ones.
inline constexpr int SaleDocumentPhotos = 3;

// Prints the document on printer (one or two pages), with the dog's picture (photo, none when
// null) and after it its further photographs, up to SaleDocumentPhotos in all, in one row.
void PrintSaleDocument(const records::SaleDocument& document, const QImage& photo,
                       QPrinter& printer, const std::vector<QImage>& furtherPhotos = {});

// "Sale Document...": for the sold dog whose report the browse panel shows, through the print
// dialog (which also offers a PDF file); the register numbers the sale on its first print. A dog
// with documents of earlier sales is asked first which to print: its current sale's, or one of
// those by number, reprinted as it was given with what became of it ("Replaced by Sale Document
// No. <n>").
void onSaleDocumentChosen(Form1& form);

} // namespace reports
