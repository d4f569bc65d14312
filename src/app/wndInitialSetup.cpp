/*
 * Runs the first-run assistant, four pages in one window: two HTML pages, the licence and the
 * options. The constructor creates the controls, ConfigureControls() loads the preferences into
 * them and shows page 0, and ChangePane() is the one place that switches pages and keeps buttons,
 * step marks and currentIndex in line. Leaving the licence page forward needs HasAgreed, which the
 * agreement sheet sets. Every close passes CancelClose(), which records whether the setup was
 * completed and otherwise asks whether to quit.
 */
#include "app/wndInitialSetup.h"

#include "app/SoftwareLicenseAgreement.h"
#include "app/wndAgreementConfirm.h"
#include "controls/BackdropCanvas.h"
#include "controls/EditFieldUndo.h"
#include "foundation/ApplicationVersion.h"
#include "foundation/GlobalImages.h"
#include "foundation/GlobalPreferences.h"
#include "foundation/MenuBarBuilder.h"
#include "foundation/SupportFiles.h"
#include "foundation/SystemFonts.h"
#include "foundation/WindowPaintedContent.h"
#include "services/HTMLViewerTVQ.h"

#include <QApplication>
#include <QCheckBox>
#include <QImageReader>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextEdit>

#include <algorithm>
#include <array>

namespace {

constexpr QSize kContentSize(621, 418);
constexpr QRect kPanelPlace(181, 37, 418, 336);
// As wide as the panel but 5 pixels lower, the same 331 pixels that Event_Paint fills and frames.
constexpr QSize kHtmlPageSize(418, 331);
// The step list: the first caption's top, and the rows' pitch.
constexpr int kFirstStepTop = 60;
// Gives caption tops of 60, 85, 110 and 135.
constexpr int kStepPitch = 25;
// The backdrop icon stands this far out of the window's left edge.
constexpr int kBackdropLeft = -114;
// What the icon's mask is brightened by: the icon keeps only a trace of its opacity.
constexpr int kBackdropFade = 220;

const QColor kWindowFill(232, 232, 232);
const QColor kContentFill(245, 245, 245);

const QString kIntroductionFallback = QStringLiteral(
    "<html><head><title></title></head><body>Product information is unavailable.</body></html>");
const QString kReleaseNotesFallback = QStringLiteral(
    "<html><head><title></title></head><body>Release notes are unavailable.</body></html>");

// The icon with only a trace of its opacity left: each pixel's alpha less the fade.
QImage fadedBackdrop(const QFileInfo& file)
{
    // A missing or unreadable icon gives a null image, and Event_Paint then draws no backdrop.
    if (file.filePath().isEmpty() || !file.isFile()) {
        return {};
    }
    QImageReader reader(file.absoluteFilePath(), "png");
    QImage picture = reader.read();
    if (picture.isNull()) {
        return {};
    }
    // In this format each pixel is one QRgb whose colours are not multiplied by alpha, so the
    // alpha can be lowered on its own.
    picture = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = line[x];
            // An opaque pixel goes from 255 to 35 and one at 230 to 10. Anything at 220 or less
            // stops at 0, since a negative alpha would not be a valid value.
            line[x] = qRgba(qRed(pixel), qGreen(pixel), qBlue(pixel),
                std::max(0, qAlpha(pixel) - kBackdropFade));
        }
    }
    return picture;
}

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text, const QRect& at)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(at);
    return label;
}

QCheckBox* makeCheckBox(QWidget* parent, const QString& name, const QString& text, const QRect& at)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(name);
    box->setGeometry(at);
    return box;
}

// A place given in window coordinates, on the page panel.
QRect onPanel(int left, int top, int width, int height)
{
    // For example (193, 49) in the window becomes (12, 12) on the panel, whose corner is at (181,
    // 37). Width and height stay as they are.
    return { left - kPanelPlace.left(), top - kPanelPlace.top(), width, height };
}

} // namespace

// Only builds and places the window. Preferences, backdrop and first page come with
// ConfigureControls(), which needs the controls to exist.
wndInitialSetup::wndInitialSetup(QWidget* parent)
    : WindowTVQ(parent,
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    Layout();
    CreateControls();
    CentreOnScreenOfParent();
}

wndInitialSetup::~wndInitialSetup() = default;

