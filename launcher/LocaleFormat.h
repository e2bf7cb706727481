// Reads the date and time settings of the GUI thread's locale.
#pragma once
#include <windows.h>

#include "DateTimeText.h"

texts::LocaleFormat ThreadLocaleFormat();
texts::DateTime FromSystemTime(const SYSTEMTIME& st);
