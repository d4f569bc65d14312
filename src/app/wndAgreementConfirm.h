#pragma once

#include "foundation/WindowTVQ.h"

#include <QPointer>

class QLabel;
class QPushButton;
class wndInitialSetup;

// The sheet over the first-run assistant that asks the user to agree to the licence
// before the setup goes on. Each of its buttons closes it with its answer, which the
// assistant acts on once the sheet has gone; a close offered by the window manager is
// refused. Return and Escape press nothing.
class wndAgreementConfirm : public WindowTVQ {
    Q_OBJECT

public:
    enum class Answer { None, Agree, ReadLicense, Disagree };

    explicit wndAgreementConfirm(QWidget* parent = nullptr);
    ~wndAgreementConfirm() override;

    // The assistant that shows the sheet.
    QPointer<wndInitialSetup> wParent;

    QLabel* StaticText1 = nullptr;
    QLabel* StaticText2 = nullptr;
    QPushButton* btnReadLicense = nullptr;
    QPushButton* btnDisagree = nullptr;
    QPushButton* btnAgree = nullptr;

    // The assistant has agreed; the sheet closes.
    void btnAgree_Action();
    // The setup is not completed; the sheet closes, and the assistant then asks
    // whether to quit.
    void btnDisagree_Action();
    // The sheet closes, and the assistant stays on the licence.
    void btnReadLicense_Action();

    // Closes the sheet without an answer (its assistant is closing).
    void Dismiss();

    [[nodiscard]] Answer GivenAnswer() const { return answer_; }

signals:
    // The button pressed, just before the sheet closes.
    void answered(wndAgreementConfirm::Answer answer);

protected:
    bool CancelClose() override;

private:
    void closeWith(Answer answer);

    Answer answer_ = Answer::None;
    bool dismissed_ = false;
};