void wndInitialSetup::Layout()
{
    // With no builder installed the window simply has no menu bar.
    if (MenuBarBuilder* builder = MenuBarBuilder::current()) {
        setMenuBar(builder->BuildMenuBar(this));
    }
    setWindowTitle(QStringLiteral("First Time Setup"));
    content_ = new WindowPaintedContent<wndInitialSetup>(this);
    content_->setObjectName(QStringLiteral("content"));
    content_->setFont(GlobalMethods::SystemFont());
    content_->setFixedSize(kContentSize);
    setCentralWidget(content_);
    // Keeps the window at the size its fixed content and the menu bar need together, so the user
    // can't resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void wndInitialSetup::CreateControls()
{
    QFont stepFont = GlobalMethods::FontWithPixelSize(GlobalMethods::SystemFont(), 12);
    stepFont.setBold(true);
    // The order is that of the page indexes. The first text ends the object names, the second is
    // the caption shown.
    const std::array<std::pair<QString, QString>, 4> steps { {
        { QStringLiteral("Introduction"), QStringLiteral("Introduction") },
        { QStringLiteral("ReleaseNotes"), QStringLiteral("Release Notes") },
        { QStringLiteral("LicenseAgreement"), QStringLiteral("License Agreement") },
        { QStringLiteral("Additional"), QStringLiteral("Additional") },
    } };
    std::array<BackdropCanvas*, 4> marks {};
    std::array<QLabel*, 4> captions {};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const int top = kFirstStepTop + static_cast<int>(i) * kStepPitch;
        marks[i] = new BackdropCanvas(content_);
        marks[i]->setObjectName(QStringLiteral("cvs") + steps[i].first);
        marks[i]->setGeometry(21, top + 1, 12, 12);
        AddControl(marks[i]);
        captions[i] = makeLabel(content_, QStringLiteral("lbl") + steps[i].first, steps[i].second,
            QRect(41, top, 128, 14));
        captions[i]->setFont(stepFont);
        AddControl(captions[i]);
    }
    cvsIntroduction = marks[0];
    cvsReleaseNotes = marks[1];
    cvsLicenseAgreement = marks[2];
    cvsAdditional = marks[3];
    lblIntroduction = captions[0];
    lblReleaseNotes = captions[1];
    lblLicenseAgreement = captions[2];
    lblAdditional = captions[3];

    panMain = new QStackedWidget(content_);
    panMain->setObjectName(QStringLiteral("panMain"));
    panMain->setGeometry(kPanelPlace);
    AddControl(panMain);
    // The stack's pages don't match the assistant's: pages 0 and 1 both use this blank one under
    // the HTML viewer, the licence is stack index 1 and the options are index 2.
    auto* emptyPage = new QWidget;
    auto* licensePage = new QWidget;
    auto* optionsPage = new QWidget;
    panMain->addWidget(emptyPage);
    panMain->addWidget(licensePage);
    panMain->addWidget(optionsPage);

    // Takes the panel's top left corner, because onPanel turns (181, 37) into (0, 0).
    txtSLA = new EditFieldUndo(licensePage, EditFieldUndo::Lines::Multiple);
    txtSLA->setObjectName(QStringLiteral("txtSLA"));
    txtSLA->setGeometry(onPanel(181, 37, 418, 331));
    txtSLA->SetText(SoftwareLicenseAgreement());
    txtSLA->SetReadOnly(true);
    if (QTextEdit* editor = txtSLA->textEdit()) {
        editor->setFrameShape(QFrame::NoFrame);
        editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        QPalette white = editor->palette();
        white.setColor(QPalette::Base, Qt::white);
        editor->setPalette(white);
        editor->setAttribute(Qt::WA_MacShowFocusRect, false);
    }
    AddControl(txtSLA);

    const QFont small = GlobalMethods::SmallSystemFont();
    // Adds a check box with its explanation 22 pixels lower and 20 further in: the first box is at
    // 49 and its text runs from 71 to 97. The explanations share one object name and are told
    // apart by their place in lblSmallInfo, which follows the order of these calls.
    const auto addOption = [&](const QString& name, const QString& text, int top,
                               const QString& explanation, int explanationHeight) {
        QCheckBox* box = makeCheckBox(optionsPage, name, text, onPanel(193, top, 394, 18));
        AddControl(box);
        QLabel* info = makeLabel(optionsPage, QStringLiteral("lblSmallInfo"), explanation,
            onPanel(213, top + 22, 374, explanationHeight));
        info->setFont(small);
        info->setWordWrap(true);
        lblSmallInfo.append(info);
        AddControl(info);
        return box;
    };
    chkSUCheckAtStartup = addOption(QStringLiteral("chkSUCheckAtStartup"),
        QStringLiteral("Automatically check for product updates"), 49,
        QStringLiteral("Uses the active internet connection, if available, to contact our web "
                       "site to inform you if a new version is available."),
        26);
    chkSCR = addOption(QStringLiteral("chkSCR"), QStringLiteral("Smart Crash Reports support"), 109,
        QStringLiteral("Available for Mac OS X only, this helps you provide more detailed "
                       "information to us if the application crashes."),
        28);
    chkUnsupportedAlert = addOption(QStringLiteral("chkUnsupportedAlert"),
        QStringLiteral("Alert if being run on an unsupported system"), 171,
        QStringLiteral("Will display a warning if the application is being run on an operating "
                       "system which is not offically supported."),
        28);

    htmlPage = new HTMLViewerTVQ(content_);
    htmlPage->setObjectName(QStringLiteral("htmlPage"));
    // Starts at 427, below the 418 pixels of content, and so out of sight until ChangePane()
    // brings it onto the panel.
    htmlPage->setGeometry(QRect(QPoint(0, 427), kHtmlPageSize));
    AddControl(htmlPage);

    btnBack = new QPushButton(QStringLiteral("Go Back"), content_);
    btnBack->setObjectName(QStringLiteral("btnBack"));
    btnBack->setGeometry(406, 380, 88, 20);
    btnBack->hide();
    AddControl(btnBack);
    btnForward = new QPushButton(QStringLiteral("Continue"), content_);
    btnForward->setObjectName(QStringLiteral("btnForward"));
    btnForward->setGeometry(506, 380, 93, 20);
    AddControl(btnForward);

    connect(btnForward, &QPushButton::clicked, this, &wndInitialSetup::btnForward_Action);
    connect(btnBack, &QPushButton::clicked, this, &wndInitialSetup::btnBack_Action);
    // toggled is also emitted when code changes a box, not just the user, which is why the three
    // handlers look at assigningValues.
    connect(chkSUCheckAtStartup, &QCheckBox::toggled, this,
        &wndInitialSetup::chkSUCheckAtStartup_Action);
    connect(chkSCR, &QCheckBox::toggled, this, &wndInitialSetup::chkSCR_Action);
    connect(chkUnsupportedAlert, &QCheckBox::toggled, this,
        &wndInitialSetup::chkUnsupportedAlert_Action);
}

