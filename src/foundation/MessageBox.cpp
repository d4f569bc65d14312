#include "foundation/MessageBox.h"

#include "foundation/UiThreadCall.h"

#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <utility>

namespace {

QMessageBox::Icon toBoxIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Caution:
        return QMessageBox::Warning;
    case MessageIcon::Stop:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::Note:
        break;
    }
    return QMessageBox::Information;
}

// The desktop's own boxes. Texts come from files and documents too, so they are never
// read as rich text.
class DesktopMessagePresenter final : public MessagePresenter {
public:
    void showMessage(const QString& text) override
    {
        QMessageBox box;
        box.setTextFormat(Qt::PlainText);
        box.setText(text);
        box.setStandardButtons(QMessageBox::Ok);
        box.exec();
    }

    MessageButton askQuestion(const MessageQuestion& question, QWidget* window) override
    {
        QMessageBox box(window);
        if (window != nullptr) {
            box.setWindowModality(Qt::WindowModal);
        }
        box.setIcon(toBoxIcon(question.icon));
        box.setWindowTitle(question.title);
        box.setTextFormat(Qt::PlainText);
        box.setText(question.message);
        if (!question.explanation.isEmpty()) {
            box.setInformativeText(question.explanation);
            if (auto* label
                = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
                label->setTextFormat(Qt::PlainText);
            }
        }
        QPushButton* action = box.addButton(question.actionCaption, QMessageBox::AcceptRole);
        box.setDefaultButton(action);
        QPushButton* alternate = nullptr;
        if (question.alternateVisible) {
            alternate = box.addButton(question.alternateCaption, QMessageBox::DestructiveRole);
        }
        if (question.cancelVisible) {
            box.setEscapeButton(box.addButton(question.cancelCaption, QMessageBox::RejectRole));
        }
        box.exec();
        const auto* clicked = box.clickedButton();
        if (clicked != nullptr && clicked == alternate) {
            return MessageButton::Alternate;
        }
        if (clicked != nullptr && clicked == action) {
            return MessageButton::Action;
        }
        // Closed without a button (Escape with a cancel button, or the window's close).
        return MessageButton::Cancel;
    }
};

MessagePresenter*& installedPresenter()
{
    static MessagePresenter* presenter = nullptr;
    return presenter;
}

} // namespace

MessagePresenter& MessagePresenter::current()
{
    static DesktopMessagePresenter desktop;
    MessagePresenter* installed = installedPresenter();
    return installed != nullptr ? *installed : desktop;
}

MessagePresenter* MessagePresenter::install(MessagePresenter* presenter)
{
    return std::exchange(installedPresenter(), presenter);
}

// Boxes are shown on the user-interface thread, whoever asks: a worker that needs one
// waits for it, unless the worker is torn down meanwhile.
void showMessageBox(const QString& text)
{
    (void)runOnUiThread([text] { MessagePresenter::current().showMessage(text); });
}

MessageButton askMessageDialog(const MessageQuestion& question, QWidget* window)
{
    const QPointer<QWidget> parent(window);
    const bool parentGiven = window != nullptr;
    // A question that cannot be asked (its window gone, or no one to ask) counts as
    // cancelled.
    return runOnUiThread([question, parent, parentGiven] {
        if (parentGiven && parent.isNull()) {
            return MessageButton::Cancel;
        }
        return MessagePresenter::current().askQuestion(question, parent.data());
    }).value_or(MessageButton::Cancel);
}

namespace GlobalMethods {

void MsgBoxUTF8(const QString& message, bool swapQuotes)
{
    QString text = message;
    text.remove(QChar(u'\0'));
    if (swapQuotes) {
        text.replace(QLatin1Char('\''), QLatin1Char('"'));
    }
    showMessageBox(text);
}

} // namespace GlobalMethods
