/*
 * Turns a digit mask into a regular expression validator whose parts are all optional, so a
 * half-typed entry passes.
 */
#include "controls/EditFieldMask.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace {

bool isDigitPlace(QChar c)
{
    return c == QLatin1Char('9') || c == QLatin1Char('#');
}

} // namespace

QValidator* createMaskValidator(const QString& mask, QObject* parent)
{
    if (mask.isEmpty()) {
        return nullptr;
    }
    // Built from the end: a literal opens an optional tail holding everything after it.
    QString pattern;
    qsizetype i = mask.size();
    while (i > 0) {
        if (isDigitPlace(mask.at(i - 1))) {
            // A run of places shares one counted class: 999 gives [0-9]{0,3}.
            qsizetype places = 0;
            while (i > 0 && isDigitPlace(mask.at(i - 1))) {
                --i;
                ++places;
            }
            pattern.prepend(QStringLiteral("[0-9]{0,%1}").arg(places));
        } else {
            --i;
            // Unescaped, a point would match any character; 999.# ends as
            // [0-9]{0,3}(?:\.[0-9]{0,1})?.
            pattern = QStringLiteral("(?:%1%2)?")
                          .arg(QRegularExpression::escape(QString(mask.at(i))), pattern);
        }
    }
    // The validator matches the whole input, so the pattern needs no anchors.
    return new QRegularExpressionValidator(QRegularExpression(pattern), parent);
}