// ---- Set-up and steps ----

void wndInitialSetup::ConfigureControls()
{
    // The earlier value is put back at the end instead of plain false, so a caller that had
    // already set the flag keeps it.
    const bool wasAssigning = assigningValues;
    assigningValues = true;

    chkSUCheckAtStartup->setChecked(GlobalPreferences::CheckUpdatesAtStartup);
    chkSCR->setChecked(GlobalPreferences::SCRInstallOnLaunch);
    chkSCR->setEnabled(true);
    chkUnsupportedAlert->setChecked(GlobalPreferences::showUnsupportedWarning);

    SetWindowFileTVQ(QFileInfo(GlobalMethods::ProgramFolder()));
    SetWindowModifiedTVQ(true);
    // Qt shows [*] as the mark of a modified window and leaves it out otherwise.
    setWindowTitle(ApplicationVersion::ProductTitle() + QStringLiteral(" Setup[*]"));

    PBackdrop = fadedBackdrop(
        GlobalMethods::GetLocalSupportFile(false, { QStringLiteral("picAppIcon_384x384.png") }));

    for (BackdropCanvas* mark :
        { cvsIntroduction, cvsReleaseNotes, cvsLicenseAgreement, cvsAdditional }) {
        // Clears the step list before page 0 is shown; ChangePane() below then marks the first
        // step as active.
        mark->SetBackdrop(GlobalImages::pSetupFinishedNot);
    }
    for (QLabel* caption :
        { lblIntroduction, lblReleaseNotes, lblLicenseAgreement, lblAdditional }) {
        caption->setEnabled(false);
    }

    ResetUndo();
    ChangePane(0);
    assigningValues = wasAssigning;
}

