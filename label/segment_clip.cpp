/*
 * Clips a segment in place to an axis-aligned box by narrowing its parameter range [t0, t1] from
 * 0..1 against each edge in turn.
 */
#include "label/segment_clip.h"

#include <algorithm>

namespace scalink {

bool ClipSegment(double& X0, double& Y0, double& X1, double& Y1, double MinX, double MinY, double MaxX,
                 double MaxY)
{
    double t0 = 0, t1 = 1;
    const double dx = X1 - X0, dy = Y1 - Y0;
    // For the left, right, bottom and top edges, p < 0 means the segment enters across that edge
    // and p > 0 means it leaves.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {X0 - MinX, MaxX - X0, Y0 - MinY, MaxY - Y0};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            // A segment parallel to an edge and outside it has no part inside.
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    // The new start is kept aside because X1 and Y1 must still be computed from the original X0
    // and Y0.
    const double x0 = X0 + t0 * dx, y0 = Y0 + t0 * dy;
    X1 = X0 + t1 * dx;
    Y1 = Y0 + t1 * dy;
    X0 = x0;
    Y0 = y0;
    return true;
}

}  // namespace scalink
