// The text command menu of the native runtime; all its output goes through
// toConsole. One caller at a time: the menu has no lock.

#include "O_OLvglOs.h"

#include <cstdio>
#include <cstring>

namespace {

struct MenuItem
{
    // The name and help pointers are stored, not copied, so strings passed to nat_cmd_register
    // must stay valid as long as the menu is used.
    const char* name;
    const char* help;
    nat_cmd_handler_t handler;
    void* value;
};

constexpr int maxArgs = 8;
constexpr size_t lineLength = 256;

MenuItem menu_items[MAX_NUM_NATIVE_MENU_ITEMS];
int num_items = 0;
char cmd_line[lineLength];
// These point into cmd_line, so a handler's argv holds only until the next nat_cmd_exec overwrites
// the buffer.
char* cmd_args[maxArgs];

// Splits cmd_line in place; -1 when a ninth argument starts.
int splitArguments()
{
    int argc = 0;
    bool inArgument = false;
    for (char* p = cmd_line; *p; ++p) {
        if (*p == '\n' || *p == '\r') {
            *p = '\0';
            break;
        }
        if (*p == ' ') {
            *p = '\0';
            inArgument = false;
            continue;
        }
        // An argument starts at the first non-blank after a blank: "ab  c\r\n" stores pointers to
        // "ab" and "c", zeroes both blanks and the \r, and returns 2.
        if (!inArgument) {
            if (argc == maxArgs)
                return -1;
            cmd_args[argc++] = p;
            inArgument = true;
        }
    }
    return argc;
}

} // namespace

void nat_cmd_prompt(bool newLine)
{
    toConsole(newLine ? "\r\nnat> " : "nat> ");
}

void nat_cmd_register(const char* name, const char* help, nat_cmd_handler_t handler, void* value)
{
    if (num_items >= MAX_NUM_NATIVE_MENU_ITEMS)
        return;
    // Duplicates are not rejected: nat_cmd_exec stops at the first entry with that name and a
    // handler.
    menu_items[num_items++] = {name, help, handler, value};
}

void nat_cmd_init(void)
{
    nat_cmd_register("help", "list menu items", mn_help, nullptr);
    nat_cmd_register("?", "same than help: list menu items", mn_help, nullptr);
}

bool mn_help(const char*, int, char**)
{
    toConsole("\r\nMenu options:\r\n");
    for (int i = 0; i < num_items; ++i) {
        const MenuItem& item = menu_items[i];
        const char* name = item.name ? item.name : "";
        char line[lineLength];
        // With tab stops every eight columns the help text starts at column 16: "help" plus the
        // two leading blanks is 6 wide and needs two tabs, a six-letter name fills 8 and needs
        // one.
        std::snprintf(line, sizeof line, "  %s%s%s\r\n", name, std::strlen(name) > 5 ? "\t" : "\t\t",
                      item.help ? item.help : "");
        toConsole(line);
    }
    toConsole("\r\n");
    return true;
}

void nat_cmd_exec(const char* line)
{
    if (!line)
        line = "";
    // strncpy writes no terminator when the line has 255 characters or more, hence the explicit
    // one below.
    std::strncpy(cmd_line, line, lineLength - 1);
    cmd_line[lineLength - 1] = '\0';
    const int argc = splitArguments();
    if (argc < 0) {
        char text[64];
        std::snprintf(text, sizeof text, "Too many args, max = %d\r\n\r\n", maxArgs);
        toConsole(text);
        nat_cmd_prompt(false);
        return;
    }
    if (argc == 0) {
        nat_cmd_prompt(false);
        return;
    }
    for (int i = 0; i < num_items; ++i) {
        const MenuItem& item = menu_items[i];
        if (!item.handler || !item.name || std::strcmp(item.name, cmd_args[0]) != 0)
            continue;
        // The handler gets the caller's line uncut beside the split copy. Returning true asks for
        // a new prompt; false leaves the prompt out.
        if (item.handler(line, argc, cmd_args))
            nat_cmd_prompt(false);
        return;
    }
    toConsole("Unknown command\r\n\r\n");
    nat_cmd_prompt(false);
}
