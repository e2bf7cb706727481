// Decoding the launcher's two pictures from its resources.
#include "BenchSupport.h"
#include "Measures.h"

#include "Picture.h"

namespace bench {

void MeasureDecode(int rounds) {
    for (const char* name : {"SPLASH", "BACKGROUND"}) {
        win::LoadJpegResource(name); // the first decode pays for paging the code in
        std::vector<double> times;
        for (int i = 0; i < rounds; ++i) {
            const double t = NowMicroseconds();
            win::TPicture picture = win::LoadJpegResource(name);
            times.push_back(NowMicroseconds() - t);
        }
        Report(std::string("decode.") + name + "_us", Median(times));
    }
}

} // namespace bench
