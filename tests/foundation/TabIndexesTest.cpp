#include "foundation/TabIndexes.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QStackedWidget>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// The controls that Tab reaches, from `from` on through the focus chain.
QStringList tabSequence(QWidget* from, const QList<QWidget*>& controls)
{
    QStringList names;
    QWidget* w = from;
    do {
        if (controls.contains(w) && (w->focusPolicy() & Qt::TabFocus)) {
            names.append(w->objectName());
        }
        w = w->nextInFocusChain();
    } while (w != from && names.size() < 50);
    return names;
}

} // namespace

TEST(TabIndexes, ContainersFollowTabIndexThenCreationOrderAndHoldTheirOwn)
{
    QWidget root;
    QList<QWidget*> created;
    const auto add = [&](QWidget* control, const char* name, int tabIndex) {
        control->setObjectName(QString::fromLatin1(name));
        GlobalMethods::SetTabIndex(control, tabIndex);
        created.append(control);
        return control;
    };

    add(new QLineEdit(&root), "b", 1);
    auto* pages = new QStackedWidget(&root);
    add(pages, "pages", 2);
    auto* page1 = new QWidget(pages);
    auto* page2 = new QWidget(pages);
    pages->addWidget(page1);
    pages->addWidget(page2);
    add(new QCheckBox(page1), "p1-late", 4);
    add(new QCheckBox(page1), "p1-early", 0);
    add(new QLineEdit(page2), "p2", 0);
    add(new QLineEdit(&root), "tie-first", 2);
    add(new QLineEdit(&root), "a", 0);
    // Created last, numbered between the two page-one boxes.
    add(new QLineEdit(page1), "p1-middle", 1);

    GlobalMethods::ApplyTabIndexes(&root, created);

    EXPECT_EQ(tabSequence(created.at(6), created),
        (QStringList { "a", "b", "p1-early", "p1-middle", "p1-late", "p2", "tie-first" }));
}
