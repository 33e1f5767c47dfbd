// The server's checksum component through COM: without the server its class is not registered and
// every request gives 0, so a save stamps "#CRC 0"; with a class registered in this process (a
// stand-in with the component's interface) the value comes from the interface's fifth operation.

#include <windows.h>

#include <objbase.h>
#include <oleauto.h>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "host/clock.h"
#include "platform/checksum.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "session/save_stamping.h"
#include "support/scripted_dialogs.h"
#include "support/server_installation.h"

namespace tessary {
namespace {

// {7C27A155-471C-4EC1-A946-141AB2B0D0A4}
constexpr CLSID kChecksumClass = {
    0x7C27A155, 0x471C, 0x4EC1, {0xA9, 0x46, 0x14, 0x1A, 0xB2, 0xB0, 0xD0, 0xA4}};
// {EAC82C5F-D92D-4ABD-85C9-3DABA86696AD}
constexpr IID kChecksumInterface = {
    0xEAC82C5F, 0xD92D, 0x4ABD, {0x85, 0xC9, 0x3D, 0xAB, 0xA8, 0x66, 0x96, 0xAD}};

// Gives the same instant on each call, so the seed lGetScriptChecksum derives from the clock can
// be worked out again in a test with checksumSeed(clock.now()).
class FixedClock : public Clock {
public:
    std::chrono::system_clock::time_point now() const override {
        return std::chrono::system_clock::time_point(std::chrono::seconds(1700000000));
    }
};

// Writes in binary so the \r\n line ends reach the disk unchanged; contentOf later compares them
// byte for byte. The stream is a temporary, closed at the end of its statement, so the file is
// complete before the path is returned. The stamp 17 differs from the values the tests write,
// which makes a new stamp visible.
std::string writeScript(const std::string& folder, const std::string& name) {
    const std::string path = joinPath(folder, name);
    std::ofstream(path, std::ios::binary) << "#CRC 17\r\n[MACROS]\r\nMENU_NEW= \"1\"\r\n";
    return path;
}

std::string contentOf(const std::string& path) {
    std::string bytes;
    EXPECT_TRUE(readBytes(path, bytes).ok) << path;
    return bytes;
}

TEST(ChecksumComponentNotRegistered, EveryRequestGivesZero) {
    test::TempFolder folder;
    const std::string script = writeScript(folder.path(), "Macros_MenuAlternate_Custom1.cdh");
    auto component = makeSystemScriptChecksum();
    // Zero, small, large and negative seeds: the result has to be 0 whatever the seed is.
    for (std::int32_t seed : {0, 1, 123456789, -5}) {
        EXPECT_EQ(component->checksum(seed, script), 0) << seed;
    }
}

TEST(ChecksumComponentNotRegistered, SixAttemptsThenTheScriptIsStampedWithZero) {
    test::TempFolder folder;
    const std::string script = writeScript(folder.path(), "SubMsgPlay_Alternate_Custom1.cde");
    auto component = makeSystemScriptChecksum();
    const FixedClock clock;
    const std::int32_t value = lGetScriptChecksum(script, *component, clock);
    EXPECT_EQ(value, 0);
    ScriptedDialogs dialogs;
    EXPECT_TRUE(UpdateChecksumForFile(dialogs, std::to_string(value), script));
    // Only the number in the first line changes, from 17 to 0; the other lines and the \r\n ends
    // stay as written. The empty dialog list below shows that stamping asked and reported nothing.
    EXPECT_EQ(contentOf(script), "#CRC 0\r\n[MACROS]\r\nMENU_NEW= \"1\"\r\n");
    EXPECT_TRUE(dialogs.shown.empty());
}

// ---- a stand-in for the server's component, registered for this process only -----------------

struct Call {
    LONG seed;
    // A copy, because a BSTR passed in belongs to the caller, who may free it once the call
    // returns.
    std::wstring path;
};

// The interface as the server's type library declares it: a dual interface whose own operations
// follow the dispatch ones; the checksum is the fifth. The others answer with values of their own,
// so a call that lands on the wrong one shows.
struct IScriptChecksum : public IDispatch {
    // The order of these declarations is the order of the table slots, and a caller through the
    // interface finds an operation by slot alone. IUnknown takes slots 0 to 2 and IDispatch 3 to
    // 6, so First is 7 and Checksum 11. Adding, removing or moving a line above Checksum would
    // send callers to another operation.
    virtual HRESULT STDMETHODCALLTYPE First(LONG seed, BSTR path, LONG* result) = 0;
    virtual HRESULT STDMETHODCALLTYPE Second(LONG seed, BSTR path, LONG* result) = 0;
    virtual HRESULT STDMETHODCALLTYPE Third(LONG seed, BSTR path, LONG* result) = 0;
    virtual HRESULT STDMETHODCALLTYPE Fourth(LONG seed, BSTR path, LONG* result) = 0;
    virtual HRESULT STDMETHODCALLTYPE Checksum(LONG seed, BSTR path, LONG* result) = 0;
    virtual HRESULT STDMETHODCALLTYPE Sixth(LONG seed, BSTR path, LONG* result) = 0;
};

// Shared by the test, the factory and the components: the test sets answer and status, the others
// record into calls, created and alive. The factory and the components hold it by reference, so it
// has to outlive them.
struct StandIn {
    std::vector<Call> calls;
    LONG answer = 0;
    HRESULT status = S_OK;
    int created = 0;
    // Raised in the component's constructor and lowered just before its deletion, so a value above
    // 0 means that somebody still holds a reference.
    int alive = 0;
};

class StandInComponent final : public IScriptChecksum {
public:
    explicit StandInComponent(StandIn& state) : m_state(state) { ++m_state.alive; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        // IUnknown, IDispatch and the checksum interface share one pointer, since each extends the
        // one before; any other interface is refused with a null result.
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) ||
            IsEqualIID(iid, kChecksumInterface)) {
            *out = static_cast<IScriptChecksum*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_refs; }
    ULONG STDMETHODCALLTYPE Release() override {
        // The count is kept in a local because m_refs no longer exists after the deletion below,
        // yet the new count still has to be returned.
        const ULONG refs = --m_refs;
        if (refs == 0) {
            --m_state.alive;
            delete this;
        }
        return refs;
    }
    // The dispatch operations all refuse, so a request that went by name or through Invoke would
    // get no value; only a direct call on the interface reaches Checksum.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE First(LONG, BSTR, LONG* result) override { return wrong(result, 1); }
    HRESULT STDMETHODCALLTYPE Second(LONG, BSTR, LONG* result) override { return wrong(result, 2); }
    HRESULT STDMETHODCALLTYPE Third(LONG, BSTR, LONG* result) override { return wrong(result, 3); }
    HRESULT STDMETHODCALLTYPE Fourth(LONG, BSTR, LONG* result) override { return wrong(result, 4); }
    HRESULT STDMETHODCALLTYPE Checksum(LONG seed, BSTR path, LONG* result) override {
        // The length comes from the BSTR itself rather than from a search for a terminating null.
        m_state.calls.push_back({seed, std::wstring(path, SysStringLen(path))});
        *result = m_state.answer;
        // The answer is stored whatever the status is, which lets a test pair a plausible value
        // with a failure, such as 77 with E_FAIL.
        return m_state.status;
    }
    HRESULT STDMETHODCALLTYPE Sixth(LONG, BSTR, LONG* result) override { return wrong(result, 6); }

private:
    // Reports success with a value that names the operation, for example -1003 from Third, so a
    // call through the wrong slot fails the comparison and tells which slot it hit.
    static HRESULT wrong(LONG* result, LONG operation) {
        *result = -1000 - operation;
        return S_OK;
    }

