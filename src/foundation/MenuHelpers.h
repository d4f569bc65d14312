#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariant>

class QAction;
class QComboBox;
class QMenu;
class QTreeView;
class QTreeWidget;
class QWidget;

// Small helpers for menus, popups, multi-column lists and captions.
namespace GlobalMethods {

// Name of the action property that says whether the menu enabling may turn the item
// on by itself (the program's "auto-enable"); the menu code reads it.
inline constexpr char kAutoEnableProperty[] = "autoEnable";
// Name of the action property that holds an item's place in its item array (the items
// of an array share one name); items of no array do not have it.
inline constexpr char kMenuItemIndexProperty[] = "Index";

// Appends an item to the menu. The tag becomes the action's data, the name its object
// name; a null icon means none. A checked item is made checkable.
QAction* AppendTVQ(QMenu* menu, const QString& text, const QVariant& tag, bool enabled,
    const QImage& icon, bool checked, const QString& name, bool autoEnable);

// Appends a disabled separator whose text is "-".
QAction* AddSeparatorTVQ(QMenu* menu);

// Selects the first row whose data equals value (byTag) or whose text equals value's
// text ignoring letter case. Without a match the row fallbackIndex is selected, or the
// selection stays as it is when fallbackIndex is -2.
void SetPopupSelection(QComboBox* popup, const QVariant& value, bool byTag, qint32 fallbackIndex);

// Adds one row whose columns 0, 1, ... hold the texts; no texts adds nothing.
// Returns the new row's index, or -1 when no row was added.
qint32 AddRowTVQ(QTreeWidget* list, const QStringList& texts);

// The column under x (viewport coordinates) taking the horizontal scroll into
// account; a border pixel belongs to the column on its left. -1 when none.
[[nodiscard]] qint32 ColumnFromXY_TVQ(const QTreeView* list, qint32 x, qint32 y);

// Replaces the caption of a label, push button, check box, group box, tool button or
// radio button by its translation, when there is one that differs from it by more
// than letter case. Any other control is left alone.
void LocalizeTVQ(QWidget* control);

} // namespace GlobalMethods
