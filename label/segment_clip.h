// Cutting a line segment to a box, so that a drawing library gets only coordinates it can hold.
#pragma once

namespace scalink {

// Liang-Barsky: shortens the segment to the box; false when nothing of it lies inside.
bool ClipSegment(double& X0, double& Y0, double& X1, double& Y1, double MinX, double MinY, double MaxX,
                 double MaxY);

}  // namespace scalink
