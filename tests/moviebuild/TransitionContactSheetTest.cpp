// Writes every effect at half progress into one picture, for a person to look at, when
// QUILLREEL_CONTACT_SHEET names the PNG file to write. Does nothing otherwise.
#include "moviebuild/transitions/TransitionCodes.h"
#include "moviebuild/transitions/TransitionEffect.h"

#include <QPainter>
#include <gtest/gtest.h>
#include <vector>

namespace {

using namespace transitions;

TEST(TransitionContactSheet, WritesEveryEffectAtHalfProgressWhenAsked)
{
    const QString path = qEnvironmentVariable("QUILLREEL_CONTACT_SHEET");
    if (path.isEmpty()) {
        GTEST_SKIP() << "set QUILLREEL_CONTACT_SHEET=/path/sheet.png to write the sheet";
    }
    const double progress = qEnvironmentVariableIsSet("QUILLREEL_CONTACT_SHEET_PROGRESS")
        ? qEnvironmentVariable("QUILLREEL_CONTACT_SHEET_PROGRESS").toDouble()
        : 0.5;
    const QSize tile(192, 108);
    constexpr int kColumns = 10;
    constexpr int kLabelHeight = 16;

    // QUILLREEL_CONTACT_SHEET_CODES="201,202" narrows the sheet to a few effects.
    std::vector<int> codes;
    for (const QString& code :
        qEnvironmentVariable("QUILLREEL_CONTACT_SHEET_CODES").split(u',', Qt::SkipEmptyParts)) {
        codes.push_back(code.trimmed().toInt());
    }
    // With the codes variable unset, empty or holding only commas, nothing was pushed above, and
    // the sheet falls back to the cross fade and every wipe.
    if (codes.empty()) {
        codes.push_back(kCrossFadeCode);
        for (const int code : allWipeCodes()) {
            codes.push_back(code);
        }
    }
    QImage outgoing(tile, QImage::Format_ARGB32);
    outgoing.fill(QColor(30, 40, 110));
    QImage incoming(tile, QImage::Format_ARGB32);
    incoming.fill(QColor(245, 175, 60));

    // Rounds up so that a part-filled last row gets its space: 134 codes give (134 + 9) / 10 = 14
    // rows.
    const int rows = (static_cast<int>(codes.size()) + kColumns - 1) / kColumns;
    QImage sheet(kColumns * (tile.width() + 4), rows * (tile.height() + kLabelHeight + 4),
        QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    painter.setFont(font);
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const auto effect = TransitionEffect::prepare(codes[i], tile);
        // A code that prepare refuses stops the test here, before the empty optional is used and
        // before any file is written.
        ASSERT_TRUE(effect.has_value()) << codes[i];
        // Index 13 lands in column 3 of row 1, at x = 3 * 196 + 2 = 590 and y = 1 * 128 + 2 = 130.
        const int x = static_cast<int>(i % kColumns) * (tile.width() + 4) + 2;
        const int y = static_cast<int>(i / kColumns) * (tile.height() + kLabelHeight + 4) + 2;
        painter.drawText(QRect(x, y, tile.width(), kLabelHeight), Qt::AlignLeft | Qt::AlignVCenter,
            QString::number(codes[i]));
        painter.drawImage(x, y + kLabelHeight, effect->picture(outgoing, incoming, progress));
    }
    // Painting has to be finished before the sheet is read for saving.
    painter.end();
    ASSERT_TRUE(sheet.save(path));
}

} // namespace
