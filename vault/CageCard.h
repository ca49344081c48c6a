#pragma once

// The cage card of a dog, laid out without a window: what the card on the kennel shows to the
// shop's customers (the photograph, the name, breed, sex, date of birth, microchip, asking price
// and vaccinations) and where each part goes on an A6 or A5 page, in millimetres. The card is
// made from the dog's name, breed and full record only: the buying cost is never given to it.

#include "records/DogRecord.h"

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <vector>

namespace vault {

enum class CardSize { A6, A5 };

// The page of a card size, upright, in millimetres: A6 105 × 148, A5 148 × 210.
QSizeF CardPage(CardSize size);
// The sizes as the assistant chooses them ("A6 (105 × 148 mm)"), in the order of CardSize.
QStringList CardSizeNames();

// One part of the card: a line of text, or the place of the photograph (its text empty).
struct CardItem {
    enum Kind { Text, Photo } kind = Text;
    QRectF box;       // in millimetres from the page's top left corner
    QString text;     // one line
    qreal points = 0; // the size of its letters
    bool bold = false;
    bool centred = false;
};

struct CageCard {
    CardSize size = CardSize::A6;
    QSizeF page; // millimetres
    std::vector<CardItem> items;
    // Every line of text, top to bottom.
    QStringList texts() const;
};

// The card of a dog. Its lines: the name, then "Breed:", "Sex:", "Born:" (the system's short
// date format), "Microchip:", the asking price read as an amount in the shop's currency
// (currency, the shop's symbol: "Price: £1,200.00"; "Price on request" when none is given or it
// is no amount) and under "Vaccinations" each vaccination,
// newest first, as many as fit (the rest said as "and <n> earlier"). Every part lies within the
// page's margins and none overlaps another.
CageCard LayOutCageCard(const QString& name, const QString& breed,
                        const records::DogDetails& details, CardSize size,
                        const QString& currency = QString());

} // namespace vault
