/*
 * Holds the subcommand rows and looks one up by exact name. Each row carries a factory rather than
 * an object, so no subcommand is constructed until a caller invokes make.
 */
#include "subcommand_table.h"

#include "dump_command.h"
#include "info_command.h"
#include "list_command.h"
#include "replay_command.h"
#include "send_command.h"
#if !defined(_WIN32)
#include "slcan_command.h"
#endif

namespace tqr7300::tool {

const std::vector<SubcommandEntry>& SubcommandTable() {
    // Built on the first call and const afterwards, so pointers from FindSubcommand stay valid.
    static const std::vector<SubcommandEntry> table = {
        EntryFor<InfoCommand>(),
        EntryFor<DumpCommand>(),
        EntryFor<SendCommand>(),
        EntryFor<ReplayCommand>(),
        EntryFor<ListCommand>(),
#if !defined(_WIN32)
        EntryFor<SlcanCommand>(),  // a pseudo-terminal: Linux only
#endif
    };
    return table;
}

const SubcommandEntry* FindSubcommand(const std::string& name) {
    for (const SubcommandEntry& entry : SubcommandTable()) {
        if (name == entry.name) return &entry;
    }
    return nullptr;
}

}  // namespace tqr7300::tool
