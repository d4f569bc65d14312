#pragma once

#include "toolbar/HIToolbar.h"
#include "toolbar/HIToolbarItem.h"

#include "foundation/WindowTVQ.h"

#include "platform/toolbox/ToolboxTypes.h"

#include <QAction>
#include <QColor>
#include <QImage>
#include <QList>
#include <QMap>
#include <QStringList>
#include <QToolBar>

#include <ostream>
#include <stdexcept>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

// A toolbar as a window binds one: it records every event and answers DefaultItems and
// ItemCreated the way the program's windows do, for the identifiers under its prefix.
class RecordingToolbar : public HIToolbar {
public:
    QString prefix;
    QStringList defaults;
    // Per own command word: label, picture colour and enabled state.
    struct Own {
        QString label;
        QColor colour;
        bool enabled = true;
    };
    QMap<QString, Own> own;
    // A command word whose ItemCreated throws.
    QString throwFor;
    // Accepts every item, whatever its identifier.
    bool acceptEverything = false;

    QList<std::int32_t> errors;
    QStringList events;
    QStringList clicks;

    [[nodiscard]] QString id(const QString& word) const { return prefix + QLatin1Char('.') + word; }

protected:
    void DefaultItems(QStringList& ids) override
    {
        events.append(QStringLiteral("DefaultItems"));
        ids.append(defaults);
    }
    bool ItemCreated(HIToolbarItem& item) override
    {
        const QString identifier = item.Identifier();
        events.append(QStringLiteral("ItemCreated ") + identifier);
        if (acceptEverything) {
            return true;
        }
        const QString word = identifier.mid(prefix.size() + 1);
        if (!identifier.startsWith(prefix + QLatin1Char('.'))) {
            return false;
        }
        if (!throwFor.isEmpty() && word == throwFor) {
            item.SetImage(QImage());
        }
        const Own look = own.value(word);
        item.SetCaption(look.label);
        item.SetHelpTag(QString());
        item.SetEnabled(look.enabled);
        QImage picture(16, 16, QImage::Format_ARGB32);
        picture.fill(look.colour);
        item.SetImage(picture);
        return true;
    }
    void Error(std::int32_t code) override { errors.append(code); }
    void ItemClicked(const QString& identifier) override { clicks.append(identifier); }
    void ItemAdded() override { events.append(QStringLiteral("ItemAdded")); }
    void ItemRemoved() override { events.append(QStringLiteral("ItemRemoved")); }
    void LayoutChanged() override { events.append(QStringLiteral("LayoutChanged")); }
    void DisplayModeChanged() override { events.append(QStringLiteral("DisplayModeChanged")); }
    void DisplaySizeChanged() override { events.append(QStringLiteral("DisplaySizeChanged")); }
};

// A document window whose toolbar is set up the way the program's windows set up theirs.
class ToolbarTestWindow : public WindowTVQ {
public:
    static inline const QString kPrefix = QStringLiteral("org.example.test.toolbar");

    ToolbarTestWindow()
    {
        setAttribute(Qt::WA_DeleteOnClose, false);
        resize(700, 300);
        toolbar.prefix = kPrefix;
        toolbar.own = {
            { QStringLiteral("add"), { QStringLiteral("Add Files"), Qt::red, true } },
            { QStringLiteral("delete"), { QStringLiteral("Delete"), Qt::green, false } },
            { QStringLiteral("build"), { QStringLiteral("Build"), Qt::blue, true } },
        };
        toolbar.defaults = { toolbar.id(QStringLiteral("add")),
            toolbox::kToolbarSeparatorIdentifier, toolbar.id(QStringLiteral("delete")),
            toolbox::kToolbarFlexibleSpaceIdentifier, toolbar.id(QStringLiteral("build")) };
    }

    // Create, then, only when it worked, customizable and the allowed identifiers.
    bool setUpToolbar(
        bool visible = true, const QString& applicationId = QStringLiteral("org.example.test"))
    {
        if (!toolbar.Create(this, kPrefix, applicationId, visible, true)) {
            return false;
        }
        toolbar.SetIsCustomizable(true);
        for (const QString& word :
            { QStringLiteral("add"), QStringLiteral("delete"), QStringLiteral("build") }) {
            toolbar.RegisterToolbarItem(toolbar.id(word));
        }
        for (const QString& standard :
            { toolbox::kToolbarCustomizeIdentifier, toolbox::kToolbarFlexibleSpaceIdentifier,
                toolbox::kToolbarSeparatorIdentifier, toolbox::kToolbarSpaceIdentifier }) {
            toolbar.RegisterToolbarItem(standard);
        }
        return true;
    }

    [[nodiscard]] QToolBar* bar() const
    {
        const QList<QToolBar*> bars
            = findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly);
        return bars.isEmpty() ? nullptr : bars.first();
    }

    // The bar's actions: texts, "|" for separators, "_" for spaces.
    [[nodiscard]] QStringList shown() const
    {
        QStringList texts;
        for (QAction* action : bar()->actions()) {
            texts.append(action->isSeparator() ? QStringLiteral("|")
                    : action->text().isEmpty() ? QStringLiteral("_")
                                               : action->text());
        }
        return texts;
    }

    [[nodiscard]] QAction* action(const QString& text) const
    {
        for (QAction* candidate : bar()->actions()) {
            if (candidate->text() == text) {
                return candidate;
            }
        }
        return nullptr;
    }

    RecordingToolbar toolbar;
};
