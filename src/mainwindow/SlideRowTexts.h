#pragma once

#include <QString>

class QRLSlide;

// The four lines a slide's row in the slide list shows beside its thumbnail.
struct SlideRowTexts {
    QString title; // the title, or "untitled slide"
    QString kind; // "Picture, " or "Movie, " and the duration; the duration alone for another kind
    QString size; // "Dimensions: " and width x height
    QString transition; // "Transition: ", the transition's name and, unless none, its length

    friend bool operator==(const SlideRowTexts&, const SlideRowTexts&) = default;
};

[[nodiscard]] SlideRowTexts slideRowTexts(const QRLSlide& slide);
