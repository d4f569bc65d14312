/*
 * Lays out a small window of fixed size with an icon and four centred texts, all at absolute
 * places. The constructor builds everything and centres the window on the screen in use; the
 * version text stays empty until Open() fills it. Each control is also registered through
 * AddControl as it is created.
 */
#include "app/wndAbout.h"

#include "controls/ApplicationIconCanvas.h"
#include "foundation/ApplicationVersion.h"
#include "foundation/SystemFonts.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace {

// The icon and the text column are centred in this width: 110 + 64 + 110 and 24 + 236 + 24 both
// give 284.
constexpr QSize kContentSize(284, 225);
// The column that every text is centred in.
constexpr int kColumnLeft = 24;
constexpr int kColumnWidth = 236;
constexpr QRect kIconPlace(110, 8, 64, 64);

// The screen of the window in front, where the user is looking.
QScreen* frontScreen()
{
    // The list runs from the front backwards, so the first window that has a screen decides. With
    // no such window the primary screen is taken, which may be null.
    for (const WindowTVQ* window : WindowTVQ::WindowList()) {
        if (QScreen* screen = window->screen()) {
            return screen;
        }
    }
    return QGuiApplication::primaryScreen();
}

} // namespace

wndAbout::wndAbout(QWidget* parent)
    : WindowTVQ(parent,
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("wndAbout"));
    setWindowTitle(QString());
    auto* content = new QWidget(this);
    setCentralWidget(content);
    content->setFixedSize(kContentSize);
    setFixedSize(kContentSize);

    cvsAppIcon = new ApplicationIconCanvas(content);
    cvsAppIcon->setObjectName(QStringLiteral("cvsAppIcon"));
    cvsAppIcon->setGeometry(kIconPlace);
    AddControl(cvsAppIcon);

    lblAppName = addLabel("lblAppName", QStringLiteral("Quillreel"), 84, 19, 14, true);
    lblAppVersion = addLabel("lblAppVersion", QString(), 112, 12, 10, false);
    lblAppInfo = addLabel("lblAppInfo",
        QStringLiteral("Design a multimedia slideshow of your favourite images, using titles "
                       "and sound effects."),
        133, 39, GlobalMethods::kSmallSystemFontPixels, false);
    lblCopyright = addLabel("lblCopyright",
        QStringLiteral("Copyright \u00A9 2026 the Quillreel developers.\nAll rights reserved."),
        184, 26, 10, false);

    if (QScreen* screen = frontScreen()) {
        QRect place(QPoint(), kContentSize);
        // For an available area of 1920 by 1080 at the origin the centre is (959, 539), which puts
        // the window's corner at (818, 427).
        place.moveCenter(screen->availableGeometry().center());
        setGeometry(place);
    }
}

wndAbout::~wndAbout() = default;

// Makes one text of the column. Only top and height vary, since left edge and width are shared; a
// longer text wraps and must fit the height given.
QLabel* wndAbout::addLabel(
    const char* name, const QString& text, int top, int height, int pixels, bool bold)
{
    auto* label = new QLabel(text, centralWidget());
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(true);
    QFont font = GlobalMethods::FontWithPixelSize(label->font(), pixels);
    font.setBold(bold);
    label->setFont(font);
    label->setGeometry(kColumnLeft, top, kColumnWidth, height);
    AddControl(label);
    return label;
}

void wndAbout::Open()
{
    IncludeInWindowMenu = false;
    lblAppVersion->setText(QStringLiteral("Version ") + ApplicationVersion::ShortVersion());
}
