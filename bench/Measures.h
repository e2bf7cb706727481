// The measurements, each printing its figures through Report.
#pragma once
#include <string>

namespace bench {

void MeasureStartToLaunch(const std::string& distFolder, int runs);
void MeasureSearch(int windowCount, int rounds);
// Windows of another program's Java frames (toolkit class, another process): what
// they add to a quiet search over the same number of windows of a neutral class.
void MeasureForeignJavaWindows(int windowCount, int rounds);
void MeasureDecode(int rounds);
void MeasureIdle(const std::string& distFolder);
// The helper process of MeasureSearch: makes titled top-level windows and keeps them.
int HoldWindows(int windowCount, const std::string& className);

} // namespace bench
