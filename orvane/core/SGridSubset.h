#pragma once

namespace Orvane {

class SGridSubset {
  public:
    // Splits a linear cell index along ni and nj into 0-based i, j, k.
    static void components(long index, int ni, int nj, int& i, int& j, int& k) {
        i = int(index % ni);
        j = int((index / ni) % nj);
        k = int(index / (long(ni) * nj));
    }
};

}  // namespace Orvane
