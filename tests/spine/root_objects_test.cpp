// The root classes of the plug-in's own host-visible objects and their counting rules.
#include "platform/guids.h"
#include "root/root_objects.h"

#include <gtest/gtest.h>

using namespace com;
using namespace tarsen;

namespace {

// Records what its constructor saw and whether it is gone.
class Counted : public TReferencedObject {
public:
    // Create holds one reference while the constructor runs, so RefCount reads 1 here. The AddRef
    // and Release pair goes 1 to 2 and back to 1 and never reaches zero, so the object is not
    // ended.
    explicit Counted(bool* destroyed) : FDestroyed(destroyed) {
        FCountInConstructor = RefCount();
        // A constructor may hand out a reference to itself and take it back without ending the object.
        FAddRefInConstructor = AddRef();
        Release();
    }
    // Sets the flag the tests check to see whether a Release or Destroy ended the object.
    ~Counted() override { *FDestroyed = true; }
    // Deletes the object directly without Release. With a count above zero, this writes "Invalid
    // Pointer" to stderr, and the object is still destroyed.
    void Destroy() { delete this; }

    // Starts at -1 so that a constructor which never ran its check can't pass for a count of 0.
    int32_t FCountInConstructor = -1;
    ULONG FAddRefInConstructor = 0;

private:
    bool* FDestroyed;
};

class Dispatch : public TDispatchObject {};

class NoRef : public TDispatchObjectNoRef {};

TEST(RootObjects, CountStartsAtOneInTheConstructorAndIsZeroOnceMade) {
    bool destroyed = false;
    Counted* object = TReferencedObject::Create<Counted>(&destroyed);
    EXPECT_EQ(object->FCountInConstructor, 1);
    EXPECT_EQ(object->FAddRefInConstructor, 2u);
    EXPECT_FALSE(destroyed);
    // Create hands the object back with a count of 0 after dropping its construction reference.
    // The caller's first AddRef takes the count to 1.
    EXPECT_EQ(object->RefCount(), 0);
    EXPECT_EQ(object->AddRef(), 1u);
    EXPECT_EQ(object->AddRef(), 2u);
    EXPECT_EQ(object->Release(), 1u);
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(object->Release(), 0u); // the last release ends the object
    EXPECT_TRUE(destroyed);
}

TEST(RootObjects, QueryAnswersTheIdentitiesTheObjectHasAndCountsThem) {
    bool destroyed = false;
    Counted* object = TReferencedObject::Create<Counted>(&destroyed);
    void* out = nullptr;
    EXPECT_EQ(object->QueryInterface(IID_IUnknown, &out), S_OK);
    EXPECT_EQ(out, static_cast<IUnknown*>(object));
    // A successful query adds a reference, so the count goes from 0 to 1.
    EXPECT_EQ(object->RefCount(), 1);
    out = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(object->QueryInterface(IID_IDispatch, &out), E_NOINTERFACE);
    // A failed query writes null over the old out value and leaves the count unchanged.
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(object->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
    EXPECT_EQ(object->RefCount(), 1);
    object->Release();
    EXPECT_TRUE(destroyed);
}

TEST(RootObjects, DestroyingWithReferencesCountedReportsInvalidPointer) {
    bool destroyed = false;
    Counted* object = TReferencedObject::Create<Counted>(&destroyed);
    object->AddRef();
    ::testing::internal::CaptureStderr();
    object->Destroy();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Invalid Pointer\n");
    EXPECT_TRUE(destroyed);
}

TEST(RootObjects, DispatchObjectAnswersNotImplementedToTheFourDispatchMembers) {
    Dispatch* object = TReferencedObject::Create<Dispatch>();
    IDispatch* dispatch = nullptr;
    // The successful query takes the only reference, so the Release at the end reaches 0 and ends
    // the object.
    ASSERT_EQ(object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)), S_OK);
    uint32_t count = 7;
    EXPECT_EQ(dispatch->GetTypeInfoCount(&count), E_NOTIMPL);
    void* info = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(dispatch->GetTypeInfo(0, 0, &info), E_NOTIMPL);
    EXPECT_EQ(info, nullptr);
    char16_t name[] = u"Anything";
    char16_t* names[] = {name};
    DISPID id = 0;
    EXPECT_EQ(dispatch->GetIDsOfNames(IID_NULL, names, 1, 0, &id), E_NOTIMPL);
    EXPECT_EQ(dispatch->Invoke(1, IID_NULL, 0, DISPATCH_METHOD, nullptr, nullptr, nullptr, nullptr),
              E_NOTIMPL);
    EXPECT_EQ(dispatch->Release(), 0u);
}

// NoRef objects never count. AddRef and Release both answer 0, a query succeeds without a
// reference, and only delete ends the object.
TEST(RootObjects, NoRefObjectAnswersZeroAndKeepsACountOfZero) {
    NoRef* object = new NoRef;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(object->AddRef(), 0u);
        EXPECT_EQ(object->Release(), 0u);
    }
    object->Release(); // a release too many frees nothing: the owner does
    EXPECT_EQ(object->RefCount(), 0);
    void* out = nullptr;
    EXPECT_EQ(object->QueryInterface(IID_IDispatch, &out), S_OK);
    EXPECT_EQ(object->RefCount(), 0);
    delete object;
}

} // namespace
