#pragma once

#include <QList>

class QWidget;

// Keyboard order by the layout's TabIndex: within each container its controls follow
// their TabIndex, equal numbers keeping creation order, and the controls inside a
// container (a page panel's pages, a group) come right after the container itself.
namespace GlobalMethods {

// Gives the control its TabIndex within its container.
void SetTabIndex(QWidget* control, int tabIndex);

// Chains the keyboard focus through the controls, given in creation order, that lie
// inside root. Controls without a TabIndex come after those with one.
void ApplyTabIndexes(QWidget* root, const QList<QWidget*>& controlsInCreationOrder);

} // namespace GlobalMethods
