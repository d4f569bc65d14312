#include "platform/toolbox/CustomizationSheet.h"

#include "platform/cf/ObjectTable.h"
#include "platform/toolbox/Toolbar.h"
#include "platform/toolbox/ToolboxObjects.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace toolbox {

namespace {

// The display modes in the order the sheet offers them.
constexpr std::int32_t kOfferedModes[]
    = { kDisplayModeIconAndLabel, kDisplayModeIconOnly, kDisplayModeLabelOnly };

QListWidgetItem* rowFor(const detail::ItemObject& item)
{
    auto* row = new QListWidgetItem(item.label.isEmpty() ? item.identifier : item.label);
    if (!item.image.isNull()) {
        row->setIcon(QIcon(QPixmap::fromImage(item.image)));
    }
    row->setData(Qt::UserRole, item.identifier);
    return row;
}

} // namespace

CustomizationSheet::CustomizationSheet(cf::Ref toolbar, QWidget* window)
    : QDialog(window)
    , toolbar_(cf::retain(toolbar))
{
    setObjectName(QStringLiteral("toolbarCustomizationSheet"));
    setWindowTitle(QStringLiteral("Customize Toolbar"));
    setWindowModality(Qt::WindowModal);

    current_ = new QListWidget(this);
    current_->setObjectName(QStringLiteral("currentItems"));
    available_ = new QListWidget(this);
    available_->setObjectName(QStringLiteral("availableItems"));
    add_ = new QPushButton(QStringLiteral("Add"), this);
    add_->setObjectName(QStringLiteral("addButton"));
    remove_ = new QPushButton(QStringLiteral("Remove"), this);
    remove_->setObjectName(QStringLiteral("removeButton"));
    moveUp_ = new QPushButton(QStringLiteral("Move Up"), this);
    moveUp_->setObjectName(QStringLiteral("moveUpButton"));
    moveDown_ = new QPushButton(QStringLiteral("Move Down"), this);
    moveDown_->setObjectName(QStringLiteral("moveDownButton"));
    displayMode_ = new QComboBox(this);
    displayMode_->setObjectName(QStringLiteral("displayModeBox"));
    displayMode_->addItems({ QStringLiteral("Icon & Text"), QStringLiteral("Icon Only"),
        QStringLiteral("Text Only") });
    smallSize_ = new QCheckBox(QStringLiteral("Use Small Size"), this);
    smallSize_->setObjectName(QStringLiteral("smallSizeBox"));
    auto* defaults = new QPushButton(QStringLiteral("Use Default Set"), this);
    defaults->setObjectName(QStringLiteral("defaultSetButton"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Done"));
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("doneButton"));

    auto* lists = new QGridLayout;
    lists->addWidget(new QLabel(QStringLiteral("Toolbar items:"), this), 0, 0);
    lists->addWidget(new QLabel(QStringLiteral("Available items:"), this), 0, 2);
    lists->addWidget(current_, 1, 0);
    auto* middle = new QVBoxLayout;
    middle->addWidget(add_);
    middle->addWidget(remove_);
    middle->addWidget(moveUp_);
    middle->addWidget(moveDown_);
    middle->addStretch();
    lists->addLayout(middle, 1, 1);
    lists->addWidget(available_, 1, 2);
    auto* display = new QHBoxLayout;
    display->addWidget(new QLabel(QStringLiteral("Show:"), this));
    display->addWidget(displayMode_);
    display->addWidget(smallSize_);
    display->addStretch();
    display->addWidget(defaults);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addLayout(display);
    layout->addWidget(buttons);

    if (const auto body = detail::toolbarObject(toolbar_)) {
        const QStringList allowed
            = detail::askIdentifiers(*body, kEventToolbarGetAllowedIdentifiers);
        for (const QString& identifier : allowed) {
            const cf::Ref choice = detail::createItemFor(*body, identifier);
            if (const auto item = detail::itemObject(choice)) {
                choices_.append(choice);
                available_->addItem(rowFor(*item));
            }
        }
    }

    connect(add_, &QPushButton::clicked, this, &CustomizationSheet::addChosenItem);
    connect(remove_, &QPushButton::clicked, this, &CustomizationSheet::removeChosenItem);
    connect(moveUp_, &QPushButton::clicked, this, [this] { moveChosenItem(-1); });
    connect(moveDown_, &QPushButton::clicked, this, [this] { moveChosenItem(1); });
    connect(defaults, &QPushButton::clicked, this, &CustomizationSheet::useDefaultSet);
    connect(displayMode_, &QComboBox::activated, this, &CustomizationSheet::chooseDisplayMode);
    connect(smallSize_, &QCheckBox::toggled, this, &CustomizationSheet::chooseSmallSize);
    connect(current_, &QListWidget::currentRowChanged, this, &CustomizationSheet::updateButtons);
    connect(available_, &QListWidget::currentRowChanged, this, &CustomizationSheet::updateButtons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(this, &QDialog::finished, this, &QObject::deleteLater);
    refresh();
}

CustomizationSheet::~CustomizationSheet()
{
    for (const cf::Ref choice : std::as_const(choices_)) {
        cf::release(choice);
    }
    cf::release(toolbar_);
}

void CustomizationSheet::refresh()
{
    const auto toolbar = detail::toolbarObject(toolbar_);
    if (toolbar == nullptr) {
        return;
    }
    const int row = current_->currentRow();
    current_->clear();
    for (const cf::Ref ref : std::as_const(toolbar->items)) {
        if (const auto item = detail::itemObject(ref)) {
            current_->addItem(rowFor(*item));
        }
    }
    current_->setCurrentRow(std::min(row, current_->count() - 1));

    const QSignalBlocker blockMode(displayMode_);
    const QSignalBlocker blockSize(smallSize_);
    const auto* offered
        = std::find(std::begin(kOfferedModes), std::end(kOfferedModes), toolbar->displayMode);
    displayMode_->setCurrentIndex(
        offered == std::end(kOfferedModes) ? 0 : static_cast<int>(offered - kOfferedModes));
    smallSize_->setChecked(toolbar->displaySize == kDisplaySizeSmall);
    updateButtons();
}

void CustomizationSheet::updateButtons()
{
    const auto toolbar = detail::toolbarObject(toolbar_);
    const int row = current_->currentRow();
    bool removable = false;
    if (toolbar != nullptr && row >= 0 && row < toolbar->items.size()) {
        const auto item = detail::itemObject(toolbar->items[row]);
        removable = item != nullptr && (item->attributes & kItemCantBeRemoved) == 0;
    }
    remove_->setEnabled(removable);
    moveUp_->setEnabled(row > 0);
    moveDown_->setEnabled(row >= 0 && row + 1 < current_->count());
    const int choice = available_->currentRow();
    add_->setEnabled(toolbar != nullptr && choice >= 0 && choice < choices_.size()
        && detail::acceptsAnother(*toolbar, choices_[choice]));
}

void CustomizationSheet::addChosenItem()
{
    const auto toolbar = detail::toolbarObject(toolbar_);
    const int choice = available_->currentRow();
    if (toolbar == nullptr || choice < 0 || choice >= choices_.size()) {
        return;
    }
    const auto chosen = detail::itemObject(choices_[choice]);
    const cf::Ref item
        = chosen == nullptr ? 0 : detail::createItemFor(*toolbar, chosen->identifier);
    if (item == 0) {
        return;
    }
    if (!detail::acceptsAnother(*toolbar, item)) {
        cf::release(item);
        return;
    }
    const int row = current_->currentRow();
    const qsizetype index = row < 0 ? toolbar->items.size() : row + 1;
    detail::placeItem(*toolbar, index, item);
    current_->setCurrentRow(static_cast<int>(index));
    detail::notify(*toolbar, { kEventToolbarItemAdded, kEventToolbarLayoutChanged });
}

void CustomizationSheet::removeChosenItem()
{
    const auto toolbar = detail::toolbarObject(toolbar_);
    const int row = current_->currentRow();
    if (toolbar == nullptr || row < 0 || row >= toolbar->items.size()) {
        return;
    }
    const auto item = detail::itemObject(toolbar->items[row]);
    if (item == nullptr || (item->attributes & kItemCantBeRemoved) != 0) {
        return;
    }
    const cf::Ref removed = detail::takeItem(*toolbar, row);
    detail::notify(*toolbar, { kEventToolbarItemRemoved, kEventToolbarLayoutChanged });
    cf::release(removed);
}

void CustomizationSheet::moveChosenItem(int offset)
{
    const auto toolbar = detail::toolbarObject(toolbar_);
    const int row = current_->currentRow();
    const int target = row + offset;
    if (toolbar == nullptr || row < 0 || row >= toolbar->items.size() || target < 0
        || target >= toolbar->items.size()) {
        return;
    }
    detail::placeItem(*toolbar, target, detail::takeItem(*toolbar, row));
    current_->setCurrentRow(target);
    detail::notify(*toolbar, { kEventToolbarLayoutChanged });
}

void CustomizationSheet::useDefaultSet()
{
    if (const auto toolbar = detail::toolbarObject(toolbar_)) {
        detail::useDefaultSet(*toolbar);
    }
}

void CustomizationSheet::chooseDisplayMode(int index)
{
    if (index >= 0 && index < static_cast<int>(std::size(kOfferedModes))) {
        (void)toolbarSetDisplayMode(toolbar_, kOfferedModes[index]);
    }
}

void CustomizationSheet::chooseSmallSize(bool small)
{
    (void)toolbarSetDisplaySize(toolbar_, small ? kDisplaySizeSmall : kDisplaySizeNormal);
}

} // namespace toolbox
