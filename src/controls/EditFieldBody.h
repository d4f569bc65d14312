#pragma once

#include <QPoint>
#include <QString>

class QLineEdit;
class QTextEdit;
class QWidget;

// The Qt editor inside an undo-capable field: a line edit for a single line, a text edit
// for several lines and styled text. The field works on its text and selection through
// this one face, in character positions from 0.
class EditFieldBody {
public:
    virtual ~EditFieldBody() = default;

    [[nodiscard]] virtual QWidget* widget() const = 0;
    // The widget that receives the editor's mouse presses and contextual clicks.
    [[nodiscard]] virtual QWidget* mouseReceiver() const = 0;

    [[nodiscard]] virtual QString text() const = 0;
    // Replaces the whole text; the editor reports the change before this returns.
    virtual void setText(const QString& text) = 0;

    [[nodiscard]] virtual qint32 selStart() const = 0;
    [[nodiscard]] virtual qint32 selLength() const = 0;
    // One change of the selection; a start beyond the text is taken as its end, a length
    // of 0 or less leaves only the caret at start.
    virtual void setSelection(qint32 start, qint32 length) = 0;
    [[nodiscard]] virtual QString selectedText() const = 0;
    // Replaces the selection (or inserts at the caret) as typing would.
    virtual void replaceSelection(const QString& text) = 0;

    [[nodiscard]] virtual bool isReadOnly() const = 0;
    virtual void setReadOnly(bool readOnly) = 0;

    // The position of the character under a point in the widget's own coordinates (the
    // one whose box holds it, not the nearest gap between two); past the end of the
    // text, the text's length.
    [[nodiscard]] virtual qint32 characterAt(QPoint point) const = 0;
    // Shows the first line.
    virtual void scrollToTop() = 0;
};

class LineEditBody final : public EditFieldBody {
public:
    explicit LineEditBody(QLineEdit* edit);

    [[nodiscard]] QLineEdit* lineEdit() const { return edit_; }

    [[nodiscard]] QWidget* widget() const override;
    [[nodiscard]] QWidget* mouseReceiver() const override;
    [[nodiscard]] QString text() const override;
    void setText(const QString& text) override;
    [[nodiscard]] qint32 selStart() const override;
    [[nodiscard]] qint32 selLength() const override;
    void setSelection(qint32 start, qint32 length) override;
    [[nodiscard]] QString selectedText() const override;
    void replaceSelection(const QString& text) override;
    [[nodiscard]] bool isReadOnly() const override;
    void setReadOnly(bool readOnly) override;
    [[nodiscard]] qint32 characterAt(QPoint point) const override;
    void scrollToTop() override;

private:
    QLineEdit* edit_;
};

class TextEditBody final : public EditFieldBody {
public:
    explicit TextEditBody(QTextEdit* edit);

    [[nodiscard]] QTextEdit* textEdit() const { return edit_; }

    [[nodiscard]] QWidget* widget() const override;
    [[nodiscard]] QWidget* mouseReceiver() const override;
    [[nodiscard]] QString text() const override;
    void setText(const QString& text) override;
    [[nodiscard]] qint32 selStart() const override;
    [[nodiscard]] qint32 selLength() const override;
    void setSelection(qint32 start, qint32 length) override;
    [[nodiscard]] QString selectedText() const override;
    void replaceSelection(const QString& text) override;
    [[nodiscard]] bool isReadOnly() const override;
    void setReadOnly(bool readOnly) override;
    [[nodiscard]] qint32 characterAt(QPoint point) const override;
    void scrollToTop() override;

private:
    QTextEdit* edit_;
};