// Shows the page of that index. Pages 0 and 1 use the HTML viewer with the panel hidden, pages 2
// and 3 the panel with the viewer moved away. An index outside 0 to 3 would change no control yet
// still be stored; the buttons don't produce one, since Go Back is hidden on page 0 and Done
// closes the window on page 3.
void wndInitialSetup::ChangePane(std::int32_t index)
{
    if (index == 0 || index == 1) {
        panMain->setCurrentIndex(0);
        panMain->hide();
        // The viewer is a sibling of the panel, so it takes the panel's position and is raised
        // above its neighbours.
        htmlPage->move(panMain->pos());
        htmlPage->raise();
        if (htmlPage->IsAvailable()) {
            showHelpPage(index);
        }
    } else if (index == 2 || index == 3) {
        // Moves the viewer up and left by its own size, to (-418, -331), just beyond the content's
        // corner. It is not hidden, only out of view.
        htmlPage->move(-htmlPage->width(), -htmlPage->height());
        panMain->show();
        panMain->setCurrentIndex(index == 2 ? 1 : 2);
    }

    if (index >= 0 && index <= 3) {
        btnBack->setVisible(index != 0);
        const bool last = index == 3;
        btnForward->setText(last ? QStringLiteral("Done") : QStringLiteral("Continue"));
        // Only the last page names a default button; the others pass null.
        SetDefaultButton(last ? btnForward : nullptr);
        setStepMarks(index);
    }
    currentIndex = index;
}

void wndInitialSetup::showHelpPage(std::int32_t index)
{
    const QString name
        = index == 0 ? QStringLiteral("productinfo.html") : QStringLiteral("releasenotes.html");
    const QFileInfo page = GlobalMethods::GetLocalSupportFile(
        false, { QStringLiteral("QuillreelHelp"), QStringLiteral("pgs2"), name });
    // The page is looked up each time it is shown. If it can't be found, a short built-in text
    // takes its place, so the viewer doesn't keep the previous page.
    if (page.filePath().isEmpty() || !page.exists()) {
        htmlPage->LoadTemporaryPageTVQ(index == 0 ? kIntroductionFallback : kReleaseNotesFallback);
    } else {
        htmlPage->LoadPage(page);
    }
}

void wndInitialSetup::setStepMarks(std::int32_t index)
{
    const std::array<BackdropCanvas*, 4> marks { cvsIntroduction, cvsReleaseNotes,
        cvsLicenseAgreement, cvsAdditional };
    const std::array<QLabel*, 4> captions { lblIntroduction, lblReleaseNotes, lblLicenseAgreement,
        lblAdditional };
    for (std::int32_t step = 0; step < 4; ++step) {
        const auto at = static_cast<std::size_t>(step);
        // Steps before the current one are finished, later ones are not. At index 2 the first two
        // are finished, the third is active, and only the fourth caption is disabled.
        marks[at]->SetBackdrop(step < index ? GlobalImages::pSetupFinished
                : step == index             ? GlobalImages::pSetupActive
                                            : GlobalImages::pSetupFinishedNot);
        captions[at]->setEnabled(step <= index);
    }
}

// ---- Buttons and options ----

void wndInitialSetup::btnForward_Action()
{
    // Finished is set before close() because CancelClose() reads it; without it the user would be
    // asked whether to quit.
    if (currentIndex == 3) {
        Finished = true;
        close();
        return;
    }
    // Only the licence page holds the user back. HasAgreed stays set, so going back and forward
    // again doesn't bring the sheet up a second time.
    if (currentIndex != 2 || HasAgreed) {
        ChangePane(currentIndex + 1);
        return;
    }

    // This window may be destroyed while the sheet is shown, so no member may be touched
    // afterwards until this pointer has been tested.
    const QPointer<wndInitialSetup> self(this);
    auto* sheet = new wndAgreementConfirm(this);
    sheet->wParent = this;
    auto answer = wndAgreementConfirm::Answer::None;
    // The answer is kept in a local variable, so the sheet need not exist any more when it is
    // read. The lambda holds a reference to that variable, so the connection is cut as soon as the
    // sheet returns.
    const QMetaObject::Connection heard = connect(sheet, &wndAgreementConfirm::answered,
        [&answer](wndAgreementConfirm::Answer given) { answer = given; });
    sheet->ShowModalWithin(this);
    disconnect(heard);
    if (!self) {
        return;
    }
    if (answer == wndAgreementConfirm::Answer::Disagree) {
        // Asked only now that the sheet has gone: the close check asks whether to quit.
        GlobalPreferences::CompletedInitialSetup = false;
        close();
        return;
    }
    // After Read License, or a sheet dismissed without an answer, the flag is still false and the
    // licence page stays.
    if (HasAgreed) {
        ChangePane(currentIndex + 1);
    }
}

