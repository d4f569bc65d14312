#include "foundation/TabIndexes.h"

#include <QHash>
#include <QStackedWidget>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <limits>

namespace {

constexpr char kTabIndexProperty[] = "TabIndex";

int tabIndexOf(const QWidget* control)
{
    const QVariant value = control->property(kTabIndexProperty);
    return value.isValid() ? value.toInt() : std::numeric_limits<int>::max();
}

class TabChain {
public:
    explicit TabChain(const QList<QWidget*>& controls)
        : controls_(controls)
    {
        for (qsizetype i = 0; i < controls.size(); ++i) {
            position_.insert(controls.at(i), i);
        }
    }

    // Appends the container's controls in keyboard order, each followed by what lies
    // inside it.
    void visit(QWidget* container)
    {
        QList<QWidget*> own;
        for (QWidget* control : controls_) {
            if (control != nullptr && control->parentWidget() == container) {
                own.append(control);
            }
        }
        std::stable_sort(own.begin(), own.end(),
            [](const QWidget* a, const QWidget* b) { return tabIndexOf(a) < tabIndexOf(b); });
        for (QWidget* control : own) {
            order.append(control);
            visit(control);
        }
        // Plain holders that are no control of the layout (the pages of a page panel)
        // are walked where they stand.
        for (QWidget* holder : holdersIn(container)) {
            if (!position_.contains(holder) && holdsControls(holder)) {
                visit(holder);
            }
        }
    }

    QList<QWidget*> order;

private:
    // A page panel keeps its pages in page order; its children list changes order as
    // pages are shown and hidden.
    static QList<QWidget*> holdersIn(QWidget* container)
    {
        if (const auto* pages = qobject_cast<const QStackedWidget*>(container)) {
            QList<QWidget*> inOrder;
            for (int i = 0; i < pages->count(); ++i) {
                inOrder.append(pages->widget(i));
            }
            return inOrder;
        }
        return container->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    }

    bool holdsControls(const QWidget* holder) const
    {
        for (QWidget* control : controls_) {
            if (control != nullptr && holder->isAncestorOf(control)) {
                return true;
            }
        }
        return false;
    }

    const QList<QWidget*>& controls_;
    QHash<const QWidget*, qsizetype> position_;
};

} // namespace

namespace GlobalMethods {

void SetTabIndex(QWidget* control, int tabIndex)
{
    control->setProperty(kTabIndexProperty, tabIndex);
}

void ApplyTabIndexes(QWidget* root, const QList<QWidget*>& controlsInCreationOrder)
{
    TabChain chain(controlsInCreationOrder);
    chain.visit(root);
    // Qt links only controls that take the focus; the others keep no place of their own.
    QWidget* previous = nullptr;
    for (QWidget* control : std::as_const(chain.order)) {
        if (control->focusPolicy() == Qt::NoFocus) {
            continue;
        }
        if (previous != nullptr) {
            QWidget::setTabOrder(previous, control);
        }
        previous = control;
    }
}

} // namespace GlobalMethods
