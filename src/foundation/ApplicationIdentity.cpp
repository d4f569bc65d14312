#include "foundation/ApplicationIdentity.h"

#ifndef QUILLREEL_VENDOR_SERVER_BASE
#error "the build names the vendor's server"
#endif

namespace ApplicationIdentity {

namespace {

QString& overriddenBase()
{
    static QString base;
    return base;
}

} // namespace

QString vendorServerBase()
{
    QString base = overriddenBase().isEmpty() ? QStringLiteral(QUILLREEL_VENDOR_SERVER_BASE)
                                              : overriddenBase();
    while (base.endsWith(QLatin1Char('/'))) {
        base.chop(1);
    }
    return base;
}

void setVendorServerBase(const QString& base)
{
    overriddenBase() = base;
}

QString vendorAddress(const QString& pathAndQuery)
{
    return vendorServerBase() + pathAndQuery;
}

} // namespace ApplicationIdentity
