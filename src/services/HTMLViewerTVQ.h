#pragma once

#include "foundation/MenuCommandControl.h"

#include <QFileInfo>
#include <QList>
#include <QTextBrowser>
#include <QUrl>

// The program's HTML view: shows a page file, or HTML held as text through a
// temporary file of its own, which it keeps until it goes and then deletes.
//
// A page never reaches outside the view: the view does not follow links itself (a
// clicked http or https link opens in the user's browser, any other does nothing), a
// page file's pictures and style sheets come only from the program's support folders,
// and a page shown from text loads nothing at all.
class HTMLViewerTVQ : public QTextBrowser, public MenuCommandControl {
    Q_OBJECT

public:
    explicit HTMLViewerTVQ(QWidget* parent = nullptr);
    // Deletes the temporary files, newest first; a deletion that fails is logged.
    ~HTMLViewerTVQ() override;

    // Whether the view can show HTML on this system: always here.
    [[nodiscard]] bool IsAvailable() const { return true; }

    // Shows the page file; its type is given since temporary files have no extension.
    void LoadPage(const QFileInfo& file);

    // Shows the HTML text through a new temporary file. A failure shows a message and
    // leaves the current page.
    void LoadTemporaryPageTVQ(const QString& html);

    // The temporary files shown so far, in load order.
    [[nodiscard]] const QList<QFileInfo>& TemporaryPages() const { return xLoadTempPages; }

    // Copy and Select All of the menu bar while the view has the focus.
    void Event_EnableMenuItems(const MenuItemEnabler& setEnabled) override;
    [[nodiscard]] bool MenuItemAction(const QString& itemName) override;

protected:
    QVariant loadResource(int type, const QUrl& name) override;

private:
    void linkClicked(const QUrl& url);

    QList<QFileInfo> xLoadTempPages;
    // The page being loaded, the one resource that LoadPage lets through wherever it is.
    QUrl pageBeingLoaded_;
    // The page shown came from text: it gets no resources.
    bool showingTemporaryPage_ = false;
};
