/*
 * Joins the core layer's untyped integer references to the typed wrapper classes. The callback
 * records let core arrays and dictionaries retain, release, describe and compare their values,
 * with 0 kept away from the core calls. CreateObjectFromReference picks a wrapper through a table
 * from type identifier to constructor, and a dictionary walk uses it to hand each entry to an
 * applier. The table, the current applier and a walk's pending exception live in one program-wide
 * state that nothing here locks, so calls must not run at the same time on different threads.
 */
#include "osbind/CoreFoundation.h"

#include "platform/cf/ObjectTable.h"
#include "platform/cf/String.h"

namespace CoreFoundation {

void Retain(std::int32_t ref)
{
    if (ref != 0) {
        cf::retain(ref);
    }
}

std::int32_t GetTypeOfObject(std::int32_t ref)
{
    return cf::typeOf(ref);
}

const cf::ArrayCallBacks& ArrayCallbacks()
{
    static const cf::ArrayCallBacks record { 0, &RetainCallback, &ReleaseCallback,
        &CopyDescriptionCallback, &EqualCallback };
    return record;
}

const cf::DictionaryKeyCallBacks& DictionaryKeyCallbacks()
{
    static const cf::DictionaryKeyCallBacks record { 0, &RetainCallback, &ReleaseCallback,
        &CopyDescriptionCallback, &EqualCallback, &HashCallback };
    return record;
}

const cf::DictionaryValueCallBacks& DictionaryValueCallbacks()
{
    static const cf::DictionaryValueCallBacks record { 0, &RetainCallback, &ReleaseCallback,
        &CopyDescriptionCallback, &EqualCallback };
    return record;
}

std::int32_t RetainCallback(std::int32_t value)
{
    Retain(value);
    return value;
}

void ReleaseCallback(std::int32_t value)
{
    if (value != 0) {
        cf::release(value);
    }
}

std::int32_t CopyDescriptionCallback(std::int32_t value)
{
    return value == 0 ? 0 : cf::copyDescription(value);
}

bool EqualCallback(std::int32_t first, std::int32_t second)
{
    // If either side is 0, the two are equal only when both are 0, and cf::equal is not asked.
    if (first == 0 || second == 0) {
        return first == second;
    }
    return cf::equal(first, second);
}

std::uint32_t HashCallback(std::int32_t value)
{
    return value == 0 ? 0 : cf::hash(value);
}

} // namespace CoreFoundation

#include "osbind/CFArray.h"
#include "osbind/CFBoolean.h"
#include "osbind/CFBundle.h"
#include "osbind/CFData.h"
#include "osbind/CFDate.h"
#include "osbind/CFDictionary.h"
#include "osbind/CFNumber.h"
#include "osbind/CFString.h"
#include "osbind/CFTypeFactory.h"
#include "osbind/CFURL.h"
#include "osbind/KeyNotFoundException.h"
#include "osbind/iCFDictionaryApplier.h"

#include "platform/cf/Boolean.h"
#include "platform/cf/Bundle.h"
#include "platform/cf/Data.h"
#include "platform/cf/Date.h"
#include "platform/cf/Number.h"
#include "platform/cf/Url.h"

#include <QHash>

#include <exception>
#include <utility>

