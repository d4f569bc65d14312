/*
 * Builds a sheet that can be closed only by an answer or by its assistant. Each button goes
 * through closeWith(), which records the answer, announces it and then closes; Dismiss() closes
 * without one. CancelClose() reads the state those two leave behind, so both set it before they
 * call close(). Agreement itself is stored in the assistant, which reads it when the sheet has
 * gone.
 */
#include "app/wndAgreementConfirm.h"

#include "app/wndInitialSetup.h"
#include "foundation/GlobalPreferences.h"
#include "foundation/SystemFonts.h"

#include <QLabel>
#include <QPushButton>

namespace {

constexpr QSize kSheetSize(505, 180);

QLabel* makeLabel(QWidget* parent, const QString& text, const QRect& at, bool bold)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont font = GlobalMethods::SystemFont();
    font.setBold(bold);
    label->setFont(font);
    label->setGeometry(at);
    return label;
}

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& text, const QRect& at)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setGeometry(at);
    return button;
}

} // namespace

wndAgreementConfirm::wndAgreementConfirm(QWidget* parent)
    : WindowTVQ(parent, Qt::Dialog | Qt::CustomizeWindowHint)
{
    IncludeInWindowMenu = false;
    auto* content = new QWidget(this);
    content->setFont(GlobalMethods::SystemFont());
    setCentralWidget(content);
    setFixedSize(kSheetSize);

    StaticText1 = makeLabel(content,
        QStringLiteral("To continue the initial setup for this software you must agree to the "
                       "terms of the software license agreement."),
        QRect(20, 22, 465, 32), true);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    AddControl(StaticText1);
    StaticText2 = makeLabel(content,
        QStringLiteral("Click agree to continue or click Disagree to cancel setup and quit the "
                       "software."),
        QRect(20, 74, 465, 32), false);
    StaticText2->setObjectName(QStringLiteral("StaticText2"));
    AddControl(StaticText2);

    btnReadLicense = makeButton(content, QStringLiteral("btnReadLicense"),
        QStringLiteral("Read License"), QRect(20, 140, 119, 20));
    AddControl(btnReadLicense);
    btnDisagree = makeButton(content, QStringLiteral("btnDisagree"), QStringLiteral("Disagree"),
        QRect(283, 140, 95, 20));
    AddControl(btnDisagree);
    btnAgree = makeButton(
        content, QStringLiteral("btnAgree"), QStringLiteral("Agree"), QRect(390, 140, 95, 20));
    AddControl(btnAgree);
    // Tab goes from Read License to Agree and then to Disagree, although Disagree stands to the
    // left of Agree.
    setTabOrder(btnReadLicense, btnAgree);
    setTabOrder(btnAgree, btnDisagree);

    connect(btnAgree, &QPushButton::clicked, this, &wndAgreementConfirm::btnAgree_Action);
    connect(btnDisagree, &QPushButton::clicked, this, &wndAgreementConfirm::btnDisagree_Action);
    connect(
        btnReadLicense, &QPushButton::clicked, this, &wndAgreementConfirm::btnReadLicense_Action);
}

wndAgreementConfirm::~wndAgreementConfirm() = default;

void wndAgreementConfirm::btnAgree_Action()
{
    // A QPointer, null if no assistant was set or it has been destroyed; the answer is still given
    // then. The flag is set before closing because the assistant tests it next.
    if (wParent) {
        wParent->HasAgreed = true;
    }
    closeWith(Answer::Agree);
}

void wndAgreementConfirm::btnDisagree_Action()
{
    GlobalPreferences::CompletedInitialSetup = false;
    // Closing the assistant from here would delete it under its Continue handler, which
    // is still waiting for this sheet: the assistant closes itself once the sheet is gone.
    closeWith(Answer::Disagree);
}

void wndAgreementConfirm::btnReadLicense_Action()
{
    closeWith(Answer::ReadLicense);
}

void wndAgreementConfirm::Dismiss()
{
    // Lets the close below pass CancelClose() while the answer stays None.
    dismissed_ = true;
    close();
}

void wndAgreementConfirm::closeWith(Answer answer)
{
    // The first answer stands: a second click, or one arriving while the sheet closes, neither
    // changes it nor emits the signal again.
    if (answer_ != Answer::None) {
        return;
    }
    // Must come before close(), which CancelClose() would otherwise refuse.
    answer_ = answer;
    emit answered(answer);
    close();
}

// True refuses the close. That is the case until a button has answered or Dismiss() was called, so
// a close from the window manager has no effect.
bool wndAgreementConfirm::CancelClose()
{
    return answer_ == Answer::None && !dismissed_;
}
