#include "platform/system/UpdateFramework.h"

namespace System {

namespace {

// No update framework of this kind exists for the desktop: it reports itself missing,
// and does nothing when asked anyway.
class AbsentUpdateFramework final : public UpdateFramework {
public:
    bool LoadFramework(const QFileInfo& /*folder*/) override { return false; }
    void setFeedURL(const QUrl& /*feed*/) override { }
    bool updateInProgress() const override { return false; }
    QString checkForUpdates() override { return notPresent(); }
    QString checkForUpdatesInBackground() override { return notPresent(); }

private:
    static QString notPresent()
    {
        return QStringLiteral("The software update framework is not available.");
    }
};

} // namespace

std::unique_ptr<UpdateFramework> systemUpdateFramework()
{
    return std::make_unique<AbsentUpdateFramework>();
}

} // namespace System