namespace CoreFoundation {

namespace {

// One constructor per wrapper class. The type identifier is given as a function rather than a
// value because identifiers are handed out at run time and cannot be template constants.
template <typename Wrapper, cf::TypeId (*typeOf)()>
class TypedConstructor final : public iCFConstructor {
public:
    std::unique_ptr<CFObject> CreateObject(std::int32_t ref) override
    {
        // False hands the reference over: CreateObjectFromReference has already taken the extra
        // retain when its caller wanted one, so retaining here would leave a count nobody gives
        // back.
        return std::make_unique<Wrapper>(ref, false);
    }
    std::int32_t TypeID() override { return typeOf(); }
};

// The state shared by the factory look-up and the dictionary walk. The walk's part has to live
// outside WalkDictionary because the core layer calls back a plain function that receives only a
// key, a value and an integer.
struct ModuleState {
    QHash<std::int32_t, std::shared_ptr<iCFConstructor>> pFactory;
    std::shared_ptr<iCFDictionaryApplier> pCurDictionaryApplier;
    // The exception that stopped the current walk, raised again when the walk returns.
    std::exception_ptr walkFailure;
    // How many walks are running, one inside another.
    int walkDepth = 0;
};

ModuleState& module()
{
    static ModuleState state;
    return state;
}

} // namespace

void InitFactory()
{
    const std::shared_ptr<iCFConstructor> factories[] = {
        std::make_shared<TypedConstructor<CFString, &cf::stringTypeId>>(),
        std::make_shared<TypedConstructor<CFData, &cf::dataTypeId>>(),
        std::make_shared<TypedConstructor<CFBoolean, &cf::booleanTypeId>>(),
        std::make_shared<TypedConstructor<CFURL, &cf::urlTypeId>>(),
        std::make_shared<TypedConstructor<CFBundle, &cf::bundleTypeId>>(),
        std::make_shared<TypedConstructor<CFNumber, &cf::numberTypeId>>(),
        std::make_shared<TypedConstructor<CFDate, &cf::dateTypeId>>(),
        std::make_shared<TypedConstructor<CFArray, &cf::arrayTypeId>>(),
        std::make_shared<TypedConstructor<CFDictionary, &cf::dictionaryTypeId>>(),
    };
    // Filled aside and moved in at the end, so an exception while it is being built leaves the old
    // table in place.
    QHash<std::int32_t, std::shared_ptr<iCFConstructor>> table;
    for (const std::shared_ptr<iCFConstructor>& factory : factories) {
        table.insert(factory->TypeID(), factory);
    }
    module().pFactory = std::move(table);
}

std::unique_ptr<CFObject> CreateObjectFromReference(std::int32_t ref, bool retain)
{
    if (ref == 0) {
        return nullptr;
    }
    if (module().pFactory.isEmpty()) {
        InitFactory();
    }
    // Looked up before any retain, so that a type without a wrapper leaves every count
    // as it was.
    const std::shared_ptr<iCFConstructor> factory = module().pFactory.value(GetTypeOfObject(ref));
    if (factory == nullptr) {
        // With retain false the reference is already ours, so it is released before the exception
        // leaves. With retain true nothing has been taken yet.
        if (!retain) {
            cf::release(ref);
        }
        throw KeyNotFoundException();
    }
    if (retain) {
        Retain(ref);
    }
    return factory->CreateObject(ref);
}

std::shared_ptr<iCFDictionaryApplier> CustomDictionaryApplier()
{
    return module().pCurDictionaryApplier;
}

void CustomDictionaryApplier(std::shared_ptr<iCFDictionaryApplier> applier)
{
    module().pCurDictionaryApplier = std::move(applier);
}

void DictionaryApplierFunction(std::int32_t key, std::int32_t value, std::int32_t context)
{
    ModuleState& state = module();
    // The callback returns nothing and so cannot tell the core layer to stop. After a failure the
    // remaining entries still arrive here and are skipped, which also keeps the first exception
    // from being overwritten.
    if (state.pCurDictionaryApplier == nullptr || state.walkFailure != nullptr) {
        return;
    }
    // Nothing may unwind through the core layer's walk: a failure is kept for later.
    try {
        // A copy of the pointer keeps the applier alive through Apply, even if Apply sets another
        // one as current.
        const std::shared_ptr<iCFDictionaryApplier> applier = state.pCurDictionaryApplier;
        // The references belong to the dictionary, so each wrapper takes its own retain.
        const std::unique_ptr<CFObject> keyObject = CreateObjectFromReference(key, true);
        const std::unique_ptr<CFObject> valueObject = CreateObjectFromReference(value, true);
        if (keyObject != nullptr && valueObject != nullptr) {
            applier->Apply(*keyObject, *valueObject, context);
        }
    } catch (...) {
        state.walkFailure = std::current_exception();
    }
}

void WalkDictionary(std::int32_t dictionary, const std::shared_ptr<iCFDictionaryApplier>& applier,
    std::int32_t context)
{
    ModuleState& state = module();
    std::shared_ptr<iCFDictionaryApplier> outerApplier = state.pCurDictionaryApplier;
    // The outer walk's failure is set aside. If it stayed, the callback would skip every entry of
    // this walk.
    std::exception_ptr outerFailure = std::exchange(state.walkFailure, nullptr);
    const bool nested = state.walkDepth > 0;
    ++state.walkDepth;
    state.pCurDictionaryApplier = applier;
    cf::dictionaryApplyFunction(dictionary, &DictionaryApplierFunction, context);
    --state.walkDepth;
    // State is put back before anything is rethrown. If an applier starts an inner walk that
    // fails, the exception comes out of the inner WalkDictionary into the outer Apply; unless
    // Apply catches it, the outer callback stores it and the outer walk raises it in turn.
    const std::exception_ptr failure = std::exchange(state.walkFailure, std::move(outerFailure));
    if (nested) {
        state.pCurDictionaryApplier = std::move(outerApplier);
    }
    if (failure != nullptr) {
        std::rethrow_exception(failure);
    }
}

} // namespace CoreFoundation