    StandIn& m_state;
    // Starts at 1 for the creator, who has to give that reference back; CreateInstance does so
    // with its Release.
    ULONG m_refs = 1;
};

class StandInFactory : public IClassFactory {
public:
    explicit StandInFactory(StandIn& state) : m_state(state) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IClassFactory)) {
            *out = static_cast<IClassFactory*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // Lives on the test's stack; COM's references do not own it.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    // The counts are constants, never 0, and nothing is deleted here. The factory therefore has to
    // stay in place until its registration is revoked in TearDown.
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
        // The component has no support for being part of an outer object, so such a request ends
        // before anything is created or counted.
        if (outer != nullptr) {
            return CLASS_E_NOAGGREGATION;
        }
        ++m_state.created;
        auto* component = new StandInComponent(m_state);
        // The new component starts with one reference and a successful query adds the caller's,
        // making two; the Release below leaves just the caller's. If the interface is refused,
        // that same Release drops the count to 0 and deletes the component.
        const HRESULT status = component->QueryInterface(iid, out);
        component->Release();
        return status;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }

private:
    StandIn& m_state;
};

class RegisteredComponent : public ::testing::Test {
protected:
    void SetUp() override {
        // A thread on which COM was already initialized also reports success, and that call needs
        // its own CoUninitialize; only a failure must not be balanced.
        m_initialized = SUCCEEDED(CoInitialize(nullptr));
        // Registers the factory for in-process creation in this process, with nothing written to
        // the registry. The multiple-use flag keeps it available for more than one creation, so
        // state.created would show a second one.
        ASSERT_EQ(CoRegisterClassObject(kChecksumClass, &m_factory, CLSCTX_INPROC_SERVER,
                                        REGCLS_MULTIPLEUSE, &m_cookie),
                  S_OK);
    }
    void TearDown() override {
        // The cookie stays 0 when registration failed. Revoking comes before CoUninitialize, while
        // COM is still usable, and before the factory member is destroyed, so COM holds no pointer
        // to a dead object.
        if (m_cookie != 0) {
            CoRevokeClassObject(m_cookie);
        }
        if (m_initialized) {
            CoUninitialize();
        }
    }

