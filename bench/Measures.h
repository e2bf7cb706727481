// The measurements, each printing its figures through Report.
#pragma once
#include <string>

class LauncherWindow;

namespace bench {

void MeasureStartToLaunch(const std::string& distFolder, int runs);
void MeasureSearch(LauncherWindow& form, int windowCount, int rounds);
// Windows of another program's Java frames (toolkit class, another process): what
// they add to a quiet search over the same number of windows of a neutral class.
void MeasureForeignJavaWindows(LauncherWindow& form, int windowCount, int rounds);
void MeasureDecode(int rounds);
void MeasureIdle(const std::string& distFolder);
// The helper process of MeasureSearch: makes titled top-level windows and keeps them.
int HoldWindows(int windowCount, const std::string& className);

} // namespace bench
