#include "app/wndSuggestUpgrade.h"

#include "controls/ApplicationIconCanvas.h"
#include "foundation/GlobalPreferences.h"
#include "foundation/SystemFonts.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr QSize kWindowSize(458, 183);

QLabel* makeLabel(QWidget* parent, const QString& text, const QRect& at, const QFont& font)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setFont(font);
    label->setGeometry(at);
    return label;
}

} // namespace

wndSuggestUpgrade::wndSuggestUpgrade(QWidget* parent)
    : WindowTVQ(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("Unsupported Operating System"));
    IncludeInWindowMenu = false;
    auto* content = new QWidget(this);
    content->setFont(GlobalMethods::SystemFont());
    setCentralWidget(content);
    setFixedSize(kWindowSize);

    cvsAppIcon = new ApplicationIconCanvas(content);
    cvsAppIcon->setObjectName(QStringLiteral("cvsAppIcon"));
    cvsAppIcon->setGeometry(20, 14, 64, 64);
    AddControl(cvsAppIcon);

    QFont bold = GlobalMethods::SystemFont();
    bold.setBold(true);
    lblBigBoldInfo = makeLabel(content,
        QStringLiteral(
            "This application is not supported on this version of your operating system."),
        QRect(96, 14, 346, 32), bold);
    lblBigBoldInfo->setObjectName(QStringLiteral("lblBigBoldInfo"));
    AddControl(lblBigBoldInfo);

    lblSmallInfo = makeLabel(content,
        QStringLiteral("Please check the system requirements. Launch will continue; however, "
                       "keep in mind, some features may simply not work or cause the program "
                       "to become unstable."),
        QRect(96, 54, 346, 39), GlobalMethods::SmallSystemFont());
    lblSmallInfo->setObjectName(QStringLiteral("lblSmallInfo"));
    AddControl(lblSmallInfo);

    chkTigerWarning = new QCheckBox(QStringLiteral("Continue to show this warning"), content);
    chkTigerWarning->setObjectName(QStringLiteral("chkTigerWarning"));
    chkTigerWarning->setFont(GlobalMethods::SmallSystemFont());
    chkTigerWarning->setGeometry(96, 105, 346, 18);
    AddControl(chkTigerWarning);

    btnQuit = new QPushButton(QStringLiteral("Quit"), content);
    btnQuit->setObjectName(QStringLiteral("btnQuit"));
    btnQuit->setGeometry(96, 143, 69, 20);
    AddControl(btnQuit);

    btnSubmitReport = new QPushButton(QStringLiteral("Continue..."), content);
    btnSubmitReport->setObjectName(QStringLiteral("btnSubmitReport"));
    btnSubmitReport->setGeometry(333, 143, 105, 20);
    AddControl(btnSubmitReport);

    connect(chkTigerWarning, &QCheckBox::toggled, this, &wndSuggestUpgrade::chkTigerWarning_Action);
    connect(btnQuit, &QPushButton::clicked, this, &wndSuggestUpgrade::btnQuit_Action);
    connect(
        btnSubmitReport, &QPushButton::clicked, this, &wndSuggestUpgrade::btnSubmitReport_Action);
}

wndSuggestUpgrade::~wndSuggestUpgrade() = default;

void wndSuggestUpgrade::Open()
{
    chkTigerWarning->setChecked(GlobalPreferences::showUnsupportedWarning);
    SetWindowCenterTVQ();
}

void wndSuggestUpgrade::chkTigerWarning_Action()
{
    GlobalPreferences::showUnsupportedWarning = chkTigerWarning->isChecked();
}

void wndSuggestUpgrade::btnQuit_Action()
{
    // Ending the process here would end it inside the start-up's waiting: the start-up
    // ends the run itself, without writing the preferences.
    answered_ = true;
    emit quitChosen();
    close();
}

void wndSuggestUpgrade::btnSubmitReport_Action()
{
    answered_ = true;
    close();
}

bool wndSuggestUpgrade::CancelClose()
{
    return !answered_;
}
