#pragma once

#include "foundation/GlobalPreferences.h"
#include "services/FakeSoftwareUpdatePane.h"
#include "services/SparkleTVQ.h"
#include "support/FakeUpdateFramework.h"

#include <QList>
#include <QPointer>

#include <gtest/gtest.h>

#include <memory>

// Checks through a fake update framework. The update preferences a check writes are
// put back, and every pane a test opened is closed, so no test sees another's.
class FrameworkCheckFixture : public testing::Test {
protected:
    void SetUp() override
    {
        GlobalPreferences::softwareUpdateLastMsg = QStringLiteral("Not checked.");
        GlobalPreferences::softwareUpdateLastCheck = 1234.0;
        auto framework = std::make_unique<FakeUpdateFramework>();
        fake = framework.get();
        updater = std::make_unique<SparkleTVQ>(std::move(framework));
    }

    void TearDown() override
    {
        for (const QPointer<FakeSoftwareUpdatePane>& pane : std::as_const(panes)) {
            delete pane.data();
        }
        GlobalPreferences::softwareUpdateLastMsg = savedMessage_;
        GlobalPreferences::softwareUpdateLastCheck = savedCheck_;
    }

    // A pane closed when the test ends; not shown yet.
    FakeSoftwareUpdatePane* newPane()
    {
        auto* pane = new FakeSoftwareUpdatePane;
        panes << pane;
        return pane;
    }

    FakeUpdateFramework* fake = nullptr;
    std::unique_ptr<SparkleTVQ> updater;
    QList<QPointer<FakeSoftwareUpdatePane>> panes;

private:
    const QString savedMessage_ = GlobalPreferences::softwareUpdateLastMsg;
    const double savedCheck_ = GlobalPreferences::softwareUpdateLastCheck;
};
