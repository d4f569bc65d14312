#pragma once

#include <QImage>

// The four pictures of the segmented bar, each read from the PNG file of its own name
// in the resources folder on first use and kept from then on. While a file is missing
// or unreadable the accessor returns a null picture and looks again at its next call.
const QImage& picSepControlDivider();
const QImage& picSepControlNormal();
const QImage& picSepControlPressed();
const QImage& picSepControlSelected();