void wndInitialSetup::btnBack_Action()
{
    // Page 0 hides this button, so the index doesn't fall below 0.
    ChangePane(currentIndex - 1);
}

void wndInitialSetup::chkSUCheckAtStartup_Action()
{
    // While ConfigureControls() sets the boxes this does nothing; otherwise the first box set
    // would already write to the preferences. The two handlers below keep the same rule.
    if (!assigningValues) {
        GlobalPreferences::CheckUpdatesAtStartup = chkSUCheckAtStartup->isChecked();
    }
}

void wndInitialSetup::chkSCR_Action()
{
    if (!assigningValues) {
        GlobalPreferences::SCRInstallOnLaunch = chkSCR->isChecked();
    }
}

void wndInitialSetup::chkUnsupportedAlert_Action()
{
    if (!assigningValues) {
        GlobalPreferences::showUnsupportedWarning = chkUnsupportedAlert->isChecked();
    }
}

// ---- Closing ----

bool wndInitialSetup::CancelClose()
{
    // True refuses the close. wMsg has a value while the question is on screen, so another attempt
    // to close is turned down instead of asking twice.
    if (wMsg.has_value()) {
        return true;
    }
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        auto* sheet = qobject_cast<wndAgreementConfirm*>(*it);
        // Only sheets that belong to this assistant and are still open are dismissed, so none
        // stays behind over a closing window. They refuse an ordinary close, hence Dismiss().
        if (sheet != nullptr && sheet->wParent == this && !sheet->bClosedForSure) {
            sheet->Dismiss();
        }
    }
    // Reached through Done: the completed setup is recorded and the close goes ahead without a
    // question.
    if (Finished) {
        GlobalPreferences::CompletedInitialSetup = true;
        return false;
    }

    MessageQuestion question;
    question.message = QStringLiteral("If you cancel setup this software will exit.");
    question.explanation = QStringLiteral("Setup will resume next time this software is launched.");
    question.icon = MessageIcon::Stop;
    question.cancelVisible = true;
    question.cancelCaption = QStringLiteral("Quit");
    question.actionCaption = QStringLiteral("Resume Setup");
    // Set before the dialog opens, because a further close request can arrive while it waits for
    // the user.
    wMsg = question;
    const QPointer<wndInitialSetup> self(this);
    const MessageButton answer = askMessageDialog(question, this);
    // The window was destroyed during the question, so return before wMsg or any other member is
    // used.
    if (!self) {
        return true;
    }
    wMsg.reset();
    // The Cancel button carries the caption Quit, so Cancel is the answer that lets the window
    // close. Any other answer resumes the setup and refuses the close.
    if (answer == MessageButton::Cancel) {
        GlobalPreferences::CompletedInitialSetup = false;
        return false;
    }
    return true;
}

// ---- Painting ----

void wndInitialSetup::Event_Paint(QPainter& g)
{
    const int width = content_->width();
    const int height = content_->height();
    // Fills all but the last column and row: 620 by 417 of the 621 by 418 pixels.
    g.fillRect(QRect(0, 0, width - 1, height - 1), kWindowFill);
    const QRect panel = panMain->geometry();
    g.fillRect(QRect(panel.left(), panel.top(), panel.width(), panel.height() - 5), kContentFill);
    if (!PBackdrop.isNull()) {
        // Drawn after both fills, so the faded icon shows over the panel's colour as well. A
        // picture 384 pixels square starts at y = (418 - 384) / 2 = 17 and reaches to x = 270,
        // past the panel's left edge at 181.
        g.drawImage(kBackdropLeft, (height - PBackdrop.height()) / 2, PBackdrop);
    }
    // A one-pixel frame w wide covers w pixels here, one more than QPainter's rectangle.
    g.setPen(QPen(palette().color(QPalette::Dark), 0));
    g.setBrush(Qt::NoBrush);
    // The frame lies one pixel outside the filled area. For the panel at (181, 37) it starts at
    // (180, 36) with a rectangle of 419 by 332, which the pen draws as 420 by 333 pixels around
    // the fill of 418 by 331.
    g.drawRect(
        QRect(panel.left() - 1, panel.top() - 1, panel.width() + 2 - 1, panel.height() - 3 - 1));
}