    // Declared before m_factory, which binds a reference to it: members are built in this order
    // and destroyed in reverse.
    StandIn state;
    test::TempFolder folder;

private:
    StandInFactory m_factory{state};
    DWORD m_cookie = 0;
    bool m_initialized = false;
};

TEST_F(RegisteredComponent, TheFifthOwnOperationGivesTheValueForSeedAndPath) {
    const std::string script = writeScript(folder.path(), "Macros_MenuAlternate_Custom2.cdh");
    auto component = makeSystemScriptChecksum();
    // A negative and a positive answer, both far from the -1001 to -1006 range of the other
    // operations, show that the signed value arrives unchanged.
    state.answer = -123456789;
    EXPECT_EQ(component->checksum(42, script), -123456789);
    state.answer = 987654321;
    EXPECT_EQ(component->checksum(-7, script), 987654321);

    // Stops the test on a wrong count, because the lines below index into the list.
    ASSERT_EQ(state.calls.size(), 2u);
    EXPECT_EQ(state.calls[0].seed, 42);
    EXPECT_EQ(state.calls[1].seed, -7);
    // The full path, as the system spells paths.
    std::wstring expected(script.begin(), script.end());
    // Forward slashes become backslashes before the comparison. The widening above turns each byte
    // into one wide character, which fits ASCII paths.
    for (wchar_t& c : expected) {
        c = c == L'/' ? L'\\' : c;
    }
    EXPECT_EQ(state.calls[0].path, expected);
}

TEST_F(RegisteredComponent, IsCreatedOnceAndKeptUntilTheProgramLetsGoOfIt) {
    const std::string script = writeScript(folder.path(), "SubSetupMenu_Alternate1.cde");
    auto component = makeSystemScriptChecksum();
    EXPECT_EQ(state.created, 0);  // nothing is created before the first request
    state.answer = 5;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(component->checksum(i, script), 5);
    }
    // Four requests with seeds 0 to 3 used one component, and it is still held between them.
    EXPECT_EQ(state.created, 1);
    EXPECT_EQ(state.alive, 1);
    component.reset();
    // Destroying the wrapper has to give back its last reference; a leaked one would leave the
    // count at 1.
    EXPECT_EQ(state.alive, 0);
}

TEST_F(RegisteredComponent, AFailureOrZeroIsNoValueAndIsAskedAgain) {
    const std::string script = writeScript(folder.path(), "SubMsgPlay_Alternate_Custom3.cde");
    auto component = makeSystemScriptChecksum();
    const FixedClock clock;

    state.answer = 77;
    state.status = E_FAIL;  // a value that comes with a failure does not count
    EXPECT_EQ(lGetScriptChecksum(script, *component, clock), 0);
    // A failing status makes each attempt worthless even though 77 was delivered, so all six
    // attempts are used up and the result is 0.
    EXPECT_EQ(state.calls.size(), 6u);

    state.calls.clear();
    state.answer = 0;
    state.status = S_OK;
    EXPECT_EQ(lGetScriptChecksum(script, *component, clock), 0);
    // A successful call that answers 0 is treated like a failure and also takes six attempts.
    EXPECT_EQ(state.calls.size(), 6u);
    EXPECT_EQ(state.calls.front().seed, checksumSeed(clock.now()));
    // Twelve fruitless attempts by now, and still the first component: a failure does not make the
    // wrapper create a new one.
    EXPECT_EQ(state.created, 1);

    state.calls.clear();
    // The status is still S_OK from the step before, so this nonzero answer counts at once and the
    // first attempt is the last.
    state.answer = 31337;
    ScriptedDialogs dialogs;
    const std::int32_t value = lGetScriptChecksum(script, *component, clock);
    EXPECT_EQ(value, 31337);
    EXPECT_EQ(state.calls.size(), 1u);
    EXPECT_TRUE(UpdateChecksumForFile(dialogs, std::to_string(value), script));
    EXPECT_EQ(contentOf(script), "#CRC 31337\r\n[MACROS]\r\nMENU_NEW= \"1\"\r\n");
}

}  // namespace
}  // namespace tessary
