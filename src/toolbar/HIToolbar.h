#pragma once

#include "toolbar/HIToolbarItem.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

class WindowTVQ;

// The native, customisable toolbar of one window.
//
// Create makes the toolbar, installs its event handlers, joins the registry of live
// toolbars and attaches it to the window; the window then registers the identifiers of
// the items it allows. The toolbar layer asks for items when the toolbar first shows:
// the default identifiers (the DefaultItems event), the allowed ones (the registered
// list) and a new item per identifier (the ItemCreated event, whose handler gives the
// item its label, help, state and picture and answers whether the item is the window's
// own). Clicks reach the window as ItemClicked with the item's identifier.
//
// The window handles the events by overriding them; an event it does not handle does
// nothing and answers false. A failed call of the toolbar layer is reported through
// Error with the layer's status, and the operation gives its fallback (an empty text,
// 0, false, nothing). A toolbar that was never made (no Create, or a failed one) does
// nothing and reports nothing. Only the user-interface thread uses it.
class HIToolbar {
public:
    HIToolbar() = default;
    // Destroys the toolbar's part in the program and releases its toolbar.
    virtual ~HIToolbar();
    HIToolbar(const HIToolbar&) = delete;
    HIToolbar& operator=(const HIToolbar&) = delete;

    [[nodiscard]] static constexpr std::int32_t kAutoSavesConfig() { return 1 << 0; }
    [[nodiscard]] static constexpr std::int32_t kIsConfigurable() { return 1 << 1; }

    // Makes the toolbar for the window (the toolbar identifier names its saved layout;
    // the application identifier names the preferences domain it is saved in), shown or
    // hidden, saving its configuration when asked. False, with nothing attached or
    // registered, when the toolbar could not be made or attached. A preferences domain
    // that cannot be synchronised does not fail it.
    [[nodiscard]] bool Create(WindowTVQ* w, const QString& identifier,
        const QString& applicationIdentifier, bool visible, bool autoSaveConfig);
    // Leaves the registry after synchronising the preferences domain: the toolbar's
    // requests and clicks then reach no window.
    void Destroy();

    [[nodiscard]] std::int32_t Handle() const { return pHandle; }
    [[nodiscard]] QString Identifier();
    [[nodiscard]] WindowTVQ* Parent() const { return pWindow; }

    void SetDisplayMode(std::int32_t mode);
    [[nodiscard]] std::int32_t DisplayMode();
    void SetDisplaySize(std::int32_t size);
    [[nodiscard]] std::int32_t DisplaySize();
    void SetIsCustomizable(bool value);
    [[nodiscard]] bool IsCustomizable();
    void SetVisible(bool value);
    [[nodiscard]] bool Visible() const;

    // The allowed identifiers, in registration order, without repeats.
    void RegisterToolbarItem(const QString& identifier);
    [[nodiscard]] std::int32_t IndexOf(const QString& identifier) const;
    [[nodiscard]] std::int32_t Count() const;
    // The registered identifier at the index; empty outside the list.
    [[nodiscard]] QString Item(std::int32_t index) const;

    // The items now in the toolbar, in order (empty, with no Error, when they cannot be
    // read), and the first of them with the identifier.
    [[nodiscard]] QList<HIToolbarItem> Items();
    [[nodiscard]] std::optional<HIToolbarItem> Item(const QString& identifier);

    // Adds an item of the identifier when the window accepts it.
    void AppendItem(const QString& identifier);
    void InsertItem(std::int32_t index, const QString& identifier);
    void RemoveItem(std::int32_t index);
    void ShowCustomizationSheet();

    // Raise the events; called by the toolbar's event handlers.
    [[nodiscard]] QStringList GetDefaultItems();
    [[nodiscard]] bool CreateItem(HIToolbarItem& item);
    void ClickItem(const QString& identifier);
    // 5 ItemAdded, 6 ItemRemoved, 7 DisplayModeChanged, 8 DisplaySizeChanged,
    // 9 LayoutChanged; any other kind raises nothing.
    void TriggerEvent(std::int32_t kind);

    // Raises Error with a failed status of the toolbar layer.
    void HandleError(std::int32_t status);

protected:
    // Events.
    virtual void DefaultItems(QStringList& ids) { (void)ids; }
    virtual bool ItemCreated(HIToolbarItem& item)
    {
        (void)item;
        return false;
    }
    virtual void Error(std::int32_t code) { (void)code; }
    virtual void ItemClicked(const QString& identifier) { (void)identifier; }
    virtual void DisplayModeChanged() { }
    virtual void DisplaySizeChanged() { }
    virtual void LayoutChanged() { }
    virtual void ItemAdded() { }
    virtual void ItemRemoved() { }

private:
    // True for a status of success; any other is handed to HandleError first.
    bool succeeded(std::int32_t status);
    bool InstallCarbonEventsHandler();
    bool SynchronizePreferences();
    // Undoes a Create that failed after the toolbar was made.
    void abandon(bool attached);
    void addItem(std::int32_t index, const QString& identifier);

    std::int32_t pHandle = 0;
    QPointer<WindowTVQ> pWindow;
    QStringList pIdentifiers;
    QString pApplicationIdentifier;
};
