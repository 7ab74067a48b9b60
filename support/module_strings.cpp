// The module's string loader over its own string table.
#include "support/module.h"

#ifndef OSTREL_STRING_BUFFER
#define OSTREL_STRING_BUFFER 256
#endif

char* GetString(int id) {
    static char buffer[OSTREL_STRING_BUFFER];
    return LoadModuleString(hInstance, id, buffer, OSTREL_STRING_BUFFER);
}
