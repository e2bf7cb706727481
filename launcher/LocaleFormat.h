// Reads the date and time settings of the GUI thread's locale.
#pragma once
#include <windows.h>

#include "DateTimeText.h"

namespace launcher {

texts::LocaleFormat ThreadLocaleFormat();
texts::DateTime FromSystemTime(const SYSTEMTIME& st);

} // namespace launcher
