/*
 * Answers the toolbar layer's events and keeps the list of live toolbars that ties a native handle
 * to its HIToolbar. A callback checks the event's class, finds the toolbar by handle, lets it
 * raise its event in the window and puts any answer into the event. An unknown handle, a missing
 * parameter or an exception gives kEventNotHandledErr, which leaves the event to the layer.
 * HIToolbar joins the list in Create and leaves it in Destroy or abandon.
 */
#include "toolbar/HIToolbarModule.h"

#include "toolbar/HIToolbar.h"
#include "toolbar/HIToolbarItem.h"

#include "foundation/MessageBox.h"
#include "foundation/WindowTVQ.h"

#include "osbind/CFException.h"
#include "osbind/CFMutableArray.h"
#include "osbind/CFString.h"
#include "osbind/TextEncoding.h"

#include "platform/cf/ObjectTable.h"
#include "platform/system/DebugLog.h"
#include "platform/toolbox/Window.h"

#include <algorithm>
#include <bit>
#include <exception>
#include <vector>

namespace HIToolbarModule {

namespace {

using toolbox::kEventNotHandledErr;
using toolbox::kNoErr;

// Made on first use, so it does not depend on the order in which other files' statics are set up.
// The list owns no toolbar, so an object has to be removed before it goes.
std::vector<HIToolbar*>& toolbars()
{
    static std::vector<HIToolbar*> registry;
    return registry;
}

// Codes are compared as numbers, which is right whatever the processor's byte order.
constexpr std::uint32_t kToolbarClass = toolbox::fourCharCode("tbar");
constexpr std::uint32_t kToolbarItemClass = toolbox::fourCharCode("tbit");
constexpr std::uint32_t kMutableArrayParam = toolbox::fourCharCode("marr");
constexpr std::uint32_t kMutableArrayType = toolbox::fourCharCode("cfma");
constexpr std::uint32_t kIdentifierParam = toolbox::fourCharCode("tbii");
constexpr std::uint32_t kStringType = toolbox::fourCharCode("cfst");
// The same four characters name the event class, the parameter and its type; three constants keep
// the roles apart.
constexpr std::uint32_t kItemParam = toolbox::fourCharCode("tbit");
constexpr std::uint32_t kItemType = toolbox::fourCharCode("tbit");

// Runs a callback's work; an exception that the window's handlers raise ends here, as
// an event left unhandled and a line in the debug log.
template <typename Work> toolbox::OSStatus guarded(const char* callback, Work work) noexcept
{
    QString raised;
    try {
        return work();
    } catch (const CFException& e) {
        raised = QStringLiteral("%1 of %2").arg(e.MethodName, e.ClassName);
    } catch (const std::exception& e) {
        raised = QString::fromUtf8(e.what());
    } catch (...) {
        raised = QStringLiteral("an unknown exception");
    }
    // Logging can throw as well, and an exception leaving a noexcept function ends the program.
    try {
        System::DebugLog(QStringLiteral("HIToolbarModule.%1: an exception left the toolbar's "
                                        "handler (%2); the event is left unhandled")
                             .arg(QString::fromLatin1(callback), raised));
    } catch (...) {
        // Nothing more can be said.
    }
    return kEventNotHandledErr;
}

// Fills the request's array with the texts the toolbar gives.
template <typename Identifiers>
toolbox::OSStatus fillIdentifiers(
    toolbox::EventRef event, std::int32_t userData, Identifiers identifiers)
{
    if (toolbox::getEventClass(event) != kToolbarClass) {
        return kEventNotHandledErr;
    }
    std::int32_t array = 0;
    if (toolbox::getEventParameter(event, kMutableArrayParam, kMutableArrayType, &array)
        != kNoErr) {
        // A failed read counts as no array, so one test below covers both.
        array = 0;
    }
    if (userData == 0 || array == 0) {
        return kEventNotHandledErr;
    }
    HIToolbar* toolbar = FindToolbar(userData);
    if (toolbar == nullptr) {
        return kEventNotHandledErr;
    }
    CFMutableArray wrapped(array, true);
    // The toolbar's list is complete before the first Append, so a window handler that throws
    // leaves the request's array as it was.
    for (const QString& identifier : identifiers(*toolbar)) {
        const CFString text(identifier);
        wrapped.Append(&text);
    }
    return kNoErr;
}

// The reference an item was made with, released at the end of the scope unless it was
// handed over.
class MadeItem {
public:
    explicit MadeItem(std::int32_t ref)
        : ref_(ref)
    { }
    ~MadeItem()
    {
        if (ref_ != 0) {
            cf::release(ref_);
        }
    }
    MadeItem(const MadeItem&) = delete;
    MadeItem& operator=(const MadeItem&) = delete;
    // After this the destructor finds 0 and releases nothing.
    void handOver() { ref_ = 0; }

private:
    std::int32_t ref_;
};

} // namespace

toolbox::OSStatus GetDefaultIdentifiers(toolbox::EventRef event, std::int32_t userData) noexcept
{
    return guarded("GetDefaultIdentifiers", [&] {
        return fillIdentifiers(
            event, userData, [](HIToolbar& toolbar) { return toolbar.GetDefaultItems(); });
    });
}

toolbox::OSStatus GetAllowedIdentifiers(toolbox::EventRef event, std::int32_t userData) noexcept
{
    return guarded("GetAllowedIdentifiers", [&] {
        return fillIdentifiers(event, userData, [](HIToolbar& toolbar) {
            QStringList identifiers;
            for (std::int32_t i = 0; i < toolbar.Count(); ++i) {
                identifiers.append(toolbar.Item(i));
            }
            return identifiers;
        });
    });
}

toolbox::OSStatus CreateToolbarItem(toolbox::EventRef event, std::int32_t userData) noexcept
{
    return guarded("CreateToolbarItem", [&] {
        if (toolbox::getEventClass(event) != kToolbarClass) {
            return kEventNotHandledErr;
        }
        std::int32_t string = 0;
        if (toolbox::getEventParameter(event, kIdentifierParam, kStringType, &string) != kNoErr) {
            return kEventNotHandledErr;
        }
        const QString identifier = CFString(string, true).Value();
        HIToolbar* toolbar = FindToolbar(userData);
        if (toolbar == nullptr) {
            return kEventNotHandledErr;
        }
        // The platform item has to exist before the window is asked, because the window's handler
        // sets its label, help and picture.
        HIToolbarItem item(identifier);
        MadeItem made(item.Handle());
        // The window may accept an item whose platform item could not be made: that
        // would be a blank item, so the layer is left to its own handling.
        if (!toolbar->CreateItem(item) || item.Handle() == 0) {
            return kEventNotHandledErr;
        }
        if (toolbox::setEventParameter(event, kItemParam, kItemType, item.Handle()) != kNoErr) {
            return kEventNotHandledErr;
        }
        // From here the reference goes with the event. An earlier return, or an exception from the
        // window, leaves it with made, which releases it.
        made.handOver();
        return kNoErr;
    });
}

// userData is the toolbar's handle for a toolbar event but the item's for an item event, so the
// class is checked before it is used.
toolbox::OSStatus ToolbarDelegate(toolbox::EventRef event, std::int32_t userData) noexcept
{
    return guarded("ToolbarDelegate", [&] {
        const std::uint32_t eventClass = toolbox::getEventClass(event);
        const std::uint32_t kind = toolbox::getEventKind(event);
        if (eventClass == kToolbarClass) {
            if (kind < 5 || kind > 9) {
                return kEventNotHandledErr;
            }
            HIToolbar* toolbar = FindToolbar(userData);
            if (toolbar == nullptr) {
                return kEventNotHandledErr;
            }
            toolbar->TriggerEvent(static_cast<std::int32_t>(kind));
            return kNoErr;
        }
        // Kind 8 is a click only in the item class; in the toolbar class it is a change of display
        // size.
        if (eventClass == kToolbarItemClass && kind == 8) {
            const HIToolbarItem item(userData);
            HIToolbar* toolbar = item.Toolbar();
            if (toolbar == nullptr) {
                return kEventNotHandledErr;
            }
            // The toolbar is not touched after this call, since a click may close the window it
            // belongs to.
            toolbar->ClickItem(item.Identifier());
            return kNoErr;
        }
        return kEventNotHandledErr;
    });
}

// Entries are compared by handle, not by address, so a toolbar can be found only while its handle
// is set.
std::int32_t IndexOf(const HIToolbar& toolbar)
{
    const std::vector<HIToolbar*>& registry = toolbars();
    const auto found = std::find_if(registry.begin(), registry.end(),
        [&toolbar](const HIToolbar* entry) { return entry->Handle() == toolbar.Handle(); });
    return found == registry.end() ? -1 : static_cast<std::int32_t>(found - registry.begin());
}

void Append(HIToolbar& toolbar)
{
    if (IndexOf(toolbar) == -1) {
        toolbars().push_back(&toolbar);
    }
}

// A toolbar that is not listed is no error: the destructor may follow Destroy, and abandon may run
// before Append.
void Remove(const HIToolbar& toolbar)
{
    const std::int32_t index = IndexOf(toolbar);
    if (index != -1) {
        toolbars().erase(toolbars().begin() + index);
    }
}

// The pointer is borrowed and holds good only while that toolbar lives, so look it up for each
// event instead of keeping it.
HIToolbar* FindToolbar(std::int32_t handle)
{
    const std::vector<HIToolbar*>& registry = toolbars();
    const auto found = std::find_if(registry.begin(), registry.end(),
        [handle](const HIToolbar* entry) { return entry->Handle() == handle; });
    return found == registry.end() ? nullptr : *found;
}

std::uint32_t OSTypeToUInt32(const QByteArray& code)
{
    if (code.size() < 4) {
        GlobalMethods::MsgBoxUTF8(QStringLiteral("Invalid length of OSType. Report this to Tavrel "
                                                 "Software.\n\nIncorrect Value: ")
                + decodeText(code, TextEncoding::MacRoman),
            false);
    }
    std::uint32_t value = 0;
    // For tcfg the value grows from 0x74 to 0x7463, 0x746366 and 0x74636667. A missing byte counts
    // as 0, so ab gives 0x61620000 after the message; a fifth byte is not read.
    for (qsizetype i = 0; i < 4; ++i) {
        // The cast to unsigned char keeps a byte such as 0xA9 from being sign-extended, which
        // would set the bits above it.
        const auto byte = i < code.size() ? static_cast<unsigned char>(code.at(i)) : 0U;
        value = (value << 8) | byte;
    }
    return value;
}

// On a little-endian processor tbar comes back as rabt; on a big-endian one it is unchanged.
QString SmartReverse(const QString& s)
{
    if constexpr (std::endian::native == std::endian::big) {
        return s;
    }
    QString reversed = s;
    std::reverse(reversed.begin(), reversed.end());
    return reversed;
}

// One of the two masks is 0, so the window's other attributes are left alone. A failure is not
// reported.
void SetHasUnifiedLook(WindowTVQ& window, bool value)
{
    const std::uint32_t unified = toolbox::kWindowUnifiedTitleAndToolbarAttribute;
    (void)toolbox::changeWindowAttributes(
        toolbox::windowRef(&window), value ? unified : 0, value ? 0 : unified);
}

} // namespace HIToolbarModule
