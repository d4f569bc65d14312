/*
 * Passes each toolbar event on to the window's matching handler; DefaultItems lets it fill the
 * caller's list, and ItemCreated returns its answer to the toolbar.
 */
#include "mainwindow/ProjectWindowToolbar.h"

#include "mainwindow/wndMain.h"

void ProjectWindowToolbar::DefaultItems(QStringList& ids)
{
    window_.macToolbarMainRevision3_DefaultItems(ids);
}

bool ProjectWindowToolbar::ItemCreated(HIToolbarItem& item)
{
    return window_.macToolbarMainRevision3_ItemCreated(item);
}

void ProjectWindowToolbar::Error(std::int32_t code)
{
    window_.macToolbarMainRevision3_Error(code);
}

void ProjectWindowToolbar::ItemClicked(const QString& identifier)
{
    window_.macToolbarMainRevision3_ItemClicked(identifier);
}
