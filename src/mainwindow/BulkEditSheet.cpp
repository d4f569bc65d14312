#include "mainwindow/BulkEditSheet.h"

#include "foundation/SystemFonts.h"

#include <QApplication>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>

BulkEditSheet::BulkEditSheet(QSize size, const QString& title, QWidget* parent)
    : WindowTVQ(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(title);
    IncludeInWindowMenu = false;
    content_ = new QWidget(this);
    content_->setFont(GlobalMethods::SystemFont());
    setCentralWidget(content_);
    setFixedSize(size);
    // Not a dialog, so the default and cancel buttons are the sheet's own keys, wherever
    // the focus is.
    for (const auto key : { Qt::Key_Return, Qt::Key_Enter }) {
        connect(new QShortcut(QKeySequence(key), this), &QShortcut::activated, this,
            [this] { btnSet_Action(); });
    }
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
        [this] { btnCancel_Action(); });
}

BulkEditSheet::~BulkEditSheet() = default;

void BulkEditSheet::addCaption(const QRect& at, const QString& text)
{
    lblBigInfo = new QLabel(text, content_);
    lblBigInfo->setObjectName(QStringLiteral("lblBigInfo"));
    lblBigInfo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblBigInfo->setGeometry(at);
}

void BulkEditSheet::addButtons(const QRect& cancelAt, const QRect& setAt)
{
    btnCancel = new QPushButton(QStringLiteral("Cancel"), content_);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);
    btnCancel->setGeometry(cancelAt);
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancel_Action(); });
    btnSet = new QPushButton(QStringLiteral("Set"), content_);
    btnSet->setObjectName(QStringLiteral("btnSet"));
    btnSet->setDefault(true);
    btnSet->setGeometry(setAt);
    connect(btnSet, &QPushButton::clicked, this, [this] { btnSet_Action(); });
}

void BulkEditSheet::ShowAsSheet(QWidget* window)
{
    ShowWithinTVQ(window, true);
}

void BulkEditSheet::Close()
{
    if (!closedSent_) {
        closedSent_ = true;
        emit closed();
    }
}

QList<BulkEditSheet*> BulkEditSheet::SheetsFor(const QWidget* window)
{
    QList<BulkEditSheet*> sheets;
    if (window == nullptr) {
        return sheets;
    }
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* sheet = qobject_cast<BulkEditSheet*>(widget);
        if (sheet != nullptr && sheet->wParent == window && !sheet->bClosedForSure) {
            sheets.append(sheet);
        }
    }
    return sheets;
}

void BulkEditSheet::CloseAllFor(const QWidget* window)
{
    const QList<BulkEditSheet*> sheets = SheetsFor(window);
    for (auto it = sheets.crbegin(); it != sheets.crend(); ++it) {
        (*it)->close();
    }
}
