#include "foundation/MenuBarBuilder.h"

#include <utility>

namespace {

MenuBarBuilder*& installedBuilder()
{
    static MenuBarBuilder* builder = nullptr;
    return builder;
}

} // namespace

MenuBarBuilder* MenuBarBuilder::current()
{
    return installedBuilder();
}

MenuBarBuilder* MenuBarBuilder::install(MenuBarBuilder* builder)
{
    return std::exchange(installedBuilder(), builder);
}
