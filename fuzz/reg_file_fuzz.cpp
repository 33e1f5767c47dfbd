// Registry export files come from outside: any bytes must parse without a fault, and the queries
// the program makes must answer.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/failure.h"
#include "platform/registry.h"

using namespace tessary;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const RegistryAPI api(RegFileRegistry::fromBytes(bytes));
    static const char* const keys[] = {
        "",
        "A",
        "A\\B",
        "a\\b\\",
        "SOFTWARE\\Meridane",
        "Software\\Meridane\\",
        "SOFTWARE\\Meridane\\CommServer\\1.0",
        "SOFTWARE\\Quenmar Systems\\Quenmar Orlune",
        "\\A",
        "A\\\\B",
    };
    static const char* const names[] = {"", "a", "b", "Version Number", "Root Path"};
    for (const char* key : keys) {
        if (!api.bRegKeyExists(Hive::LocalMachine, key)) {
            continue;
        }
        for (const char* name : names) {
            for (int type : {kRegTypeString, kRegTypeBinary, kRegTypeDword, kRegTypeExpandString}) {
                try {
                    api.vRegQueryValue(Hive::LocalMachine, key, name, type, RegValue(0u));
                } catch (const Failure&) {
                    // the unsupported type: expected
                }
            }
            api.queryString(Hive::LocalMachine, key, name);
            api.queryDword(Hive::LocalMachine, key, name);
        }
    }
    return 0;
}
