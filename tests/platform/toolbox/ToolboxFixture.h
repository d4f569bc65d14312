#pragma once

#include "platform/cf/Array.h"
#include "platform/cf/CallFailures.h"
#include "platform/cf/String.h"
#include "platform/toolbox/Toolbar.h"
#include "platform/toolbox/ToolbarItem.h"
#include "platform/toolbox/Window.h"

#include "foundation/ConfigFolderScope.h"

#include <QAction>
#include <QImage>
#include <QMainWindow>
#include <QPointer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

// Plays the program's side of a toolbar: answers the toolbar's requests from its lists,
// makes its own items (labelled "Label <identifier>") and records what reached it.
struct ToolbarDelegate {
    QStringList defaults;
    QStringList allowed;
    // Identifiers it makes items for; others are left to the layer.
    QStringList own;
    // What reached it: requests and notifications by kind, clicks by identifier.
    QList<std::uint32_t> kinds;
    QStringList created;
    QStringList clicks;
    // Answer for clicks.
    toolbox::OSStatus clickAnswer = toolbox::kNoErr;

    static std::map<std::int32_t, ToolbarDelegate*>& registry()
    {
        static std::map<std::int32_t, ToolbarDelegate*> delegates;
        return delegates;
    }

    ToolbarDelegate()
    {
        static std::int32_t nextId = 1;
        id = nextId++;
        registry()[id] = this;
    }
    ~ToolbarDelegate() { registry().erase(id); }
    ToolbarDelegate(const ToolbarDelegate&) = delete;
    ToolbarDelegate& operator=(const ToolbarDelegate&) = delete;

    std::int32_t id = 0;

    static ToolbarDelegate* find(std::int32_t id)
    {
        const auto found = registry().find(id);
        return found == registry().end() ? nullptr : found->second;
    }

    static void appendStrings(toolbox::EventRef event, const QStringList& texts)
    {
        std::int32_t array = 0;
        if (toolbox::getEventParameter(
                event, toolbox::kEventParamMutableArray, toolbox::kTypeMutableArrayRef, &array)
            != toolbox::kNoErr) {
            return;
        }
        for (const QString& text : texts) {
            const cf::Ref string = cf::stringCreateWithCharacters(text);
            cf::arrayAppendValue(array, string);
            cf::release(string);
        }
    }

    static toolbox::OSStatus onToolbar(toolbox::EventRef event, std::int32_t userData) noexcept
    {
        ToolbarDelegate* self = find(userData);
        if (self == nullptr) {
            return toolbox::kEventNotHandledErr;
        }
        const std::uint32_t kind = toolbox::getEventKind(event);
        self->kinds.append(kind);
        switch (kind) {
        case toolbox::kEventToolbarGetDefaultIdentifiers:
            appendStrings(event, self->defaults);
            return toolbox::kNoErr;
        case toolbox::kEventToolbarGetAllowedIdentifiers:
            appendStrings(event, self->allowed);
            return toolbox::kNoErr;
        case toolbox::kEventToolbarCreateItemWithIdentifier:
            return self->createItem(event);
        default:
            return toolbox::kNoErr;
        }
    }

    toolbox::OSStatus createItem(toolbox::EventRef event)
    {
        std::int32_t identifier = 0;
        if (toolbox::getEventParameter(event, toolbox::kEventParamToolbarItemIdentifier,
                toolbox::kTypeStringRef, &identifier)
            != toolbox::kNoErr) {
            return toolbox::kEventNotHandledErr;
        }
        const QString text = cf::stringText(identifier).value_or(QString());
        if (!own.contains(text)) {
            return toolbox::kEventNotHandledErr;
        }
        created.append(text);
        cf::Ref item = 0;
        if (toolbox::itemCreate(identifier, 0, &item) != toolbox::kNoErr) {
            return toolbox::kEventNotHandledErr;
        }
        const cf::Ref label = cf::stringCreateWithCharacters(QStringLiteral("Label ") + text);
        (void)toolbox::itemSetLabel(item, label);
        cf::release(label);
        const toolbox::EventTypeSpec click { toolbox::kEventClassToolbarItem,
            toolbox::kEventToolbarItemPerformAction };
        (void)toolbox::installEventHandler(
            toolbox::objectGetEventTarget(item), &ToolbarDelegate::onItem, { &click, 1 }, id);
        return toolbox::setEventParameter(
            event, toolbox::kEventParamToolbarItem, toolbox::kTypeToolbarItemRef, item);
    }

