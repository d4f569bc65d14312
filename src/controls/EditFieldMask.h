#pragma once

#include <QString>

class QObject;
class QValidator;

// The input mask of a single-line field as a validator. "9" and "#" are digit places
// that may stay empty; any other character stands for itself and may only be typed
// after the places before it, so "999.#" takes up to three digits, then optionally a
// point and one digit ("", "2", "2.", "2.0", "120.5"). Unlike a Qt input mask it
// neither fills places with blanks nor requires them. nullptr for an empty mask.
[[nodiscard]] QValidator* createMaskValidator(const QString& mask, QObject* parent);
