// Windows: the server's script checksum component, a COM class the server registers. Only the
// server knows how the value is computed, so the call goes to its component as it is.

#include <windows.h>

#include <objbase.h>
#include <oleauto.h>

#include "platform/checksum.h"
#include "platform/windows_text.h"

namespace tessary {

namespace {

// {7C27A155-471C-4EC1-A946-141AB2B0D0A4}
constexpr CLSID kChecksumClass = {
    0x7C27A155, 0x471C, 0x4EC1, {0xA9, 0x46, 0x14, 0x1A, 0xB2, 0xB0, 0xD0, 0xA4}};
// {EAC82C5F-D92D-4ABD-85C9-3DABA86696AD}
constexpr IID kChecksumInterface = {
    0xEAC82C5F, 0xD92D, 0x4ABD, {0x85, 0xC9, 0x3D, 0xAB, 0xA8, 0x66, 0x96, 0xAD}};

// The interface is a dual one: its table starts with the three IUnknown and the four IDispatch
// operations, and the checksum is the fifth of its own operations after them.
constexpr std::size_t kUnknownOperations = 3;
constexpr std::size_t kDispatchOperations = 4;
constexpr std::size_t kChecksumOperation = kUnknownOperations + kDispatchOperations + 4;
// As a dual method: the seed and the path by value, the result through the last parameter.
using ChecksumOperation = HRESULT(STDMETHODCALLTYPE*)(IUnknown* self, LONG seed, BSTR path,
                                                      LONG* result);

// The program runs on one thread; COM is initialised for it once, when the component is first
// needed, and stays so until the program ends.
void initializeCom() {
    static const HRESULT initialized = CoInitialize(nullptr);
    (void)initialized;  // already initialised in another mode is fine: COM is usable then too
}

class ComScriptChecksum : public ScriptChecksum {
public:
    ComScriptChecksum() = default;
    ~ComScriptChecksum() override {
        if (m_component != nullptr) {
            m_component->Release();
        }
    }
    ComScriptChecksum(const ComScriptChecksum&) = delete;
    ComScriptChecksum& operator=(const ComScriptChecksum&) = delete;

    std::int32_t checksum(std::int32_t seed, const std::string& path) override {
        if (m_component == nullptr && !create()) {
            return 0;
        }
        const auto wide = windows::toWidePath(path);
        if (!wide) {
            return 0;
        }
        BSTR text = SysAllocStringLen(wide->data(), static_cast<UINT>(wide->size()));
        if (text == nullptr) {
            return 0;
        }
        void* const* table = *reinterpret_cast<void* const* const*>(m_component);
        const auto operation = reinterpret_cast<ChecksumOperation>(table[kChecksumOperation]);
        LONG result = 0;
        const HRESULT status = operation(m_component, seed, text, &result);
        SysFreeString(text);
        return SUCCEEDED(status) ? static_cast<std::int32_t>(result) : 0;
    }

private:
    // A class that is not registered gives no component; the next request tries again.
    bool create() {
        initializeCom();
        void* created = nullptr;
        const HRESULT status =
            CoCreateInstance(kChecksumClass, nullptr, CLSCTX_SERVER, kChecksumInterface, &created);
        if (FAILED(status) || created == nullptr) {
            return false;
        }
        m_component = static_cast<IUnknown*>(created);
        return true;
    }

    IUnknown* m_component = nullptr;  // kept once created, for the rest of the run
};

}  // namespace

std::unique_ptr<ScriptChecksum> makeSystemScriptChecksum() {
    return std::make_unique<ComScriptChecksum>();
}

}  // namespace tessary
