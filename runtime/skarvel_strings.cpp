/*
 * Looks up the string whose number ScriptToInt takes from a script value.
 */
#include "runtime/script_value.h"
#include "runtime/skarvel.h"

std::string& CSkarvelStrings::GetString(double id) {
    return strings[ScriptToInt(id)];
}