    static toolbox::OSStatus onItem(toolbox::EventRef, std::int32_t userData) noexcept
    {
        ToolbarDelegate* self = find(userData);
        return self == nullptr ? toolbox::kEventNotHandledErr : self->clickAnswer;
    }

    // Installs the delegate on a toolbar for every kind it answers.
    void install(cf::Ref toolbar)
    {
        static const toolbox::EventTypeSpec answered[] = {
            { toolbox::kEventClassToolbar, toolbox::kEventToolbarGetDefaultIdentifiers },
            { toolbox::kEventClassToolbar, toolbox::kEventToolbarGetAllowedIdentifiers },
            { toolbox::kEventClassToolbar, toolbox::kEventToolbarCreateItemWithIdentifier },
            { toolbox::kEventClassToolbar, toolbox::kEventToolbarItemAdded },
            { toolbox::kEventClassToolbar, toolbox::kEventToolbarItemRemoved },
            { toolbox::kEventClassToolbar, toolbox::kEventToolbarDisplayModeChanged },
            { toolbox::kEventClassToolbar, toolbox::kEventToolbarDisplaySizeChanged },
            { toolbox::kEventClassToolbar, toolbox::kEventToolbarLayoutChanged },
        };
        ASSERT_EQ(toolbox::installEventHandler(toolbox::getControlEventTarget(toolbar),
                      &ToolbarDelegate::onToolbar, answered, id),
            toolbox::kNoErr);
    }
};

// A window with a toolbar of the layer, and a scratch preferences folder.
class ToolboxWindowTest : public ::testing::Test {
protected:
    ~ToolboxWindowTest() override
    {
        delete window;
        if (toolbar != 0) {
            cf::release(toolbar);
        }
        cf::clearCallFailures();
    }

    // Makes the toolbar (attached, hidden or shown) without showing the window.
    void makeToolbar(const QString& identifier, std::uint32_t attributes, bool visible = true)
    {
        window = new QMainWindow;
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->resize(640, 200);
        const cf::Ref name = cf::stringCreateWithCharacters(identifier);
        ASSERT_EQ(toolbox::toolbarCreate(name, attributes, &toolbar), toolbox::kNoErr);
        cf::release(name);
        delegate.install(toolbar);
        ASSERT_EQ(toolbox::setWindowToolbar(toolbox::windowRef(window), toolbar), toolbox::kNoErr);
        ASSERT_EQ(toolbox::showHideWindowToolbar(toolbox::windowRef(window), visible, false),
            toolbox::kNoErr);
    }

    [[nodiscard]] QToolBar* bar() const { return window->findChild<QToolBar*>(); }

    // The texts of the bar's actions, separators as "|" and spaces as "_".
    [[nodiscard]] QStringList shown() const
    {
        QStringList texts;
        for (QAction* action : bar()->actions()) {
            if (action->isSeparator()) {
                texts.append(QStringLiteral("|"));
            } else if (action->text().isEmpty()) {
                texts.append(QStringLiteral("_"));
            } else {
                texts.append(action->text());
            }
        }
        return texts;
    }

    [[nodiscard]] QStringList itemIdentifiers() const
    {
        cf::Ref items = 0;
        EXPECT_EQ(toolbox::toolbarCopyItems(toolbar, &items), toolbox::kNoErr);
        QStringList identifiers;
        for (std::int32_t i = 0; i < cf::arrayCount(items); ++i) {
            cf::Ref identifier = 0;
            EXPECT_EQ(toolbox::itemCopyIdentifier(cf::arrayValueAt(items, i), &identifier),
                toolbox::kNoErr);
            identifiers.append(cf::stringText(identifier).value_or(QString()));
            cf::release(identifier);
        }
        cf::release(items);
        return identifiers;
    }

    ConfigFolderScope config;
    ToolbarDelegate delegate;
    QMainWindow* window = nullptr;
    cf::Ref toolbar = 0;
};
