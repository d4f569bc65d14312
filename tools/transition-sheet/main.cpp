// Draws every transition effect at one moment of its progress into one picture, a
// labelled tile per effect, for a person to look over the wipes at a glance.
//
// Usage: quillreel-transition-sheet <sheet.png> [progress] [codes]
//   progress  0 to 1, the moment drawn (0.5 when left out)
//   codes     "201,202": only these effects (every effect when left out)
#include "moviebuild/transitions/TransitionCodes.h"
#include "moviebuild/transitions/TransitionEffect.h"

#include <QGuiApplication>
#include <QPainter>

#include <cstdio>
#include <vector>

namespace {

using namespace transitions;

constexpr int kColumns = 10;
constexpr int kLabelHeight = 16;
constexpr int kGap = 4;

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    bool progressOk = true;
    const double progress = arguments.size() > 2 ? arguments[2].toDouble(&progressOk) : 0.5;
    if (arguments.size() < 2 || arguments.size() > 4 || !progressOk || !(progress >= 0.0)
        || progress > 1.0) {
        std::fprintf(
            stderr, "usage: %s <sheet.png> [progress, 0 to 1] [codes, as 201,202]\n", argv[0]);
        return 2;
    }
    std::vector<int> codes;
    if (arguments.size() > 3) {
        for (const QString& code : arguments[3].split(u',', Qt::SkipEmptyParts)) {
            bool codeOk = false;
            codes.push_back(code.trimmed().toInt(&codeOk));
            if (!codeOk) {
                std::fprintf(stderr, "not an effect code: %s\n", qPrintable(code));
                return 2;
            }
        }
    } else {
        codes.push_back(kCrossFadeCode);
        for (const int code : allWipeCodes()) {
            codes.push_back(code);
        }
    }

    const QSize tile(192, 108);
    QImage outgoing(tile, QImage::Format_ARGB32);
    outgoing.fill(QColor(30, 40, 110));
    QImage incoming(tile, QImage::Format_ARGB32);
    incoming.fill(QColor(245, 175, 60));

    const int rows = (static_cast<int>(codes.size()) + kColumns - 1) / kColumns;
    QImage sheet(kColumns * (tile.width() + kGap), rows * (tile.height() + kLabelHeight + kGap),
        QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    painter.setFont(font);
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const auto effect = TransitionEffect::prepare(codes[i], tile);
        if (!effect) {
            std::fprintf(stderr, "no effect has the code %d\n", codes[i]);
            return 1;
        }
        const int x = static_cast<int>(i % kColumns) * (tile.width() + kGap) + kGap / 2;
        const int y
            = static_cast<int>(i / kColumns) * (tile.height() + kLabelHeight + kGap) + kGap / 2;
        painter.drawText(QRect(x, y, tile.width(), kLabelHeight), Qt::AlignLeft | Qt::AlignVCenter,
            QString::number(codes[i]));
        painter.drawImage(x, y + kLabelHeight, effect->picture(outgoing, incoming, progress));
    }
    painter.end();
    if (!sheet.save(arguments[1])) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(arguments[1]));
        return 1;
    }
    return 0;
}
